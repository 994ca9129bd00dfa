"""The map screen ("UIInterface/UIMap"), its level toggle ("Map/Toggle_Map") and the weapon choice panel with its
row ("Game/WeaponChooseItemInGame"): the map's art behind everything, the twelve levels in a list on the left,
the map's picture with its chapter and the row of map thumbnails in the middle with the star goals below, the
reward, the equipped weapon and the grenades and medkits on the right, and play."""
from uikit import (CARD_GAP, CARD_SPRITE, GAP, GLOW_SPRITE, GOLD, PANEL_SPRITE, SAFE_X, SAFE_Y, TEXT_SECONDARY, TOUCH,
                   WHITE, Ref, add, back_button, background, button, card, comp, glow, hit_area, icon, icon_button,
                   image, image_comp, node, padlock, panel, row, scroll_view, star_row, text, title, window)

ART = "UIInterface/Menus/"
STARS = "UIInterface/Icons/"
MAP_TERMS = ["Abandoned Town", "Military Area", "Enemy Barracks", "Biochemical Institute"]
MAPS = [ART + f"Map_{i}" for i in range(1, 5)]

TOP = 250           # the panels' top edge, below the back button [units from the centre]
LEFT_W = 340        # the level list
RIGHT_W = 410       # reward, weapon, items


def glow_pulse(name, size, color):
    return node(name, image_comp(ART + "Glow_Soft", color=color),
                comp("TweenAnimation", animationType="Scale", endValue=[1.22, 1.22, 1], duration=0.9,
                     ease="InOutSine", loops=-1, loopType="Yoyo", ignoreTimeScale=True),
                size=(size, size))


# ---- The level toggle ----------------------------------------------------------------------------------------

def level_toggle():
    w, h = 300, 88
    return node("Toggle_Map", comp("Toggle", graphic=Ref("Image_Selected"), transition="None"),
                comp("MapLevelToggle", bai_Sprite=STARS + "Star_Empty", huang_Sprite=STARS + "Star"),
                comp("LayoutElement", preferredHeight=h, minHeight=h),
                size=(w, h), children=[
                    image("Hit", CARD_SPRITE, sliced=True, raycast=True, anchor="stretch"),
                    image("img_Normal", CARD_SPRITE, sliced=True, anchor="stretch", children=[
                        image("Image", ART + "Level_Open", sliced=True, anchor="stretch", inset=(3, 3, 3, 3))]),
                    image("Image_Selected", ART + "Level_Selected", sliced=True, anchor="stretch", active=False,
                          children=[glow("Glow", pad=6)]),
                    text("Text_Level", sample="4-12", style="value", effect="outline", align="left",
                         anchor="left", pos=(22, 0), size=(110, 44)),
                    star_row("Stars", earned=0, size=40, gap=4, anchor="right", pos=(-18, 0)),
                    node("img_Lock", anchor="right", pos=(-24, 0), size=(56, 56), active=False, children=[
                        icon("Icon", "Padlock", size=52)]),
                ])


# ---- The weapon choice panel ------------------------------------------------------------------------------------

def weapon_row():
    w, h = 196, 148
    return row("WeaponChooseItemInGame", size=(w, h), component={"type": "WeaponChooseItemInGame",
                                                                 "unOwnedColor": "#7F7F7FFF"}, children=[
        node("Button_Buy", image_comp(None, "#FFFFFF00", raycast=True), comp("Button"), comp("ButtonPressScale"),
             anchor="stretch"),
        image("Image_Weapon", "UIWeapon/Icons/MP5K", preserve=True, anchor="top", pos=(0, -12), size=(172, 86)),
        text("Text_WeaponName", sample="Minigun", style="body", effect="outline", anchor="bottom", pos=(0, 8),
             size=(180, 34)),
        node("Image_CostMoney", image_comp(ART + "Pill_Dark", sliced=True), anchor="top_right", pos=(-8, -8),
             size=(96, 34), active=False),
    ])


