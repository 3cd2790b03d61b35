#!/usr/bin/env bash
# Measures the CPU time an idle editor in a window costs: starts sondax under
# Xvfb with the dummy audio driver, lets it settle, then reads the process's
# user + system time over a measuring period and prints it as a percentage of
# one core and as a ratio to the goal of at most 1 %.
#
#   tools/measure_idle_cpu.sh [SONDAX [WORKDIR [SECONDS]]]
#
# SONDAX defaults to build/sondax, WORKDIR (holding SONDAX.INI and
# sondax.000) to build/work, SECONDS to 10.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sondax=$(realpath "${1:-$top/build/sondax}")
workdir=$(realpath "${2:-$top/build/work}")
seconds=${3:-10}
settle=3

if [[ ${SONDAX_IN_XVFB:-} != 1 ]]; then
  exec env SONDAX_IN_XVFB=1 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$sondax" "$workdir" "$seconds"
fi

cpu_ticks() {  # user + system time of a process, in clock ticks
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }  # fields after the command name
  awk '{ print $12 + $13 }' <<<"$stat"
}

cd "$workdir"
"$sondax" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
sleep "$settle"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "sondax ended during start-up (is $workdir prepared?)" >&2
  exit 1
fi
before=$(cpu_ticks "$pid")
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu_ticks "$pid")
end=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v t="$((after - before))" -v hz="$hz" -v s="$start" -v e="$end" 'BEGIN {
  p = 100 * t / hz / (e - s)
  printf "idle window host: %.2f %% of one core over %.1f s (%.2f of the 1 %% goal)\n", p, e - s, p / 1 }'
