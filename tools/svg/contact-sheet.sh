#!/usr/bin/env bash
# Lays the rasterised pictures out on one PNG for a quick visual check.
# Usage: tools/svg/contact-sheet.sh [BUILD_DIR] [OUT.png]
# Needs ImageMagick's montage (apt-get install imagemagick). Build the
# outbreak_content target first.
set -euo pipefail
build="${1:-build}"
out="${2:-/tmp/outbreak-content-sheet.png}"
root="$build/content"
[ -d "$root" ] || { echo "no $root: build the outbreak_content target first" >&2; exit 1; }
command -v montage >/dev/null || { echo "montage not found: apt-get install imagemagick" >&2; exit 1; }
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
row() { # name, geometry, files...
  local name="$1" geom="$2"; shift 2
  [ "$#" -gt 0 ] || return 0
  montage -label '%t' "$@" -tile 10x -geometry "$geom" -background '#2b3138' -fill '#e0e4e8' "$tmp/$name.png"
}
mapfile -t heads < <(find "$root/HeadSprite" -name '*.png' 2>/dev/null | sort -V)
mapfile -t flags < <(find "$root/CountryCodeIcon" -name '*.png' 2>/dev/null | sort)
mapfile -t rewards < <(find "$root/SignIn" -name '*.png' 2>/dev/null | sort)
row 1-heads 128x128+6+6 "${heads[@]}"
row 2-flags 64x42+6+6 "${flags[@]}"
row 3-rewards 128x128+6+6 "${rewards[@]}"
convert "$tmp"/*.png -background '#2b3138' -gravity west -append "$out"
echo "$out"
