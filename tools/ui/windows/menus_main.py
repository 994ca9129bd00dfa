"""The main screen of the menu scene ("UIInterface/UIMain", placed in scene Start): the dusk skyline, the four
maps as illustrated cards joined by path lines with the running marker, the player card and balances at the
top, play, weapons and the expandable panel at the bottom."""
from uikit import (CARD_GAP, CARD_SPRITE, CLEAR, GAP, GOLD, PANEL_SPRITE, REFERENCE, SAFE_X, SAFE_Y, TEXT_SECONDARY,
                   TOUCH, WHITE, Ref, background, badge, button, comp, counter, find, hit_area, icon, icon_button,
                   image, image_comp, node, padlock, rays, rect, text)

ART = "UIInterface/Menus/"
MAP_TERMS = ("Abandoned Town", "Military Area", "Enemy Barracks", "Biochemical Institute")
MAP_BUTTONS = ("btn_MapOne", "btn_MapTwo", "btn_MapThree", "btn_MapFour")

# The cards' centres in ScrollContent (its centre is the origin) and their size [units].
CARD = (250, 178)
CENTRES = ((-480, 62), (-160, -82), (160, 62), (480, -82))
PICTURE_INSET = (8, 40, 8, 8)  # left, bottom, right, top: a 234 x 130 picture over a 38-unit name strip


def glow_pulse(name, size, color, scale=1.18, duration=0.9):
    """A soft glow that breathes (the code restarts it when the screen shows)."""
    return node(name, image_comp(ART + "Glow_Soft", color=color),
                comp("TweenAnimation", animationType="Scale", endValue=[scale, scale, 1], duration=duration,
                     ease="InOutSine", loops=-1, loopType="Yoyo", ignoreTimeScale=True),
                size=(size, size))


def map_card(i):
    x, y = CENTRES[i]
    w, h = CARD
    l, b, r, t = PICTURE_INSET
    face = node(MAP_BUTTONS[i], image_comp(CARD_SPRITE, sliced=True, raycast=True),
                comp("Button", colors={"normalColor": WHITE, "highlightedColor": "#F2F2F2",
                                       "pressedColor": "#D6D6D6", "disabledColor": "#999999",
                                       "colorMultiplier": 1}),
                comp("ButtonPressScale"), anchor="stretch", children=[
                    image("Image", ART + f"Map_{i + 1}", anchor="stretch", inset=PICTURE_INSET),
                    image("Shade", ART + "Shade_Bottom", anchor="stretch_bottom", pos=(0, b), size=(0, 46),
                          inset=(l, b, r, 0)),
                    image("Frame", ART + "Card_Frame", sliced=True, anchor="stretch", inset=(l - 4, b - 4, r - 4, t - 4)),
                    text("Text_MapName", term=MAP_TERMS[i], style="body", effect="outline", anchor="stretch_bottom",
                         size=(0, b - 6), inset=(10, 4, 10, 0)),
                    node("Levels", image_comp(ART + "Pill_Dark", sliced=True), anchor="top_left",
                         pos=(l + 6, -t - 6), size=(92, 36), children=[
                             text("tx_MapZhang", sample="12/12", style="body", effect="outline", anchor="stretch",
                                  inset=(8, 2, 8, 2))]),
                    padlock("img_Lock", size=64, sprite=CARD_SPRITE),
                ])
    return node(f"Map{i + 1}", anchor="center", pos=(x, y), size=CARD, children=[face])


def path_line(j):
    """The path from card j to card j + 1: it leaves the right edge of one card and meets the left edge of the
    next, curving through the gap between them."""
    (x0, y0), (x1, y1) = CENTRES[j], CENTRES[j + 1]
    w = CARD[0] / 2
    p0, p3 = (x0 + w - 6, y0), (x1 - w + 6, y1)
    reach = 150
    p1, p2 = (p0[0] + reach, p0[1]), (p3[0] - reach, p3[1])
    return node(f"xian{j + 1}",
                comp("UILineRenderer", width=18, sprite=ART + "Path_Closed", startColor=[0.5137, 0.6824, 0.9059, 1],
                     endColor=[0.5137, 0.6824, 0.9059, 1], raycastTarget=False),
                comp("BezierDemo", controlPoints=[[*p0, 0], [*p1, 0], [*p2, 0], [*p3, 0]]),
                anchor="stretch")