def weapon_choice():
    def section(label_term, grid_name, y, rows):
        h = 44 + rows * (148 + CARD_GAP)
        return node(f"Section_{grid_name}", comp("LayoutElement", preferredHeight=h, minHeight=h), size=(0, h),
                    children=[
                        text("Text_Title", term=label_term, style="body", color=TEXT_SECONDARY, align="left",
                             anchor="stretch_top", size=(0, 36), inset=(8, 0, 8, 0)),
                        node(grid_name, comp("GridLayoutGroup", cellSize=[196, 148], spacing=[CARD_GAP, CARD_GAP],
                                             childAlignment="UpperLeft", startAxis="Horizontal",
                                             constraint="FixedColumnCount", constraintCount=4),
                             comp("ContentSizeFitter", verticalFit="PreferredSize"),
                             anchor="stretch_top", pivot=(0.5, 1), pos=(0, -44), size=(0, 0)),
                    ])
    body = panel("Panel", size=(900, 620), children=[
        title("Text_Title", term="Menus.ChooseWeapon", anchor="top", pos=(0, -24), size=(700, 60)),
        scroll_view("Scroll", anchor="stretch", inset=(24, 24, 24, 96), padding=(8, 8, 8, 8), spacing=12,
                    children=[section("Menus.Owned", "GridLayOutGroup", 0, 2),
                              section("Menus.NotOwned", "GridLayOutGroup_Unowned", 0, 2)]),
    ])
    return node("WeaponChooseInGame", image_comp(None, "#000000B0", raycast=True), comp("WeaponChooseInGame"),
                anchor="stretch", active=False, children=[body])


# ---- The screen -------------------------------------------------------------------------------------------------

def level_panel():
    grid = scroll_view("LevelScroll", anchor="stretch", inset=(12, 16, 12, 92), padding=(8, 8, 8, 8), spacing=8)
    content = grid["children"][0]["children"][0]
    content["name"] = "MapLevelGrid"
    content["components"].append(comp("ToggleGroup"))
    grid["components"][1]["content"] = Ref("Viewport/MapLevelGrid")
    return panel("Panel_Levels", anchor="top_left", pos=(SAFE_X, -(375 - TOP)), size=(LEFT_W, TOP + 375 - SAFE_Y),
                 children=[
                     text("Text_Levels", term="Menus.Levels", style="button", effect="outline", align="left",
                          anchor="top_left", pos=(24, -22), size=(150, 44)),
                     icon("Icon_Star", "Star", size=44, anchor="top_right", pos=(-136, -22)),
                     text("tx_GuanKa", sample="36", style="value", color=GOLD, align="right", anchor="top_right",
                          pos=(-86, -22), size=(52, 44)),
                     text("tx_GuanKaCount", sample="/36", style="value", align="left", anchor="top_right",
                          pos=(-24, -22), size=(62, 44)),
                     grid,
                 ])


def carousel():
    cw, ch = 440, 248
    cards = []
    for k, x in enumerate((-1920, 0, 1920)):
        cards.append(node(("Card_Left", "Card_Center", "Card_Right")[k], image_comp(CARD_SPRITE, sliced=True),
                          anchor="top", pos=(x, 0), size=(cw, ch), children=[
                              image("Image", MAPS[(k + 3) % 4], anchor="stretch", inset=(6, 6, 6, 6)),
                              image("Shade", ART + "Shade_Bottom", anchor="stretch_bottom", size=(0, 70),
                                    inset=(6, 6, 6, 0)),
                              image("Frame", ART + "Card_Frame", sliced=True, anchor="stretch", inset=(2, 2, 2, 2)),
                              node("MapName", anchor="stretch_bottom", size=(0, 50), inset=(16, 10, 16, 0), children=[
                                  text("Text_MapName", term="Biochemical Institute", style="button",
                                       effect="outline", anchor="stretch")]),
                          ]))
    thumbs = []
    for k in range(4):
        thumbs.append(node(f"ChooseMapBtn{k + 1}", image_comp(ART + "Thumb_Off", sliced=True),
                           comp("MapChooseBtn", mapIndex=k, lockedImg=Ref("Lock")),
                           anchor="left", pos=(k * (96 + 12), 0), size=(96, 58), children=[
                               node("MapName", anchor="stretch", inset=(5, 5, 5, 5), children=[
                                   image("Picture", MAPS[k], anchor="stretch")]),
                               padlock("Lock", size=34, active=False, sprite=None),
                               image("Image_Selected", GLOW_SPRITE, sliced=True, anchor="stretch",
                                     inset=(-6, -6, -6, -6), active=False),
                           ]))
    below = node("BelowPL", anchor="top", pos=(0, -ch - 16), size=(4 * 96 + 3 * 12, 58), children=thumbs)
    mask = node("Cards", comp("RectMask2D"), anchor="top", pos=(0, 0), size=(cw + 20, ch + 10), children=cards)
    return node("MapChooseContent",
                comp("MapChooseContent", m_mapSpriteList=MAPS,
                     m_MapGoList=[Ref("Cards/Card_Left"), Ref("Cards/Card_Center"), Ref("Cards/Card_Right")],
                     m_ImageSpriteList=[ART + "Thumb_On", ART + "Thumb_Off"], m_mapNameList=MAP_TERMS,
                     m_BelowImageList=[Ref(f"BelowPL/ChooseMapBtn{k + 1}") for k in range(4)]),
                anchor="top", pos=(-(RIGHT_W - LEFT_W) / 2, -(375 - TOP)), size=(cw + 20, ch + 90),
                children=[mask, below,
                          icon_button("LeftButton", "Back", anchor="left", pos=(-TOUCH - 8, 50), active=False),
                          icon_button("RightButton", "Back", anchor="right", pos=(TOUCH + 8, 50), active=False)])


