"""The weapon screen: weapon cards on the left, the turning gun on its lit stage in the middle, the attribute
bars and what can be done with the gun on the right; the purchase confirmation and the equip panel pop up
over it. Also writes the list card "Weapon/WeaponItem"."""
from uikit import (CARD_GAP, CASH, GAP, GOLD, SAFE_X, SAFE_Y, SUCCESS, TEXT_SECONDARY, TOUCH, Ref, add, back_button,
                   backdrop, bar, button, card, close_button, comp, counter, glow, icon, image, image_comp, node, panel,
                   rays, row, scroll_view, text, title, window)

ART = "Weapon/Art/"
WEAPON_ICON = "UIWeapon/Icons/AK47"  # what the cards show until the code puts each weapon's picture there

LIST_W = 264  # the card list
CARD_H = 104
SIDE_W = 372  # the attribute and action column
TOP = 112  # below the title bar


def weapon_card():
    """One card of the list: the weapon's white picture, the gold glow of the selection, the equipped tick and
    the padlock of a weapon not yet bought. The toggle shows the glow while it is on."""
    return row("WeaponItem", size=(LIST_W - 24, CARD_H), component="UIWeaponItemToggle", children=[
        image("img_Light", "UIInterface/Sprites/Glow_Gold", sliced=True, anchor="stretch", inset=(-8, -8, -8, -8),
              active=False),
        image("img_WeaponItem", WEAPON_ICON, preserve=True, anchor="center", pos=(0, 0), size=(196, 74)),
        image("img_Lock", "UIInterface/Sprites/Card", color="#000000A0", sliced=True, anchor="stretch", children=[
            icon("Icon", "Padlock", size=44, anchor="top_right", pos=(-8, -8))]),
        image("img_BiaoJi", "UIInterface/Sprites/Badge", color="#7CB342", anchor="top_right", pos=(-8, -8),
              size=(40, 40), active=False, children=[icon("Icon", "Check", size=30)]),
    ])


def card_toggle(root):
    root["components"].append(comp("Toggle", graphic=Ref("img_Light"), colors=None, isOn=False))
    return root


def attribute_row(key, term, y, color):
    """A label, the bar (base fill over the lighter preview of the next level) and the "+n" gain."""
    return node(f"Row_{key}", anchor="top_left", pos=(20, y), size=(SIDE_W - 40, 56), children=[
        text(f"Text_{key}", term=term, style="small", color=TEXT_SECONDARY, align="left", anchor="top_left",
             size=(220, 26)),
        text(f"tx_{key}", sample="+88", style="small", color=SUCCESS, align="right", anchor="top_right",
             size=(80, 26)),
        bar(f"{key}Bar", value=0.5, fill=f"{key}Slider", preview=f"{key}Scrollbar", color=color, anchor="bottom_left",
            size=(SIDE_W - 40, 20)),
    ])


def price_button(name, label_name, sample, role, currency, **place):
    """A buy button: the currency's icon and the price."""
    return button(name, sample=sample, label=label_name, role=role, icon=currency, **place)


def stage():
    """The turning gun: a lit stage picture behind the model camera's image; dragging the image turns it."""
    return node("Stage", anchor="stretch", inset=(SAFE_X + LIST_W + 12, 150, SIDE_W + SAFE_X + 12, TOP), children=[
        image("Stage_Floor", ART + "Stage", anchor="stretch"),
        node("rm_RotateModel", comp("RotateModel"), anchor="center", pos=(0, 14), size=(576, 360), children=[
            node("RawImage_UIWeapon", comp("RawImage", raycastTarget=True), anchor="stretch")]),
        node("wuqihuoxing1", active=False, anchor="center", pos=(0, 14), size=(10, 10), children=[
            rays("Rays", size=420),
            text("Text_LevelUp", term="升级成功", style="title", color=GOLD, effect="outline", anchor="center",
                 pos=(0, -130), size=(420, 60)),
        ]),
        title("tx_WeaponName", sample="Minigun", anchor="top", pos=(0, -8), size=(420, 60)),
        node("Ammo", anchor="top", pos=(0, -64), size=(300, 40), children=[
            icon("Icon", "Gun", size=36, anchor="left", pos=(48, 0)),
            text("tx_BulletCount", sample="100/88888", style="value", align="left", anchor="left", pos=(92, 0),
                 size=(190, 40)),
        ]),
    ])


