#!/usr/bin/env bash
# Runs the tests of the largest edit buffer (ctest label "huge": EditSize
# 4,294,967,295, ranges of more than 2 GB and 4 GB saved and loaded) one at a
# time at low priority, after timing the start-up with an edit buffer of
# 4,000,000,000 bytes. They need about 5 GB of memory and 12 GB free in the
# temporary folder; the README's test command leaves them out.
#
#   tools/run-huge-tests.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$top/build}")
cmake -S "$top" -B "$build" >/dev/null
nice cmake --build "$build" -j"$(nproc)" --target sondax sondax_panel test_huge
# The start-up is timed at normal priority: it takes little memory.
EDIT_SIZE=4000000000 bash "$top/tools/measure_startup.sh" "$build/sondax" 5
nice -n 19 ctest --test-dir "$build" -L huge --output-on-failure --timeout 3600
