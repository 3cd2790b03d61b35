#!/usr/bin/env bash
# Measures how much faster than real time the headless host runs a minute of
# DMA playback and a minute of DMA recording (22050 Hz, SoundBlaster Pro):
# machine seconds per second of the process's CPU time (user + system) and
# per second of wall time, as the median of RUNS runs. Goal: 150 or more.
# With a second executable REFERENCE, both run the same scripts and the
# playback's audio trace and the recorded bytes must be identical.
#
#   tools/bench_dma_speed.sh [SONDAX [RUNS [REFERENCE]]]
#
# SONDAX defaults to build/sondax (sondax.000 is taken from beside it), RUNS to 5.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sondax=$(realpath "${1:-$top/build/sondax}")
runs=${2:-5}
reference=${3:+$(realpath "$3")}
goal=150
minute_bytes=1323000  # 60 s at 22050 Hz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$sondax")/sondax.000" "$work/"
cd "$work"

settings() {  # $1: the transfer settings
  printf 'EditSize=%d\nBufferSize=100000\nDrive=c:\nINSoundCard=SoundBlasterPro\nOUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\nSampleRate=22050\n%s' \
    "$minute_bytes" "$1" >SONDAX.INI
}

# The whole buffer is a minute: the full view marks it from column 0 to 639.
echo 'key shift+Tab' >record.txt
echo 'dump-buffer recorded.bin' >>record.txt
printf 'move 0 100\ndown left\nmove 639 100\nup left\nkey Enter\n' >play.txt

# Runs SONDAX with the script and arguments; prints "cpu_seconds wall_seconds".
timed() {
  local TIMEFORMAT='%U %S %R'
  { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ print $1 + $2, $3 }'
}

# Prints the median of the first and of the second field of stdin.
medians() {
  local lines middle=$(((runs + 1) / 2))
  lines=$(cat)
  echo "$(cut -d' ' -f1 <<<"$lines" | sort -g | sed -n "${middle}p")" \
    "$(cut -d' ' -f2 <<<"$lines" | sort -g | sed -n "${middle}p")"
}

report() {  # $1: name, $2: machine seconds, stdin: "cpu wall" lines
  medians | awk -v name="$1" -v s="$2" -v g="$goal" -v n="$runs" '{
    printf "%s: %.0fx real time per CPU second (%.2f of the %dx goal), %.0fx per wall second, medians of %d runs\n",
      name, s / $1, s / $1 / g, g, s / $2, n }'
}

byte_seconds=45e-6  # time constant 211: 45 us a byte at 22050 Hz

settings $'OutputTransfer=DMA\n'
for _ in $(seq "$runs"); do timed "$sondax" --headless --script play.txt --audio-trace play.trace; done >times.txt
report "DMA playback, one minute" "$(awk -v t="$byte_seconds" 'END { print NR * t }' play.trace)" <times.txt
settings $'InputTransfer=DMA\n'
for _ in $(seq "$runs"); do timed "$sondax" --headless --script record.txt --audio-in tone:440; done >times.txt
report "DMA recording, one minute" "$(awk -v b="$minute_bytes" -v t="$byte_seconds" 'BEGIN { print b * t }')" <times.txt

if [[ -n $reference ]]; then
  mv play.trace mine.trace
  mv recorded.bin mine.bin
  settings $'OutputTransfer=DMA\n'
  "$reference" --headless --script play.txt --audio-trace play.trace >/dev/null 2>&1
  settings $'InputTransfer=DMA\n'
  "$reference" --headless --script record.txt --audio-in tone:440 >/dev/null 2>&1
  cmp -s mine.trace play.trace && echo "playback trace: identical to the reference" || echo "playback trace: DIFFERS from the reference"
  cmp -s mine.bin recorded.bin && echo "recorded bytes: identical to the reference" || echo "recorded bytes: DIFFER from the reference"
fi
