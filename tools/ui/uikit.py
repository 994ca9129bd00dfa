"""The UI kit: the look of every screen as named constants, and building blocks that emit the engine's
template nodes (content/UIInterface/*.prefab). A window module under tools/ui/windows/ composes these; see
tools/ui/README.md.

Every block takes the control's name first (the names the screens' code looks up are the contract), then its
own options, then where it sits (see `rect`). Each returns a plain node dict, so a module may add components
or children of its own:

    b = button("Button_Play", term="开始游戏", role="primary", icon="Video", anchor="bottom_right",
               pos=(-SAFE_X, SAFE_Y), size=(320, 104))
    b["children"].append(badge("Badge"))

Texts that the code fills at run time carry a worst-case sample (`sample="888,888k"`): the text-fit test
measures that, so the box is big enough for any value the game shows there.
"""
import json

# ---- Canvas ---------------------------------------------------------------------------------------------
REFERENCE = (1334, 750)  # the canvas scaler's reference resolution [units]
SAFE_X, SAFE_Y = 60, 24  # keep touch controls this far from the left/right and top/bottom edges [units]
TOUCH = 88  # the smallest touch target [units]
GAP = 24  # between neighbouring buttons [units]
CARD_GAP = 12  # between cards of a list or grid [units]
RADIUS = 14  # button corner radius [units]

# ---- Colour ---------------------------------------------------------------------------------------------
PANEL = "#161A1FE6"
BACKDROP = "#00000099"
PRIMARY, PRIMARY_LIGHT = "#C62828", "#E53935"
SECONDARY, SECONDARY_LIGHT = "#455A64", "#546E7A"
GOLD, GOLD_SHADE = "#F6B21A", "#C78A00"
CASH, CASH_SHADE = "#43A047", "#2E7D32"
DANGER, SUCCESS = "#E53935", "#7CB342"
SWITCH_OFF = "#37474F"
TRACK = "#0D1014"
TEXT, TEXT_SECONDARY = "#FFFFFF", "#B0BEC5"
EFFECT = "#000000B0"  # outline and shadow of every text
WHITE, CLEAR = "#FFFFFF", "#FFFFFF00"
DISABLED = "#999999"  # a disabled button's picture at 60 % brightness

# ---- Type -----------------------------------------------------------------------------------------------
TITLE, BUTTON, VALUE, BODY, SMALL = 44, 32, 32, 24, 18
# style -> (size, smallest size best fit may shrink to, height of one line box)
STYLES = {
    "title": (TITLE, 34, 60),
    "button": (BUTTON, 24, 44),
    "value": (VALUE, 24, 44),
    "body": (BODY, 18, 34),
    "small": (SMALL, 14, 26),
}

# ---- Art ------------------------------------------------------------------------------------------------
SPRITES = "UIInterface/Sprites/"
ICONS = "UIInterface/Icons/"
BUTTON_SPRITES = {
    "primary": SPRITES + "Button_Primary",
    "secondary": SPRITES + "Button_Secondary",
    "gold": SPRITES + "Button_Gold",
    "green": SPRITES + "Button_Green",
}
PANEL_SPRITE = SPRITES + "Panel"
CARD_SPRITE = SPRITES + "Card"
PILL_SPRITE = SPRITES + "Pill"
TRACK_SPRITE = SPRITES + "Track"
FILL_SPRITE = SPRITES + "Fill"
KNOB_SPRITE = SPRITES + "Knob"
SWITCH_ON_SPRITE = SPRITES + "Switch_On"
SWITCH_OFF_SPRITE = SPRITES + "Switch_Off"
GLOW_SPRITE = SPRITES + "Glow_Gold"
BADGE_SPRITE = SPRITES + "Badge"
SPINNER_SPRITE = SPRITES + "Spinner"
RAYS_SPRITE = SPRITES + "Rays"
SHADE_SPRITE = SPRITES + "Shade"
ROUND_SPRITE = SPRITES + "Round"
ICON_NAMES = ("Cash", "Gold", "Grenade", "MedKit", "Star", "Star_Empty", "Padlock", "Settings", "Trophy",
              "Calendar", "Wheel", "Cart", "Gun", "Profile", "Close", "Back", "Video", "Pause", "Plus", "Check",
              "Skull", "Headshot", "Refresh")


