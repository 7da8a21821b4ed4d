#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its asset tools and its tests need.
# Safe to run again: it only calls apt-get for packages that are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libgles-dev libegl-dev libgl-dev libegl-mesa0 libgles2-mesa-dev libgl1-mesa-dri
  libbox2d-dev libzip-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev
  libstb-dev libfreetype-dev libglm-dev libtinyobjloader-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libmpg123-dev libmp3lame-dev lame
  librsvg2-dev libcairo2-dev fluidsynth libfluidsynth-dev fluid-soundfont-gm
  fonts-dejavu-core fonts-wqy-microhei
  zip unzip
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
