#!/usr/bin/env bash
# Times every effect and buffer operation on one hour of mono sound
# (79,380,000 bytes at 22,050 Hz) as the user waits, undo on with the default
# UndoSize: a headless session that loads the sound and runs the command
# three times, minus the same session without the command, divided by three.
# Prints each against (a) copying the bytes the command changes into fresh
# memory (Python's bytearray, as many bytes as the three runs change, divided
# by three; goal: at most 1.5 times) and (b) SoX running its nearest effect
# on the same bytes as a raw file (goal: at least 20 times faster).
#
# Each figure is the fastest of five sessions (the copy: of three; SoX, many
# times slower, runs once), in milliseconds of processor time (user and
# system, page faults included): on a quiet machine the same as the wall
# time, on a shared one steadier, as wall time there mostly measures the other
# programs. With more than one executable the sessions of each command run
# interleaved, one executable after the other, so that a busy machine weighs
# on all alike; a table is printed for each.
#
# Usage: tools/bench_memory_limit.sh [BUILD_DIR [SONDAX...]]
#   BUILD_DIR defaults to build/, whose sondax is built and taken when no
#   SONDAX is given; sondax.000 is taken from there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
shift || true
if [[ $# -eq 0 ]]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target sondax -j"$(nproc)" >/dev/null
  set -- "$build/sondax"
fi
command -v sox >/dev/null || { echo "sox is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/sondax.000" "$work/"
python3 - "$work" "$@" <<'PY'
import os, resource, struct, subprocess, sys, time

work, executables = sys.argv[1], [os.path.realpath(e) for e in sys.argv[2:]]
os.chdir(work)
HOUR, RATE = 79380000, 22050
EDIT_SIZE, BUFFER_SIZE = 140000000, 100000000   # room for three inserts and three slow-downs
RUNS, COPY_RUNS = 5, 3

# Noise of every byte value, louder and quieter by turns, as HOUR.WAV for
# the editor and HOUR.RAW for SoX.
seed = bytearray(os.urandom(1 << 20))
for i in range(len(seed)):
    seed[i] = 128 + (seed[i] - 128) * ((i >> 14) % 8 + 1) // 8
data = (seed * (HOUR // len(seed) + 1))[:HOUR]
with open("HOUR.WAV", "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + HOUR) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8) + b"data" + struct.pack("<I", HOUR) + data)
with open("HOUR.RAW", "wb") as f: f.write(data)
with open("SONDAX.INI", "w") as f:
    f.write(f"EditSize={EDIT_SIZE}\nBufferSize={BUFFER_SIZE}\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
            f"OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\nSampleRate={RATE}\n")

# Script steps: the load dialog (filter *.WAV, the first file, All, OK), the
# scope box (All, OK), a settings dialog's OK, dragging the marked area over
# the first 100 columns of the view, the Tools menu's rows.
LOAD = "click 60 335\nclick 40 40\nclick 200 24\nclick 310 104\nclick 320 180\n"
ALL = "click 310 104\nclick 320 180\n"
AREA = "click 310 120\nclick 320 180\n"
OK = "move 320 180\nkey Enter\n"
MARK = "move 0 100\ndown left\nmove 100 100\nup left\n"
def tools(row): return f"click 500 330\nclick 150 {row * 16 + 8}\n"
PREPARED = LOAD + MARK + tools(3)   # the marked area copied to the clip buffer

# The processor time of the programs that `command` runs, in seconds.
def child_seconds(command, **options):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, **options)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime

def run(exe, script):
    with open("s.txt", "w") as f: f.write(script)
    return child_seconds([exe, "--headless", "--script", "s.txt"])

def dump(exe, script):
    run(exe, script + "dump d.txt\n")
    fields = dict(line.split("=", 1) for line in open("d.txt", encoding="latin-1").read().splitlines() if "=" in line)
    return {k: v.strip() for k, v in fields.items()}

# The marked area as the view gives it: [0, n) with n a whole number of columns.
area = dump(executables[0], PREPARED)
A0, A1 = int(area["Auss0"]), int(area["Auss1"])
N = A1 - A0
assert A0 == 0 and int(area["BUFletzte"]) == N, area
with open("CLIP.RAW", "wb") as f: f.write(data[:N])

# name, setup, steps of one run, bytes a run changes (from the length of the
# sound before it; returns the length after it too), SoX's nearest effect as
# a command line (None: SoX has none) and its name in the table.
RAW = "-t raw -r 22050 -b 8 -c 1"
def sox(effect, inputs="HOUR.RAW", encoding="unsigned", mix=False):
    files = " ".join(f"{RAW} -e unsigned {name}" for name in inputs.split())
    return f"sox -V1 {'-m ' if mix else ''}{files} {RAW} -e {encoding} OUT.RAW {effect}"
same = lambda used: (used, used)
commands = [
    ("Change Volume",  LOAD, "key $\n" + ALL + OK,          same, sox("vol 1.5"), "vol 1.5"),
    ("Fade In",        LOAD, "key E\n" + ALL,               same, sox("fade t 3600"), "fade t 3600"),
    ("Fade Out",       LOAD, "key A\n" + ALL,               same, sox("fade t 0 3600 3600"), "fade t 0 3600 3600"),
    ("Max.Volume",     LOAD, "key M\n" + ALL,               same, sox("norm"), "norm"),
    ("Revers",         LOAD, "key R\n" + ALL,               same, sox("reverse"), "reverse"),
    ("PC <> Amiga",    LOAD, "key C\n" + ALL,               same, sox("", encoding="signed"), "-e signed (encoding)"),
    ("Echo",           LOAD, "key !\n" + ALL + OK,          same, sox("echo 0.8 0.9 300 0.5"), "echo"),
    ("Hall",           LOAD, "key \"\n" + ALL,              same, sox("reverb"), "reverb"),
    # Robotize has no key: the Effects menu's fifth row.
    ("Robotize",       LOAD, "click 180 330\nclick 150 88\n" + ALL + OK, same, sox("echo 0.8 0.9 300 0.5"), "echo"),
    ("High-Band",      LOAD, "key H\n" + ALL + OK,          same, sox("highpass 500"), "highpass 500"),
    ("Low-Band",       LOAD, "key T\n" + ALL + OK,          same, sox("lowpass 2000"), "lowpass 2000"),
    ("Enhance High",   LOAD, "key U\n" + ALL + OK,          same, sox("treble 6"), "treble 6"),
    ("Trim Silence",   LOAD, "key Z\n" + ALL + OK,          same, sox("silence 1 0.1 1% -1 0.5 1%"), "silence"),
    ("Speed Up",       LOAD, "key shift+F12\n" + ALL,       lambda u: (u, u - u // 10), sox("speed 1.1"), "speed 1.1"),
    # The slowed range goes through the clip buffer first.
    ("Slow Down",      LOAD, "key shift+F11\n" + ALL,       lambda u: (u + u // 9 + u, u + u // 9), sox("speed 0.9"), "speed 0.9"),
    ("Cut",            PREPARED, "key F6\n",                lambda u: (u, u - N), sox(f"trim 0 ={A0}s ={A1}s"), "trim (keep, drop, keep)"),
    ("Cut to Buffer",  PREPARED, "key shift+F6\n",          lambda u: (u + N, u - N), sox(f"trim 0 ={A0}s ={A1}s"), "trim (keep, drop, keep)"),
    ("Copy to Buffer", PREPARED, tools(3),                  lambda u: (N, u), sox(f"trim ={A0}s ={A1}s"), "trim (the area)"),
    ("Paste",          PREPARED, "key F8\n",                lambda u: (N, u), sox(f"trim 0 ={N}s ={2 * N}s", "CLIP.RAW HOUR.RAW"), "clip + trim of the rest"),
    ("Insert",         PREPARED, "key F7\n",                lambda u: (u + N, u + N), sox("", "CLIP.RAW HOUR.RAW"), "concatenation"),
    ("Mix",            PREPARED, "key shift+F7\n",          lambda u: (N, u), sox("", "CLIP.RAW HOUR.RAW", mix=True), "-m (mix)"),
    ("Swap Area",      PREPARED, tools(7) + "click 300 100\n", lambda u: (2 * N, u), None, "-"),
    ("Erase",          PREPARED, "key l\n" + OK,            lambda u: (N, u), sox(f"trim ={N}s pad {N}s@0"), "trim + pad (silence)"),
]

def fastest(f, n):
    return min(f() for _ in range(n))

def fresh_copy(n):
    view = memoryview(data if n <= HOUR else data * (n // HOUR + 1))[:n]
    def once():
        start = time.process_time()
        copy = bytearray(view)
        elapsed = time.process_time() - start
        del copy
        return elapsed
    return fastest(once, COPY_RUNS)

baselines = {}
rows = {exe: [] for exe in executables}
for name, setup, steps, changes, sox_command, sox_name in commands:
    used, copy = HOUR, 0.0
    for _ in range(3):
        n, used = changes(used)
        copy += fresh_copy(n)
    copy /= 3
    for exe in executables:
        # One run takes one step (three may drop older ones from the budget).
        steps_before = int(dump(exe, setup)["Undo.steps"])
        assert int(dump(exe, setup + steps)["Undo.steps"]) == steps_before + 1, f"{name}: no step taken"
    best = {exe: float("inf") for exe in executables}
    for key in ((exe, setup) for exe in executables):
        if key not in baselines: baselines[key] = float("inf")
    for _ in range(RUNS):
        for exe in executables:
            baselines[(exe, setup)] = min(baselines[(exe, setup)], run(exe, setup))
            best[exe] = min(best[exe], run(exe, setup + steps * 3))
    sox_time = None
    if sox_command:
        sox_time = child_seconds(sox_command, shell=True)
    for exe in executables:
        rows[exe].append((name, best[exe], (exe, setup), copy, sox_time, sox_name))

for exe in executables:
    print(f"\n{exe}")
    print(f"{'command':15s} {'ms a run':>9s} {'fresh copy':>10s} {'ratio':>6s}  {'SoX':>8s} {'faster':>7s}  SoX effect")
    missed = 0
    for name, best, base, copy, sox_time, sox_name in rows[exe]:
        ours = max(best - baselines[base], 0) / 3
        ratio = ours / copy
        faster = sox_time / ours if sox_time and ours > 0 else None
        missed += ratio > 1.5 or (faster is not None and faster < 20)
        sox_ms = f"{sox_time * 1000:8.0f}" if sox_time else f"{'-':>8s}"
        faster_text = f"{faster:6.0f}x" if faster is not None else f"{'-':>7s}"
        print(f"{name:15s} {ours * 1000:9.1f} {copy * 1000:10.1f} {ratio:5.2f}x  {sox_ms} {faster_text}  {sox_name}")
    print(f"goals (at most 1.5x the fresh copy, at least 20x faster than SoX): "
          f"{'all met' if not missed else f'{missed} missed'}")
PY
