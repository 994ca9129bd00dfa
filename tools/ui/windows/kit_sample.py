"""A sample window with one of every kit block, for the kit's tests and its pictures in docs/ui-kit.md.
It lives in the test fixtures, not in the game."""
from uikit import (CARD_GAP, DANGER, SAFE_X, SAFE_Y, SUCCESS, TEXT_SECONDARY, TOUCH, add, background, badge, bar,
                   button, card, close_button, confirm_popup, glow, icon, icon_button, padlock, panel, pill_switch,
                   rays, round_button, row, scroll_view, shade, slider, spinner, star_row, tabs, text, title, top_bar,
                   window)

ROOT = "tests/fixtures/uikit/content"


def weapon_row(name, term, stars, price, role, currency, locked=False):
    r = row(name, size=(512, 112), children=[
        icon("Icon", "Gun", size=80, anchor="left", pos=(16, 0)),
        text("Text_Name", term=term, style="button", align="left", anchor="top_left", pos=(112, -12),
             size=(200, 44)),
        star_row("Stars", earned=stars, size=32, anchor="bottom_left", pos=(112, 14)),
        button("Button_Buy", sample=price, role=role, icon=currency, anchor="right", pos=(-14, 0),
               size=(200, TOUCH)),
    ])
    if locked:
        add(r, padlock("Lock", size=56))
    return r


def layouts():
    top = [top_bar(term="Kit Sample", counters=[("Gold", "gold"), ("Cash", "cash")], strip=False)]
    shop = panel("Panel_Shop", anchor="left", pos=(SAFE_X, -50), size=(560, 580), children=[
        tabs("Tabs", [("Tab_Weapons", "Weapons"), ("Tab_Items", "Items"), ("Tab_Maps", "Maps")], selected=0,
             tab_size=(168, TOUCH), control="Toggle", anchor="top", pos=(0, -20)),
        button("Button_Locked", term="Locked", role="secondary", interactable=False, anchor="bottom",
               pos=(0, 20), size=(520, TOUCH)),
        scroll_view("Scroll_List", anchor="stretch", inset=(12, 124, 12, 124), children=[
            weapon_row("Row_AK47", "AK47", 3, "12,500", "green", "Cash"),
            weapon_row("Row_M4A1", "M4A1", 2, "880", "gold", "Gold"),
            weapon_row("Row_AWM", "AWM", 1, "250,000", "green", "Cash", locked=True),
            weapon_row("Row_Minigun", "Minigun", 0, "1,200", "gold", "Gold", locked=True),
        ]),
    ])
    settings = panel("Panel_Settings", anchor="right", pos=(-SAFE_X, -50), size=(600, 580), children=[
        text("Text_Music", term="Music", align="left", anchor="top_left", pos=(36, -40), size=(300, 44)),
        pill_switch("Button_Music", on=True, anchor="top_right", pos=(-30, -18)),
        text("Text_Sound", term="Sound", align="left", anchor="top_left", pos=(36, -132), size=(300, 44)),
        pill_switch("Button_Sound", on=False, anchor="top_right", pos=(-30, -110)),
        text("Text_Sensitivity", term="Sensitivity", align="left", anchor="top_left", pos=(36, -222),
             size=(260, 44)),
        text("Text_SetValue", sample="X100", style="value", align="right", anchor="top_right", pos=(-36, -222),
             size=(120, 44)),
        slider("Slider_Sensitivity", value=0.2, anchor="top", pos=(0, -262), size=(528, TOUCH)),
        text("Text_Power", term="Power", style="small", color="#B0BEC5", align="left", anchor="top_left",
             pos=(36, -356), size=(200, 26)),
        bar("Bar_Power", value=0.55, preview="Fill_Preview", color="#E53935", anchor="top_left", pos=(36, -388),
            size=(420, 24)),
        button("Button_Buy", term="Buy", role="gold", icon="Gold", anchor="bottom_left", pos=(36, 30),
               size=(250, 96)),
        button("Button_Play", term="Play", role="primary", icon="Video", anchor="bottom_right", pos=(-36, 30),
               size=(250, 96), children=[badge("Badge", sample="3")]),
        spinner("Spinner", size=56, anchor="top_right", pos=(-64, -372)),
    ])
    sample = window("KitSample", None, children=[
        *top, shop, settings,
        confirm_popup("Popup_Confirm", "Leave the game?", "Your progress is saved. Leave the game now?",
                      yes=("Button_Yes", "Leave"), no=("Button_No", "Stay"), active=False),
    ])
    return {"UIInterface/KitSample": sample, "UIInterface/KitSampleRewards": rewards(),
            "UIInterface/KitSampleHud": hud(),
            "UIInterface/KitSampleConfirm": window("KitSampleConfirm", None, children=[
                background("Background", sprite="UIInterface/Loading/Splash_Background"),
                shade("Shade_Top", edge="top", depth=200), shade("Shade_Bottom"),
                confirm_popup("Popup_Confirm", "Leave the game?", "Your progress is saved. Leave the game now?",
                              yes=("Button_Yes", "Leave"), no=("Button_No", "Stay"))])}


