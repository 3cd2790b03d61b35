#!/usr/bin/env bash
# Builds SONDAX twice (plain, and with AddressSanitizer and UBSan) and runs
# every test in both builds but those of the 4 GB edit buffer (label huge,
# tools/run-huge-tests.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
jobs=$(nproc)
for variant in plain asan; do
  dir="$top/build-test-$variant"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDAX_BENCH=OFF)
  [[ $variant == asan ]] && flags+=(-DSONDAX_SANITIZE=ON)
  cmake -S "$top" -B "$dir" "${flags[@]}" >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== tests ($variant build)"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 -LE huge
done
