#!/usr/bin/env bash
# Builds the fuzz targets with clang (the fuzz preset) and runs each over a copy of its corpus.
#   scripts/fuzz.sh                 every target for 1,000,000 inputs
#   scripts/fuzz.sh --runs N [T..]  N inputs each, only targets T.. (names as in fuzz/, e.g. backend_api)
#   scripts/fuzz.sh --seconds S     S seconds each (the smoke run of scripts/test.sh uses a few)
# Fails on the first crash, leak or sanitizer report; the input that caused it is left in
# build/fuzz/findings/<target>/ to add to fuzz/corpus/<target>/ once mended.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-runs=1000000)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) limit=(-runs="$2"); shift 2 ;;
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
jobs=$(( $(nproc 2>/dev/null || echo 2) < 4 ? $(nproc 2>/dev/null || echo 2) : 4 ))
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  work=build/fuzz/runs/$t
  findings=build/fuzz/findings/$t
  rm -rf "$work"
  mkdir -p "$work" "$findings"
  cp -r "fuzz/corpus/$t/." "$work/"
  log=build/fuzz/runs/$t.log
  if ! "build/fuzz/fuzz/fuzz_$t" "${limit[@]}" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
      -artifact_prefix="$findings/" "$work" >"$log" 2>&1; then
    echo "fuzz $t: FAILED (see $log; the input is in $findings/)"
    tail -40 "$log"
    exit 1
  fi
  echo "fuzz $t: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1) ($(grep -oE 'cov: [0-9]+' "$log" | tail -1))"
done
