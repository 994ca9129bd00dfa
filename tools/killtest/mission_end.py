"""Invariants of a mission played by the bot: what it spends and uses moves the save version with it.

Grenades are thrown (each one: the count down and the save version up, in one batch), rounds are
bought with cash (the cash, the version and the weapon's rounds in one batch), and the mission's
end writes the opened map and every weapon's rounds in one batch.
"""

START = {"PlayerMoney": 50000, "BrakkaGrenadeNum": 10, "SavedDataVersion": 100, "CureNum": 10}


def prepare():
    return dict(START)


def check(prefs, start):
    problems = []
    used = start["BrakkaGrenadeNum"] - prefs.get("BrakkaGrenadeNum", start["BrakkaGrenadeNum"])
    spent = start["PlayerMoney"] - prefs.get("PlayerMoney", start["PlayerMoney"])
    bumps = prefs.get("SavedDataVersion", start["SavedDataVersion"]) - start["SavedDataVersion"]
    if used < 0:
        problems.append(f"{-used} grenades appeared from nothing")
    # Every grenade and every purchase raised the version once, in the same batch.
    if bumps < used + (1 if spent > 0 else 0):
        problems.append(f"version raised {bumps} times for {used} grenades and {spent} cash spent")
    if spent < 0:
        problems.append(f"cash grew by {-spent} without a reward")
    return problems
