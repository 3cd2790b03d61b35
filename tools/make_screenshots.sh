#!/usr/bin/env bash
# Makes the screenshots under docs/. Each docs/shots/NAME.script is a headless
# script run in a fresh copy of the demo working directory (build/work); the
# PNG files its `screenshot` steps write there are copied to docs/. A line
# "# sondax-options: ..." in a script gives the run more options (such as
# --audio-in tone:110 for a recording); "# sondax-language: English" sets
# Language= in the copy's SONDAX.INI; "# sondax-before: COMMAND" runs a
# command in the copy first (SoX making a sound file to open, say).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target sondax >/dev/null
shopt -s nullglob
for script in "$top"/docs/shots/*.script; do
  work=$(mktemp -d)
  cp -r "$build/work/." "$work"
  options=$(sed -n 's/^# sondax-options: //p' "$script" | head -n 1)
  language=$(sed -n 's/^# sondax-language: //p' "$script" | head -n 1)
  before=$(sed -n 's/^# sondax-before: //p' "$script" | head -n 1)
  if [[ -n $before ]]; then (cd "$work" && sh -c "$before"); fi
  if [[ -n $language ]]; then sed -i "s/^Language=.*/Language=$language/" "$work/SONDAX.INI"; fi
  # shellcheck disable=SC2086  # the options are words
  (cd "$work" && "$build/sondax" --headless $options --script "$script")
  for png in "$work"/*.png; do cp "$png" "$top/docs/"; echo "docs/$(basename "$png")"; done
  rm -rf "$work"
done
