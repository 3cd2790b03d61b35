#!/usr/bin/env bash
# Runs the window tests that play and record through a real sound server
# (ctest label "sound-server": a private PulseAudio server, and PipeWire with
# its session manager, each started by the test), one at a time. The
# README's test command leaves them out.
#
#   tools/run-sound-server-tests.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$top/build}")
bash "$top/tools/install-deps.sh"
cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target sondax test_sound_server
SONDAX_REQUIRE_TOOLS=1 ctest --test-dir "$build" -L sound-server --output-on-failure --timeout 600
