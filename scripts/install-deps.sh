#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tools and its tests need.
# Idempotent: only missing packages are installed; uses sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libsdl2-dev libsdl2-mixer-dev libstb-dev fonts-wqy-microhei
  libbullet-dev librecast-dev nlohmann-json3-dev libcpp-httplib-dev
  libglm-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth librsvg2-bin sox libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  clang-format libmicrohttpd-dev zlib1g-dev
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
