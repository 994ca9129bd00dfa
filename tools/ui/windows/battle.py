"""The mission's screen: the touch layer of the first-person kit (look pad, fire button, stick, crosshair, scope,
reload ring, enemy arcs) in the mission UI template, and the battle HUD over it.

Where things go (canvas units, 1334 x 750 reference; the canvas matches height on a wide phone, so the screen is
1334 to 1667 units wide and always 750 high):
- left: the stick, bottom left;
- right: the fire button at a fixed fraction of the screen (the touch kit places it so), the grenade and medical-kit
  buttons in an arc left of it, the held weapon with its rounds above it, the scope button above that.
"""
from uikit import (BODY, CLEAR, GOLD, SAFE_X, SMALL, TEXT_SECONDARY, VALUE, button_comp, comp, icon, image,
                   image_comp, node, text)

UI_LAYER = 5
SPRITES = "Game/UI/Sprites/"

# The fire button's rectangle as fractions of the screen; the touch kit's control uses the same numbers, so the
# picture is where the finger lands. The arc of item buttons is placed around its centre.
FIRE_MIN, FIRE_MAX = (0.835, 0.12), (0.955, 0.33)
FIRE_CENTER = ((FIRE_MIN[0] + FIRE_MAX[0]) / 2, (FIRE_MIN[1] + FIRE_MAX[1]) / 2)
ITEM_BUTTON = 96  # grenade and medical kit [units]
GRENADE_AT = (-182, 40)  # from the fire button's centre [units]
CURE_AT = (-150, -92)
WEAPON_PANEL = (236, 84)  # held weapon and rounds, right-aligned to the safe area above the fire button
WEAPON_PANEL_BOTTOM = 270


def fractions(amin, amax):
    """A RectTransform stretched between two points given as fractions of its parent."""
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "sizeDelta": [0, 0]}


def on_ui_layer(n):
    n["layer"] = UI_LAYER
    for c in n.get("children", []):
        on_ui_layer(c)
    return n


def raw(name, *components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = list(components)
    n["children"] = list(children or [])
    return n


# ---- the touch layer ------------------------------------------------------------------------------------

def look_pad():
    # The right half of the screen turns the view. Its clear picture takes the presses, so a press there also
    # reaches the pad's magazine purchase.
    return raw("LookPad", fractions((0.5, 0), (1, 1)), image_comp(None, CLEAR, raycast=True),
               comp("TouchControl", kind="Pad", anchorMin=[0.5, 0], anchorMax=[1, 1]), comp("ReloadTimeLookPad"))


def crosshair():
    return node("UICrosshair", size=(40, 40), children=[
        image("Horizontal", SPRITES + "Crosshair", color="#FFFFFFE6", preserve=True, size=(36, 36)),
        image("Vertical", SPRITES + "Crosshair_Dot", color="#FFFFFFD0", preserve=True, size=(6, 6)),
    ])


def scope():
    # The sniper scope: the overlay picture and four black bars beyond it, out to any screen shape.
    def bar(name, amin, amax, pivot, size):
        r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
             "sizeDelta": list(size)}
        return raw(name, r, image_comp(None, "#000000FF"))
    return node("ZoomOverlay", image_comp(SPRITES + "Scope_Overlay"), comp("WeaponZoom"), size=(1500, 750),
                children=[bar("Image_Left", (0, 0), (0, 1), (1, 0.5), (2000, 400)),
                          bar("Image_Right", (1, 0), (1, 1), (0, 0.5), (2000, 400)),
                          bar("Image_Top", (0, 1), (1, 1), (0.5, 0), (4000, 1000)),
                          bar("Image_Bottom", (0, 0), (1, 0), (0.5, 1), (4000, 1000))])


def fire_button():
    return raw("Attack", fractions(FIRE_MIN, FIRE_MAX), image_comp(SPRITES + "Fire_Button", preserve=True, raycast=True),
               comp("TouchControl", kind="Button", anchorMin=list(FIRE_MIN), anchorMax=list(FIRE_MAX), priority=1))


def stick():
    amin, amax = (0.03, 0.06), (0.23, 0.42)
    return raw("MoveStick", fractions(amin, amax), image_comp(SPRITES + "Joystick_Base", preserve=True, raycast=True),
               comp("TouchControl", kind="Joystick", anchorMin=list(amin), anchorMax=list(amax)),
               children=[image("Knob", SPRITES + "Joystick_Knob", preserve=True, size=(112, 112))])


def enemy_arcs(count=4):
    # Markers pointing at enemies off the screen, shown by the indicator component.
    def marker(i):
        arc = image("Image", SPRITES + "Indicator_Arc", color="#FF3030C0", preserve=True, size=(150, 150),
                    children=[image("img", SPRITES + "Indicator_Tip", color="#FF3030FF", preserve=True,
                                    anchor=(0.5, 1), pivot=(0.5, 0.5), pos=(0, -8), size=(18, 18))])
        return node(f"Marker{i}", active=False, size=(150, 150), children=[arc])
    return node("EnemyInstructions", comp("EnemyInstructions"), anchor="stretch",
                children=[marker(i) for i in range(count)])