def lighter(color, amount=0.5):
    """`color` ("#RRGGBB[AA]") moved `amount` of the way to white, opaque: the preview part of a bar."""
    rgb = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(c + (255 - c) * amount):02X}" for c in rgb)


def icon_path(name):
    if name not in ICON_NAMES:
        raise ValueError(f"no icon {name!r}; the icons are {', '.join(ICON_NAMES)}")
    return ICONS + name


# ---- Nodes ----------------------------------------------------------------------------------------------

class Ref:
    """A reference to another object of the same layout, written relative to the node whose component holds
    it ("Fill Area/Fill", ".." for the parent, "." for the node itself). The writer turns it into the path from
    the layout's root that the engine expects."""

    def __init__(self, path):
        self.path = path

    def __repr__(self):
        return f"Ref({self.path!r})"


ANCHORS = {
    "center": ((0.5, 0.5), (0.5, 0.5)), "top": ((0.5, 1), (0.5, 1)), "bottom": ((0.5, 0), (0.5, 0)),
    "left": ((0, 0.5), (0, 0.5)), "right": ((1, 0.5), (1, 0.5)),
    "top_left": ((0, 1), (0, 1)), "top_right": ((1, 1), (1, 1)),
    "bottom_left": ((0, 0), (0, 0)), "bottom_right": ((1, 0), (1, 0)),
    "stretch": ((0, 0), (1, 1)),
    "stretch_top": ((0, 1), (1, 1)), "stretch_middle": ((0, 0.5), (1, 0.5)), "stretch_bottom": ((0, 0), (1, 0)),
    "stretch_left": ((0, 0), (0, 1)), "stretch_center": ((0.5, 0), (0.5, 1)), "stretch_right": ((1, 0), (1, 1)),
}


def rect(anchor="center", pos=(0, 0), size=(100, 100), pivot=None, inset=(0, 0, 0, 0), scale=None):
    """A RectTransform. `anchor` names the point (or edges) of the parent it hangs from, or is a point (x, y)
    given as fractions of the parent (0.5, 1/6: the middle of the lower third); the pivot defaults to
    the same point, so `pos` is the offset from it (anchor "top_right", pos (-60, -24): the control's top-right
    corner 60 units left of and 24 below the parent's). On a stretched axis `inset` (left, bottom, right, top)
    gives the margins to the parent's edges and `size` is not used."""
    if isinstance(anchor, (tuple, list)) and len(anchor) == 2:
        amin = amax = tuple(anchor)
    elif anchor in ANCHORS:
        amin, amax = ANCHORS[anchor]
    else:
        raise ValueError(f"unknown anchor {anchor!r}; use one of {', '.join(ANCHORS)} or a point (x, y) in 0..1")
    if pivot is None:
        pivot = tuple(0.5 if amin[i] != amax[i] else amin[i] for i in range(2))
    sd, ap = [0.0, 0.0], [0.0, 0.0]
    for i in range(2):
        if amin[i] != amax[i]:
            lo, hi = inset[i], inset[i + 2]
            sd[i] = -(lo + hi)
            ap[i] = lo + sd[i] * pivot[i] + pos[i]
        else:
            sd[i] = size[i]
            ap[i] = pos[i]
    c = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax)}
    if tuple(pivot) != (0.5, 0.5):
        c["pivot"] = list(pivot)
    c["sizeDelta"] = sd
    if ap != [0, 0]:
        c["anchoredPosition"] = ap
    if scale is not None:
        c["scale"] = [scale, scale, 1] if isinstance(scale, (int, float)) else list(scale)
    return c


PLACE_KEYS = ("anchor", "pos", "size", "pivot", "inset", "scale")


def node(name, *components, children=None, active=True, **place):
    """An object with a RectTransform placed by `place` (see `rect`) and the given components."""
    unknown = [k for k in place if k not in PLACE_KEYS]
    if unknown:
        raise TypeError(f"{name}: unknown option(s) {', '.join(unknown)}")
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = [rect(**place)] + [c for c in components if c]
    n["children"] = list(children or [])
    return n


def comp(type_, **fields):
    """A component dict; fields whose value is None are left out (the engine's default)."""
    c = {"type": type_}
    c.update({k: v for k, v in fields.items() if v is not None})
    return c


def add(parent, *children):
    parent["children"].extend(children)
    return parent


