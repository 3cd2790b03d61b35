# Sourced by the tools/bench_*.sh scripts with their arguments: sets top and
# build (the first argument, default build/), builds the benchmark program
# and any targets named in BENCH_TARGETS there, and defines bench_json.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDAX_BENCH=ON >/dev/null
cmake --build "$build" --target sondax_bench ${BENCH_TARGETS:-} -j"$(nproc)" >/dev/null

# bench_json FILTER REPETITIONS FILE: the matching benchmarks, as JSON in FILE.
bench_json() {
  "$build/tests/bench/sondax_bench" --benchmark_filter="$1" --benchmark_repetitions="$2" \
    --benchmark_format=json >"$3"
}
