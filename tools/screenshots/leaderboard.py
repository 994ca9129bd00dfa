#!/usr/bin/env python3
"""Pictures of the leaderboard window with players on it: starts the local backend server on a free port with an
empty store, signs up a few players with head-shot and kill totals, then plays leaderboard.script
in a real window (SDL offscreen) against that server, into docs/screens/<language>-<size>/.

  python3 tools/screenshots/leaderboard.py                      # English and Japanese, both sizes
  LANGS="English Chinese" SIZES=1280x720 python3 tools/screenshots/leaderboard.py

OUTBREAK_BUILD_DIR picks the build (default build/ci); the game and the server must be built.
"""
import json
import os
import subprocess
import sys
import tempfile
import urllib.request

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BUILD = os.path.join(REPO, os.environ.get("OUTBREAK_BUILD_DIR", "build/ci"))
GAME = os.path.join(BUILD, "app", "outbreak")
SERVER = os.path.join(BUILD, "app", "backend", "outbreak-backend")
SCRIPT = os.path.join(REPO, "tools", "screenshots", "leaderboard.script")

# name, head shots, kills
PLAYERS = [("NightStalker", 412, 1890), ("Ramirez_77", 388, 2210), ("ZedHunter", 351, 1502), ("ミサキ", 297, 1333),
           ("BulletRain", 276, 1420), ("王小明", 254, 1188), ("Dr.Vance", 231, 976), ("LastLight", 198, 1011),
           ("Kowalski", 176, 804), ("SilentAim", 150, 655), ("Joana.BR", 133, 702), ("Tank42", 97, 530)]


def call(url, name, body, ticket=None):
    req = urllib.request.Request(url + "/Client/" + name, data=json.dumps(body).encode(), method="POST",
                                 headers={"Content-Type": "application/json", **({"X-Authorization": ticket} if ticket else {})})
    with urllib.request.urlopen(req, timeout=10) as r:
        return json.loads(r.read().decode())


def seed(url):
    for i, (name, heads, kills) in enumerate(PLAYERS):
        login = call(url, "LoginWithCustomID", {"TitleId": "OUTBRK", "CustomId": f"screens-player-{i}",
                                                "CreateAccount": True})
        ticket = login["data"]["SessionTicket"]
        call(url, "UpdateUserTitleDisplayName", {"DisplayName": name}, ticket)
        call(url, "UpdatePlayerStatistics", {"Statistics": [
            {"StatisticName": "GlobalHeadShotLeaderboard_MaxNum", "Value": heads},
            {"StatisticName": "GlobalKillLeaderboard_MaxNum", "Value": kills}]}, ticket)


def main():
    langs = os.environ.get("LANGS", "English Japanese").split()
    sizes = os.environ.get("SIZES", "1280x720 2400x1080").split()
    clock = os.environ.get("CLOCK", "2026-12-30 10:00:00")
    failed = False
    with tempfile.TemporaryDirectory() as store:
        server = subprocess.Popen([SERVER, "--port", "0", "--data", store, "--country", "US"], stdout=subprocess.PIPE,
                                  text=True)
        try:
            line = server.stdout.readline()  # "... at http://127.0.0.1:PORT (...)"
            url = line.split(" at ", 1)[1].split()[0]
            seed(url)
            for lang in langs:
                for size in sizes:
                    out = os.path.join(REPO, "docs", "screens", f"{lang}-{size}")
                    os.makedirs(out, exist_ok=True)
                    with tempfile.TemporaryDirectory() as data:
                        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
                        run = subprocess.run([GAME, "--window", "--size", size, "--language", lang, "--clock", clock,
                                              "--data", data, "--backend", url, "--script", SCRIPT], cwd=out, env=env,
                                             capture_output=True, text=True)
                    ok = run.returncode == 0
                    failed |= not ok
                    print(f"leaderboard: {lang} {size}" + ("" if ok else " FAILED:\n" + run.stdout[-2000:]))
        finally:
            server.terminate()
            server.wait()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