def scroll_content():
    xian = node("trans_Xian", anchor="stretch", children=[
        *[path_line(j) for j in range(3)],
        image("img_Xian", ART + "Marker", preserve=True, size=(64, 64), pos=(CENTRES[0][0] + CARD[0] / 2, CENTRES[0][1])),
    ])
    swirl = rays("xuanwo1", size=380, pos=CENTRES[0])
    swirl["components"][1]["color"] = "#FFB34766"
    luck = button("btn_LuckDraw", role="gold", anchor="top", pos=(-120, -6), size=(104, 104), children=[
        icon("Icon", "Wheel", size=76),
    ])
    luck_label = text("Text_LuckDraw", term="Menus.LuckDraw", style="small", effect="outline", anchor="top",
                      pos=(-120, -112), size=(180, 26))
    return node("ScrollContent", anchor="stretch", inset=(0, 130, 0, 110), children=[
        swirl, xian, *[map_card(i) for i in range(4)], luck, luck_label])


def player_card():
    return node("Button_SelfInfo", image_comp(CARD_SPRITE, sliced=True, raycast=True),
                comp("Button", colors={"normalColor": WHITE, "highlightedColor": "#F2F2F2", "pressedColor": "#D6D6D6",
                                       "disabledColor": "#999999", "colorMultiplier": 1}),
                comp("ButtonPressScale"), anchor="top_left", pos=(SAFE_X, -SAFE_Y), size=(340, 96), children=[
                    image("Image_HeadFrame", ART + "Card_Frame", sliced=True, anchor="left", pos=(8, 0), size=(80, 80)),
                    image("Image_HeadSprite", "HeadSprite/HeadSprites/HeadSprite1", anchor="left", pos=(12, 0),
                          size=(72, 72)),
                    text("TextPlayerName", sample="SurvivorOfTheNight20", style="body", align="left",
                         effect="outline", anchor="top_left", pos=(100, -12), size=(228, 34)),
                    image("Image_Country", "CountryCodeIcon/US", anchor="bottom_right", pos=(-14, 14), size=(42, 28)),
                    text("Text_Profile", term="Menus.Profile", style="small", color=TEXT_SECONDARY, align="left",
                         anchor="bottom_left", pos=(100, 14), size=(170, 26)),
                ])


def top_bar():
    close = icon_button("btn_Close", "Close", role="secondary", anchor="top_right", pos=(-SAFE_X, -SAFE_Y - 4),
                        size=TOUCH)
    close["children"][-1] = image("Icon", ART + "Icon_Power", preserve=True, size=(54, 54))
    cash = counter("Cash", kind="cash", num="tx_MoneyCount", add="btn_Add", sample="2,000,000k", anchor="top_right",
                   pos=(-SAFE_X - TOUCH - GAP - 14, -SAFE_Y - 18), size=(270, 60))
    cash["children"].insert(0, glow_pulse("CureLight", 110, "#FFE08A", scale=1.25))
    cash["children"][0]["components"][0]["anchorMin"] = [0, 0.5]
    cash["children"][0]["components"][0]["anchorMax"] = [0, 0.5]
    cash["children"][0]["components"][0]["anchoredPosition"] = [18, 0]
    gold = counter("Gold", kind="gold", num="tx_GoldCount", sample="2,000,000k", plus=False, anchor="top_right",
                   pos=(-SAFE_X - TOUCH - GAP - 14 - 270 - 48, -SAFE_Y - 18), size=(230, 60))
    gold["children"].insert(0, glow_pulse("GoldLight", 110, "#FFD54F", scale=1.25, duration=1.1))
    gold["children"][0]["components"][0]["anchorMin"] = [0, 0.5]
    gold["children"][0]["components"][0]["anchorMax"] = [0, 0.5]
    gold["children"][0]["components"][0]["anchoredPosition"] = [18, 0]
    return [image("Shade_Top", ART + "Shade_Top", anchor="stretch_top", size=(0, 170)), player_card(), gold, cash,
            close]


