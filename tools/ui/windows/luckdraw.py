"""The luck-draw window (LuckDrawPlane): two prize wheels behind tabs, each a ring of twelve prize cards in a
marquee frame whose bulbs blink, the spin button in the middle and a gold light that runs around the ring; and
the reward panel that pops over it with rays and a sparkle."""
from uikit import (CLEAR, GAP, SAFE_X, SAFE_Y, TEXT_SECONDARY, backdrop, button, button_comp, close_button, comp, icon,
                   image, image_comp, node, panel, rays, text, title, window)

ART = "UIInterface/Rewards/"
CARD = ART + "RewardCard"
REWARD_ICONS = "SignIn/RewardType/"
SPRITES = "UIInterface/Sprites/"

SLATE = "#33404E"
VIOLET = "#5E3A96"
LIT = "#F6B21A"

CELL_W, CELL_H, CELL_GAP = 172, 110, 12
FRAME_W, FRAME_H = 780, 532
RING_INSET = 28  # from the frame's edge to the outer cells

# The ring, clockwise from the top-left corner: (column, row) of each itemIndex.
RING = [(0, 0), (1, 0), (2, 0), (3, 0), (3, 1), (3, 2), (3, 3), (2, 3), (1, 3), (0, 3), (0, 2), (0, 1)]

# Prizes per itemIndex: (type, amount or weapon, weight). 0 cash, 1 grenades, 3 weapon. Mostly cash and
# grenades; the weapons are rare. Weights of each board add up to 100.
COMMON = [(0, 500, 16), (1, 3, 14), (0, 1000, 12), (3, "P90", 2), (1, 5, 10), (0, 2000, 8),
          (0, 800, 14), (1, 2, 8), (3, "AK47", 1), (0, 1500, 8), (1, 8, 4), (0, 5000, 3)]
UNCOMMON = [(0, 2000, 22), (1, 10, 14), (0, 3000, 14), (3, "AWM", 1), (1, 15, 8), (0, 5000, 9),
            (0, 2500, 16), (3, "M4A1", 3), (1, 20, 5), (0, 8000, 4), (3, "Minigun", 1), (0, 20000, 3)]


def cell(index, kind, prize, weight):
    col, row_ = RING[index]
    weapon = kind == 3
    fields = {"type": "LuckDrawItem", "itemIndex": index, "drawWeight": weight, "giftType": kind,
              "normalColor": VIOLET if weapon else SLATE, "selectedColor": LIT}
    if weapon:
        fields["rewardWeaponItem"] = prize
        fields["rewardNum"] = 1
    else:
        fields["rewardNum"] = prize
        if kind == 1:
            fields["rewardWeaponItem"] = "Grenade"
    kids = []
    if weapon:
        kids.append(image("Image_Icon", "UIWeapon/Icons/" + prize, preserve=True, pos=(0, 14), size=(140, 60)))
        kids.append(icon("Image_Rare", "Star", size=34, anchor="top_right", pos=(-6, -6)))
    else:
        kids.append(image("Image_Icon", REWARD_ICONS + ("Coin" if kind == 0 else "Grenade"), preserve=True,
                          pos=(0, 14), size=(68, 68)))
    kids.append(text("Text_Num", sample="X88,888" if not weapon else "Minigun", style="value", anchor="bottom",
                     pos=(0, 4), size=(CELL_W - 12, 36)))
    kids.append(image("Image_Owned", CARD, color="#000000B0", sliced=True, anchor="stretch", active=False, children=[
        icon("Icon", "Check", size=48, pos=(0, 14)),
        text("Text_Owned", term="已拥有", style="body", anchor="bottom", pos=(0, 6), size=(CELL_W - 16, 34)),
    ]))
    kids.append(image("Image_SelectedFrame", ART + "CellFrame", sliced=True, anchor="stretch",
                      inset=(-12, -12, -12, -12), active=False))
    return node(f"Cell{index}", image_comp(CARD, VIOLET if weapon else SLATE, sliced=True), fields,
                anchor="top_left", pos=(col * (CELL_W + CELL_GAP), -row_ * (CELL_H + CELL_GAP)),
                size=(CELL_W, CELL_H), children=kids)


