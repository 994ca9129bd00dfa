"""The player profile: head icon, editable name, gold and the global standings on one card, with the
head-icon grid and the weapon overview as panels that take its place. Also writes the head-icon cell
"Profile/HeadIconItem" and the weapon row "Profile/WeaponItem_Profile"."""
from uikit import (GAP, GOLD, SAFE_X, SAFE_Y, TEXT_SECONDARY, TOUCH, Ref, back_button, button, card, close_button,
                   comp, counter, glow, icon, image, image_comp, node, panel, scroll_view, text, title, window)

ART = "Profile/Art/"
NAME_LIMIT = 16  # characters a name may have
HEAD = "HeadSprite/HeadSprites/HeadSprite1"


def standing(name, term, which, value_name, x):
    return card(name, anchor="bottom_left", pos=(x, 36), size=(196, 150), children=[
        icon("Icon", which, size=52, anchor="top", pos=(0, -10)),
        text("Text_Label", term=term, style="small", color=TEXT_SECONDARY, anchor="top", pos=(0, -66),
             size=(180, 26)),
        text(value_name, sample="8,888,888", style="value", anchor="bottom", pos=(0, 12), size=(180, 44)),
    ])


def info_plane():
    w, h = 1060, 600
    name_field = node("InputField_SelfNameInputField",
                      image_comp("UIInterface/Sprites/Track", sliced=True, raycast=True),
                      comp("InputField", textComponent=Ref("Text"), placeholder=Ref("Placeholder"),
                           characterLimit=NAME_LIMIT),
                      anchor="top_left", pos=(0, -44), size=(520, 72), children=[
                          text("Placeholder", term="名字", color="#FFFFFF55", align="left", anchor="stretch",
                               inset=(20, 6, 20, 6)),
                          # The field's own text shows while the name is edited; the mirror covers it otherwise.
                          text("Text", sample="WWWWWWWWWWWWWWWW", align="left", anchor="stretch",
                               inset=(20, 6, 20, 6), effect=None),
                          text("Text_InputTips", sample="WWWWWWWWWWWWWWWW", style="body", align="left",
                               anchor="left", pos=(20, 0), size=(480, 40)),
                      ])
    name_row = node("Name", anchor="top_left", pos=(300, -60), size=(700, 140), children=[
        text("Text_NameLabel", term="名字", style="small", color=TEXT_SECONDARY, align="left", anchor="top_left",
             size=(300, 26)),
        name_field,
        image("Image_Tips", ART + "Edit", preserve=True, anchor="top_left", pos=(536, -54), size=(52, 52)),
        text("Text_LengthTips", sample="16/16", style="small", align="left", anchor="top_left", pos=(4, -122),
             size=(120, 26)),
    ])
    head = node("Head", anchor="top_left", pos=(56, -60), size=(200, 268), children=[
        image("Frame", "UIInterface/Sprites/Card", sliced=True, anchor="top", size=(168, 168)),
        image("Image_SelfHead", HEAD, preserve=True, anchor="top", pos=(0, -10), size=(148, 148)),
        button("Button_ChangeSelfHead", term="更换头像", role="secondary", anchor="bottom", size=(200, TOUCH)),
    ])
    gold = counter("Gold", kind="gold", sample="888,888", num="Text_SelfCoinNum", plus=False, anchor="top_left",
                   pos=(322, -236), size=(250, 60))
    return panel("SelfInfoPlane", size=(w, h), children=[
        title("Text_Title", term="个人资料", anchor="top", pos=(0, -4), size=(500, 60)),
        close_button("Button_Close"),
        head, name_row, gold,
        text("Text_Standings", term="全球排名", style="small", color=TEXT_SECONDARY, align="left",
             anchor="bottom_left", pos=(56, 196), size=(400, 26)),
        standing("HeadShotRank", "爆头排名", "Trophy", "Text_GlobalHeadShotRank", 56),
        standing("HeadShotNum", "爆头数", "Star", "Text_GlobalHeadShotNum", 56 + 196 + GAP),
        standing("KillNum", "击杀数", "Gun", "Text_GlobalKillNum", 56 + 2 * (196 + GAP)),
        button("Button_ShowWeapons", term="我的武器", role="primary", icon="Gun", anchor="bottom_right",
               pos=(-56, 36), size=(300, 96)),
    ])


