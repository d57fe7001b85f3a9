#!/usr/bin/env bash
# Builds the web page into BUILD/site (make web): fetches the libraries'
# pinned sources once, configures once with emcmake, then builds.
#   web/build.sh [BUILD] [JOBS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-web}"
jobs="${2:-$(nproc 2>/dev/null || echo 2)}"
# Debian's emscripten runs its tools under the machine's Node.js, which
# does not look where Debian keeps acorn.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
command -v emcmake > /dev/null || {
    echo "web/build.sh: emscripten is not installed (apt-get install emscripten)" >&2
    exit 1
}
mkdir -p "$build"
build="$(cd "$build" && pwd)"
"$root/web/libs/fetch.sh" "$build/sources"
if [ ! -f "$build/CMakeCache.txt" ]; then
    gen=()
    command -v ninja > /dev/null && gen=(-G Ninja)
    emcmake cmake -S "$root/web" -B "$build" "${gen[@]}" -DLRW_LIB_SOURCES="$build/sources" > /dev/null
fi
cmake --build "$build" -j "$jobs"
