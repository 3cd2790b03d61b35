#!/usr/bin/env bash
# Builds SONDAX, prepares a working directory with SONDAX.INI, sondax.000 and
# demo sounds, and starts the editor there. Extra arguments go to sondax.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target sondax
cd "$top/build/work"
exec "$top/build/sondax" "$@"
