#!/bin/sh
# The daily rewards in the real game, headless, with --clock on a fresh data folder: the sign-in
# offered at the first start and collected, not offered again that day, offered the next day with
# day 2 framed; then the free spin of the day and the daily wheel asking for a video (the ad network has
# none to give: --ads nofill).
#   rewards_runs.sh OUTBREAK_BINARY WORK_FOLDER SCRIPTS_FOLDER
set -eu
game=$1
work=$2
scripts=$3
rm -rf "$work"
mkdir -p "$work"

run() { # run NAME CLOCK: one start of the game on the same save
  if ! "$game" --script "$scripts/$1.script" --data-dir "$work/save" --clock "$2" --offline --ads nofill \
    >"$work/$1.out" 2>&1; then
    echo "the run $1 at $2 failed:"
    cat "$work/$1.out"
    exit 1
  fi
}
stacks() { # stacks NAME EXPECTED: the first print-stacks of the run shows EXPECTED on the main stack
  grep -m 1 "^main: " "$work/$1.out" | grep -qx "main: $2" || { echo "$1: expected main: $2"; cat "$work/$1.out"; exit 1; }
}

run signin_first_start "2024-03-05 10:00:00"
stacks signin_first_start "SignInPlane"
run signin_same_day "2024-03-05 18:30:00"
stacks signin_same_day "(empty)"
run signin_next_day "2024-03-06 09:00:00"
stacks signin_next_day "SignInPlane"
run luckdraw_free_then_video "2024-03-06 09:30:00"
echo "reward runs passed"
