#!/bin/sh
# One script through the real game, headless and offline, on a fresh data folder.
#   script_run.sh OUTBREAK_BINARY WORK_FOLDER SCRIPT
set -eu
game=$1
work=$2
script=$3
rm -rf "$work"
mkdir -p "$work"
"$game" --script "$script" --data-dir "$work/data" --clock "2026-12-30 10:00:00" --offline >"$work/run.out" 2>&1 ||
  { echo "the script failed:"; cat "$work/run.out"; exit 1; }
echo "script passed: $(basename "$script")"
