#!/usr/bin/env bash
# Runs the tests of the largest edit buffer (ctest label "huge": EditSize
# 4,294,967,295, ranges of more than 2 GB and 4 GB saved and loaded) one at a
# time at low priority, after timing the start-up with an edit buffer of
# 4,000,000,000 bytes. They need about 5 GB of memory and 12 GB free in the
# temporary folder, and room for the undo journal; the README's test command
# leaves them out. Prints the largest memory any one process took and the
# largest undo journal seen (polled each second).
#
#   tools/run-huge-tests.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$top/build}")
cmake -S "$top" -B "$build" >/dev/null
nice cmake --build "$build" -j"$(nproc)" --target sondax sondax_panel test_huge
# The start-up is timed at normal priority: it takes little memory.
EDIT_SIZE=4000000000 bash "$top/tools/measure_startup.sh" "$build/sondax" 5
journal_log=$(mktemp)
tmp=$(realpath -m "${TMPDIR:-/tmp}")
while sleep 1; do find "$tmp" -maxdepth 2 -name 'SONDAXUN.$$$' -printf '%s\n' 2>/dev/null; done >"$journal_log" &
poll=$!
trap 'kill $poll 2>/dev/null; rm -f "$journal_log"' EXIT
status=0
/usr/bin/time -f 'huge tests: %e s, largest process %M KB' \
  nice -n 19 ctest --test-dir "$build" -L huge --output-on-failure --timeout 3600 || status=$?
echo "largest undo journal: $(sort -n "$journal_log" | tail -1) bytes"
exit $status