def description():
    return panel("Panel_Des", anchor="stretch_bottom", inset=(SAFE_X + LIST_W + 12, SAFE_Y, SIDE_W + SAFE_X + 12, 0),
                 size=(0, 114), children=[
                     text("tx_WeaponDes", sample="A belt-fed machine gun with a long barrel: it keeps firing long "
                                                 "after others reload, but it is heavy and slow to aim.",
                          wrap=True, color=TEXT_SECONDARY, align="left", anchor="stretch", inset=(20, 10, 20, 10)),
                 ])


def side():
    """Bars and actions; the buttons of a weapon owned and of one not yet owned share the same places."""
    col = panel("Panel_Side", anchor="stretch_right", inset=(0, SAFE_Y, 0, TOP), pos=(-SAFE_X, 0), size=(SIDE_W, 0),
                children=[
        node("Attributes", comp("UIWeaponAttributes"), anchor="stretch_top", size=(0, 300), children=[
            attribute_row("Hurt", "伤害", -18, "#E53935"),
            attribute_row("Precise", "精准", -86, "#29B6F6"),
            attribute_row("Rate", "射速", -154, GOLD),
            attribute_row("Clip", "弹夹", -222, SUCCESS),
        ]),
        # Ammunition: a magazine for cash.
        node("Ammunition", anchor="bottom", pos=(0, 236), size=(SIDE_W - 40, TOUCH), children=[
            text("Text_Ammo", term="弹药", align="left", anchor="left", size=(130, 40)),
            button("btn_AddBullet", sample="888", label="tx_BulletCure", role="green", icon="Cash",
                   anchor="right", size=(196, TOUCH)),
        ]),
        # Owned: upgrade and equip.
        button("btn_Upgrade", role="primary", anchor="bottom", pos=(0, 124), size=(SIDE_W - 40, 96), children=[
            text("Text_Upgrade", term="升级", style="button", effect="outline", align="left", anchor="left",
                 pos=(22, 0), size=(150, 44)),
            icon("Icon_Cash", "Cash", size=44, anchor="right", pos=(-146, 2)),
            text("tx_UpgradeCure", sample="88,888", style="value", effect="outline", align="right",
                 anchor="right", pos=(-18, 0), size=(124, 44)),
        ]),
        node("trans_OverUpgrade", comp("Image", sprite="UIInterface/Sprites/Button_Gold", imageType="Sliced",
                                       raycastTarget=True), anchor="bottom", pos=(0, 124), size=(SIDE_W - 40, 96),
             active=False, children=[
                 icon("Icon", "Star", size=52, anchor="left", pos=(22, 2)),
                 text("Text_Max", term="满级", style="button", effect="outline", anchor="stretch",
                      inset=(80, 8, 20, 10)),
             ]),
        button("btn_Equip", term="装备", role="secondary", icon="Gun", anchor="bottom", pos=(0, 20),
               size=(SIDE_W - 40, 96)),
        node("trans_OverEquip", comp("Image", sprite="UIInterface/Sprites/Card", imageType="Sliced",
                                     color="#7CB342", raycastTarget=False), anchor="bottom", pos=(0, 20),
             size=(SIDE_W - 40, 96), active=False, children=[
                 icon("Icon", "Check", size=48, anchor="left", pos=(22, 2)),
                 text("Text_Equipped", term="已装备", style="button", effect="outline", anchor="stretch",
                      inset=(80, 8, 20, 10)),
             ]),
        # Not owned: buy for cash or for gold.
        price_button("btn_CoreBuy", "tx_CoreBuyCount", "888,888k", "green", "Cash", anchor="bottom", pos=(0, 124),
                     size=(SIDE_W - 40, 96)),
        price_button("btn_GoldBuy", "tx_GoldBuyCount", "888,888k", "gold", "Gold", anchor="bottom", pos=(0, 20),
                     size=(SIDE_W - 40, 96)),
    ])
    return col