def head_plane():
    w, h = 1060, 600
    grid = scroll_view("Heads", layout="grid", cell=(132, 132), columns=6, spacing=18, padding=(20, 20, 20, 20),
                       content="GridLayoutGroup_HeadImageContainer", anchor="stretch", inset=(40, 40, 40, 110))
    return node("ChangeHeadPlane", comp("ChangeHeadPlane", cellTemplate="Profile/HeadIconItem"), active=False,
                anchor="center", size=(w, h), children=[
                    panel("Panel", anchor="stretch", children=[
                        back_button("Button_Back", anchor="top_left", pos=(24, -14)),
                        title("Text_Title", term="选择头像", anchor="top", pos=(0, -28), size=(600, 60)),
                        grid,
                    ]),
                ])


def weapon_plane():
    w, h = 1060, 600
    grid = scroll_view("Weapons", layout="grid", cell=(300, 132), columns=3, spacing=16, padding=(20, 20, 20, 20),
                       content="GridLayoutGroup_WeaponContent", anchor="stretch", inset=(40, 40, 40, 110))
    return node("ChangeWeaponPlane", comp("ChangeWeaponPlane", rowTemplate="Profile/WeaponItem_Profile"),
                active=False, anchor="center", size=(w, h), children=[
                    panel("Panel", anchor="stretch", children=[
                        back_button("Button_Back", anchor="top_left", pos=(24, -14)),
                        title("Text_Title", term="我的武器", anchor="top", pos=(0, -28), size=(600, 60)),
                        grid,
                    ]),
                ])


def head_cell():
    return node("HeadIconItem", image_comp("UIInterface/Sprites/Card", sliced=True, raycast=True),
                comp("HeadIconItem"), size=(132, 132), children=[
                    image("Image_Head", HEAD, preserve=True, anchor="stretch", inset=(8, 8, 8, 8)),
                    image("Image_Choose", "UIInterface/Sprites/Glow_Gold", sliced=True, anchor="stretch",
                          inset=(-8, -8, -8, -8), active=False),
                    node("Button_Choose", image_comp(None, "#FFFFFF00", raycast=True), comp("Button"),
                         comp("ButtonPressScale"), anchor="stretch"),
                ])


def weapon_row():
    return node("WeaponItem_Profile", image_comp("UIInterface/Sprites/Card", sliced=True, raycast=True),
                comp("WeaponItem_Profile"), size=(300, 132), children=[
                    image("Image_Weapon", "UIWeapon/Icons/AK47", preserve=True, anchor="top", pos=(0, -10),
                          size=(210, 72)),
                    text("Text_WeaponName", sample="Minigun", style="body", anchor="bottom", pos=(0, 8),
                         size=(260, 34)),
                    image("img_BgMask", "UIInterface/Sprites/Card", color="#000000A0", sliced=True,
                          anchor="stretch"),
                    node("Button_Buy", image_comp(None, "#FFFFFF00", raycast=True), comp("Button"),
                         comp("ButtonPressScale"), anchor="stretch", children=[
                             node("Image_CostMoney", image_comp("UIInterface/Sprites/Pill", sliced=True),
                                  anchor="top_right", pos=(-8, -8), size=(150, 44), children=[
                                      icon("Icon", "Cash", size=44, anchor="left", pos=(-6, 0)),
                                      text("Text_Cost", sample="888k", style="small", anchor="stretch",
                                           inset=(36, 4, 10, 4)),
                                  ]),
                         ]),
                ])


def layouts():
    profile = window("SelfProfile", "SelfProfile", children=[
        info_plane(), head_plane(), weapon_plane()])
    return {"UIInterface/SelfProfile": profile, "Profile/HeadIconItem": head_cell(),
            "Profile/WeaponItem_Profile": weapon_row()}
