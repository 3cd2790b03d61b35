#!/usr/bin/env bash
# Times loading one hour of 44.1 kHz 16-bit stereo FLAC (317,520,000 bytes
# in the edit buffer) in the real executable against SoX turning the same
# file into 8-bit WAV (`sox in.flac -b 8 out.wav`), in one run, and prints
# both times and their ratio (goal: the load at least as fast as SoX).
#
# The load is a headless run whose script opens the file browser, picks the
# file and confirms All, less a run that opens and closes the browser alone
# (the start, the 320 MB edit buffer, the quit). Each figure is the fastest
# of RUNS (default 3), in milliseconds.
#
#   tools/bench_flac_load.sh [SONDAX [RUNS]]   (SONDAX defaults to build/sondax)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sondax=$(realpath "${1:-$top/build/sondax}")
runs=${2:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$sondax")/sondax.000" "$work/"
cat >"$work/SONDAX.INI" <<INI
EditSize=320000000
BufferSize=100000
Drive=c:
INSoundCard=SoundBlasterPro
OUTSoundCard=SoundBlasterPro
SB-DMAChannel=1
INI
# The sound in a folder of its own: the browser lists C:\S\ as "..", then
# hour.flac under its DOS short name.
mkdir "$work/S"
echo "making one hour of FLAC ..." >&2
sox -n -r 44100 -c 2 -b 16 "$work/S/hour.flac" synth 3600 pinknoise pinknoise vol 0.5

# Load: the Load button, the *.* filter, folder S (entry 0), the file
# (entry 1), All, OK; then a dump to check what was loaded.
cat >"$work/load.txt" <<'SCRIPT'
click 60 335 left
click 40 88 left
click 200 24 left
click 200 40 left
click 310 104 left
click 320 180 left
dump loaded.txt
SCRIPT
# The same browser opened and closed without a load.
cat >"$work/none.txt" <<'SCRIPT'
click 60 335 left
click 40 88 left
key Esc
SCRIPT
cd "$work"

"$sondax" --headless --script load.txt >/dev/null
grep -q '^VOClast=317520000$' loaded.txt || { echo "the hour was not loaded:" >&2; grep VOClast loaded.txt >&2; exit 1; }

# fastest COMMAND...: the fastest of the runs of a command, in milliseconds.
fastest() {
  local best=
  for ((i = 0; i < runs; ++i)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    local ms=$(((end - start) / 1000000))
    [[ -z $best || $ms -lt $best ]] && best=$ms
  done
  echo "$best"
}
run_load=$(fastest "$sondax" --headless --script load.txt)
run_none=$(fastest "$sondax" --headless --script none.txt)
sox_ms=$(fastest sox S/hour.flac -b 8 out.wav)
load_ms=$((run_load - run_none))
echo "sondax run with the load  $run_load ms"
echo "sondax run without it     $run_none ms"
echo "sondax load               $load_ms ms"
echo "sox in.flac -b 8 out.wav  $sox_ms ms"
python3 -c "
r = $sox_ms / max($load_ms, 1)
print(f'load against sox: {r:.2f}x ({\"goal met\" if r >= 1 else \"goal missed\"}: >= 1x)')"
