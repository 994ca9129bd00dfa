#!/usr/bin/env bash
# Takes the pictures of every screen: each script in tools/screenshots/screens/ reaches its window
# the way a player does (a fresh install, the real boot and menus) and writes `screenshot NAME.png`;
# this runs every script in a real window under SDL's offscreen driver (no display needed) at each
# size and language, into docs/screens/<language>-<size>/ (as JPEG, "NAME.jpg"), then writes the
# index docs/screens.md.
#
#   tools/screenshots/screens.sh                     every script, English and Japanese, both sizes
#   tools/screenshots/screens.sh UIMap Settlement    only these scripts
#   LANGS="English Chinese" SIZES=1280x720 tools/screenshots/screens.sh
#   FORMAT=png tools/screenshots/screens.sh UIMap   PNG instead of JPEG (not for the docs)
#
# Every run starts from an empty save folder, offline, with the wall clock pinned, so pictures are
# repeatable. A script may begin with `# data: DIR` lines naming no option; options a script needs
# go on a line `# options: --ads fill` (added to the game's command line).
# OUTBREAK_BUILD_DIR picks the build (default build/ci); --no-build skips building.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${OUTBREAK_BUILD_DIR:-build/ci}"
langs=(${LANGS:-English Japanese})
sizes=(${SIZES:-1280x720 2400x1080})
clock="${CLOCK:-2026-12-30 10:00:00}"
format="${FORMAT:-jpg}"
build=1
names=()
for a in "$@"; do
  case "$a" in
    --no-build) build=0 ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) names+=("$a") ;;
  esac
done
if [ "$build" = 1 ]; then
  [ -d "$build_dir" ] || cmake --preset ci >/dev/null
  cmake --build "$build_dir" --target outbreak outbreak_content -j "${JOBS:-4}" >/dev/null
fi
game="$(pwd)/$build_dir/app/outbreak"
scripts=()
if [ ${#names[@]} -eq 0 ]; then
  for s in tools/screenshots/screens/*.script; do [ -e "$s" ] && scripts+=("$s"); done
else
  for n in "${names[@]}"; do scripts+=("tools/screenshots/screens/$n.script"); done
fi
[ ${#scripts[@]} -gt 0 ] || { echo "screens.sh: no scripts in tools/screenshots/screens/" >&2; exit 2; }

failed=0
for lang in "${langs[@]}"; do
  for size in "${sizes[@]}"; do
    out="docs/screens/$lang-$size"
    mkdir -p "$out"
    for s in "${scripts[@]}"; do
      name=$(basename "$s" .script)
      data=$(mktemp -d)
      extra=$(sed -n 's/^# options: //p' "$s" | head -1)
      # Pictures are kept as JPEG (a quarter of a PNG): the script's "x.png" is written as "x.jpg"
      # (FORMAT=png keeps PNG, for a viewer that reads nothing else).
      sed -E "s/^(screenshot[[:space:]]+.+)\.png[[:space:]]*\$/\1.$format/" "$s" >"$data/run.script"
      # The script's screenshot paths are relative to the output folder.
      if (cd "$out" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --window --offline \
            --size "$size" --language "$lang" --clock "$clock" --data "$data" $extra \
            --script "$data/run.script" >"$data/run.log" 2>&1); then
        echo "screens: $lang $size $name"
      else
        echo "screens: $lang $size $name FAILED:" >&2
        grep -E 'FAILED|error' "$data/run.log" | head -5 >&2
        failed=1
      fi
      rm -rf "$data"
    done
  done
done

# The index: every picture there is, grouped by screen.
{
  echo "# Every screen"
  echo
  echo "Taken by \`tools/screenshots/screens.sh\` from the scripts in \`tools/screenshots/screens/\`: each"
  echo "reaches its window as a player does, on a fresh install, in a real window (SDL offscreen, Mesa)."
  echo
  for pic in $(ls docs/screens/*/*.jpg 2>/dev/null | xargs -n1 basename | sort -u); do
    echo "## ${pic%.jpg}"
    echo
    for dir in docs/screens/*/; do
      [ -f "$dir$pic" ] && echo "[![${pic%.jpg}, $(basename "$dir")](screens/$(basename "$dir")/$pic)](screens/$(basename "$dir")/$pic) "
    done
    echo
  done
} >docs/screens.md
exit $failed
