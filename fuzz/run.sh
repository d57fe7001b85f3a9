#!/usr/bin/env bash
# Runs every fuzz target for a while, in parallel jobs, from our seeds and
# the corpus it has grown before. A finding stops the run with its input
# saved under the build folder: make it a regression test.
#   fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET JOBS
set -euo pipefail
build=$(cd "${1:-build-fuzz}" && pwd)  # absolute: a target may change its folder
seconds=${2:-60}
jobs=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings"
for target in decoder loader ui; do
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    echo "== $target: $seconds s, $jobs jobs"
    "$build/fuzz/${target}_fuzz" -fork="$jobs" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/${target}-" \
        "$corpus" "$here/corpus/$target" 2>&1 | grep -E "^#|stat::|ERROR|property|SUMMARY|Test unit" | tail -n 6
    status=${PIPESTATUS[0]}
    if [ "$status" -ne 0 ]; then
        echo "$target: a finding (exit $status); inputs in $build/fuzz-findings" >&2
        exit 1
    fi
done
