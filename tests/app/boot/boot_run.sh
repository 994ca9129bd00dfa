#!/bin/sh
# The game as a player starts it, headless, on a fresh data folder: with no flags it reaches the
# menu scene "Start" and ends cleanly (exit 0 means no error in the log); a script sees the same
# start; the reminders it scheduled are listed by --print-notifications.
#   boot_run.sh OUTBREAK_BINARY WORK_FOLDER SCRIPT
set -eu
game=$1
work=$2
script=$3
rm -rf "$work"
mkdir -p "$work"

"$game" --headless --seconds 2 --data-dir "$work/plain" >"$work/plain.out" 2>"$work/plain.err" ||
  { echo "a plain headless run failed:"; cat "$work/plain.out" "$work/plain.err"; exit 1; }
grep -q "ran scene 'Start'" "$work/plain.out" || { echo "did not reach Start:"; cat "$work/plain.out"; exit 1; }

"$game" --script "$script" --data-dir "$work/scripted" --clock "2024-03-05 10:00:00" --offline >"$work/script.out" 2>&1 ||
  { echo "the script failed:"; cat "$work/script.out"; exit 1; }

"$game" --print-notifications --data-dir "$work/scripted" --clock "2024-03-05 10:00:10" >"$work/notes.out"
lines=$(wc -l <"$work/notes.out")
[ "$lines" -eq 3 ] || { echo "expected 3 reminders, got:"; cat "$work/notes.out"; exit 1; }
head -n 1 "$work/notes.out" | grep -q "^2024-03-06 10:00:0[0-9]	 Daily Reward！ 	" ||
  { echo "the first reminder is not a day later:"; cat "$work/notes.out"; exit 1; }
echo "boot runs passed"
