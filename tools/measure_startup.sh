#!/usr/bin/env bash
# Measures how long sondax takes from its start to its first picture: a
# headless run whose script ends at the editor's first wait for input (the
# main loop's first poll), when the first frame stands in display memory;
# the time includes the process's loading and its quit, so it is an upper
# bound. A first run takes a screenshot there to check the frame is drawn;
# the timed runs leave the PNG out, as its encoding is no part of the
# start-up. Goal: at most 30 ms with an edit buffer of 1,000,000 bytes.
# Prints the wall time and the CPU time (user + system) of the process and
# their ratios to the goal; on a busy machine the CPU time is the steadier.
#
#   [EDIT_SIZE=BYTES] tools/measure_startup.sh [SONDAX [RUNS]]
#
# SONDAX defaults to build/sondax (sondax.000 is taken from beside it), RUNS to
# 10, EDIT_SIZE (the EditSize setting) to 1000000.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sondax=$(realpath "${1:-$top/build/sondax}")
runs=${2:-10}
edit_size=${EDIT_SIZE:-1000000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$sondax")/sondax.000" "$work/"
cat >"$work/SONDAX.INI" <<INI
EditSize=$edit_size
BufferSize=100000
Drive=c:
INSoundCard=SoundBlasterPro
OUTSoundCard=SoundBlasterPro
SB-DMAChannel=1
INI
echo "screenshot first.png" >"$work/first.txt"
: >"$work/none.txt"
cd "$work"
goal_ms=30

"$sondax" --headless --script first.txt >/dev/null
[[ -s first.png ]] || { echo "no screenshot was taken" >&2; exit 1; }

TIMEFORMAT='%R %U %S'
for _ in $(seq "$runs"); do
  { time "$sondax" --headless --script none.txt >/dev/null; } 2>&1
done >times.txt
wall=$(awk '{ print $1 * 1000 }' times.txt | sort -n | sed -n "$(((runs + 1) / 2))p")
cpu=$(awk '{ print ($2 + $3) * 1000 }' times.txt | sort -n | sed -n "$(((runs + 1) / 2))p")
printf "start-up to first frame: median %.0f ms wall (%.2f of the %d ms goal), %.0f ms CPU (%.2f) over %d runs (EditSize %'d)\n" \
  "$wall" "$(awk -v t="$wall" -v g="$goal_ms" 'BEGIN { print t / g }')" "$goal_ms" \
  "$cpu" "$(awk -v t="$cpu" -v g="$goal_ms" 'BEGIN { print t / g }')" "$runs" "$edit_size"
