#!/usr/bin/env bash
# Builds every fuzzer with clang (libFuzzer, AddressSanitizer and UBSan) in
# build-fuzz and runs each for SECONDS, or until MAX_RUNS inputs when given,
# FUZZ_JOBS of them at once (default 2) at the lowest priority. Each starts
# from the seed corpus in the tree and keeps what it finds new in
# build-fuzz/tests/fuzz/corpus/KIND; an input that breaks a reader is saved
# under build-fuzz/fuzz-findings/KIND. Prints the runs, time, inputs a
# second, new units and findings of each fuzzer; the exit status is 1 when
# any fuzzer found something or did not run.
#   tools/run-fuzzers.sh 1800 10000000
set -euo pipefail
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: tools/run-fuzzers.sh SECONDS [MAX_RUNS]" >&2
  exit 2
fi
seconds=$1
max_runs=${2:-0}
jobs=${FUZZ_JOBS:-2}
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
kinds=(voc wav sndfile picture settings descriptions script dos_paths)

bash "$top/tools/install-deps.sh" --fuzz
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DSONDAX_BENCH=OFF >/dev/null
nice cmake --build "$build" -j"$(nproc)" --target fuzzers fuzz_corpus >/dev/null

fuzz_dir="$build/tests/fuzz"
# Leaks inside the system's sound libraries are theirs, not the editor's.
export LSAN_OPTIONS="suppressions=$top/tests/library_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
run_one() {
  local kind=$1 findings="$build/fuzz-findings/$1"
  mkdir -p "$findings"
  nice -n 19 "$fuzz_dir/fuzz_$kind" "$fuzz_dir/corpus/$kind" -max_total_time="$seconds" -runs="$max_runs" \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/" >"$build/fuzz-$kind.log" 2>&1 || true
}
[[ $max_runs == 0 ]] && max_runs=-1  # libFuzzer: no limit
for kind in "${kinds[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_one "$kind" &
done
wait

status=0
printf '%-13s %12s %8s %9s %9s %9s %s\n' fuzzer runs seconds per_second new_units corpus findings
stat_of() { sed -n "s/^stat::$2: *//p" "$build/fuzz-$1.log" | tail -1; }
for kind in "${kinds[@]}"; do
  runs=$(stat_of "$kind" number_of_executed_units)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$build/fuzz-$kind.log" | tail -1)
  corpus=$(find "$fuzz_dir/corpus/$kind" -type f | wc -l)
  found=$(find "$build/fuzz-findings/$kind" -type f | wc -l)
  [[ -n $runs && $found == 0 ]] || status=1
  printf '%-13s %12s %8s %9s %9s %9s %s\n' "$kind" "${runs:-?}" "${time:-?}" "$(stat_of "$kind" average_exec_per_sec)" \
    "$(stat_of "$kind" new_units_added)" "$corpus" "$found"
done
exit $status
