"""The seven-day sign-in window (SignInPlane): a calendar of six day cards and the big weapon day, today's card
gold with a pulsing frame, the collected ones stamped; and the reward panel that pops over it with gold rays
behind what was given."""
from uikit import (CARD_GAP, GAP, TEXT_SECONDARY, backdrop, button, button_comp, close_button, comp, glow, icon,
                   image, image_comp, node, panel, rays, text, title, window)

ART = "UIInterface/Rewards/"
CARD = ART + "RewardCard"
REWARD_ICONS = "SignIn/RewardType/"

SLATE = "#3B4654"   # the other days
GOLD_DAY = "#F2B33D"  # today's day
VIOLET = "#6A3FA0"  # the weapon day

# The cycle: cash and grenades growing through the week, a weapon on day 7 (the catalogue's sign-in reward
# weapons in turn; 10 grenades once the player owns them all). (day, type, amount): 0 cash, 1 grenades, 3 gun.
DAYS = [(1, 0, 1000), (2, 1, 5), (3, 0, 2000), (4, 1, 8), (5, 0, 3000), (6, 0, 5000), (7, 3, 1)]
ICON_OF = {0: "Coin", 1: "Grenade"}

CARD_W, CARD_H = 224, 236
BIG_W = 330
GRID_X, GRID_Y = 51, -122


def day_header(label_sample="DAY7"):
    return [
        image("Image_Header", ART + "DayHeader", sliced=True, anchor="stretch_top", size=(0, 44)),
        text("Text_DayNun", sample=label_sample, style="button", anchor="top", pos=(0, -2), size=(200, 42)),
    ]


def collect_tag():
    # The frame on today's card, with a red "collect" tag on its lower edge.
    frame = glow("Image_Selected", active=False, pad=10)
    frame["children"].append(
        node("Image_Tag", image_comp("UIInterface/Sprites/Button_Primary", sliced=True),
             comp("TweenAnimation", animationType="Scale", endValue=[1.08, 1.08, 1], duration=0.45, ease="InOutQuad",
                  loops=-1, loopType="Yoyo", ignoreTimeScale=True),
             anchor="bottom", pos=(0, -20), size=(150, 40), children=[
                  text("Text_Tap", term="领取", style="body", effect="outline", anchor="stretch",
                       inset=(8, 4, 8, 6))]))
    return frame


def collected_mark():
    return image("Image_AlreadyRecieved", CARD, color="#000000A8", sliced=True, anchor="stretch", active=False,
                 children=[image("Image_Stamp", ART + "Stamp_Collected", preserve=True, size=(132, 132))])


def day_card(day, kind, amount, pos):
    fields = {"type": "SignInItem", "rewardDay": day, "signInGiftType": kind, "rewardNum": amount,
              "noRecievedColor": SLATE, "currentDayColor": GOLD_DAY, "isNeedDoAnimation": True}
    return node(f"Day{day}", image_comp(CARD, SLATE, sliced=True, raycast=True), button_comp(),
                comp("ButtonPressScale"), fields, anchor="top_left", pos=pos, size=(CARD_W, CARD_H), children=[
                    *day_header(),
                    image("Image_RewardImg", REWARD_ICONS + ICON_OF[kind], preserve=True, pos=(0, 14),
                          size=(128, 128)),
                    text("Text_RewardNum", sample="X88,888", style="value", anchor="bottom", pos=(0, 28),
                         size=(200, 40)),
                    collected_mark(),
                    collect_tag(),
                ])


