#!/usr/bin/env bash
# Draws one layout to a PNG, to look at a window before (or after) its code is wired:
#
#   tools/ui/preview.sh UIInterface/Setting --language Japanese --size 2400x1080 --out /tmp/x.png
#   tools/ui/preview.sh Shop/ShopItem --data-only --out /tmp/row.png
#
# Options as `outbreak_ui_preview --help` lists them. Builds the tool and the pictures first in
# $OUTBREAK_BUILD_DIR (default build/ci; configure it once with `cmake --preset ci`); --no-build skips that.
# Runs under SDL's offscreen driver: no display needed.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${OUTBREAK_BUILD_DIR:-build/ci}"
args=()
build=1
for a in "$@"; do
  if [ "$a" = "--no-build" ]; then build=0; else args+=("$a"); fi
done
if [ "$build" = 1 ]; then
  [ -d "$build_dir" ] || cmake --preset ci >/dev/null
  cmake --build "$build_dir" --target outbreak_ui_preview outbreak_content -j 4 >/dev/null
fi
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec "$build_dir/tools/ui/outbreak_ui_preview" "${args[@]}"