def reload_ring():
    fill = node("FillImage", comp("Image", sprite=SPRITES + "Reload_Ring", color="#FFD060E0", imageType="Filled",
                                  fillMethod="Radial360", fillAmount=1.0, raycastTarget=False), anchor="stretch")
    return node("ReloadTime", active=False, size=(64, 64), children=[fill])


def zoom_button():
    # Above the held weapon, at the right edge of the safe area; shown while a sniper rifle is held.
    pulse = comp("TweenAnimation", animationType="Scale", endValue=1.15, duration=0.5, ease="InOutSine", loops=-1,
                 loopType="Yoyo", autoPlay=False, autoKill=False)
    icon_node = node("Icon", image_comp(SPRITES + "Zoom_Button", preserve=True, raycast=True), pulse,
                     anchor="stretch")
    return node("ZoomBtn", comp("Button", targetGraphic="ZoomBtn/Icon"), comp("WeaponZoomBtn", animationDuration=1),
                anchor="bottom_right", pos=(-SAFE_X - (WEAPON_PANEL[0] - 104) / 2, WEAPON_PANEL_BOTTOM +
                                            WEAPON_PANEL[1] + 12), size=(104, 104), children=[icon_node])


def mission_ui():
    """The mission UI template ("UIRoot" in every mission scene): the canvas, the touch kit's controls and, over
    them, the battle HUD; the window layer "UIRootMain" comes last so windows open over everything."""
    root = node("UIRoot",
                comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=0),
                comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1334, 750],
                     matchWidthOrHeight=1),
                comp("LookController"), comp("InputController"), comp("UIGameController"),
                anchor="stretch", children=[
                    look_pad(), crosshair(), scope(), fire_button(), stick(), enemy_arcs(), reload_ring(),
                    zoom_button(),
                    {"template": "UIInterface/UIBattle", "name": "UIBattle"},
                    node("UIRootMain", comp("GameUIRoot"), anchor="stretch"),
                ])
    return on_ui_layer(root)


# ---- the battle HUD -------------------------------------------------------------------------------------

def item_button(name, which, count, buy, at):
    """A round item button of the arc: the item's picture, its count at the lower right and, when none is left,
    the gold price tag instead."""
    price = image(buy, SPRITES + "Price_Tag", preserve=True, anchor="bottom", pos=(0, -14), size=(76, 34),
                  active=False, children=[
                      icon("Gold", "Gold", size=30, anchor="left", pos=(4, 0)),
                      text("Text", text="5", style="small", color=GOLD, effect="outline", anchor="right",
                           pos=(-10, 0), size=(30, 26))])
    return node(name, image_comp(SPRITES + "Round_Button", preserve=True, raycast=True),
                button_comp(),
                comp("ButtonPressScale"), anchor=FIRE_CENTER, pivot=(0.5, 0.5), pos=at,
                size=(ITEM_BUTTON, ITEM_BUTTON), children=[
                    icon("Icon", which, size=60, pos=(0, 4)),
                    text(count, sample="88", style="value", font_size=28, align="right", effect="outline",
                         anchor="bottom_right", pos=(-4, 2), size=(56, 36)),
                    price])


def held_weapon():
    # The held weapon and its rounds: loaded (large) over spare (small).
    return image("WeaponPanel", SPRITES + "Hud_Panel", sliced=True, anchor="bottom_right",
                 pos=(-SAFE_X, WEAPON_PANEL_BOTTOM), size=WEAPON_PANEL, children=[
                     text("tx_Ammo", sample="888", style="value", font_size=VALUE, align="right", effect="outline",
                          anchor="top_right", pos=(-16, -6), size=(84, 40)),
                     text("tx_Clip", sample="8888", style="small", color=TEXT_SECONDARY, align="right",
                          anchor="bottom_right", pos=(-16, 8), size=(84, 26)),
                 ])


def gold_hint():
    # Not enough gold for a grenade or a medical kit: a pill under the crosshair that fades in and out.
    return node("trans_Tips", image_comp(SPRITES + "Hud_Panel", sliced=True),
                comp("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False), pos=(0, -120), size=(520, 64),
                children=[icon("Gold", "Gold", size=44, anchor="left", pos=(14, 0)),
                          text("Text", term="金币不足", style="body", font_size=BODY, min_size=SMALL, anchor="stretch",
                               inset=(66, 8, 18, 8))])


def battle_hud():
    """The battle HUD ("UIInterface/UIBattle"), part of every mission scene through the mission UI template. It
    takes no presses itself: what is not on one of its controls goes through to the touch layer below."""
    return node("UIBattle", comp("TouchClick"), anchor="stretch", children=[
        gold_hint(),
        held_weapon(),
        item_button("btn_Grenade", "Grenade", "tx_GrenadeNum", "img_GrenadeBuy", GRENADE_AT),
        item_button("btn_Cure", "MedKit", "tx_CureCount", "img_CureBuy", CURE_AT),
    ])


def layouts():
    return {"Game/UI/MissionUI": mission_ui(), "UIInterface/UIBattle": battle_hud()}