def weapon_day(day, amount, pos):
    fields = {"type": "SignInItem", "rewardDay": day, "signInGiftType": 3, "rewardNum": amount,
              "noRecievedColor": VIOLET, "currentDayColor": GOLD_DAY, "isNeedDoAnimation": True,
              "isSpecialGunReward": True}
    return node(f"Day{day}", image_comp(CARD, VIOLET, sliced=True, raycast=True), button_comp(),
                comp("ButtonPressScale"), fields, anchor="top_left", pos=pos, size=(BIG_W, 2 * CARD_H + CARD_GAP + 4),
                children=[
                    *day_header(),
                    text("Text_Special", term="武器大奖", style="body", color="#FFE08A", anchor="top", pos=(0, -58),
                         size=(300, 34)),
                    node("GunItem", anchor="center", pos=(0, 6), size=(300, 240), children=[
                        rays("Rays", size=360, pos=(0, 24)),
                        node("Image_RewardImg", image_comp("UIWeapon/Icons/Python", color="#FFF3D6", preserve=True),
                             comp("Shadow", effectColor="#2A1450C0", effectDistance=[0, -5]), pos=(0, 24),
                             size=(280, 140)),
                        text("Text_RewardNum", sample="Minigun", style="title", effect="outline", anchor="bottom",
                             pos=(0, 0), size=(280, 56)),
                    ]),
                    text("Text_RewardNum", sample="X88", style="value", color="#FFE08A", anchor="bottom",
                         pos=(0, 28), size=(200, 40)),
                    collected_mark(),
                    collect_tag(),
                ])


def calendar():
    cards = []
    # The lower row first: a card's "collect" tag hangs over the card below it and must draw on top of it.
    # (The window sorts the days by their day number, not by their order here.)
    for i in (3, 4, 5, 0, 1, 2):
        day, kind, amount = DAYS[i]
        col, row_ = i % 3, i // 3
        cards.append(day_card(day, kind, amount, (GRID_X + col * (CARD_W + 16), GRID_Y - row_ * (CARD_H + 16))))
    day, _, amount = DAYS[6]
    cards.append(weapon_day(day, amount, (GRID_X + 3 * CARD_W + 2 * 16 + GAP, GRID_Y)))
    return node("SignInItemParent", anchor="stretch", children=cards)


def reward_panel():
    body = node("DoAnimation", anchor="center", pos=(0, 0), size=(660, 540), children=[
        panel("Image_Card", anchor="stretch", raycast=False),
        rays("Rays", size=520, pos=(0, 40)),
        title("Text_GiftTitle", term="恭喜获得", anchor="top", pos=(0, -22), size=(600, 60)),
        image("Image_CoinImg", REWARD_ICONS + "Coin", preserve=True, pos=(0, 40), size=(220, 220)),
        image("Image_Grenade", REWARD_ICONS + "Grenade", preserve=True, pos=(0, 40), size=(220, 220)),
        node("Image_Weapon", image_comp("UIWeapon/Icons/Python", color="#FFF3D6", preserve=True),
             comp("Shadow", effectColor="#000000C0", effectDistance=[0, -5]), pos=(0, 40), size=(380, 190)),
        title("Text_RecievedNum", sample="X88,888", anchor="bottom", pos=(0, 136), size=(600, 64),
              font_size=56, color="#FFE08A"),
        button("Button_CloseGift", term="太棒了", role="primary", anchor="bottom", pos=(0, 30), size=(320, 96)),
    ])
    return node("RecieveReward", active=False, anchor="stretch", children=[backdrop(color="#000000CC"), body])


def sign_in():
    body = panel("Panel", size=(1160, 650), pos=(0, -6), children=[
        icon("Icon_Calendar", "Calendar", size=72, anchor="top", pos=(-250, -18)),
        title("Text_Title", term="每日签到", anchor="top", pos=(40, -24), size=(460, 60)),
        text("Text_Subtitle", term="每天回来领取奖励", style="body", color=TEXT_SECONDARY, anchor="top",
             pos=(0, -80), size=(900, 32)),
        calendar(),
        close_button("Button_Close"),
    ])
    return window("SignInPlane", "SignInPlane", children=[body, reward_panel()])


def layouts():
    return {"UIInterface/SignInPlane": sign_in()}
