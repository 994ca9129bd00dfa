#!/bin/sh
# Two headless missions played by the bot with the same --seed on fresh saves write the same
# frame-by-frame log; another seed plays another mission.
#   same_seed.sh OUTBREAK_BINARY WORK_FOLDER
set -eu
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

run() {  # run NAME SEED
  "$game" --headless --mission 0 0 --bot --seed "$2" --data-dir "$work/$1" --mission-log "$work/$1.log" \
    >"$work/$1.out" 2>&1 || { echo "run $1 failed:"; cat "$work/$1.out"; exit 1; }
}
run first 4242
run second 4242
run other 77

lines=$(wc -l <"$work/first.log")
[ "$lines" -gt 600 ] || { echo "the log has $lines lines; a mission lasts longer"; exit 1; }
grep -q "^1 t=" "$work/first.log" || { echo "the log does not start at frame 1:"; head -n 3 "$work/first.log"; exit 1; }
cmp "$work/first.log" "$work/second.log" ||
  { echo "the same seed played differently, first difference:"; diff "$work/first.log" "$work/second.log" | head -n 4; exit 1; }
if cmp -s "$work/first.log" "$work/other.log"; then
  echo "another seed played the very same mission: the seed is not reaching the game"
  exit 1
fi
echo "same seed, same mission ($lines frames)"
