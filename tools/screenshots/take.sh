#!/usr/bin/env bash
# Builds the game and takes one picture per mission map in play: the map's first level as the game
# runs it, the bot shooting, with twelve of the map's zombies (its boss among them) brought in at once
# around the player (--showcase), seen from the player's camera at 1280x720 under Xvfb on Mesa.
# Writes docs/screenshots/map0.png .. map3.png.
#
#   tools/screenshots/take.sh              all four maps
#   tools/screenshots/take.sh 3            only map 3 (any of 0 1 2 3)
#   tools/screenshots/take.sh --offscreen  no Xvfb: SDL's offscreen driver (EGL, no X server)
#
# OUTBREAK_BUILD_DIR picks an existing build to use instead of the release preset; --no-build
# skips building. The runs use a throwaway save folder, never the player's.
set -euo pipefail
cd "$(dirname "$0")/../.."

# map index -> scene, zombie count, seconds of play before the picture
scenes=(Scene12 Scene23 Scene42 Scene44)
counts=(12 12 12 12)
after=(2.0 2.0 2.0 2.0)

offscreen=0
build=1
maps=()
for arg in "$@"; do
  case "$arg" in
    --offscreen) offscreen=1 ;;
    --no-build) build=0 ;;
    0 | 1 | 2 | 3) maps+=("$arg") ;;
    -h | --help)
      sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "take.sh: unknown argument '$arg' (maps are 0 1 2 3; see --help)" >&2
      exit 2
      ;;
  esac
done
[ ${#maps[@]} -gt 0 ] || maps=(0 1 2 3)

build_dir="${OUTBREAK_BUILD_DIR:-build/release}"
if [ "$build" = 1 ]; then
  if [ -z "${OUTBREAK_BUILD_DIR:-}" ]; then
    scripts/install-deps.sh
    cmake --preset release >/dev/null
  fi
  cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" --target outbreak
fi
game="$build_dir/app/outbreak"
if [ ! -x "$game" ]; then
  echo "take.sh: no game at $game (build it, or drop --no-build)" >&2
  exit 1
fi

run=()
if [ "$offscreen" = 1 ]; then
  export SDL_VIDEODRIVER=offscreen
else
  if ! command -v xvfb-run >/dev/null; then
    echo "take.sh: xvfb-run is missing (scripts/install-deps.sh installs xvfb), or use --offscreen" >&2
    exit 1
  fi
  # Our own X server, whatever display the caller has, so every picture is made the same way.
  unset SDL_VIDEODRIVER
  run=(xvfb-run -a -s "-screen 0 1280x720x24")
fi
export SDL_AUDIODRIVER=dummy

out=docs/screenshots
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

status=0
for m in "${maps[@]}"; do
  file="$out/map$m.png"
  log="$data/map$m.log"
  if "${run[@]}" "$game" --data-dir "$data/save" --size 1280x720 --scene "${scenes[$m]}" \
    --showcase "${counts[$m]}" --screenshot "$file" --after "${after[$m]}" >"$log" 2>&1; then
    echo "map $m (${scenes[$m]}): $file"
  else
    echo "take.sh: map $m (${scenes[$m]}) failed:" >&2
    cat "$log" >&2
    status=1
  fi
  # A picture taken over faults in the content is not one to keep quietly.
  if grep -q '^\[error\]' "$log"; then
    echo "take.sh: map $m logged errors:" >&2
    grep '^\[error\]' "$log" >&2
    status=1
  fi
done
exit $status