def goals():
    w = 460
    rows = [("Icon_Headshot", ART + "Icon_Headshot", None, "tx_ShowHeadshots", "ヘッドショット x 14"),
            ("Icon_Grenade", None, "Grenade", "Text_GoalGrenade", None),
            ("Icon_Win", None, "Trophy", "Text_GoalWin", None)]
    kids = [text("Text_Goal", term="Menus.Goal", style="body", color=TEXT_SECONDARY, align="left", anchor="top_left",
                 pos=(20, -12), size=(300, 34))]
    terms = {"Text_GoalGrenade": "Menus.GoalGrenade", "Text_GoalWin": "Menus.GoalWin"}
    for i, (icon_name, sprite, which, label, sample) in enumerate(rows):
        y = -52 - i * 50
        kids.append(icon(f"Star_{i + 1}", "Star", size=34, anchor="top_left", pos=(18, y - 6)))
        if sprite:
            kids.append(image(icon_name, sprite, preserve=True, anchor="top_left", pos=(58, y - 2), size=(42, 42)))
        else:
            kids.append(icon(icon_name, which, size=42, anchor="top_left", pos=(58, y - 2)))
        if sample:
            kids.append(text(label, sample=sample, style="body", align="left", anchor="top_left", pos=(110, y),
                             size=(w - 130, 46)))
        else:
            kids.append(text(label, term=terms[label], style="body", align="left", anchor="top_left", pos=(110, y),
                             size=(w - 130, 46)))
    return card("Panel_Goals", anchor="bottom", pos=(-(RIGHT_W - LEFT_W) / 2, SAFE_Y), size=(w, 212), children=kids)


