#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when a display is
# there, otherwise a headless demo. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release
cmake --build --preset release -j "$jobs" --target outbreak
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/outbreak "$@"
else
  echo "play: no display found, running the headless demo"
  exec build/release/app/outbreak --headless "$@"
fi