def find(root, name):
    """The first node named `name` at any depth (depth first), or None."""
    if root.get("name") == name:
        return root
    for child in root.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


# ---- Graphics -------------------------------------------------------------------------------------------

def image_comp(sprite=None, color=WHITE, sliced=False, raycast=False, preserve=False, **extra):
    return comp("Image", sprite=sprite, color=color, imageType="Sliced" if sliced else None,
                preserveAspect=True if preserve else None, raycastTarget=raycast, **extra)


def image(name, sprite=None, color=WHITE, sliced=False, raycast=False, preserve=False, children=None,
          active=True, **place):
    """A picture (a sprite resource path, or a plain colour without one). Decoration by default: it takes no
    presses (`raycast=True` makes it block them)."""
    return node(name, image_comp(sprite, color, sliced, raycast, preserve), children=children, active=active,
                **place)


def icon(name, which, size=64, color=WHITE, **place):
    """One of the 96x96 icons (ICON_NAMES), drawn `size` units square."""
    return image(name, icon_path(which), color=color, preserve=True, size=(size, size), **place)


_icon = icon  # for blocks whose options are called `icon`


def background(name="Background", sprite=None, color=WHITE, children=None):
    """A full-screen art background. It is centred and sized 1800 x 1013, so a 16:9 picture covers every screen
    from 4:3 to 2.4:1 without stretching; what lies beyond the screen is cut off."""
    return image(name, sprite, color=color, size=(1800, 1013), children=children)


def shade(name="Shade", edge="bottom", depth=260, color="#000000D0"):
    """A soft shade over a background that darkens towards one edge of the screen ("bottom" or "top"), `depth`
    units deep, so texts and bars over the art read."""
    if edge not in ("bottom", "top"):
        raise ValueError("a shade's edge is 'bottom' or 'top'")
    place = dict(anchor="stretch_" + edge, size=(0, depth))
    if edge == "top":  # the same picture upside down, turned about its middle
        place.update(pivot=(0.5, 0.5), pos=(0, -depth / 2), scale=(1, -1, 1))
    return image(name, SHADE_SPRITE, color=color, **place)


def panel(name, children=None, color=WHITE, raycast=True, **place):
    """A window body: the dark panel (9-sliced), taking presses so they do not fall through."""
    return image(name, PANEL_SPRITE, color=color, sliced=True, raycast=raycast, children=children, **place)


def card(name, children=None, color=WHITE, raycast=True, **place):
    """A card of a list or grid: a lighter panel."""
    return image(name, CARD_SPRITE, color=color, sliced=True, raycast=raycast, children=children, **place)


def backdrop(name="Backdrop", color=BACKDROP):
    """The modal backdrop: black at 60 % over the whole screen, taking every press behind a pop-up."""
    return image(name, None, color=color, raycast=True, anchor="stretch")


def glow(name="Glow", active=True, pad=10):
    """The gold selection frame, around its parent (`pad` units outside it)."""
    return image(name, GLOW_SPRITE, sliced=True, active=active, anchor="stretch", inset=(-pad, -pad, -pad, -pad))


# ---- Text -----------------------------------------------------------------------------------------------

ALIGN = {
    "top_left": "UpperLeft", "top": "UpperCenter", "top_right": "UpperRight",
    "left": "MiddleLeft", "center": "MiddleCenter", "right": "MiddleRight",
    "bottom_left": "LowerLeft", "bottom": "LowerCenter", "bottom_right": "LowerRight",
}


def effect_comp(effect):
    if effect is None:
        return None
    if effect == "outline":
        return comp("Outline", effectColor=EFFECT, effectDistance=[2, 2])
    if effect == "shadow":
        return comp("Shadow", effectColor=EFFECT, effectDistance=[0, -2])
    raise ValueError(f"unknown text effect {effect!r}: 'outline', 'shadow' or None")


