"""The mission's screen: the touch layer of the first-person kit (look pad, fire button, stick, crosshair, scope,
reload ring, enemy arcs) in the mission UI template, and the battle HUD over it.

Where things go (canvas units, 1334 x 750 reference; the canvas matches height on a wide phone, so the screen is
1334 to 1667 units wide and always 750 high):
- left: the stick, bottom left;
- right: the fire button at a fixed fraction of the screen (the touch kit places it so), the grenade and medical-kit
  buttons in an arc left of it, the held weapon with its rounds above it, the scope button above that.
"""
from uikit import (BODY, CLEAR, DANGER, FILL_SPRITE, GLOW_SPRITE, GOLD, SAFE_X, SAFE_Y, SMALL, SUCCESS,
                   TEXT_SECONDARY, TOUCH, TRACK_SPRITE, VALUE, WHITE, Ref, backdrop, button_colors, button_comp, comp,
                   hit_area, icon, icon_path, image, image_comp, node, panel, round_button, text, title)

CASH_LIGHT = "#66BB6A"  # cash green, lit enough to read over the fight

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
    # The crosshair; its label (the aimed-at enemy's name) stays hidden.
    return node("UICrosshair", comp("CrossHairHp"), size=(40, 40), children=[
        text("Text_Name", sample="Abomination", style="small", pos=(0, -44), size=(220, 26)),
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
    b = round_button(name, which, size=ITEM_BUTTON, count="88", count_name=count, anchor=FIRE_CENTER,
                     pivot=(0.5, 0.5), pos=at)
    b["children"].append(image(buy, SPRITES + "Price_Tag", preserve=True, anchor="bottom", pos=(0, -14),
                               size=(76, 34), active=False, children=[
                                   icon("Gold", "Gold", size=30, anchor="left", pos=(4, 0)),
                                   text("Text", text="5", style="small", color=GOLD, effect="outline",
                                        anchor="right", pos=(-10, 0), size=(30, 26))]))
    return b


PLATE = SPRITES + "Hud_Panel"
TOP = 56  # height of the plates along the top edge [units]
STAR_ROWS = 3
STAR_ROW = 40  # one star condition [units]
STAR_PANEL = (360, STAR_ROWS * STAR_ROW + 20)
ALERT_PERIOD = 48 / 2048  # the tape repeats every 48 of its 2048 pixels: the scroll wraps by this [texture widths]


def plate(name, children=None, **place):
    return image(name, PLATE, sliced=True, children=children, **place)


def gold_hint():
    # Not enough gold for a grenade or a medical kit: a pill under the crosshair that fades in and out.
    return node("trans_Tips", image_comp(PLATE, sliced=True),
                comp("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False), pos=(0, -120), size=(520, 64),
                children=[icon("Gold", "Gold", size=44, anchor="left", pos=(14, 0)),
                          text("Text", term="金币不足", style="body", font_size=BODY, min_size=SMALL, anchor="stretch",
                               inset=(66, 8, 18, 8))])


def health():
    # Health, top left: a heart and a bar that turns red and pulses at 15 or less.
    bar = node("HP", anchor="stretch", inset=(62, 16, 16, 16), children=[
        image("Track", TRACK_SPRITE, sliced=True, anchor="stretch"),
        node("Image_HPSlider", comp("Image", sprite=FILL_SPRITE, color=SUCCESS, imageType="Filled",
                                    fillMethod="Horizontal", fillAmount=1, raycastTarget=False),
             anchor="stretch", inset=(3, 3, 3, 3)),
        node("Image_HPPulse", comp("Image", sprite=GLOW_SPRITE, color=DANGER, imageType="Sliced", raycastTarget=False),
             comp("UIFade"), comp("TweenAnimation", animationType="Fade", endValue=0.15, duration=0.45, ease="InOutSine", loops=-1,
                  loopType="Yoyo"), active=False, anchor="stretch", inset=(-8, -8, -8, -8)),
    ])
    return plate("HealthPanel", anchor="top_left", pos=(SAFE_X, -SAFE_Y), size=(380, TOP), children=[
        image("Icon", SPRITES + "Heart", preserve=True, anchor="left", pos=(10, 0), size=(44, 44)), bar])


def enemies_killed():
    # The share of the level's enemies killed, top centre: a zombie's head and a bar that fills.
    track = node("Bar_EnemyCount", image_comp(TRACK_SPRITE, sliced=True),
                 comp("Scrollbar", interactable=False, handleRect=Ref("Sliding Area/Handle"), size=0, value=0,
                      colors=dict(button_colors(), disabledColor=WHITE)),
                 anchor="stretch", inset=(62, 16, 16, 16), children=[
                     node("Sliding Area", anchor="stretch", inset=(3, 3, 3, 3), children=[
                         image("Handle", FILL_SPRITE, color=DANGER, sliced=True, anchor="stretch")])])
    return plate("EnemyPanel", anchor="top", pos=(0, -SAFE_Y), size=(440, TOP), children=[
        icon("Icon", "Skull", size=44, anchor="left", pos=(10, 0)), track,
        text("Text_EnemyCount", sample="888/888", style="small", anchor="bottom", pos=(31, -26), size=(200, 26))])


def star_conditions():
    # The level's three stars, top right under the pause button: a star and its condition per row. The star
    # pictures are the panel's first three children (the code lights child 0, 1 or 2).
    w, h = STAR_PANEL
    row_y = [-10 - STAR_ROW / 2 - i * STAR_ROW for i in range(STAR_ROWS)]
    pop = comp("TweenAnimation", animationType="Scale", endValue=1.5, duration=0.18, ease="OutQuad", loops=2,
               loopType="Yoyo", autoPlay=False, autoKill=False)
    stars = [image(f"Star{i}", icon_path("Star_Empty"), preserve=True, anchor="top_left", pos=(12, y + 17),
                   size=(34, 34)) for i, y in enumerate(row_y)]
    for st in stars:
        st["components"].append(dict(pop))
    label = dict(style="body", align="left", anchor="top_left", size=(w - 56 - 104, 34))
    count = dict(style="body", align="right", anchor="top_right", size=(96, 34))
    return plate("trans_ShowStar", anchor="top_right", pos=(-SAFE_X, -SAFE_Y - TOUCH - 12), size=STAR_PANEL,
                 children=stars + [
                     text("tx_ShowHeadshots", sample="ヘッドショット x 14", pos=(54, row_y[0] + 17), **label),
                     text("tx_CurrHeadshots", sample="(88/88)", pos=(-12, row_y[0] + 17), **count),
                     text("Text_Grenade", term="Battle.GrenadeStar", pos=(54, row_y[1] + 17), **label),
                     text("tx_CurrGrenade", sample="(8/1)", pos=(-12, row_y[1] + 17), **count),
                     text("Text_Win", term="Battle.WinStar", pos=(54, row_y[2] + 17), **dict(label, size=(w - 66, 34))),
                 ])


def pause_button():
    return round_button("Button_Pause", "Pause", size=TOUCH, anchor="top_right", pos=(-SAFE_X, -SAFE_Y))


def held_weapon():
    # The held weapon, above the fire button: its picture and name, loaded rounds (large) over spare ones
    # (small). A press switches to the other equipped weapon.
    return node("btn_ChangeWeapon", image_comp(PLATE, sliced=True, raycast=True), button_comp(),
                comp("ButtonPressScale"), anchor="bottom_right", pos=(-SAFE_X, WEAPON_PANEL_BOTTOM),
                size=WEAPON_PANEL, children=[
                    image("Image_Weapon", None, preserve=True, anchor="bottom_left", pos=(10, 6), size=(118, 52)),
                    text("Text_WeaponName", sample="Minigun", style="small", align="left", anchor="top_left",
                         pos=(14, -4), size=(118, 26)),
                    text("tx_Ammo", sample="888", style="value", font_size=VALUE, align="right", effect="outline",
                         anchor="top_right", pos=(-14, -6), size=(88, 40)),
                    text("tx_Clip", sample="8888", style="small", color=TEXT_SECONDARY, align="right",
                         anchor="bottom_right", pos=(-14, 8), size=(88, 26)),
                ])


def hurt():
    # The hurt flash: a red vignette, with the side hints as red crescents at the left and right edges.
    side = dict(sprite=SPRITES + "Hurt_Side", size=(150, 620), active=False)
    return image("Image_Hurt", SPRITES + "Hurt_Vignette", anchor="stretch", active=False, children=[
        image("img_HurtLeft", anchor="left", **side),
        image("img_HurtRight", anchor="right", scale=(-1, 1, 1), **side),
    ])


def healing():
    glow = comp("TweenAnimation", animationType="Fade", endValue=0.35, duration=0.5, ease="InOutSine", loops=-1,
                loopType="Yoyo")
    return node("huifu1", image_comp(SPRITES + "Heal_Vignette"), comp("UIFade"), glow, anchor="stretch", active=False, children=[
        icon("Cross", "MedKit", size=72, anchor="top_left", pos=(SAFE_X + 330, -SAFE_Y - 50))])


def headshot_banner():
    pop = comp("TweenAnimation", animationType="Scale", endValue=1.8, duration=0.35, ease="OutBack", isFrom=True,
               autoPlay=False, autoKill=False)
    return node("Image_Headshot", image_comp(SPRITES + "Headshot_Banner", preserve=True), pop, pos=(0, 190),
                size=(540, 96), active=False, children=[
                    text("Text", term="爆头！", style="title", effect="outline", anchor="stretch",
                         inset=(96, 18, 96, 22))])


def wave_alert():
    # Before the last wave: a band of warning tape across the screen, its top and bottom strips scrolling.
    def tape(name, anchor):
        strip = node("Tape", comp("RawImage", texture=SPRITES + "Hazard_Stripe",
                                  uvRect=[0, 0, 1 - 2 * ALERT_PERIOD, 1], raycastTarget=False), anchor="stretch")
        return node(name, anchor=anchor, size=(0, 22), children=[strip])
    return node("trans_Alert", image_comp(None, "#000000A8"), pos=(0, 110), anchor="stretch_middle",
                size=(0, 104), active=False, children=[
                    tape("TapeTop", "stretch_top"), tape("TapeBottom", "stretch_bottom"),
                    text("Text_Alert", term="尸潮来袭！", style="title", color=GOLD, effect="outline", anchor="center",
                         size=(900, 60))])


def kill_reward():
    # The template of the floating kill reward: right of the crosshair, it rises off the top of the screen.
    return node("KillReward", comp("KillRewardItem", doMoveTime=3), pos=(70, 40), size=(180, 48), children=[
        icon("Icon", "Cash", size=40, anchor="left"),
        text("Text_KillRewardNum", sample="+888", style="value", color=CASH_LIGHT, align="left", effect="outline",
             anchor="left", pos=(44, 0), size=(136, 44))])


def revival():
    # The revival offer: over everything, a ring running down around the video button for five seconds.
    ring = node("Image_RevivalPlaying", comp("Image", sprite=SPRITES + "Reload_Ring", color=GOLD, imageType="Filled",
                                             fillMethod="Radial360", fillAmount=1, raycastTarget=False),
                pos=(0, -6), size=(196, 196))
    revive = round_button("Button_Revival", "Video", size=150, pos=(0, -6))
    body = panel("Panel", size=(600, 460), children=[
        title("Text_Title", term="你倒下了", anchor="top", pos=(0, -26), size=(540, 60)),
        ring, revive,
        text("Text_Hint", term="观看视频满血复活", wrap=True, color=TEXT_SECONDARY, anchor="bottom", pos=(0, 28),
             size=(540, 70)),
    ])
    return node("RevivalPlane", anchor="stretch", active=False, children=[backdrop(), body])


def bullet_price_pop():
    """The magazine price ("Battle/BattleBuyBullet"): it fades in while it rises, then goes."""
    return node("BattleBuyBullet", comp("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False),
                size=(160, 44), children=[
                    icon("Icon", "Cash", size=40, anchor="left"),
                    text("Text", sample="-8888", style="value", color=DANGER, align="left", effect="outline",
                         anchor="left", pos=(44, 0), size=(116, 44))])


def battle_hud():
    """The battle HUD ("UIInterface/UIBattle"), part of every mission scene through the mission UI template. It
    takes no presses itself: what is not on one of its controls goes through to the touch layer below."""
    own = comp("UIBattle", baiStarSprite=icon_path("Star_Empty"), huangStarSprite=icon_path("Star"),
               alertWrap=ALERT_PERIOD)
    return node("UIBattle", own, comp("TouchClick"), anchor="stretch", children=[
        hurt(),
        healing(),
        health(),
        enemies_killed(),
        pause_button(),
        star_conditions(),
        wave_alert(),
        headshot_banner(),
        node("trans_ShowBullet", anchor="bottom_right",
             pos=(-SAFE_X - WEAPON_PANEL[0] - 110, WEAPON_PANEL_BOTTOM + 20), size=(0, 0)),
        node("Rewards", anchor="stretch", children=[kill_reward()]),
        gold_hint(),
        held_weapon(),
        item_button("btn_Grenade", "Grenade", "tx_GrenadeNum", "img_GrenadeBuy", GRENADE_AT),
        item_button("btn_Cure", "MedKit", "tx_CureCount", "img_CureBuy", CURE_AT),
        revival(),
    ])


def layouts():
    return {"Game/UI/MissionUI": mission_ui(), "UIInterface/UIBattle": battle_hud(),
            "Battle/BattleBuyBullet": bullet_price_pop()}
