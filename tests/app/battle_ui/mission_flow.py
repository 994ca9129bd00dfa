#!/usr/bin/env python3
"""A mission's end through the real game, headless, on fresh data folders, with the local backend
running: a won first level pays exactly what its kills, headshots and level reward add up to, stores
the stars its conditions lit, opens the next level and sends the kill and headshot totals to the
backend's leaderboards; "next" plays level 2; a lost level pays only the kill cash, no gold and no
stars, and "main menu" returns to the main screen.

    mission_flow.py OUTBREAK BACKEND WORK_FOLDER SCRIPTS_FOLDER

It plays from the main screen's and the map screen's play buttons; it is not yet a CTest test.
"""
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import time
import urllib.request

game, backend, work, scripts = sys.argv[1:5]
CLOCK = "2026-12-30 10:00:00"
START_CASH, START_GOLD = 1000, 10
LEVEL_CASH, LEVEL_GOLD = 2000, 2  # the first map's level reward
KILL_CASH, HEAD_CASH = 100, 150
HEADSHOT_GOAL = 3  # the first map's goal on its first level


def fail(message, output=""):
    print("FAILED: " + message)
    if output:
        print(output)
    sys.exit(1)


def run(name, script, data, *options):
    """Runs one script on the data folder; returns what it printed."""
    path = os.path.join(work, name + ".script")
    if script.endswith(".script"):
        shutil.copy(os.path.join(scripts, script), path)
    else:
        with open(path, "w") as f:
            f.write(script)
    args = [game, "--script", path, "--data-dir", data, "--clock", CLOCK, "--language", "English"] + list(options)
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=900)
    if done.returncode != 0:
        fail(f"the run {name} failed", done.stdout)
    return done.stdout


def printed(output, name):
    found = re.findall("^" + re.escape(name) + ": (.*)$", output, re.M)
    if not found:
        fail(f"nothing printed for {name}", output)
    return found[-1]


def number(text):
    return int(text.replace(",", ""))


def expect(what, got, want, output=""):
    if got != want:
        fail(f"{what}: {got!r}, expected {want!r}", output)


def result_lines(output):
    """The result window's lines as numbers, checked against each other."""
    kills = number(printed(output, "tx_ZombieReward"))
    head_cash = number(printed(output, "tx_HeadReward"))
    kill_cash = number(printed(output, "tx_KillReward"))
    level_cash = number(printed(output, "tx_GuanKaCashReward"))
    level_gold = number(printed(output, "tx_GuanKaGoldReward"))
    total_cash = number(printed(output, "tx_TotalCashReward"))
    total_gold = number(printed(output, "tx_TotalGoldReward"))
    if head_cash % HEAD_CASH:
        fail(f"the headshot cash {head_cash} is no multiple of {HEAD_CASH}", output)
    heads = head_cash // HEAD_CASH
    expect("kill cash", kill_cash, (kills - heads) * KILL_CASH, output)
    expect("total cash", total_cash, kill_cash + head_cash + level_cash, output)
    expect("total gold", total_gold, level_gold, output)
    return kills, heads, total_cash, total_gold, level_cash, level_gold


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def call(base, name, body, ticket=None):
    request = urllib.request.Request(base + "/Client/" + name, data=json.dumps(body).encode(),
                                     headers={"Content-Type": "application/json"})
    if ticket:
        request.add_header("X-Authorization", ticket)
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.load(reply)["data"]


def board_values(base, statistic):
    login = call(base, "LoginWithCustomID", {"TitleId": "OUTBRK", "CustomId": "mission-flow-check",
                                             "CreateAccount": True})
    board = call(base, "GetLeaderboard", {"StatisticName": statistic, "StartPosition": 0, "MaxResultsCount": 100},
                 login["SessionTicket"])
    return [entry["StatValue"] for entry in board["Leaderboard"]]


shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

# ---- a won first level, online --------------------------------------------------------------------
port = free_port()
base = f"http://127.0.0.1:{port}"
# No title data: no promoted games whose pop-up would stand over the main screen at a moment of its own.
bare = os.path.join(work, "backend-content")
os.makedirs(os.path.join(bare, "TitleData"))
os.makedirs(os.path.join(bare, "Downloads"))
server = subprocess.Popen([backend, "--port", str(port), "--data", os.path.join(work, "backend"), "--content", bare],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    for _ in range(100):
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.2):
                break
        except OSError:
            time.sleep(0.1)
    win_data = os.path.join(work, "win")
    out = run("win", "win_first_level.script", win_data, "--backend", base, "--ads", "nofill")
    kills, heads, win_cash, gold, level_cash, level_gold = result_lines(out)
    expect("level cash of a win", level_cash, LEVEL_CASH, out)
    expect("level gold of a win", level_gold, LEVEL_GOLD, out)
    shots = re.fullmatch(r"\((\d+)/(\d+)\)", printed(out, "tx_CurrHeadshots"))
    grenades = re.fullmatch(r"\((\d+)/1\)", printed(out, "tx_CurrGrenade"))
    if not shots or not grenades:
        fail("the star conditions do not read (N/M)", out)
    expect("headshot goal", int(shots.group(2)), HEADSHOT_GOAL, out)
    expect("the HUD's headshots", int(shots.group(1)), heads, out)
    stars = 1 + (heads >= HEADSHOT_GOAL) + (int(grenades.group(1)) > 0)
    # Statistics reach the backend's boards.
    for statistic, value in (("GlobalKillLeaderboard_MaxNum", kills), ("GlobalHeadShotLeaderboard_MaxNum", heads)):
        if value and value not in board_values(base, statistic):
            fail(f"{statistic} on the backend: {board_values(base, statistic)}, expected {value} among them", out)
finally:
    server.terminate()
    server.wait(timeout=10)

# The save holds what the window showed: a second start reads it back.
run("win_save", "\n".join([
    "wait-scene Start 10",
    f"expect-pref PlayerMoney {START_CASH + win_cash}",
    f"expect-pref PlayerGold {START_GOLD + gold}",
    f"expect-pref StarLevelChooseMapBtn1 {stars}00000000000",
    "expect-pref ChooseMapBtn1 1",
    ""]), win_data, "--offline")

# ---- a lost first level, offline ----------------------------------------------------------------
lose_data = os.path.join(work, "lose")
out = run("lose", "lose_first_level.script", lose_data, "--offline", "--ads", "nofill")
kills, heads, cash, gold, level_cash, level_gold = result_lines(out)
expect("level cash of a loss", level_cash, 0, out)
expect("gold of a loss", gold, 0, out)
run("lose_save", "\n".join([
    "wait-scene Start 10",
    f"expect-pref PlayerMoney {START_CASH + cash}",
    f"expect-pref PlayerGold {START_GOLD}",
    "expect-pref StarLevelChooseMapBtn1 000000000000",
    ""]), lose_data, "--offline")
print(f"mission flow passed: a win paid {win_cash} cash with {stars} stars; a loss paid {cash} cash")