def text_comp(term=None, text=None, sample=None, style="body", color=TEXT, align="center", best_fit=True,
              wrap=False, size=None, min_size=None):
    if sum(x is not None for x in (text, sample)) > 1:
        raise ValueError("give a text either `text` (a literal) or `sample` (the worst case of a run-time value)")
    if style not in STYLES:
        raise ValueError(f"unknown text style {style!r}; use one of {', '.join(STYLES)}")
    font, smallest, _ = STYLES[style]
    font = size or font
    smallest = min(min_size or smallest, font)
    literal = text if text is not None else sample
    if literal is None:
        literal = term or ""  # a term missing from the tables shows itself, not nothing
    return comp("Text", text=literal, term=term, fontSize=font,
                alignment=ALIGN.get(align, align), color=color,
                horizontalOverflow=None if wrap else "Overflow",
                bestFit=True if best_fit else None, bestFitMinSize=smallest if best_fit else None,
                bestFitMaxSize=font if best_fit else None, raycastTarget=False)


def text(name, term=None, text=None, sample=None, style="body", color=TEXT, align="center", best_fit=True,
         wrap=False, effect="shadow", font_size=None, min_size=None, active=True, **place):
    """A label. `term` shows a localised term (its `text` is what shows when the term is missing); `text` is a
    literal; `sample` is the widest value the code will put there at run time ("888,888k", a long name), which
    the text-fit test measures. One line unless `wrap`; best fit shrinks it down to the style's smallest size.
    Every text has a 2-unit outline or shadow (`effect`), so it reads over art."""
    if "size" not in place:
        place["size"] = (300, STYLES[style][2])
    return node(name, text_comp(term, text, sample, style, color, align, best_fit, wrap, font_size, min_size),
                effect_comp(effect), active=active, **place)


_text = text  # for blocks whose options are called `text`


def title(name, term=None, text=None, **kw):
    """A window title: 44 units, outlined."""
    kw.setdefault("effect", "outline")
    kw.setdefault("size", (600, STYLES["title"][2]))
    return _text(name, term=term, text=text, style="title", **kw)


# ---- Buttons --------------------------------------------------------------------------------------------

def button_colors():
    return {"normalColor": WHITE, "highlightedColor": "#F2F2F2", "pressedColor": "#D6D6D6",
            "disabledColor": DISABLED, "colorMultiplier": 1}


def button_comp(kind="Button", interactable=True, **fields):
    return comp(kind, interactable=None if interactable else False, colors=button_colors(), **fields)


def button(name, term=None, text=None, sample=None, role="primary", icon=None, label="Text", icon_name="Icon",
           style="button", interactable=True, control="Button", children=None, active=True, **place):
    """A button of a role ("primary": play, buy, confirm; "secondary": close, back, tabs; "gold"; "green": cash
    prices) with an optional icon left of its label. Pressed it shrinks to 0.95 for 0.08 s; not interactable it
    takes the disabled look. `control` may be "Toggle" for a button that stays on."""
    if role not in BUTTON_SPRITES:
        raise ValueError(f"unknown button role {role!r}; use one of {', '.join(BUTTON_SPRITES)}")
    place.setdefault("size", (280, 96))
    w, h = place["size"]
    kids = []
    pad = 20
    label_left = pad
    if icon:
        isz = min(56, h - 28)
        kids.append(_icon(icon_name, icon, size=isz, anchor="left", pos=(pad, 2)))
        label_left = pad + isz + 8
    if term is not None or text is not None or sample is not None:
        kids.append(_text(label, term=term, text=text, sample=sample, style=style, effect="outline",
                          anchor="stretch", inset=(label_left, 8, pad, 10)))
    kids.extend(children or [])
    return node(name, image_comp(BUTTON_SPRITES[role], sliced=True, raycast=True),
                button_comp(control, interactable), comp("ButtonPressScale"), children=kids, active=active,
                **place)


def icon_button(name, which, role="secondary", size=TOUCH, icon_size=None, icon_name="Icon", interactable=True,
                **place):
    """A square button with only an icon."""
    place["size"] = (size, size)
    b = button(name, role=role, interactable=interactable, **place)
    b["children"].append(_icon(icon_name, which, size=icon_size or int(size * 0.62)))
    return b


def round_button(name, which, size=128, count=None, count_name="Text_Count", icon_name="Icon", control="Button",
                 **place):
    """A round HUD button of dark glass with an icon (`which`), and with `count` (a sample such as "99") a small
    count at its lower right. Pressed it shrinks like every button."""
    place["size"] = (size, size)
    kids = [_icon(icon_name, which, size=int(size * 0.56))]
    if count is not None:
        kids.append(_text(count_name, sample=count, style="value", align="right", effect="outline",
                          anchor="bottom_right", pos=(-size * 0.12, size * 0.04), size=(size * 0.6, 40)))
    return node(name, image_comp(ROUND_SPRITE, raycast=True, preserve=True), button_comp(control),
                comp("ButtonPressScale"), children=kids, **place)