def bulbs(name, start_alpha, to_alpha):
    return node(name, image_comp(ART + name, color=f"#FFFFFF{round(start_alpha * 255):02X}"), comp("UIFade"),
                comp("TweenAnimation", animationType="Fade", endValue=to_alpha, duration=0.45, ease="InOutSine",
                     loops=-1, loopType="Yoyo", ignoreTimeScale=True),
                anchor="stretch")


def spin_button(common):
    if common:
        kids = [
            text("Text_Content", term="免费抽奖", style="button", effect="outline", anchor="stretch",
                 inset=(16, 10, 16, 12)),
            image("Image_Watch", None, CLEAR, anchor="stretch", active=False, children=[
                icon("Icon_Video", "Video", size=56, anchor="left", pos=(22, 0)),
                text("Text_Watch", term="抽奖", style="button", effect="outline", anchor="stretch",
                     inset=(86, 10, 16, 12)),
            ]),
        ]
    else:
        kids = [
            text("Text_Content", term="抽奖", style="button", effect="outline", anchor="stretch",
                 inset=(16, 40, 16, 8)),
            node("Price", anchor="bottom", pos=(0, 10), size=(160, 36), children=[
                icon("Icon_Gold", "Gold", size=36, anchor="left", pos=(20, 0)),
                text("Text_Price", text="20", style="value", color="#FFE08A", align="left", anchor="stretch",
                     inset=(64, 0, 0, 0)),
            ]),
        ]
    return node("Button_LuckDraw", image_comp(SPRITES + ("Button_Primary" if common else "Button_Gold"), sliced=True,
                                              raycast=True),
                button_comp(), comp("ButtonPressScale"), anchor="center", pos=(0, -34), size=(300, 110),
                children=kids)


def board(name, kind, prizes, frame, rule_term, speeds):
    ring = node("ItemParent", anchor="stretch", inset=(RING_INSET, RING_INSET, RING_INSET, RING_INSET),
                children=[cell(i, *p) for i, p in enumerate(prizes)])
    fields = {"type": "LuckDraw", "luckyDrawType": kind, **speeds}
    return node(name, fields, anchor="right", pos=(-30, -6), size=(FRAME_W, FRAME_H), active=kind == 0, children=[
        image("Image_Frame", ART + frame, anchor="stretch"),
        bulbs("WheelBulbs_A", 1.0, 0.15),
        bulbs("WheelBulbs_B", 0.15, 1.0),
        rays("Rays", size=470, pos=(0, -20)),  # in the middle of the ring, behind the cells
        ring,
        text("Text_Rule", term=rule_term, style="body", color=TEXT_SECONDARY, wrap=True, anchor="center",
             pos=(0, 66), size=(340, 64)),
        spin_button(kind == 0),
    ])


# The light: starts at 2 cells a second, speeds up to 16 in about a second, holds 3 s, slows to a crawl of
# 3.5 and creeps on to the prize.
SPEEDS = {"normalRoteSpeed": 2.0, "maxRotateSpeed": 16.0, "addRotateSpeed": 14.0, "maxContainMaxSpeedTime": 3.0,
          "reduceRotateSpeed": 6.0, "minRotateSpeed": 3.5}


def tab(name, term, y, selected):
    return node(name, image_comp(SPRITES + "Button_Secondary", sliced=True, raycast=True), button_comp(),
                comp("ButtonPressScale"), anchor="top_left", pos=(34, y), size=(262, 100), children=[
                    image("Light", SPRITES + "Button_Gold", sliced=True, anchor="stretch", active=selected),
                    text("Text", term=term, style="button", effect="outline", anchor="stretch",
                         inset=(14, 8, 14, 10)),
                ])


def gold_balance():
    return node("Gold", image_comp(SPRITES + "Pill", sliced=True), anchor="bottom_left", pos=(44, 40),
                size=(242, 60), children=[
                    icon("Icon", "Gold", size=72, anchor="left", pos=(-14, 0)),
                    text("Text_GoldNum", sample="88,888", style="value", anchor="stretch", inset=(54, 4, 16, 6)),
                ])