def confirm_panel():
    """Buy confirmation: the caption ("Please confirm that you want to buy" and the weapon) and two buttons."""
    w, h = 720, 380
    bw = (w - 3 * GAP - 40) / 2
    return node("TureBuyTanChuang", anchor="stretch", active=False, children=[
        backdrop(),
        panel("Panel", size=(w, h), children=[
            title("Text_Title", term="确认购买", anchor="top", pos=(0, -28), size=(w - 120, 60)),
            text("tx_Tip", sample="Por favor, confirme que você deseja comprarMinigun", wrap=True, anchor="stretch",
                 inset=(48, 150, 48, 100)),
            button("btn_TureBuyNo", term="取消", role="secondary", anchor="bottom", pos=(-(bw + GAP) / 2, 36),
                   size=(bw, 96)),
            button("btn_TureBuyTure", term="购买", role="primary", anchor="bottom", pos=((bw + GAP) / 2, 36),
                   size=(bw, 96)),
        ]),
    ])


def slot_card(side_name, term, x):
    cap = side_name.capitalize()
    return card(f"Slot_{cap}", anchor="top", pos=(x, -110), size=(340, 300), children=[
        text(f"Text_Slot{cap}", term=term, style="small", color=TEXT_SECONDARY, anchor="top", pos=(0, -12),
             size=(300, 26)),
        image(f"img_{cap}Weapon", WEAPON_ICON, preserve=True, anchor="center", pos=(0, 40), size=(240, 90)),
        text(f"tx_{cap}WeaponName", sample="Minigun", style="value", anchor="center", pos=(0, -30),
             size=(300, 44)),
        button(f"btn_{cap}EquipWeapon", term="装备到这里", role="primary", anchor="bottom", pos=(0, 18),
               size=(300, TOUCH)),
    ])


def equip_panel():
    """The two equipment slots: the shown weapon goes into the one whose button is pressed."""
    w, h = 820, 560
    return node("EquipTanChuang", anchor="stretch", active=False, children=[
        backdrop(),
        panel("Panel", size=(w, h), children=[
            title("Text_Title", term="选择装备栏", anchor="top", pos=(0, -28), size=(w - 160, 60)),
            close_button("btn_CloseEquipTanChuang"),
            slot_card("left", "装备栏 1", -(340 + GAP) / 2),
            slot_card("right", "装备栏 2", (340 + GAP) / 2),
            button("btn_TureEquipWeapon", term="完成", role="secondary", anchor="bottom", pos=(0, 30),
                   size=(300, 96)),
        ]),
    ])


def layouts():
    top = [
        image("Background", ART + "Background", size=(1800, 1013)),
        back_button("btn_Close"),
        title("Text_Title", term="武器", align="left", anchor="top_left", pos=(SAFE_X + TOUCH + GAP, -SAFE_Y - 14),
              size=(360, 60)),
        button("btn_PiFu", term="皮肤", role="secondary", anchor="top_right",
               pos=(-SAFE_X - 292 - 24 - 240 - 24, -SAFE_Y), size=(180, TOUCH)),
        counter("Cash", kind="cash", sample="888,888k", plus=False, anchor="top_right",
                pos=(-SAFE_X - 240 - 24, -SAFE_Y - 14), size=(268, 60)),
        counter("Gold", kind="gold", sample="88,888", num="tx_GoldNum", plus=False, anchor="top_right",
                pos=(-SAFE_X, -SAFE_Y - 14), size=(228, 60)),
    ]
    # The cash counts up by itself when the balance changes.
    top[4]["components"].append(comp("AssetCoin"))
    weapons = scroll_view("WeaponList", content="WeaponContent", spacing=CARD_GAP, padding=(12, 12, 12, 12),
                          anchor="stretch_left", inset=(0, SAFE_Y, 0, TOP), pos=(SAFE_X, 0), size=(LIST_W, 0))
    weapons["components"].insert(1, image_comp("UIInterface/Sprites/Panel", sliced=True, raycast=True))
    find_content(weapons)["components"].append(comp("ToggleGroup"))
    screen = window("UIWeapon", {"type": "UIWeapon", "listStep": CARD_H + CARD_GAP}, children=[
        *top, weapons, stage(), description(), side(), confirm_panel(), equip_panel()])
    return {"UIInterface/UIWeapon": screen, "Weapon/WeaponItem": card_toggle(weapon_card())}


def find_content(scroll):
    return scroll["children"][0]["children"][0]
