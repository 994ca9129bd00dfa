"""Invariants of the seven-day sign-in collected day after day (the script moves the clock on a day
between collects) while the game is killed.

Each collect moves the day on, stamps the date and pays the day's reward in one save batch, so the
save's day count says exactly which rewards were paid: every one of them once, none beyond.

  killtest.py --game build/ci/app/outbreak --rounds 20 --invariants tools/killtest/sign_in.py \\
      -- --offline --clock "2026-12-30 10:00:00" --script tools/killtest/sign_in.script
"""
import json
import os

MARKER = "main: SignInPlane"  # the script's print-stacks line just before it starts
START = {"PlayerMoney": 1000, "BrakkaGrenadeNum": 10}
LAYOUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "UIInterface", "SignInPlane.prefab")
COIN, GRENADE = 0, 1


def rewards():
    """Day -> (gift type, amount), as the shipped layout sets them."""
    out = {}

    def walk(node):
        for c in node.get("components", []):
            if c.get("type") == "SignInItem":
                out[c["rewardDay"]] = (c.get("signInGiftType", 0), c.get("rewardNum", 0))
        for child in node.get("children", []):
            walk(child)

    with open(LAYOUT, encoding="utf-8") as f:
        walk(json.load(f))
    return out


def prepare():
    return dict(START)


def check(prefs, start):
    problems = []
    days = prefs.get("SignInTotalDays", 1) - 1  # a fresh save is on day 1 with nothing collected
    table = rewards()
    if not 0 <= days <= 6:
        return [f"{days} days collected; the script collects days 1 to 6"]
    cash = sum(n for d, (kind, n) in table.items() if d <= days and kind == COIN)
    grenades = sum(n for d, (kind, n) in table.items() if d <= days and kind == GRENADE)
    got_cash = prefs.get("PlayerMoney", start["PlayerMoney"]) - start["PlayerMoney"]
    got_grenades = prefs.get("BrakkaGrenadeNum", start["BrakkaGrenadeNum"]) - start["BrakkaGrenadeNum"]
    if got_cash != cash:
        problems.append(f"{days} days collected pay {cash} cash; the save gained {got_cash}")
    if got_grenades != grenades:
        problems.append(f"{days} days collected pay {grenades} grenades; the save gained {got_grenades}")
    if (days > 0) != (prefs.get("SignInTime_Stamp", 0) > 0):
        problems.append(f"{days} days collected but the date stamp is {prefs.get('SignInTime_Stamp')}")
    return problems


def describe(prefs, start):
    return f"{prefs.get('SignInTotalDays', 1) - 1} days collected"
