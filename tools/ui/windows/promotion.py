"""The promotion layer: the more-games window with its row, the featured-game pop-up and the corner icon (both
placed in the main screen), and the rating window the settlement offers."""
from uikit import (BACKDROP, BUTTON_SPRITES, CARD_GAP, GAP, SPRITES, TEXT_SECONDARY, TOUCH, Ref, button, card,
                   close_button, comp, icon_path, image, image_comp, node, panel, rays, scroll_view, spinner, text,
                   title, window)

ROW_SIZE = (272, 330)
MUTED_BUTTON = "UIInterface/Promotion/Button_Muted"
LONG_NAME = "Rust Harbor Defenders"  # the longest promoted game's name the catalogue carries


def ad_tag(name="Tag_Ad", **place):
    return image(name, BUTTON_SPRITES["gold"], sliced=True, children=[
        text("Text", term="广告", style="small", color="#1B1B1B", effect=None, anchor="stretch",
             inset=(8, 2, 8, 2))], **place)


def more_game_item():
    # One game: its icon on the card, its name under it and the install button at the bottom.
    w, h = ROW_SIZE
    row = card("MoreGameItem", size=ROW_SIZE, children=[
        image("IconFrame", SPRITES + "Card", sliced=True, anchor="top", pos=(0, -16), size=(172, 172), children=[
            node("Image_Icon", comp("RawImage", raycastTarget=False), size=(160, 160)),
        ]),
        text("Text_GameName", sample=LONG_NAME, style="body", anchor="top", pos=(0, -200), size=(w - 28, 40)),
        button("Button_Install", term="免费下载", role="green", anchor="bottom", pos=(0, 14), size=(w - 40, 64),
               style="body"),
    ], active=False)
    row["components"].append(comp("MoreGameItem"))
    return row


def more_game():
    grid = scroll_view("Scrollect", layout="grid", viewport="viewPoint", content="AdsGridLayOut", cell=ROW_SIZE,
                       columns=3, spacing=CARD_GAP + 6, padding=(12, 12, 12, 12), anchor="stretch",
                       inset=(28, 128, 28, 100))
    body = panel("Panel", size=(940, 640), children=[
        title("Text_Title", term="更多游戏", anchor="top", pos=(0, -26)),
        close_button("Button_Close"),
        grid,
        spinner("Image_Loading", size=72, pos=(0, 20)),
        button("Button_MoreGames", term="发行商主页", role="secondary", anchor="bottom", pos=(0, 24),
               size=(360, TOUCH)),
    ])
    # The publisher's page sits under the list: every game of ours in the store.
    body["children"][-1]["components"].append(comp("MoreGameBtn"))
    row = more_game_item()
    return window("MoreGame", "MoreGamePlane", children=[body, row])


def featured_popup():
    # The featured game's large picture on a panel with a warm light turning behind it; the whole layer
    # pulses gently while it shows. The picture and the download button open the game's store page.
    picture = image("Frame", SPRITES + "Card", sliced=True, pos=(0, 22), size=(664, 384), children=[
        node("Image_App", comp("RawImage", raycastTarget=True), comp("Button"), size=(640, 360)),
    ])
    layer = node("AnimationLayerTrans", size=(860, 600), children=[
        rays("Rays", size=820, pos=(0, 30)),
        panel("Panel", anchor="stretch", children=[
            title("Text_Title", term="精品推荐", anchor="top", pos=(0, -20), size=(560, 56)),
            ad_tag(anchor="top_left", pos=(30, -30), size=(84, 40)),
            close_button("Button_Close"),
            picture,
            text("Text_GameName", sample=LONG_NAME, style="value", align="left", anchor="bottom_left",
                 pos=(44, 40), size=(400, 50)),
            button("Button_DownLoad", term="免费下载", role="green", anchor="bottom_right", pos=(-40, 24),
                   size=(320, TOUCH)),
        ]),
    ])
    son = node("RecommentedSonTrans", anchor="stretch", active=False, children=[
        # The backdrop takes the presses behind the pop-up; only its buttons close or open anything.
        node("Button_Bg", image_comp(None, BACKDROP, raycast=True), anchor="stretch"),
        layer,
    ])
    return node("AdHighlyRecommented", comp("AdHighlyRecommented"), anchor="stretch", children=[son])


def corner_icon():
    # A promoted game's icon in a corner of the main screen with its "ad" mark; it grows in when it changes
    # and sparkles while the catalogue has games to show.
    return node("AdsPromotionIcon",
                comp("Image", color="#FFFFFF", preserveAspect=True, raycastTarget=True),
                comp("Button"), comp("ButtonPressScale"),
                comp("TweenAnimation", animationType="Scale", endValue=[1, 1, 1], duration=0.4, ease="OutBack",
                     autoPlay=False, autoKill=False),
                comp("AdsPromotionIcon"),
                size=(112, 112), children=[
                    node("Bling", comp("Image", color="#FFFFFF", raycastTarget=False), comp("BlingGif"),
                         size=(150, 150)),
                    ad_tag("Image_Ads", anchor="bottom", pos=(0, -14), size=(92, 30)),
                ])


def star(i):
    return node(f"Button_Star{i}", image_comp(icon_path("Star_Empty"), raycast=True, preserve=True), comp("Button"),
                comp("ButtonPressScale"), comp("RateButton", starNum=i), size=(96, 96), pos=((i - 3) * 112, 0))


def rate_plane():
    stars = node("Stars", size=(560, 96), children=[star(i) for i in range(1, 6)])
    content = panel("Content", size=(780, 540), children=[
        title("Text_Title", term="喜欢这款游戏吗", anchor="top", pos=(0, -26), size=(640, 56)),
        text("Text_Body", term="给我们评分", color=TEXT_SECONDARY, wrap=True, anchor="top", pos=(0, -92),
             size=(640, 64)),
        close_button("Button_Close"),
        node("StarsHolder", pos=(0, 30), size=(560, 96), children=[stars]),
        text("Text_StarTips", term="点击星星评分", style="small", color="#F6B21A", anchor="center", pos=(0, -40),
             size=(560, 30)),
        button("Button_SendEmail", term="意见反馈", role="secondary", anchor="bottom", pos=(-(320 + GAP) / 2, 36),
               size=(320, 96)),
        button("Button_RateUs", term="去评分", role="primary", anchor="bottom", pos=((320 + GAP) / 2, 36),
               size=(320, 96)),
    ])
    star_refs = [Ref(f"Content/StarsHolder/Stars/Button_Star{i}") for i in range(1, 6)]
    return window("RatePlane", {"type": "RatePlane", "starList": star_refs,
                                "normalSprite": SPRITES + "Button_Secondary", "noClickedSprite": MUTED_BUTTON,
                                "starOnSprite": icon_path("Star"), "starOffSprite": icon_path("Star_Empty")},
                  motion=False, children=[content])


def layouts():
    return {
        "UIInterface/MoreGame": more_game(),
        "UIInterface/RatePlane": rate_plane(),
        "UIInterface/Promotion/AdHighlyRecommented": featured_popup(),
        "UIInterface/Promotion/AdsPromotionIcon": corner_icon(),
    }
