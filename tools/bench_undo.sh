#!/usr/bin/env bash
# Times taking an undo step for an effect on 10,000,000 bytes of a
# 79,380,000-byte sound and prints how it compares with a plain copy of the
# same bytes (goal: at most 1.5 times the copy); also the step that must
# first move an older one to the journal file.
#
# Each figure is the fastest of ten repetitions, in milliseconds of processor
# time (on a shared machine, wall time mostly measures the other programs).
# Usage: tools/bench_undo.sh [BUILD_DIR]   (default: build)
source "$(dirname "$0")/bench_common.sh" "$@"
ours=$(mktemp)
trap 'rm -f "$ours"' EXIT
bench_json 'BM_Undo' 10 "$ours"
python3 - "$ours" <<'PY'
import json, sys
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration" or b.get("error_occurred"): continue
    name = b["run_name"].split("/")[0].replace("BM_Undo", "")
    runs[name] = min(runs.get(name, float("inf")), b["cpu_time"])
for name, ms in runs.items(): print(f"{name:18s} {ms:8.2f} ms")
r = runs["TakeStep"] / runs["PlainCopy"]
print(f"taking a step against a plain copy: {r:.2f}x ({'goal met' if r <= 1.5 else 'goal missed'}: <= 1.5x)")
print(f"a step that first moves an older one to the journal: {runs['TakeStepSpilling'] / runs['PlainCopy']:.2f}x the copy")
PY
