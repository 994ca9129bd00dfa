"""A sample window with one of every kit block, for the kit's tests and its pictures in docs/ui-kit.md.
It lives in the test fixtures, not in the game."""
from uikit import (GAP, SAFE_X, SAFE_Y, TOUCH, add, back_button, badge, bar, button, confirm_popup, counter, icon,
                   padlock, panel, pill_switch, row, scroll_view, slider, spinner, star_row, tabs, text, title,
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
    top = [
        back_button("Button_Back"),
        title("Text_Title", term="Kit Sample", align="left", anchor="top_left",
              pos=(SAFE_X + TOUCH + GAP, -SAFE_Y - 14), size=(420, 60)),
        counter("Gold", kind="gold", sample="88,888", anchor="top_right", pos=(-SAFE_X - 14, -SAFE_Y - 14),
                size=(220, 60)),
        counter("Cash", kind="cash", sample="888,888k", anchor="top_right", pos=(-SAFE_X - 14 - 220 - 48,
                                                                                 -SAFE_Y - 14), size=(250, 60)),
    ]
    shop = panel("Panel_Shop", anchor="left", pos=(SAFE_X, -50), size=(560, 580), children=[
        tabs("Tabs", [("Tab_Weapons", "Weapons"), ("Tab_Items", "Items"), ("Tab_Maps", "Maps")], selected=0,
             tab_size=(168, TOUCH), anchor="top", pos=(0, -20)),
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
    return {"UIInterface/KitSample": sample}
