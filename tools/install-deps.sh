#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need (the
# sound servers and their tools for the tests of the label sound-server);
# with --fuzz also clang and its libFuzzer runtime (tools/run-fuzzers.sh).
set -euo pipefail
packages=(
  build-essential cmake pkg-config gettext clang-format
  libsdl2-dev libx11-dev libpng-dev libpulse-dev libsndfile1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  time xvfb xauth xdotool imagemagick sox libsox-fmt-all netpbm man-db desktop-file-utils shared-mime-info
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus-daemon
)
[[ ${1:-} == --fuzz ]] && packages+=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
