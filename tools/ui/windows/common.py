"""The shared templates: the wrapper every window is built into, and the toast."""
from uikit import BACKDROP, BODY, PILL_SPRITE, SMALL, comp, image_comp, node, text


def window_panel():
    # The wrapper: black at 60 % over the screen, taking the presses meant for what lies below. Its
    # backdrop fades in as the window opens (the window itself scales in, see uikit.window).
    return node("UIWindowPanel", image_comp(None, BACKDROP, raycast=True), comp("UIWindowPanel"),
                comp("WindowOpenMotion", fromScale=1), anchor="stretch")


def tips():
    # A dark pill in the lower third that rises into place and fades in; the Tips code fades it out at the
    # end of its two seconds. The message is filled at run time: the sample is the longest the game shows.
    content = text("Text_Content", sample="Not enough gold yet: watch a video or visit the shop to get more",
                   style="body", wrap=True, font_size=BODY, min_size=SMALL, anchor="stretch", inset=(40, 10, 40, 12))
    pill = node("Panel", comp("Image", sprite=PILL_SPRITE, imageType="Sliced", color="#FFFFFF", raycastTarget=False),
                comp("TweenAnimation", animationType="Scale", endValue=[0.9, 0.9, 1], duration=0.25, ease="OutBack",
                     isFrom=True),
                comp("TweenAnimation", animationType="LocalMove", endValue=[0, -40, 0], duration=0.3, ease="OutQuad",
                     isRelative=True, isFrom=True),
                anchor="stretch", children=[content])
    holder = node("Holder", anchor=(0.5, 1 / 6), pivot=(0.5, 0.5), size=(820, 96), children=[pill])
    return node("Tips",
                comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=50),
                comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1334, 750],
                     matchWidthOrHeight=0.5),
                comp("CanvasGroup", interactable=False, blocksRaycasts=False),
                comp("UIFade"),
                comp("TweenAnimation", animationType="Fade", endValue=0, duration=0.2, ease="Linear", isFrom=True),
                comp("Tips"),
                anchor="stretch", children=[holder])


def layouts():
    return {"UIInterface/Common/UIWindowPanel": window_panel(), "UIInterface/Common/Tips": tips()}
