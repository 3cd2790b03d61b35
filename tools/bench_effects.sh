#!/usr/bin/env bash
# Times every effect on one hour of sound (79,380,000 bytes, mono, 22,050 Hz)
# and prints how each compares with SoX running its nearest effect on the
# same bytes (goals: at least 50 times faster for the amplitude effects, 20
# times for echo, hall, robot, the filters, the silence trimmer and the
# speed changes) and, for the effects
# that go through a table of the 256 byte values, with a plain copy of the
# same bytes (goal: at most 3 times slower).
#
# Each figure is the fastest of five repetitions (SoX: of three), in milliseconds.
# Usage: tools/bench_effects.sh [BUILD_DIR]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDAX_BENCH=ON >/dev/null
cmake --build "$build" --target sondax_bench -j"$(nproc)" >/dev/null
ours=$(mktemp)
sox=$(mktemp)
trap 'rm -f "$ours" "$sox"' EXIT
"$build/tests/bench/sondax_bench" --benchmark_filter='BM_Effects([^S]|S[^o])' --benchmark_repetitions=5 \
  --benchmark_format=json >"$ours"
"$build/tests/bench/sondax_bench" --benchmark_filter='BM_EffectsSox' --benchmark_repetitions=3 \
  --benchmark_format=json >"$sox"
python3 - "$ours" "$sox" <<'PY'
import json, sys
# The fastest of the repetitions: the run least disturbed by the rest of the machine.
runs = {}
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"): continue
        name = b["run_name"].split("/")[0].replace("BM_Effects", "")
        runs[name] = min(runs.get(name, float("inf")), b["real_time"])
for name, ms in runs.items(): print(f"{name:14s} {ms:9.1f} ms")
def ratio(ours, sox, goal):
    if ours not in runs or sox not in runs: print(f"{ours}: not measured"); return
    r = runs[sox] / runs[ours]
    print(f"{ours} against sox {sox.replace('Sox', '').lower()}: {r:.1f}x faster ({'goal met' if r >= goal else 'goal missed'}: >= {goal}x)")
for ours, sox in (("ChangeVolume", "SoxVol"), ("FadeIn", "SoxFade"), ("FadeOut", "SoxFade"),
                  ("Maximise", "SoxNorm"), ("Reverse", "SoxReverse"), ("FlipSign", "SoxVol")):
    ratio(ours, sox, 50)
for ours, sox in (("Echo", "SoxEcho"), ("Hall", "SoxReverb"), ("Robot", "SoxEcho"),
                  ("HighPass", "SoxHighpass"), ("LowPass", "SoxLowpass"), ("EnhanceHigh", "SoxTreble"),
                  ("TrimSilence", "SoxSilence"), ("SpeedUp", "SoxSpeedUp"), ("SlowDown", "SoxSlowDown")):
    ratio(ours, sox, 20)
for ours in ("ChangeVolume", "Maximise", "FlipSign"):
    if ours in runs and "PlainCopy" in runs:
        r = runs[ours] / runs["PlainCopy"]
        print(f"{ours} against a plain copy: {r:.2f}x ({'goal met' if r <= 3 else 'goal missed'}: <= 3x)")
PY