def close_button(name="Button_Close", **place):
    """The round close cross of a pop-up, 88 units; by default at the top-right corner of its parent, half
    outside it."""
    place.setdefault("anchor", "top_right")
    place.setdefault("pos", (20, 20))
    return icon_button(name, "Close", role="primary", **place)


def back_button(name="Button_Back", **place):
    """The back arrow of a full-screen window, top-left inside the safe area by default."""
    place.setdefault("anchor", "top_left")
    place.setdefault("pos", (SAFE_X, -SAFE_Y))
    return icon_button(name, "Back", role="secondary", **place)


def hit_area(name, visual, size=TOUCH, control="Button", **place):
    """An invisible press target of at least TOUCH units around a smaller visual (a "+" on a counter)."""
    place["size"] = (size, size)
    return node(name, image_comp(None, CLEAR, raycast=True), button_comp(control), comp("ButtonPressScale"),
                children=[visual], **place)


def tabs(name, items, selected=0, tab_size=(220, TOUCH), spacing=12, light="Light", label="Text", control="Button",
         **place):
    """A row of tabs: `items` is a list of (name, term). Each tab is a secondary button with a gold "Light"
    child over its face, shown on the selected one (the screen's code shows and hides it). With
    control="Toggle" the tabs are toggles of one group on the row, each showing its Light while it is on."""
    w, h = tab_size
    place.setdefault("size", (len(items) * w + (len(items) - 1) * spacing, h))
    toggles = control == "Toggle"
    kids = []
    for i, (tab_name, term) in enumerate(items):
        extra = dict(graphic=Ref(light), group=Ref(".."), isOn=i == selected) if toggles else {}
        t = node(tab_name, image_comp(BUTTON_SPRITES["secondary"], sliced=True, raycast=True),
                 button_comp(control, **extra), comp("ButtonPressScale"), anchor="left",
                 pos=(i * (w + spacing), 0), size=tab_size)
        t["children"].append(image(light, BUTTON_SPRITES["gold"], sliced=True, anchor="stretch",
                                   active=toggles or i == selected))
        t["children"].append(text(label, term=term, style="button", effect="outline", anchor="stretch",
                                  inset=(14, 6, 14, 8)))
        kids.append(t)
    return node(name, comp("ToggleGroup") if toggles else None, children=kids, **place)


def pill_switch(name, on=True, knob="Knob", knob_x=None, control="Button", **place):
    """An on/off switch, 136 x 88 units to press: a pill track 112 x 56 (gold when on, dark slate when off) with a
    round knob. The knob hangs from the switch's centre at x = `knob_x` (default +26 when on, -26 when off);
    the screen's code moves it and swaps the track's sprite (SWITCH_ON_SPRITE, SWITCH_OFF_SPRITE)."""
    place.setdefault("size", (136, TOUCH))
    if knob_x is None:
        knob_x = 26 if on else -26
    track = SWITCH_ON_SPRITE if on else SWITCH_OFF_SPRITE
    return node(name, image_comp(track, raycast=True), button_comp(control), comp("ButtonPressScale"),
                children=[image(knob, KNOB_SPRITE, preserve=True, pos=(knob_x, 0), size=(48, 48))], **place)


def slider(name, value=0.5, fill="Fill", handle="Handle", color=GOLD, min_value=0, max_value=1, **place):
    """A slider: a 12-unit dark track, a fill in the role colour and a round handle (the press target is the
    whole height of the control, TOUCH units by default)."""
    place.setdefault("size", (420, TOUCH))
    w, h = place["size"]
    knob = 44
    return node(name, comp("Slider", fillRect=Ref("Fill Area/" + fill), handleRect=Ref("Handle Area/" + handle),
                           targetGraphic=Ref("Handle Area/" + handle), colors=button_colors(), minValue=min_value,
                           maxValue=max_value, value=value),
                children=[
                    image("Hit", None, CLEAR, raycast=True, anchor="stretch"),
                    image("Track", TRACK_SPRITE, sliced=True, anchor="stretch_middle", size=(0, 12)),
                    node("Fill Area", anchor="stretch_middle", size=(0, 12), inset=(knob / 2, 0, knob / 2, 0),
                         children=[image(fill, FILL_SPRITE, color=color, sliced=True, anchor="stretch")]),
                    node("Handle Area", anchor="stretch", inset=(knob / 2, 0, knob / 2, 0), children=[
                        image(handle, KNOB_SPRITE, preserve=True, anchor="stretch_center", size=(knob, 0),
                              inset=(0, (h - knob) / 2, 0, (h - knob) / 2))]),
                ], **place)


