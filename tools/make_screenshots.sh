#!/usr/bin/env bash
# Makes the screenshots under docs/. Each docs/shots/NAME.script is a headless
# script run in a fresh copy of the demo working directory (build/work); the
# PNG files its `screenshot` steps write there are copied to docs/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target sondax sondax_workdir >/dev/null
shopt -s nullglob
for script in "$top"/docs/shots/*.script; do
  work=$(mktemp -d)
  cp -r "$build/work/." "$work"
  (cd "$work" && "$build/sondax" --headless --script "$script")
  for png in "$work"/*.png; do cp "$png" "$top/docs/"; echo "docs/$(basename "$png")"; done
  rm -rf "$work"
done