def day_card(day, reward, amount, state):
    """One day of a sign-in week: collected (ticked), today (gold frame) or ahead."""
    c = card(f"Day_{day}", size=(150, 190), children=[
        text("Text_Day", text=f"Day {day}", style="small", color=TEXT_SECONDARY, anchor="top", pos=(0, -8),
             size=(130, 26)),
        icon("Icon", reward, size=72, pos=(0, 8)),
        text("Text_Amount", sample=amount, style="value", anchor="bottom", pos=(0, 10), size=(130, 44)),
    ])
    if state == "today":
        add(c, glow("Glow"))
    elif state == "collected":
        add(c, padlock("Done", size=56, dim="#00000080"))
        c["children"][-1]["children"][0] = icon("Icon", "Check", size=64)
    return c


def rewards():
    days = [("Cash", "1,000", "collected"), ("Grenade", "x3", "collected"), ("Gold", "20", "today"),
            ("MedKit", "x2", "ahead"), ("Cash", "5,000", "ahead"), ("Gun", "MP5K", "ahead"), ("Gold", "100", "ahead")]
    grid = scroll_view("Grid_Days", layout="grid", cell=(150, 190), columns=4, spacing=CARD_GAP,
                       padding=(0, 0, 0, 0), anchor="top_left", pos=(36, -100), size=(636, 392),
                       children=[day_card(i + 1, *d) for i, d in enumerate(days)])
    body = panel("Panel", size=(1040, 640), children=[
        rays("Rays", size=400, anchor="right", pos=(-184, 60)),
        icon("Icon_Reward", "Gold", size=150, anchor="right", pos=(-109, 60)),
        text("Text_Hint", term="Come back tomorrow for more", color=TEXT_SECONDARY, wrap=True, anchor="right",
             pos=(-24, -80), size=(320, 70)),
        title("Text_Title", term="Daily Reward", anchor="top", pos=(0, -28), size=(600, 60)),
        close_button("Button_Close"),
        grid,
        button("Button_Double", term="Collect x2", role="gold", icon="Video", anchor="bottom", pos=(-170, 30),
               size=(320, 96)),
        button("Button_Collect", term="Collect", role="primary", anchor="bottom", pos=(170, 30), size=(280, 96)),
    ])
    return window("KitSampleRewards", None, children=[body])


def hud():
    """A fight's controls over the level: health top left, kills top centre, pause and stars top right, the
    fire button with the grenade and medical-kit buttons in an arc beside it."""
    return window("KitSampleHud", None, motion=False, children=[
        icon("Icon_Health", "MedKit", size=48, anchor="top_left", pos=(SAFE_X, -SAFE_Y - 6)),
        bar("Bar_Health", value=0.7, color=SUCCESS, height=28, anchor="top_left", pos=(SAFE_X + 60, -SAFE_Y - 16),
            size=(320, 28)),
        icon("Icon_Kills", "Skull", size=44, anchor="top", pos=(-190, -SAFE_Y - 8)),
        bar("Bar_Kills", value=0.35, color=DANGER, height=24, anchor="top", pos=(30, -SAFE_Y - 18), size=(380, 24)),
        text("Text_Kills", sample="888/888", style="small", anchor="top", pos=(30, -SAFE_Y - 46), size=(200, 26)),
        icon_button("Button_Pause", "Pause", anchor="top_right", pos=(-SAFE_X, -SAFE_Y)),
        star_row("Stars", earned=2, size=36, anchor="top_right", pos=(-SAFE_X, -SAFE_Y - TOUCH - 12)),
        round_button("Button_Fire", "Gun", size=200, anchor="bottom_right", pos=(-SAFE_X - 40, SAFE_Y + 60)),
        round_button("Button_Grenade", "Grenade", size=120, count="99", anchor="bottom_right",
                     pos=(-SAFE_X - 290, SAFE_Y + 40)),
        round_button("Button_MedKit", "MedKit", size=120, count="99", anchor="bottom_right",
                     pos=(-SAFE_X - 230, SAFE_Y + 200)),
    ])