def bar(name, value=1.0, fill="Fill", preview=None, color=GOLD, height=24, **place):
    """A progress bar: a dark track with a horizontal fill (`fillAmount` = `value`) in the role colour, and,
    with `preview`, a fill under it in the colour half way to white, for what an upgrade would add."""
    place.setdefault("size", (400, height))
    kids = [image("Track", TRACK_SPRITE, sliced=True, anchor="stretch")]

    def filled(n, c, amount):
        return node(n, comp("Image", sprite=FILL_SPRITE, color=c, imageType="Filled", fillMethod="Horizontal",
                            fillAmount=amount, raycastTarget=False), anchor="stretch", inset=(3, 3, 3, 3))
    if preview:
        kids.append(filled(preview, lighter(color), min(1.0, value + 0.2)))
    kids.append(filled(fill, color, value))
    return node(name, children=kids, **place)


def counter(name, kind="cash", sample="888,888k", num="Text_Num", add="Button_Add", icon_name="Icon",
            plus=True, **place):
    """A balance pill: the cash or gold icon, the value and a "+" button (an 88-unit press target)."""
    if kind not in ("cash", "gold"):
        raise ValueError("counter kind is 'cash' or 'gold'")
    place.setdefault("size", (280, 60))
    w, h = place["size"]
    kids = [icon(icon_name, "Cash" if kind == "cash" else "Gold", size=h + 12, anchor="left", pos=(-14, 0)),
            text(num, sample=sample, style="value", align="center", anchor="stretch",
                 inset=(h - 6, 4, (h + 4) if plus else 16, 6))]
    if plus:
        kids.append(hit_area(add, icon("Plus", "Plus", size=h - 8), anchor="right", pos=(14, 0)))
    return node(name, image_comp(PILL_SPRITE, sliced=True), children=kids, **place)


# ---- Lists ----------------------------------------------------------------------------------------------

def scroll_view(name, vertical=True, layout="list", spacing=CARD_GAP, padding=(12, 12, 12, 12), cell=(200, 200),
                columns=3, viewport="Viewport", content="Content", children=None, **place):
    """A scrolling list: a masked viewport and a content object whose layout group places the rows the code
    instantiates from a row template (and the `children` given here). `layout` is "list" (one column or row)
    or "grid" (`cell` sized, `columns` wide when vertical, that many rows when horizontal). `padding` is (left,
    bottom, right, top)."""
    l, b, r, t = padding
    pad = {"left": l, "right": r, "top": t, "bottom": b}
    if layout == "list":
        group = comp("VerticalLayoutGroup" if vertical else "HorizontalLayoutGroup", padding=pad, spacing=spacing,
                     childAlignment="UpperCenter" if vertical else "MiddleLeft",
                     childForceExpandWidth=vertical, childForceExpandHeight=not vertical,
                     childControlWidth=vertical, childControlHeight=not vertical)
    elif layout == "grid":
        group = comp("GridLayoutGroup", padding=pad, cellSize=list(cell), spacing=[spacing, spacing],
                     childAlignment="UpperCenter" if vertical else "MiddleLeft",
                     startAxis="Horizontal" if vertical else "Vertical",
                     constraint="FixedColumnCount" if vertical else "FixedRowCount", constraintCount=columns)
    else:
        raise ValueError("layout is 'list' or 'grid'")
    fitter = comp("ContentSizeFitter", verticalFit="PreferredSize" if vertical else None,
                  horizontalFit=None if vertical else "PreferredSize")
    content_place = dict(anchor="stretch_top", pivot=(0.5, 1), size=(0, 0)) if vertical else \
        dict(anchor="stretch_left", pivot=(0, 0.5), size=(0, 0))
    return node(name, comp("ScrollRect", content=Ref(f"{viewport}/{content}"), viewport=Ref(viewport),
                           horizontal=not vertical, vertical=vertical, movementType="Elastic"),
                children=[node(viewport, image_comp(None, CLEAR, raycast=True), comp("RectMask2D"),
                               anchor="stretch", children=[
                                   node(content, group, fitter, children=children, **content_place)])],
                **place)