def reward_panel():
    sparkle = node("shanxian1", image_comp(ART + "Sparkle", preserve=True),
                   comp("TweenAnimation", animationType="LocalRotate", endValue=[0, 0, 45], duration=1.5,
                        ease="Linear", loops=-1, loopType="Incremental", isRelative=True, ignoreTimeScale=True),
                   active=False, pos=(86, 110), size=(170, 170))
    body = node("DoAnimation", anchor="center", pos=(0, 16), size=(660, 500), children=[
        panel("Image_Card", anchor="stretch", raycast=False),
        rays("Rays", size=520, pos=(0, 30)),
        title("Text_WinTitle", term="恭喜中奖", anchor="top", pos=(0, -22), size=(600, 60)),
        image("Image_CoinImg", REWARD_ICONS + "Coin", preserve=True, pos=(0, 30), size=(230, 230)),
        node("img_WeaponIcon", image_comp("UIWeapon/Icons/AWM", color="#FFF3D6", preserve=True),
             comp("Shadow", effectColor="#000000C0", effectDistance=[0, -5]), pos=(0, 30), size=(400, 200)),
        sparkle,
        title("Text_RecievedNum", sample="X88,888", anchor="bottom", pos=(0, 36), size=(600, 70), font_size=60,
              color="#FFE08A"),
    ])
    # Shown once the panel may close; it breathes so the player notices it.
    tip = text("Text_Close", term="点击任意处关闭", style="body", active=False, anchor="bottom", pos=(0, 36),
               size=(800, 40))
    tip["components"] += [comp("UIFade"), comp("TweenAnimation", animationType="Fade", endValue=0.35, duration=0.8,
                                               ease="InOutSine", loops=-1, loopType="Yoyo", ignoreTimeScale=True)]
    return node("RecieveReward", active=False, anchor="stretch", children=[
        backdrop(color="#000000CC"),
        # Tapping anywhere closes (inside the safe area, as every touch control).
        node("Button_CloseGift", image_comp(None, CLEAR, raycast=True), button_comp(), anchor="stretch",
             inset=(SAFE_X, SAFE_Y, SAFE_X, SAFE_Y)),
        body,
        tip,
    ])


def luck_draw():
    bg = node("Image_BG", image_comp(SPRITES + "Panel", sliced=True, raycast=True),
              comp("AudioSource", playOnAwake=False), comp("AudioVolumeRunTimeManager", isMusic=False),
              size=(1160, 660), pos=(0, -6), children=[
                  icon("Icon_Wheel", "Wheel", size=116, anchor="top_left", pos=(107, -20)),
                  title("Text_Title", term="幸运转盘", anchor="top_left", pos=(34, -140), size=(262, 56)),
                  tab("Button_Common", "每日转盘", -212, True),
                  tab("Button_UnCommon", "黄金转盘", -212 - 100 - GAP, False),
                  gold_balance(),
                  board("CommonLuckDraw", 0, COMMON, "WheelFrame_Common", "每天免费一次，之后看视频", SPEEDS),
                  board("UnCommonLuckDraw", 1, UNCOMMON, "WheelFrame_Gold", "每次20金币，奖励更丰厚", SPEEDS),
                  close_button("Button_Close"),
              ])
    fields = {"type": "LuckDrawPlane", "luckDrawClip": "Sounds/Rewards/Wheel_Tick",
              "luckDrawSuccessClip": "Sounds/Rewards/Wheel_Win", "selectedBtnColor": "#FFFFFF",
              "commonBtnColor": "#FFFFFF", "selectedTxtColor": "#FFFFFF", "commonTxtColor": "#B0BEC5",
              "selectedOutlineColor": "#5A3A00C0", "commonOutlineColor": "#000000B0"}
    return window("LuckDrawPlane", fields, children=[bg, reward_panel()])


def layouts():
    return {"UIInterface/LuckDrawPlane": luck_draw()}
