#!/usr/bin/env bash
# Times the byte work of cut, cut to buffer, insert and mix of 10,000,000
# bytes in one hour of sound (79,380,000 bytes) and prints each against a
# memmove of 10,000,000 bytes (goal: cut and insert within 1.5 times, mix
# within 3 times). Operations in the middle of the sound also move the rest
# of the buffer; they are set against memmove of as many bytes as they write.
#
# Each figure is the fastest of five repetitions, in milliseconds.
# Usage: tools/bench_buffer_ops.sh [BUILD_DIR]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDAX_BENCH=ON >/dev/null
cmake --build "$build" --target sondax_bench -j"$(nproc)" >/dev/null
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$build/tests/bench/sondax_bench" --benchmark_filter='BM_Buffer' --benchmark_repetitions=5 \
  --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
# The fastest of the repetitions: the run least disturbed by the rest of the machine.
runs, written = {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration" or b.get("error_occurred"): continue
    name = b["run_name"].split("/")[0].removeprefix("BM_Buffer")
    runs[name] = min(runs.get(name, float("inf")), b["real_time"])
    written[name] = b["written"]
base = runs.get("Memmove")
if base is None: sys.exit("memmove not measured")
print(f"{'memmove 10,000,000 bytes':28s} {base:8.2f} ms")
goals = {"CutEnd": 1.5, "InsertEnd": 1.5, "Mix": 3.0}
for name in ("CutEnd", "CutToBufferEnd", "InsertEnd", "Mix", "CutMiddle", "InsertMiddle"):
    if name not in runs: print(f"{name}: not measured"); continue
    r = runs[name] / base
    line = f"{name:28s} {runs[name]:8.2f} ms  {r:5.2f}x memmove of 10,000,000 bytes"
    if name in goals:
        line += f" ({'goal met' if r <= goals[name] else 'goal missed'}: <= {goals[name]}x)"
    else:
        same = base * written[name] / written["Memmove"]
        line += f", {runs[name] / same:5.2f}x memmove of the {int(written[name]):,} bytes it writes"
    print(line)
PY