def row(name, size, children=None, component=None, sprite=CARD_SPRITE, raycast=True):
    """The root of a row or cell template ("Shop/ShopItem"): a card of `size` units. `component` is the row's
    own component (a type name or a dict with its fields). Give the list's row width as its width."""
    comps = [image_comp(sprite, sliced=True, raycast=raycast) if sprite else None]
    if component:
        comps.append({"type": component} if isinstance(component, str) else dict(component))
    return node(name, *comps, children=children, size=size)


# ---- Small parts ----------------------------------------------------------------------------------------

def star_row(name, names=("Star_1", "Star_2", "Star_3"), earned=3, size=44, gap=4, **place):
    """Stars side by side, the first `earned` filled, the others empty outlines."""
    n = len(names)
    place.setdefault("size", (n * size + (n - 1) * gap, size))
    kids = [icon(s, "Star" if i < earned else "Star_Empty", size=size, anchor="left", pos=(i * (size + gap), 0))
            for i, s in enumerate(names)]
    return node(name, children=kids, **place)


def padlock(name="Lock", size=64, active=True, dim="#000000A0", sprite=CARD_SPRITE):
    """The locked look over its parent: a dark veil in the shape of a card (`sprite`, 9-sliced; None for a
    square one) and a padlock in the middle."""
    return image(name, sprite, dim, sliced=sprite is not None, anchor="stretch", active=active,
                 children=[icon("Icon", "Padlock", size=size)])


def badge(name="Badge", sample="9", active=True, **place):
    """A red round badge with a count or "!", at its parent's top-right corner by default."""
    place.setdefault("anchor", "top_right")
    place.setdefault("pos", (10, 10))
    place.setdefault("size", (40, 40))
    return image(name, BADGE_SPRITE, active=active, children=[
        text("Text", sample=sample, style="small", effect=None, anchor="stretch", inset=(4, 4, 4, 4))], **place)


def spinner(name="Spinner", size=72, active=True, **place):
    """A busy ring that turns by itself (in unscaled time). It turns about its centre, so `pos` places its
    centre."""
    place["size"] = (size, size)
    place["pivot"] = (0.5, 0.5)
    return node(name, image_comp(SPINNER_SPRITE, preserve=True),
                comp("TweenAnimation", animationType="LocalRotate", endValue=[0, 0, -120], duration=0.4,
                     ease="Linear", loops=-1, loopType="Incremental", isRelative=True, ignoreTimeScale=True),
                active=active, **place)


def rays(name="Rays", size=560, **place):
    """Gold rays behind a reward, turning slowly about their centre (`pos` places the centre)."""
    place["size"] = (size, size)
    place["pivot"] = (0.5, 0.5)
    return node(name, image_comp(RAYS_SPRITE, preserve=True),
                comp("TweenAnimation", animationType="LocalRotate", endValue=[0, 0, 30], duration=3,
                     ease="Linear", loops=-1, loopType="Incremental", isRelative=True, ignoreTimeScale=True),
                **place)


def confirm_popup(name, title_term, body_term, yes=("Button_Yes", None), no=("Button_No", None), size=(760, 420),
                  title_name="Text_Title", body_name="Text_Content", active=True):
    """A confirmation pop-up over its window: the backdrop, a panel with a title, a message and two buttons
    (yes: primary, right; no: secondary, left). `yes` and `no` are (name, term)."""
    w, h = size
    bw = (w - 3 * GAP - 40) / 2
    return node(name, active=active, anchor="stretch", children=[
        backdrop(),
        panel("Panel", size=size, children=[
            title(title_name, term=title_term, anchor="top", pos=(0, -28), size=(w - 80, 60)),
            text(body_name, term=body_term, wrap=True, anchor="stretch", inset=(48, 150, 48, 100)),
            button(no[0], term=no[1], role="secondary", anchor="bottom", pos=(-(bw + GAP) / 2, 36),
                   size=(bw, 96)),
            button(yes[0], term=yes[1], role="primary", anchor="bottom", pos=((bw + GAP) / 2, 36),
                   size=(bw, 96)),
        ]),
    ])


