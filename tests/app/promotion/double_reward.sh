#!/bin/sh
# The result window's double reward through the real game: the balance after the video must have
# grown by the mission's reward once more, and the window must show the doubled reward.
#   double_reward.sh OUTBREAK_BINARY WORK_FOLDER SCRIPT
set -eu
game=$1
work=$2
script=$3
rm -rf "$work"
mkdir -p "$work"
"$game" --script "$script" --data "$work/data" --clock "2026-12-30 10:00:00" --offline >"$work/run.out" 2>&1 ||
  { echo "the script failed:"; cat "$work/run.out"; exit 1; }
# Lines "tx_TotalCashReward: 1,250" and "PlayerMoney: 4321", in the order the script printed them.
grep -E '^(tx_TotalCashReward|PlayerMoney): ' "$work/run.out" | tr -d ',' | awk -F': ' '
  $1 == "tx_TotalCashReward" { reward[++r] = $2 }
  $1 == "PlayerMoney" { money[++m] = $2 }
  END {
    if (r != 2 || m != 2) { print "expected two rewards and two balances, got " r " and " m; exit 1 }
    if (reward[1] <= 0) { print "the mission paid no reward"; exit 1 }
    if (money[2] - money[1] != reward[1]) { print "the video paid " money[2] - money[1] ", expected " reward[1]; exit 1 }
    if (reward[2] != 2 * reward[1]) { print "the window shows " reward[2] ", expected " 2 * reward[1]; exit 1 }
    print "doubled: " reward[1] " paid twice"
  }'
