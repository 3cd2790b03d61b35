#!/usr/bin/env bash
# Measures how long sondax takes from its start to its first picture: a
# headless run whose script takes a screenshot at the editor's first wait for
# input (the main loop's first poll) and then ends it. The time includes the
# PNG and the quit, so it is an upper bound. Goal: under 100 ms with an edit
# buffer of 1,000,000 bytes. Prints the wall time and the CPU time (user +
# system) of the process; on a busy machine the CPU time is the steadier.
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
cd "$work"

TIMEFORMAT='%R %U %S'
for _ in $(seq "$runs"); do
  { time "$sondax" --headless --script first.txt >/dev/null; } 2>&1
  [[ -s first.png ]] || { echo "no screenshot was taken" >&2; exit 1; }
  rm first.png
done >times.txt
wall=$(awk '{ print $1 * 1000 }' times.txt | sort -n | sed -n "$(((runs + 1) / 2))p")
cpu=$(awk '{ print ($2 + $3) * 1000 }' times.txt | sort -n | sed -n "$(((runs + 1) / 2))p")
printf "start-up to first frame: median %.0f ms wall, %.0f ms CPU over %d runs (EditSize %'d)\n" \
  "$wall" "$cpu" "$runs" "$edit_size"
