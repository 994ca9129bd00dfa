"""The ad network's house ads: the full-screen rewarded video and the banner strip at the top. Both draw on
canvases of their own above every window; the network fills the game's picture and name and runs the count-down
(kits/ads/AdNetwork.h names the parts)."""
from uikit import (BUTTON_SPRITES, CARD_SPRITE, GOLD, PILL_SPRITE, SAFE_X, SAFE_Y, TEXT_SECONDARY, TOUCH, bar,
                   button, canvas_root, close_button, comp, image, node, rays, text, title)

VIDEO_ORDER = 200  # above every window, toast and pop-up
BANNER_ORDER = 150


def ad_tag(name, **place):
    """The small "Ad" pill that marks paid-for content."""
    return image(name, BUTTON_SPRITES["gold"], sliced=True, children=[
        text("Text", term="广告", style="small", color="#1B1B1B", effect=None, anchor="stretch",
             inset=(8, 2, 8, 2))], **place)


def video():
    # The picture of the promoted game sits on a card in the middle, a warm light turning behind it; the
    # count-down and its bar run along the top, the close cross at the top right; under the picture the game's
    # name and the install button.
    picture = image("Frame", CARD_SPRITE, sliced=True, pos=(0, 14), size=(680, 386), children=[
        node("Image_Game", comp("RawImage", raycastTarget=False), size=(656, 369)),
    ])
    countdown = image("Countdown", PILL_SPRITE, sliced=True, anchor="top", pos=(0, -SAFE_Y - 6), size=(420, 60),
                      children=[
                          text("Text_Countdown", sample="Prêmio garantido!", style="value", anchor="stretch",
                               inset=(24, 6, 24, 8)),
                      ])
    progress = bar("Progress", value=0.0, fill="Image_Progress", color=GOLD, height=12, anchor="top",
                   pos=(0, -SAFE_Y - 76), size=(420, 12))
    footer = node("Footer", anchor="bottom", pos=(0, 22), size=(724, 100), children=[
        title("Text_GameName", sample="Rust Harbor Defenders", align="left", anchor="top_left", pos=(0, -2),
              size=(380, 52)),
        text("Text_Pitch", term="免费畅玩", color=TEXT_SECONDARY, align="left", anchor="bottom_left", pos=(0, 8),
             size=(380, 36)),
        button("Button_InstallAd", term="免费下载", role="green", anchor="right", pos=(0, 0), size=(320, TOUCH)),
    ])
    return canvas_root("HouseAdVideo", sorting_order=VIDEO_ORDER, children=[
        image("Backdrop", None, color="#05070AFF", raycast=True, anchor="stretch"),
        rays("Rays", size=900, pos=(0, 14)),
        picture,
        ad_tag("Tag_Ad", anchor="top_left", pos=(SAFE_X + 12, -SAFE_Y - 16), size=(96, 44)),
        countdown,
        progress,
        close_button("Button_CloseAd", anchor="top_right", pos=(-SAFE_X, -SAFE_Y)),
        footer,
    ])


def banner():
    # A strip across the top middle: the game's picture, its name and the "Ad" mark; the whole strip is the
    # button that opens the game's store page.
    strip = node("Button_BannerAd",
                 comp("Image", sprite=CARD_SPRITE, imageType="Sliced", raycastTarget=True),
                 comp("Button"), comp("ButtonPressScale"),
                 anchor="top", pos=(0, -SAFE_Y), size=(780, 112), children=[
                     node("Image_BannerGame", comp("RawImage", raycastTarget=False), anchor="left", pos=(14, 0),
                          size=(152, 86)),
                     text("Text_BannerName", sample="Rust Harbor Defenders", style="button", align="left",
                          anchor="top_left", pos=(184, -14), size=(420, 44)),
                     text("Text_Pitch", term="免费畅玩", style="small", color=TEXT_SECONDARY, align="left",
                          anchor="bottom_left", pos=(184, 18), size=(300, 30)),
                     ad_tag("Tag_Ad", anchor="bottom_left", pos=(500, 16), size=(72, 34)),
                     image("Play", BUTTON_SPRITES["green"], sliced=True, anchor="right", pos=(-16, 0),
                           size=(150, 60), children=[
                               text("Text", term="免费下载", style="small", effect="outline", anchor="stretch",
                                    inset=(10, 4, 10, 4))]),
                 ])
    return canvas_root("HouseAdBanner", sorting_order=BANNER_ORDER, children=[strip])


def layouts():
    return {"UIInterface/Ads/HouseAdVideo": video(), "UIInterface/Ads/HouseAdBanner": banner()}
