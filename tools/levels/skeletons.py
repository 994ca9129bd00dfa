"""The Loading and Start scenes: a camera, a light and the night town as a backdrop, with the splash and
the menu's window controller, layers and main screen."""
from props import M

UI = 5


def part(name, mesh, material, pos, scale, euler=None):
    node = {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material}]}
    if euler:
        node["euler"] = euler
    return node


def skyline(z, seed):
    """A row of dark blocks with a few lit windows, seen across an empty street."""
    kids = []
    x = -30.0
    i = seed
    while x < 30:
        w = 6 + (i * 5) % 7
        h = 7 + (i * 7) % 9
        kids.append(part("Block", "Cube", M("BrickDark") if i % 2 else M("Plaster"), [x + w / 2, h / 2, z], [w, h, 8]))
        for k in range(int(w / 2.5)):
            for y in range(2, int(h) - 1, 3):
                if (k * 3 + y + i) % 4 == 1:
                    kids.append(part("Window", "Cube", M("WindowLit"), [x + 1.3 + k * 2.5, y, z - 4.03],
                                     [1.0, 1.3, 0.06]))
        x += w + 0.6
        i += 1
    return kids


def backdrop(seed):
    return {"name": "Backdrop", "children": [
        part("Ground", "Plane", M("Asphalt"), [0, 0, 10], [8, 1, 8]),
        part("Sidewalk", "Cube", M("Sidewalk"), [0, 0.08, 19], [70, 0.16, 4]),
        *skyline(25, seed),
    ]}


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.8, -4], "euler": [-4, 0, 0],
            "components": [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.1, "farClipPlane": 150}]}


def light(color):
    return {"name": "Sun", "euler": [14, 150, 0], "components": [{"type": "Light", "color": color, "intensity": 1.0}]}


def rect(anchor_min=(0, 0), anchor_max=(1, 1), size=(0, 0), pos=None, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "sizeDelta": list(size)}
    if pos:
        r["anchoredPosition"] = list(pos)
    if pivot:
        r["pivot"] = list(pivot)
    return r


def canvas(mode, order, match=0.5):
    return [rect(), {"type": "Canvas", "renderMode": mode, "sortingOrder": order},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1334, 750],
             "matchWidthOrHeight": match}]


def loading():
    # The splash: a full-screen panel (its size is the game's screen size in UI units) over the night
    # town, with the game's title and a running bar while the boot object loads the tables.
    splash = {"name": "Splash", "layer": UI,
              "components": [rect(), {"type": "Splash"}],
              "children": [{"template": "UIInterface/Splash", "name": "SplashArt"}]}
    return {"name": "Loading",
            "settings": {"fog": {"color": "#2a2230", "start": 10, "end": 60}, "ambient": "#4a4a6a",
                         "sky": "#15131f", "skyHorizon": "#5a3a40"},
            "objects": [camera(), light("#ff9a70"), backdrop(1),
                        {"name": "SplashCanvas", "layer": UI,
                         "components": canvas("ScreenSpaceOverlay", 0) + [{"type": "UIAdaptation"}],
                         "children": [splash]}]}


def ui_camera(name, depth):
    return {"name": name, "components": [{"type": "Camera", "depth": depth, "clearFlags": "Depth",
                                           "cullingMask": 1 << UI}]}


def root_layer(name, mode, order):
    return {"name": name, "layer": UI, "components": canvas(mode, order) + [{"type": "GameUIRoot"}]}


def start():
    # The menu scene: the window controller with its two UI cameras and three layers, and the main
    # screen "UIMain" (the layout UIInterface/UIMain: the main menu fills it), drawn under the windows.
    # Escape is the device's back key; the controller turns it into "On_AndroidBackClose".
    return {"name": "Start",
            "settings": {"fog": {"color": "#6e5a66", "start": 14, "end": 75}, "ambient": "#5d6490",
                         "ambientGround": "#3d302c", "sky": "#262a52", "skyHorizon": "#d2825c"},
            "objects": [camera(), light("#ffae6e"), backdrop(4),
                        {"name": "UIController", "components": [{"type": "UIMainController"}],
                         "children": [{"name": "Cameras", "children": [ui_camera("UICameraBack", 1),
                                                                       ui_camera("UICameraFront", 2)]}]},
                        {"template": "UIInterface/UIMain", "name": "UIMain", "layer": UI},
                        root_layer("UIRootBack", "ScreenSpaceCamera", 5),
                        root_layer("UIRootFront", "ScreenSpaceOverlay", 10),
                        root_layer("UIRootHelp", "ScreenSpaceOverlay", 20)]}