def info_panel():
    w = RIGHT_W
    reward = [
        text("Text_Reward", term="Menus.LevelReward", style="body", color=TEXT_SECONDARY, align="left",
             anchor="top_left", pos=(24, -16), size=(w - 48, 34)),
        glow_pulse("MapCashLight", 96, "#B9F6CA"),
        icon("Icon_Cash", "Cash", size=52, anchor="top_left", pos=(24, -54)),
        text("tx_CashCount", sample="5,000", style="value", align="left", anchor="top_left", pos=(84, -58),
             size=(150, 44)),
        glow_pulse("MapGoldLight", 96, "#FFE082"),
        icon("Icon_Gold", "Gold", size=52, anchor="top_left", pos=(240, -54)),
        text("tx_GoldCount", sample="5", style="value", align="left", anchor="top_left", pos=(300, -58),
             size=(90, 44)),
    ]
    for light, at in (("MapCashLight", (50, -80)), ("MapGoldLight", (266, -80))):
        g = next(k for k in reward if k["name"] == light)
        g["components"][0].update({"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": list(at)})
    weapon = card("Card_Weapon", anchor="top", pos=(0, -122), size=(w - 40, 196), children=[
        text("Text_Equipped", term="Menus.Equipped", style="small", color=TEXT_SECONDARY, align="left",
             anchor="top_left", pos=(16, -10), size=(170, 26)),
        text("tx_WeaponName", sample="Minigun", style="button", effect="outline", align="left", anchor="top_left",
             pos=(16, -36), size=(180, 44)),
        node("btn_ChooseWeapon", image_comp(None, "#FFFFFF00", raycast=True), comp("Button"), comp("ButtonPressScale"),
             anchor="top", pos=(0, -78), size=(250, 104), children=[
                 image("img_Weapon", "UIWeapon/Icons/MP5K", preserve=True, anchor="stretch", inset=(8, 6, 8, 6)),
                 node("Swap", image_comp(ART + "Pill_Dark", sliced=True), anchor="bottom_right", pos=(6, -2),
                      size=(96, 34), children=[text("Text", term="Menus.Swap", style="small", anchor="stretch",
                                                    inset=(6, 2, 6, 4))]),
             ]),
        hit_area("btn_NextWeapon", image("Arrow", ART + "Arrow_Right", preserve=True, size=(44, 44)), anchor="right",
                 pos=(-2, -14)),
        image("img_BelowLeft", ART + "Dot_Filled", anchor="bottom", pos=(-16, 10), size=(20, 20)),
        image("img_BelowRight", ART + "Dot_Empty", anchor="bottom", pos=(16, 10), size=(20, 20)),
        button("btn_ChangeWeapon", term="Menus.Arsenal", role="secondary", icon="Gun", anchor="top_right",
               pos=(-12, -12), size=(176, 60), style="body"),
    ])
    items = []
    for k, (which, num, add_name, term) in enumerate((("Grenade", "tx_GrenadeCount", "btn_AddGrenade", "Menus.Grenades"),
                                                      ("MedKit", "tx_CureCount", "btn_AddCure", "Menus.MedKits"))):
        x = 20 + k * ((w - 40) / 2 + 0)
        items.append(node(f"Item_{which}", image_comp(ART + "Pill_Dark", sliced=True), anchor="bottom_left",
                          pos=(x, 18), size=((w - 40) / 2 - 10, 64), children=[
                              icon("Icon", which, size=60, anchor="left", pos=(-4, 2)),
                              text(num, sample="999", style="value", align="left", anchor="stretch",
                                   inset=(60, 6, 64, 8)),
                              hit_area(add_name, icon("Plus", "Plus", size=48), anchor="right", pos=(14, 0)),
                          ]))
    return panel("Panel_Info", anchor="top_right", pos=(-SAFE_X, -(375 - TOP)), size=(w, TOP + 375 - SAFE_Y - 120 - 16),
                 children=reward + [weapon] + items)


def layouts():
    top = [
        back_button("btn_Close"),
        title("tx_ZhangJie", term="第 1 章", align="left", anchor="top_left", pos=(SAFE_X + TOUCH + GAP, -SAFE_Y - 14),
              size=(360, 60)),
        button("Button_MoreGame", term="Menus.MoreGames", role="secondary", anchor="top_right", pos=(-SAFE_X, -SAFE_Y),
               size=(230, TOUCH), style="body"),
        node("AdHighlyPromotion", comp("RawImage", raycastTarget=True), comp("Button"), comp("ButtonPressScale"),
             anchor="top_right", pos=(-SAFE_X - 230 - GAP, -SAFE_Y), size=(TOUCH, TOUCH), active=False),
    ]
    play = button("btn_Play", term="Menus.Play", role="primary", anchor="bottom_right", pos=(-SAFE_X, SAFE_Y),
                  size=(RIGHT_W, 120))
    label = play["children"][0]
    label["components"][1].update({"fontSize": 48, "bestFitMaxSize": 48})
    unlock = button("btn_WatchUnlock", term="Menus.Unlock", role="gold", icon="Video", anchor="bottom_right",
                    pos=(-SAFE_X, SAFE_Y + 120 + 12), size=(RIGHT_W, TOUCH), active=False)
    root = window("UIMap", {"type": "UIMap", "mapBgList": MAPS, "baiSprite": ART + "Dot_Filled",
                            "kongSprite": ART + "Dot_Empty"}, children=[
        background("img_MapBg", sprite=MAPS[0]),
        image("Dim", None, "#000000A6", anchor="stretch"),
        image("Shade_Top", ART + "Shade_Top", anchor="stretch_top", size=(0, 150)),
        *top, level_panel(), carousel(), goals(), info_panel(), unlock, play, weapon_choice(),
    ])
    return {"UIInterface/UIMap": root, "Map/Toggle_Map": level_toggle(),
            "Game/WeaponChooseItemInGame": weapon_row()}
