#!/usr/bin/env bash
# Times the file browser: opening it on a folder of 399 sound files with
# descriptions (goal: under 5 ms of CPU to list and draw; the list and the
# drawing are also shown alone), and loading and saving one hour of sound
# (79,380,000 bytes at 22,050 Hz) through the dialog in the real executable,
# side by side with SoX converting the same file.
#
# The executable's figures are whole runs with a script; the load is the run
# with the load less the run that only starts and quits, the save the run
# with load and save less the run with the load. Each figure is the fastest
# of five repetitions, in milliseconds.
# Usage: tools/bench_file_dialog.sh [BUILD_DIR]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDAX_BENCH=ON >/dev/null
cmake --build "$build" --target sondax sondax_bench -j"$(nproc)" >/dev/null
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$build/tests/bench/sondax_bench" --benchmark_filter='BM_Dialog' --benchmark_repetitions=5 \
  --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
# The fastest of the repetitions: the run least disturbed by the rest of the machine.
real, cpu = {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration" or b.get("error_occurred"): continue
    name = b["run_name"].split("/")[0].replace("BM_Dialog", "")
    real[name] = min(real.get(name, float("inf")), b["real_time"])
    cpu[name] = min(cpu.get(name, float("inf")), b["cpu_time"])
for name in ("Open399Files", "List399Files", "Draw399Files"):
    if name in cpu: print(f"{name:16s} {cpu[name]:8.2f} ms CPU")
if "Open399Files" in cpu:
    ok = cpu["Open399Files"] < 5
    print(f"open, list and draw: {cpu['Open399Files']:.2f} ms CPU ({'goal met' if ok else 'goal missed'}: < 5 ms)")
def have(*names): return all(n in real for n in names)
if have("EditorStart", "EditorLoad", "EditorLoadSave", "SoxRead", "SoxWrite"):
    load = real["EditorLoad"] - real["EditorStart"]
    save = real["EditorLoadSave"] - real["EditorLoad"]
    for name, ms in (("load", load), ("sox read", real["SoxRead"]), ("save", save), ("sox write", real["SoxWrite"])):
        print(f"{name:16s} {ms:8.1f} ms")
    print(f"load through the dialog: {real['SoxRead'] / load:.2f}x faster than sox")
    print(f"save through the dialog: {real['SoxWrite'] / save:.2f}x faster than sox")
else:
    print("load and save: not measured (needs sox)")
PY