def panel():
    """The expandable panel: a strip of five big buttons above the bottom bar, with its own close cross. It
    takes presses only on itself, so play and the maps stay in reach while it is open."""
    def tile(name, term, icon_node, i):
        b = button(name, role="secondary", anchor="left", pos=(20 + i * (124 + 12), 0), size=(124, 124),
                   children=[icon_node, text("Text", term=term, style="small", effect="outline",
                                             anchor="stretch_bottom", size=(0, 30), inset=(6, 10, 6, 0))])
        icon_node["components"][0]["anchorMin"] = icon_node["components"][0]["anchorMax"] = [0.5, 1]
        icon_node["components"][0]["anchoredPosition"] = [0, -14]
        icon_node["components"][0]["pivot"] = [0.5, 1]
        return b
    tiles = [("btn_Profile", "Menus.Profile", icon("Icon", "Profile", size=60)),
             ("btn_Shop", "Menus.Shop", icon("Icon", "Cart", size=60)),
             ("btn_Rank", "Menus.Rank", icon("Icon", "Trophy", size=60)),
             ("btn_Setting", "Menus.Settings", icon("Icon", "Settings", size=60)),
             ("btn_SignIn", "Menus.SignIn", icon("Icon", "Calendar", size=60))]
    shut = icon_button("btn_CloseZhanKai", "Close", role="primary", size=TOUCH, anchor="top_right", pos=(30, 36))
    return node("ZhanKaiTanChuang", image_comp(PANEL_SPRITE, sliced=True, raycast=True), comp("CanvasGroup", alpha=0),
                anchor="bottom_left", pos=(SAFE_X, SAFE_Y + 110 + 14), size=(20 + 5 * 136 + 8, 164), active=False,
                children=[tile(n, t, ic, i) for i, (n, t, ic) in enumerate(tiles)] + [shut])


def bottom_bar():
    more = button("btn_ZhanKai", term="Menus.More", role="secondary", anchor="bottom_left", pos=(SAFE_X, SAFE_Y),
                  size=(176, 104), children=[])
    more["children"].insert(0, image("Icon", ART + "Icon_Menu", preserve=True, anchor="left", pos=(18, 2),
                                     size=(52, 52)))
    more["children"][1]["components"][0]["sizeDelta"] = [-(18 + 52 + 6 + 16), -18]
    more["children"][1]["components"][0]["anchoredPosition"] = [(18 + 52 + 6 - 16) / 2, 1]
    weapon = button("btn_Weapon", term="Menus.Weapons", role="secondary", icon="Gun", anchor="bottom_left",
                    pos=(SAFE_X + 176 + GAP, SAFE_Y), size=(250, 104))
    free = button("btn_FreeCash", term="Menus.FreeCash", role="gold", icon="Video", anchor="bottom_right",
                  pos=(-SAFE_X - 360 - GAP, SAFE_Y + 6), size=(230, 92),
                  children=[badge("Badge", sample="+1000", pos=(18, 22), size=(92, 36))])
    play = button("btn_Play", term="Menus.Play", role="primary", anchor="bottom_right", pos=(-SAFE_X, SAFE_Y),
                  size=(360, 120))
    label = play["children"][0]
    label["components"][1]["fontSize"] = 48
    label["components"][1]["bestFitMaxSize"] = 48
    label["components"][0]["sizeDelta"] = [-40, -52]
    label["components"][0]["anchoredPosition"] = [0, 14]
    play["children"].append(text("tx_PlayZhang", term="第一章", style="body", color="#FFE0B2", effect="outline",
                                 anchor="stretch_bottom", size=(0, 34), inset=(20, 12, 20, 0)))
    return [image("Shade_Bottom", ART + "Shade_Bottom", anchor="stretch_bottom", size=(0, 230)), more, weapon, free,
            play]


def promotion():
    """The promoted games of the publisher: the corner icon under the player card, and the featured-game pop-up
    over the whole screen (it shows itself when the code offers it)."""
    corner = {"template": "UIInterface/Promotion/AdsPromotionIcon", "name": "AdsPromotionIcon",
              "components": [rect(anchor="top_left", pos=(SAFE_X + 20, -SAFE_Y - 96 - 34), size=(112, 112))]}
    # The main screen keeps the reference width, so a wide phone has less height than the pop-up is drawn
    # for: it shows a little smaller here.
    featured = {"template": "UIInterface/Promotion/AdHighlyRecommented", "name": "AdHighlyRecommented",
                "components": [rect(anchor="stretch", scale=(0.86, 0.86, 1))]}
    return [corner, featured]


def layouts():
    root = node("UIMain",
                comp("Canvas", renderMode="ScreenSpaceCamera", sortingOrder=0),
                comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=list(REFERENCE),
                     matchWidthOrHeight=0),
                comp("UIAdaptation"),
                comp("UIMain", xianMaterialList=[ART + "Path_Open", ART + "Path_Closed"],
                     adHighlyRecommentedPlane=Ref("AdHighlyRecommented")),
                anchor="stretch", children=[
                    background("Background", sprite=ART + "Main_Background"),
                    scroll_content(), *top_bar(), *bottom_bar(), panel(), *promotion()])
    return {"UIInterface/UIMain": root}
