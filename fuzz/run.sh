#!/usr/bin/env bash
# Runs the fuzz targets side by side for a while, each from our seeds and
# the corpus it has grown before. A finding fails the run with its input
# saved under the build folder: make it a regression test.
#   fuzz/run.sh BUILD_DIR SECONDS JOBS_PER_TARGET TARGET...
set -uo pipefail
build=$(cd "${1:-build-fuzz}" && pwd)  # absolute: a target may change its folder
seconds=${2:-60}
jobs=${3:-1}
shift 3 || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(decoder loader ui frame archive)
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings" "$build/fuzz-logs"

# One job runs in the target's own process; more are forked workers.
if [ "$jobs" -gt 1 ]; then mode=(-fork="$jobs"); else mode=(); fi
pids=()
for target in "${targets[@]}"; do
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    dict=()
    [ -f "$here/$target.dict" ] && dict=(-dict="$here/$target.dict")
    "$build/fuzz/${target}_fuzz" "${mode[@]}" "${dict[@]}" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-findings/${target}-" \
        "$corpus" "$here/corpus/$target" > "$build/fuzz-logs/$target.log" 2>&1 &
    pids+=($!)
done
echo "fuzzing ${targets[*]} side by side for $seconds s ($jobs job(s) each)"

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    wait "${pids[$i]}"
    status=$?
    log="$build/fuzz-logs/$target.log"
    # The count: from the final statistics, or a forking run's last report.
    runs=$(grep -aE "stat::number_of_executed_units" "$log" | awk '{print $2}' | tail -n 1)
    [ -n "$runs" ] || runs=$(grep -aoE "^#[0-9]+" "$log" | tail -n 1 | tr -d '#')
    cov=$(grep -aoE "cov: [0-9]+" "$log" | tail -n 1)
    echo "== $target: ${runs} inputs, ${cov:-cov: ?}, exit $status"
    if [ "$status" -ne 0 ]; then
        grep -aE "ERROR|property|SUMMARY|Test unit|artifact|shows" "$log" | head -n 20
        echo "$target: a finding (exit $status); its input is in $build/fuzz-findings," \
            "the whole log in $log" >&2
        failed=1
    fi
done
exit $failed
