"""The main screen of scene Start ("UIMain"), drawn under the window layers. The main menu fills it (its own
module replaces this one); until then it is the empty canvas the scene places."""
from uikit import REFERENCE, comp, node


def uimain():
    return node("UIMain", comp("Canvas", renderMode="ScreenSpaceCamera", sortingOrder=0),
                comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=list(REFERENCE),
                     matchWidthOrHeight=0),
                comp("UIAdaptation"), anchor="stretch", children=[node("Content", anchor="stretch")])


def layouts():
    return {"UIInterface/UIMain": uimain()}
