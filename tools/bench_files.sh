#!/usr/bin/env bash
# Times loading and saving one hour of sound (79,380,000 bytes at 22,050 Hz)
# and prints how it compares with SoX converting the same file (goal: at
# least 10 times faster) and with a plain read and write of the same bytes
# (goal: at most 1.5 times slower).
#
# Each figure is the fastest of five repetitions, in milliseconds.
# Usage: tools/bench_files.sh [BUILD_DIR]   (default: build)
source "$(dirname "$0")/bench_common.sh" "$@"
json=$(mktemp)
trap 'rm -f "$json"' EXIT
bench_json 'BM_Files' 5 "$json"
python3 - "$json" <<'PY'
import json, sys
# The fastest of the repetitions: the run least disturbed by the rest of the machine.
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration" or b.get("error_occurred"): continue
    name = b["run_name"].split("/")[0]
    runs[name] = min(runs.get(name, float("inf")), b["real_time"])
def ms(name): return runs.get("BM_Files" + name)
for name in ("VocLoad", "PlainRead", "SoxRead", "VocSave", "PlainWrite", "SoxWrite"):
    if ms(name) is not None: print(f"{name:10s} {ms(name):9.1f} ms")
def ratio(what, ours, other, goal, faster):
    if ms(ours) is None or ms(other) is None: print(f"{what}: not measured"); return
    r = ms(other) / ms(ours) if faster else ms(ours) / ms(other)
    ok = r >= goal if faster else r <= goal
    print(f"{what}: {r:.2f}x ({'goal met' if ok else 'goal missed'}: {'>=' if faster else '<='} {goal}x)")
ratio("load, faster than sox", "VocLoad", "SoxRead", 10, True)
ratio("save, faster than sox", "VocSave", "SoxWrite", 10, True)
ratio("load, against a plain read", "VocLoad", "PlainRead", 1.5, False)
ratio("save, against a plain write", "VocSave", "PlainWrite", 1.5, False)
PY
