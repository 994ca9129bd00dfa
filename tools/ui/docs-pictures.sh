#!/usr/bin/env bash
# Draws the pictures of docs/ui-kit.md into docs/ui-kit/: the sheet of icons and sprites, and the kit's
# sample windows (tests/fixtures/uikit) in English and Japanese at 1280x720 and 2400x1080.
# Uses $OUTBREAK_BUILD_DIR (default build/ci).
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${OUTBREAK_BUILD_DIR:-build/ci}"
out=docs/ui-kit
mkdir -p "$out"
cmake --build "$build_dir" --target outbreak_ui_preview outbreak_content -j 4 >/dev/null
python3 tools/ui/sheet.py "$build_dir" "$out/sheet.png" >/dev/null
shot() { # layout language size file
  OUTBREAK_BUILD_DIR="$build_dir" tools/ui/preview.sh "$1" --no-build --data-only --content tests/fixtures/uikit/content \
    --language "$2" --size "$3" --out "$out/$4" | grep '^preview: ' || true
}
for language in English Japanese; do
  for size in 1280x720 2400x1080; do
    shot UIInterface/KitSample "$language" "$size" "sample-$language-$size.png"
  done
done
shot UIInterface/KitSampleRewards Japanese 2400x1080 rewards-Japanese-2400x1080.png
shot UIInterface/KitSampleRewards Portuguese 1280x720 rewards-Portuguese-1280x720.png
shot UIInterface/KitSampleConfirm Chinese 1280x720 confirm-Chinese-1280x720.png
# The fight's controls over the first map, with the game's components so the scene loads.
OUTBREAK_BUILD_DIR="$build_dir" tools/ui/preview.sh UIInterface/KitSampleHud --no-build --scene Scene12 \
  --content tests/fixtures/uikit/content --size 2400x1080 --after 1 --out "$out/hud-2400x1080.png" >/dev/null 2>&1
ls "$out"