def top_bar(name="TopBar", title_name="Text_Title", term=None, text=None, back="Button_Back", counters=(),
            strip=True):
    """The head of a full-screen window: the back button in the safe area's top-left corner, the title beside
    it, and balance counters at the right, first given rightmost. `counters` is a list of (name, kind) or
    (name, kind, sample) with kind "cash" or "gold"; `back=None` leaves the button out. With `strip`, a dark
    band behind it all, so it reads over any background."""
    kids = []
    if strip:
        kids.append(image("Strip", None, "#0B0E12B0", anchor="stretch_top", size=(0, SAFE_Y + TOUCH + 16)))
    left = SAFE_X
    if back:
        kids.append(back_button(back))
        left += TOUCH + GAP
    if term is not None or text is not None:
        kids.append(title(title_name, term=term, text=text, align="left", anchor="top_left",
                          pos=(left, -SAFE_Y - 14), size=(440, 60)))
    x = -SAFE_X - 14  # the counters' "+" overhangs their pill by 14 units
    for c in counters:
        name, kind = c[0], c[1]
        sample = c[2] if len(c) > 2 else ("888,888k" if kind == "cash" else "88,888")
        width = 260 if kind == "cash" else 220
        kids.append(counter(name, kind=kind, sample=sample, anchor="top_right", pos=(x, -SAFE_Y - 14),
                            size=(width, 60)))
        x -= width + 14 + GAP + 14
    return node(name, anchor="stretch", children=kids)


# ---- Roots ----------------------------------------------------------------------------------------------

def window(name, component, children=None, motion=True, alpha=None):
    """The root of a window layout: the whole screen, the window's own component (a type name, or a dict with
    "type" and its fields), a canvas group, and the opening motion (scale from 0.92 and fade in over 0.2 s;
    `motion=False` for a window that animates itself)."""
    own = None if component is None else {"type": component} if isinstance(component, str) else dict(component)
    comps = [own, comp("CanvasGroup", alpha=alpha)]
    if motion:
        comps.append(comp("WindowOpenMotion"))
    return node(name, *comps, children=children, anchor="stretch")


def canvas_root(name, sorting_order=0, children=None, components=()):
    """A root with its own screen canvas (a toast, an overlay that shows without the window layers)."""
    return node(name, comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=sorting_order),
                comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=list(REFERENCE),
                     matchWidthOrHeight=0.5),
                *components, children=children, anchor="stretch")


# ---- Writing --------------------------------------------------------------------------------------------

def _resolve(path, rel):
    parts = list(path)
    for seg in rel.split("/"):
        if seg in ("", "."):
            continue
        if seg == "..":
            if not parts:
                raise ValueError(f"reference {rel!r} leaves the layout")
            parts.pop()
        else:
            parts.append(seg)
    return "/".join(parts) or "."


def _finish(value, path):
    if isinstance(value, Ref):
        return _resolve(path, value.path)
    if isinstance(value, float):
        r = round(value, 3)
        return int(r) if r == int(r) else r
    if isinstance(value, (list, tuple)):
        return [_finish(v, path) for v in value]
    if isinstance(value, dict):
        return {k: _finish(v, path) for k, v in value.items()}
    return value


def _finish_node(n, path):
    out = {}
    for k, v in n.items():
        if k == "children":
            if v:
                names = [c.get("name") for c in v]
                dup = sorted({x for x in names if names.count(x) > 1})
                if dup:
                    raise ValueError(f"{'/'.join(path) or 'root'}: two children named {dup[0]!r}")
                out[k] = [_finish_node(c, path + [c["name"]]) for c in v]
        elif k == "components":
            out[k] = [_finish(c, path) for c in v]
        else:
            out[k] = _finish(v, path)
    return out


def finish(root):
    """The layout as the engine reads it: references resolved, numbers tidied."""
    return _finish_node(root, [])


def dumps(value, indent=0, width=118, start=None):
    """JSON that reads like hand-written data: what fits on a line stays on one."""
    start = indent if start is None else start
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if start + len(flat) <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dumps(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        items.append(pad + key + dumps(v, indent + 2, width, start=len(pad) + len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
