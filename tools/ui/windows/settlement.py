"""The end-of-mission window ("UIInterface/Settlement"): the win or loss header over its own backdrop, the reward
lines with their totals counting up, the level's stars, the double-reward offer, the weapon trial panel and the
four ways on (main menu, weapons, next level on a win, again on a loss)."""
from uikit import (BODY, CASH, CARD_GAP, GOLD, GAP, SAFE_X, SAFE_Y, SMALL, TEXT_SECONDARY, TOUCH, VALUE, background,
                   button, card, close_button, comp, icon, image, node, panel, rays, text, title, window)

ART = "Battle/"
PANEL = (980, 610)
ROW = 52  # one reward line [units]
LINES = (350, 200)  # where the amounts of a line start, and how far the gold column stands from it


def stars_row():
    # Child 0 holds the three empty slots; children 1 to 3 are the earned stars the window shows one by one.
    size, gap = 92, 18
    xs = [-(size + gap), 0, size + gap]
    lift = [0, 18, 0]  # the middle star stands higher
    slots = node("Slots", anchor="stretch", children=[
        icon(f"Slot{i + 1}", "Star_Empty", size=size, pos=(x, lift[i])) for i, x in enumerate(xs)])
    earned = [icon(f"Star{i + 1}", "Star", size=size, pos=(x, lift[i])) for i, x in enumerate(xs)]
    for st in earned:
        st["active"] = False
        st["components"].append(comp("TweenAnimation", animationType="Scale", endValue=1.8, duration=0.3,
                                     ease="OutBack", isFrom=True))
    return node("trans_Star", anchor="top", pos=(0, -92), size=(3 * size + 2 * gap, size + 20),
                children=[slots] + earned)


def reward_line(y, label_term, cash=None, gold=None, count=None, emphasis=False):
    """A line of the reward: its label, an optional count, and the cash and gold it pays."""
    style = "value" if emphasis else "body"
    kids = [text(f"Label_{label_term}", term=label_term, style=style, align="left", color=None if emphasis else
                 TEXT_SECONDARY, anchor="top_left", pos=(48, y), size=(226, ROW))]
    if count:
        kids.append(text(count[0], sample=count[1], style=style, align="right", anchor="top_left", pos=(278, y),
                         size=(60, ROW)))
    x = LINES[0]
    if cash:
        kids.append(icon(f"Cash_{cash[0]}", "Cash", size=40, anchor="top_left", pos=(x, y - 6)))
        kids.append(text(cash[0], sample=cash[1], style="value", color="#66BB6A", align="left", effect="outline",
                         anchor="top_left", pos=(x + 46, y), size=(150, ROW)))
    x += LINES[1]
    if gold:
        kids.append(icon(f"Gold_{gold[0]}", "Gold", size=40, anchor="top_left", pos=(x, y - 6)))
        kids.append(text(gold[0], sample=gold[1], style="value", color=GOLD, align="left", effect="outline",
                         anchor="top_left", pos=(x + 46, y), size=(90, ROW)))
    return kids


def content():
    y0 = -214
    lines = (
        reward_line(y0, "Settlement.Kills", cash=("tx_KillReward", "88888"), count=("tx_ZombieReward", "888")) +
        reward_line(y0 - ROW, "Settlement.HeadshotBonus", cash=("tx_HeadReward", "88,888")) +
        reward_line(y0 - 2 * ROW, "Settlement.LevelReward", cash=("tx_GuanKaCashReward", "8,888"), gold=("tx_GuanKaGoldReward", "88")) +
        [image("Rule", None, "#FFFFFF30", anchor="top_left", pos=(48, y0 - 3 * ROW - 8),
               size=(sum(LINES) + 46 + 90 - 48, 2))] +
        reward_line(y0 - 3 * ROW - 16, "Settlement.Total", cash=("tx_TotalCashReward", "888,888"), gold=("tx_TotalGoldReward", "88"),
                    emphasis=True))
    bw, bh = 236, 96
    row = [("btn_Quit", "Settlement.MainMenu", "secondary", "Back"), ("btn_Weapon", "Settlement.Weapons", "secondary", "Gun")]
    buttons = [button(n, term=t, role=r, icon=i, anchor="bottom_left", pos=(40 + k * (bw + GAP), 36), size=(bw, bh))
               for k, (n, t, r, i) in enumerate(row)]
    buttons += [button("btn_Next", term="Settlement.Next", role="primary", anchor="bottom_right", pos=(-40, 36),
                       size=(260, bh)),
                button("btn_Again", term="Settlement.Again", role="primary", anchor="bottom_right", pos=(-40, 36),
                       size=(260, bh), active=False)]
    return node("trans_Content", anchor="stretch", children=lines + buttons)


