#!/usr/bin/env bash
# Checks the C++ files against .clang-format; builds SONDAX twice (plain,
# and with AddressSanitizer and UBSan) and runs every test in both builds but
# those of the 4 GB edit buffer (label huge, tools/run-huge-tests.sh). Those
# through a real sound server (label sound-server) time what they hear: they
# run one at a time, in the plain build only. Then the window tests (label
# window) under ThreadSanitizer; last the fuzzers, built with clang, for a
# few seconds each.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
echo "== format"
bash "$top/tools/check-format.sh"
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
  left_out=huge
  [[ $variant == asan ]] && left_out='huge|sound-server'
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 -LE "$left_out"
done
# ThreadSanitizer over the window host's threads (editor, window, SDL audio):
# the window tests (label window; they wait for what the window shows, not
# for fixed times, so a sanitized program only makes them slower), built
# with only what they need.
dir="$top/build-test-tsan"
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDAX_BENCH=OFF -DSONDAX_SANITIZE=thread >/dev/null
cmake --build "$dir" -j"$jobs" --target sondax test_window
echo "== window tests (tsan build)"
TSAN_OPTIONS="halt_on_error=1 $(printenv TSAN_OPTIONS || true)" \
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 -L window -LE sound-server
# The fuzzers build only with clang: a short run keeps that build working
# and fails on anything they find.
echo "== fuzzers (clang, 5 seconds each)"
bash "$top/tools/run-fuzzers.sh" 5
