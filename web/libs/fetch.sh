#!/usr/bin/env bash
# Fetches the pinned source packages of sources.txt into DIR and unpacks
# them there (DIR/<package>/), once: a package already unpacked at its
# version is left alone. apt runs on a state of its own under DIR, so
# nothing of the system's apt set-up is changed and no root is needed.
#   fetch.sh DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dir="$1"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
apt_dir="$dir/apt"

# The system's own Debian mirrors, as source lines; Debian's when none is set.
mirrors() {
    local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    {
        grep -hs '^deb ' "${files[@]}" | awk '{print $2}' || true
        grep -hs '^URIs:' "${files[@]}" | awk '{for (i = 2; i <= NF; i++) print $i}' || true
    } | grep -E '/debian(-security)?/?$' | sed 's:/*$::' | sort -u
}

apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
          -o "Dir::State=$apt_dir/state" -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1" -o "APT::Get::Only-Source=1"
          -o "APT::Sandbox::User=root")

set_up_apt() {
    [ -f "$apt_dir/lists/.updated" ] && return
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/state" "$apt_dir/none"
    local m list=()
    for m in $(mirrors); do
        case "$m" in
            *-security) list+=("deb-src $m bookworm-security main") ;;
            *) list+=("deb-src $m bookworm main" "deb-src $m bookworm-updates main") ;;
        esac
    done
    [ ${#list[@]} -gt 0 ] || list=("deb-src http://deb.debian.org/debian bookworm main"
                                   "deb-src http://deb.debian.org/debian-security bookworm-security main")
    printf '%s\n' "${list[@]}" > "$apt_dir/sources.list"
    apt-get "${apt_opts[@]}" -qq update
    touch "$apt_dir/lists/.updated"
}

grep -v '^#' "$here/sources.txt" | while read -r pkg version sum; do
    [ -n "$pkg" ] || continue
    stamp="$dir/$pkg/.version"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then continue; fi
    set_up_apt
    dl="$dir/download"
    mkdir -p "$dl"
    dsc="$dl/${pkg}_${version#*:}.dsc"
    if [ ! -f "$dsc" ]; then
        (cd "$dl" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg=$version")
    fi
    echo "$sum  $dsc" | sha256sum -c --quiet - || {
        echo "fetch.sh: $dsc is not the pinned one" >&2
        exit 1
    }
    rm -rf "$dir/$pkg"
    # dpkg-source checks the tarballs against the .dsc and applies Debian's patches.
    dpkg-source --no-check --require-strong-checksums -x "$dsc" "$dir/$pkg" > /dev/null
    rm -f "$dir"/*.orig.tar.*
    echo "$version" > "$stamp"
done