def double_offer():
    # On a win: the reward doubled for a video, on a card right of the totals; the small cross declines.
    w, h = 250, 176
    return card("ShuangBei", anchor="top_right", pos=(-36, -262), size=(w, h), children=[
        text("Text_DoubleHint", term="Settlement.DoubleHint", style="small", color=TEXT_SECONDARY, wrap=True,
             anchor="top_left", pos=(14, -10), size=(w - 72, 58)),
        close_button("btn_CloseShuangBei", anchor="top_right", pos=(-6, -6), size=56),
        button("Button_DoubleReward", term="Settlement.Double", role="gold", icon="Video", anchor="bottom",
               pos=(0, 14), size=(w - 28, 88)),
    ])


def headers():
    win = node("trans_Win", anchor="top", pos=(0, 0), size=(PANEL[0], 200), children=[
        rays("Rays", size=420, anchor="top", pos=(0, 120)),
        title("Text_Win", term="Settlement.Victory", color=GOLD, anchor="top", pos=(0, -26), size=(600, 60)),
        stars_row(),
    ])
    lose = node("trans_Lose", anchor="top", pos=(0, 0), size=(PANEL[0], 200), active=False, children=[
        icon("Skull", "Skull", size=110, anchor="top", pos=(0, -62)),
        title("Text_Lose", term="Settlement.Failed", color="#E53935", anchor="top", pos=(0, -26), size=(600, 60)),
    ])
    return [win, lose]


def effects():
    # The win's moments: a burst behind the header, the big "VICTORY" stamp, then a small ribbon that stays.
    burst = image("baozha1", ART + "Burst", preserve=True, anchor="top", pos=(0, 160), size=(560, 560), active=False)
    burst["components"].append(comp("TweenAnimation", animationType="Scale", endValue=0.3, duration=0.45,
                                    ease="OutQuad", isFrom=True))
    stamp = node("victory", comp("TweenAnimation", animationType="Scale", endValue=1.6, duration=0.3, ease="OutBack",
                                 isFrom=True), size=(760, 180), active=False, children=[
        image("Band", ART + "Victory_Band", preserve=True, anchor="stretch"),
        title("Text", term="Settlement.Victory", color=GOLD, font_size=96, min_size=60, anchor="stretch", inset=(60, 40, 60, 40))])
    little = node("victoryLittle", anchor="top_left", pos=(24, -20), size=(150, 150), active=False, children=[
        icon("Trophy", "Trophy", size=120)])
    return burst, stamp, little


def trial_panel():
    # A weapon to try for a video (hidden unless offered).
    c = card("TryWeaponPlane", anchor="left", pos=(SAFE_X, 0), size=(300, 380), children=[
                    text("Text_Congratulations", term="Settlement.FreeTrial", style="value", color=GOLD, effect="outline",
                         anchor="top", pos=(0, -18), size=(260, 44)),
                    image("Image_WeaponIcon", None, preserve=True, pos=(0, 30), size=(240, 110)),
                    text("Text_WeaponName", sample="Minigun", style="value", anchor="center", pos=(0, -50),
                         size=(260, 44)),
                    text("Text_GrenadeNum", text="+5", style="value", color=GOLD, anchor="center", pos=(0, -94),
                         size=(120, 40), active=False),
                    button("Button_WatchAds", term="Settlement.Try", role="gold", icon="Video", anchor="bottom", pos=(0, 22),
                           size=(240, 88)),
                ])
    c["components"].append(comp("TryWeaponPlane"))
    return c


def settlement():
    burst, stamp, little = effects()
    body = panel("TotalContent", size=PANEL, children=[burst] + headers() + [content(), double_offer(), little])
    root = window("Settlement", "Settlement", children=[
        background("trans_Winbg", sprite=ART + "Settlement_Win"),
        background("trans_Losebg", sprite=ART + "Settlement_Lose"),
        body, trial_panel(), stamp])
    root["children"][1]["active"] = False
    return root


def layouts():
    return {"UIInterface/Settlement": settlement()}
