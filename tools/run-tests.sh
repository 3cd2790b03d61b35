#!/usr/bin/env bash
# Builds SONDAX twice (plain, and with AddressSanitizer and UBSan) and runs
# every test in both builds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
jobs=$(nproc)
# A test that needs a tool fails here when it is missing, never skips.
export SONDAX_REQUIRE_TOOLS=1
for variant in plain asan; do
  dir="$top/build-test-$variant"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDAX_BENCH=OFF)
  [[ $variant == asan ]] && flags+=(-DSONDAX_SANITIZE=ON)
  cmake -S "$top" -B "$dir" "${flags[@]}" >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== tests ($variant build)"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600
done
