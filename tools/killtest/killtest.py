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

Round k of N is killed at a random moment in the k-th N-th of that time, so the kills spread over
the whole run. A module may name a MARKER, a text the game prints (a script's print-stacks line,
say) just before the part that buys or collects: times then count from that line, so the kills
land in that part and not in the boot before it, however long the boot takes.

An invariant module defines `prepare()` (the starting save: a dict key -> value written before
the first round) and `check(prefs, start)` returning a list of broken rules (empty when it holds);
`describe(prefs, start)`, if it has one, says in a few words how far the run got.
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
import threading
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
    ap.add_argument("--min-seconds", type=float, default=0.0)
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

    marker = getattr(rules, "MARKER", None)

    def run(data, kill_after):
        """Runs the game on `data`; kills it `kill_after` seconds after it printed the module's
        MARKER line (after it started, without one). Returns (how it ended, its exit code or None
        when killed, seconds from the marker to the end)."""
        # Line-buffered, so the marker arrives when the game prints it, not when it exits.
        line_buffered = ["stdbuf", "-oL"] if marker and shutil.which("stdbuf") else []
        game = subprocess.Popen(line_buffered + [args.game, "--data-dir", data] + game_args, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, errors="replace")
        seen = threading.Event()

        def read():
            for line in game.stdout:
                if marker and marker in line:
                    seen.set()
            seen.set()  # the game ended without it

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        if marker:
            seen.wait(timeout=300)
        began = time.monotonic()
        try:
            code = game.wait(timeout=kill_after)
            outcome = "ended by itself", code
        except subprocess.TimeoutExpired:
            game.send_signal(signal.SIGKILL)
            game.wait()
            outcome = f"killed {kill_after:.3f} s after {'the marker' if marker else 'the start'}", None
        reader.join()
        return outcome + (time.monotonic() - began,)

    def check(data, start):
        integrity, values = read_prefs(os.path.join(data, "prefs.db"))
        problems = [] if integrity == "ok" else [f"integrity check: {integrity}"]
        return values, problems + rules.check(values, start)

    def progress(values, start):
        """What the run got done before it ended, when the module can say (`describe`)."""
        describe = getattr(rules, "describe", None)
        return f"; {describe(values, start)}" if describe else ""

    try:
        # The whole run once, unkilled: it must pass (so the kills cut into a run that really buys
        # and collects), and its length bounds the kill times.
        data = os.path.join(work, "whole")
        os.makedirs(data)
        start = rules.prepare()
        write_start(os.path.join(data, "prefs.db"), start)
        ended, code, length = run(data, 300)
        values, problems = check(data, start)
        if code != 0:
            problems.append(f"the whole run {ended} with exit code {code}")
        print(f"whole run: {length:.2f} s{' after the marker' if marker else ''}; {len(values)} keys{progress(values, start)}; " +
              ("ok" if not problems else "BROKEN: " + "; ".join(problems)))
        if problems:
            return 1
        latest = args.max_seconds if args.max_seconds is not None else length
        for round_ in range(args.rounds):
            data = os.path.join(work, f"round{round_}")
            os.makedirs(data)
            start = rules.prepare()
            write_start(os.path.join(data, "prefs.db"), start)
            # One kill in each equal slice of the run, so the kills spread over all of it.
            first = args.min_seconds + (latest - args.min_seconds) * round_ / args.rounds
            last = args.min_seconds + (latest - args.min_seconds) * (round_ + 1) / args.rounds
            ended, _, _ = run(data, rng.uniform(first, max(first, last)))
            values, problems = check(data, start)
            print(f"round {round_ + 1:2d}: {ended}; {len(values)} keys{progress(values, start)}; " +
                  ("ok" if not problems else "BROKEN: " + "; ".join(problems)))
            broken += bool(problems)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{args.rounds - broken} passed, {broken} failed")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
