"""Invariants of grenade packs bought in the shop with gold, again and again, while the game is killed.

Each purchase takes the pack's gold and adds its grenades in one save batch, so after a kill at any
moment the gold spent is a whole number of packs and the grenades gained are exactly those packs:
nothing paid without its goods, nothing granted twice. The sign-in that opens the first start pays
cash only and is left out of the sums.

  killtest.py --game build/ci/app/outbreak --rounds 20 --invariants tools/killtest/shop_grenades.py \\
      -- --offline --clock "2026-12-30 10:00:00" --script tools/killtest/shop_grenades.script
"""

PACK_GOLD = 15  # the shop's smallest grenade pack: its price and what it holds
PACK_GRENADES = 5
MARKER = "main: UIShop"  # the script's print-stacks line just before it starts
START = {"PlayerGold": 1000, "BrakkaGrenadeNum": 10}


def prepare():
    return dict(START)


def check(prefs, start):
    problems = []
    spent = start["PlayerGold"] - prefs.get("PlayerGold", start["PlayerGold"])
    gained = prefs.get("BrakkaGrenadeNum", start["BrakkaGrenadeNum"]) - start["BrakkaGrenadeNum"]
    if spent < 0 or spent % PACK_GOLD:
        problems.append(f"{spent} gold spent is not a whole number of packs")
    if gained < 0 or gained % PACK_GRENADES:
        problems.append(f"{gained} grenades gained is not a whole number of packs")
    if spent // PACK_GOLD != gained // PACK_GRENADES:
        problems.append(f"{spent // PACK_GOLD} packs paid for, {gained // PACK_GRENADES} received")
    return problems


def describe(prefs, start):
    spent = start["PlayerGold"] - prefs.get("PlayerGold", start["PlayerGold"])
    return f"{spent // PACK_GOLD} packs bought"
