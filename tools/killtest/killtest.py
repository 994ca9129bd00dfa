#!/usr/bin/env python3
"""Kills a real game process at random moments and checks the save after each kill.

Each round starts the game on a fresh copy of a starting save, lets it run for a random time,
kills it with SIGKILL, then opens the save as the next start would and checks its invariants:
the file is whole (SQLite integrity check) and every rule of the invariant module holds. The
module names what the run buys and collects, so the shop and reward screens' scripts can plug in:

  killtest.py --game build/ci/app/outbreak --rounds 20 --invariants tools/killtest/mission_end.py \
      -- --headless --mission 0 0 --bot --seconds 40

The whole run is played once unkilled first: it must exit 0 and keep the invariants, and its length
is the latest kill time unless --max-seconds says otherwise.

An invariant module defines `prepare()` (the starting save: a dict key -> value written before
the first round) and `check(prefs, start)` returning a list of broken rules (empty when it holds).
"""
import argparse
import os
import random
import runpy
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def read_prefs(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        db.close()
    return integrity, rows


def write_start(path, values):
    db = sqlite3.connect(path)
    with db:
        db.execute("PRAGMA journal_mode=WAL")
        db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value)"
                   " WITHOUT ROWID")
        db.execute("PRAGMA application_id=%d" % 0x4F424652)  # the store's own id, "OBFR"
        db.execute("PRAGMA user_version=1")
        for key, value in values.items():
            kind = 0 if isinstance(value, int) else 1 if isinstance(value, float) else 2
            db.execute("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", (key, kind, value))
    db.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--rounds", type=int, default=20)
    ap.add_argument("--invariants", required=True)
    ap.add_argument("--min-seconds", type=float, default=0.5)
    ap.add_argument("--max-seconds", type=float, default=None,
                    help="latest kill (default: as long as the whole run took)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("game_args", nargs=argparse.REMAINDER)
    args = ap.parse_args()
    game_args = [a for a in args.game_args if a != "--"]

    rules = argparse.Namespace(**runpy.run_path(args.invariants))
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="outbreak-killtest-")
    broken = 0
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")

    def run(data, kill_after):
        """Runs the game on `data`; returns (how it ended, its exit code or None when killed)."""
        game = subprocess.Popen([args.game, "--data-dir", data] + game_args, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            code = game.wait(timeout=kill_after)
            return "ended by itself", code
        except subprocess.TimeoutExpired:
            game.send_signal(signal.SIGKILL)
            game.wait()
            return f"killed after {kill_after:.2f} s", None

    def check(data, start):
        integrity, values = read_prefs(os.path.join(data, "prefs.db"))
        problems = [] if integrity == "ok" else [f"integrity check: {integrity}"]
        return values, problems + rules.check(values, start)

    try:
        # The whole run once, unkilled: it must pass (so the kills cut into a run that really buys
        # and collects), and its length bounds the kill times.
        data = os.path.join(work, "whole")
        os.makedirs(data)
        start = rules.prepare()
        write_start(os.path.join(data, "prefs.db"), start)
        began = time.monotonic()
        ended, code = run(data, 300)
        length = time.monotonic() - began
        values, problems = check(data, start)
        if code != 0:
            problems.append(f"the whole run {ended} with exit code {code}")
        print(f"whole run: {length:.2f} s; {len(values)} keys; " +
              ("ok" if not problems else "BROKEN: " + "; ".join(problems)))
        if problems:
            return 1
        latest = args.max_seconds if args.max_seconds is not None else length
        for round_ in range(args.rounds):
            data = os.path.join(work, f"round{round_}")
            os.makedirs(data)
            start = rules.prepare()
            write_start(os.path.join(data, "prefs.db"), start)
            ended, _ = run(data, rng.uniform(args.min_seconds, max(latest, args.min_seconds)))
            values, problems = check(data, start)
            print(f"round {round_ + 1:2d}: {ended}; {len(values)} keys; " +
                  ("ok" if not problems else "BROKEN: " + "; ".join(problems)))
            broken += bool(problems)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{args.rounds - broken} passed, {broken} failed")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
