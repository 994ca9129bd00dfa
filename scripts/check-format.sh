#!/usr/bin/env bash
# Fails when a C++ source of ours differs from what clang-format makes of it (.clang-format).
#   scripts/check-format.sh          check, list the files that differ
#   scripts/check-format.sh --fix    rewrite them in place
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$fmt" ]; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
  mapfile -t files < <(find app bench engine game kits tests tools -name '*.cpp' -o -name '*.h' | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 "$fmt" -i
  exit 0
fi
# One line per file that differs; each worker writes whole lines, so parallel output stays readable.
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P 4 sh -c \
  'for f; do "$0" --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' "$fmt" | sort)
if [ -n "$bad" ]; then
  echo "check-format: these files are not formatted (run scripts/check-format.sh --fix):"
  echo "$bad"
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
