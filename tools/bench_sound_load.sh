#!/usr/bin/env bash
# Sound on a busy host: one minute of DMA playback at 22,050 Hz, then one
# minute of DMA recording from a WAV file, each in the window host under
# Xvfb with SDL's dummy audio driver while a busy loop runs at normal
# priority on every core. Prints for each run the audio device's late
# samples and resyncs and its latency (--audio-stats), the share of one core
# the sondax process used, for playback the drift of the card's bytes from
# its rate, and for recording how many input samples were stored in order
# and how many were skipped. Goals: 0 late, 0 resyncs, latency at most 40 ms,
# under 15 % of one core, drift within 0.1 %, every input sample stored.
#
# Usage: tools/bench_sound_load.sh [BUILD_DIR]   (default: build)
# LOAD=0 runs without the busy loops, for comparison.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target sondax -j"$(nproc)" >/dev/null

work=$(mktemp -d)
load_pids=()
stop_load() {
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  load_pids=()
}
trap 'stop_load; rm -rf "$work"' EXIT

# The card's rates: time constant 211 (45 us a byte) for 22,050 Hz; 206
# (exactly 50 us) for 20,000 Hz, one card sample per frame of the input file.
play_period_us=45
record_rate=20000
record_bytes=1200000                     # a minute at 20,000 Hz
cat >"$work/settings.ini" <<EOF
EditSize=2000000
BufferSize=100000
Drive=c:
INSoundCard=SoundBlasterPro
OUTSoundCard=SoundBlasterPro
SB-DMAChannel=1
Rec-Filter=off
InputTransfer=DMA
OutputTransfer=DMA
EOF
cp "$build/sondax.000" "$work/"
# The full view of the 2,000,000-byte buffer shows 3125 bytes a column:
# columns 0 to 424 hold 1,325,000 bytes (a minute at 22,222 Hz), 0 to 384
# the 1,200,000 of the recording.
mark() { printf 'move 0 100\ndown left\nmove %d 100\nup left\n' "$1"; }
{ mark 424; printf 'key Enter &\nwait 62000\n'; } >"$work/play.txt"
{ mark 384; printf 'key Tab &\nwait 63000\ndump-buffer recorded.bin\n'; } >"$work/record.txt"
# 70 s of pseudo-random bytes: any 16 in a row say where in the file they are.
python3 - "$work/input.wav" "$record_rate" <<'PY'
import random, struct, sys
rate = int(sys.argv[2]); data = bytes(random.Random(24).randrange(256) for _ in range(rate * 70))
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
    struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8) + b"data" + struct.pack("<I", len(data)) + data)
PY

start_load() {
  [[ ${LOAD:-1} == 0 ]] && return
  for _ in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    load_pids+=($!)
  done
}

# run NAME RATE SCRIPT [ARGS...]: sondax in a window on the script, timed.
run() {
  local name=$1 rate=$2 script=$3
  shift 3
  (cd "$work" && cp settings.ini SONDAX.INI && echo "SampleRate=$rate" >>SONDAX.INI &&
    SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' \
      /usr/bin/time -f '%e %U %S' -o "$name.time" "$build/sondax" --scale 1 --script "$script" \
      --audio-stats "$@" >"$name.out" 2>"$name.err")
}

start_load
run play 22050 play.txt --audio-trace play.trace
run record "$record_rate" record.txt --audio-in input.wav
stop_load

python3 - "$work" "$play_period_us" "$record_bytes" <<'PY'
import re, sys
work, period_us, record_bytes = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def figures(name):
    err = open(f"{work}/{name}.err").read()
    wall, user, system = map(float, open(f"{work}/{name}.time").read().split()[-3:])
    m = re.search(r"device: (\d+) late, (\d+) resyncs, latency (\d+) ms", err)
    if not m: sys.exit(f"{name}: no device figures in:\n{err}")
    late, resyncs, latency = map(int, m.groups())
    print(f"{name}: {late} late samples, {resyncs} resyncs, latency {latency} ms, "
          f"{100 * (user + system) / wall:.1f} % of one core over {wall:.1f} s")
figures("play")
times = [int(line.split()[0]) for line in open(f"{work}/play.trace")]
ideal = (len(times) - 1) * period_us
print(f"play: {len(times)} bytes by DMA, drift {100 * ((times[-1] - times[0]) - ideal) / ideal:+.4f} %")
figures("record")
recorded = open(f"{work}/recorded.bin", "rb").read()[:record_bytes]
source = open(f"{work}/input.wav", "rb").read()[44:]
# Walks the recording along the input file: a byte that is not the file's
# next one is found again further on; the frames passed over were skipped.
at = source.find(recorded[:16]); stored = skipped = gaps = 0; k = 0
while at >= 0 and k < len(recorded):
    while k < len(recorded) and at < len(source) and recorded[k] == source[at]: k += 1; at += 1; stored += 1
    if k >= len(recorded): break
    found = source.find(recorded[k:k + 16], at)
    if found < 0: break
    skipped += found - at; gaps += 1; at = found
print(f"record: {stored} of {len(recorded)} bytes are the input file's samples in order; "
      f"{skipped} input samples skipped in {gaps} gaps")
PY
