"""The shop: three tabs of packs sold for gold (cash, deals, supplies) as a row of big cards, the player's
grenades, medical kits and balances on top, and the purchase confirmation. Also writes the card
"Shop/ShopItem"."""
from uikit import (CARD_GAP, GAP, GOLD, SAFE_X, SAFE_Y, TEXT_SECONDARY, TOUCH, back_button, backdrop, button, card,
                   close_button, comp, counter, icon, image, node, panel, scroll_view, tabs, text, title, window)

ART = "Shop/Art/"
CARD_W, CARD_H = 308, 452  # one card; with the gap between cards 320 units along the row
TOP = 112


def price_tag(name_gold="Gold", name_cash="Cash", rmb="tx_Rmb"):
    """What a buy button shows: the gold price (the cash tag and the real-money text stay hidden)."""
    return [
        node(name_gold, anchor="stretch", children=[
            icon("Icon", "Gold", size=52, anchor="left", pos=(18, 2)),
            text("tx_Gold", sample="8,888", style="value", effect="outline", anchor="stretch", inset=(76, 8, 16, 10)),
        ]),
        node(name_cash, anchor="stretch", active=False, children=[
            icon("Icon", "Cash", size=52, anchor="left", pos=(18, 2)),
            text("tx_Cash", sample="8,888", style="value", effect="outline", anchor="stretch", inset=(76, 8, 16, 10)),
        ]),
        text(rmb, sample="$99.99", style="value", effect="outline", anchor="stretch", inset=(16, 8, 16, 10),
             active=False),
    ]


def shop_card():
    """A pack: its picture on a warm spotlight, the name, the amount and the gold price on the buy button."""
    return node("ShopItem", comp("Image", sprite="UIInterface/Sprites/Card", imageType="Sliced", raycastTarget=True),
                comp("UIShopItemToggle"), size=(CARD_W, CARD_H), children=[
                    image("Spot", ART + "Spot", anchor="top", pos=(0, -10), size=(CARD_W - 20, 250)),
                    image("img_Item", ART + "Cash3", preserve=True, anchor="top", pos=(0, -36), size=(230, 200)),
                    text("tx_ItemName", term="医疗包急救站", style="body", wrap=True, anchor="top", pos=(0, -262),
                         size=(CARD_W - 28, 66)),
                    node("Count", anchor="top", pos=(0, -330), size=(CARD_W - 28, 48), children=[
                        text("Text_X", text="×", style="value", color=GOLD, align="right", anchor="left",
                             pos=(0, 0), size=(88, 48)),
                        text("tx_ItemCount", sample="888k", style="value", color=GOLD, align="left", anchor="left",
                             pos=(96, 0), size=(170, 48), font_size=36),
                    ]),
                    button("btn_Buy", role="gold", anchor="bottom", pos=(0, 16), size=(CARD_W - 40, 88),
                           children=price_tag()),
                ])


def stock(name, which, num, **place):
    """A count of what the player holds, with its icon."""
    return node(name, comp("Image", sprite="UIInterface/Sprites/Pill", imageType="Sliced", raycastTarget=False),
                size=(176, 60), **place, children=[
                    icon("Icon", which, size=64, anchor="left", pos=(-8, 0)),
                    text(num, sample="88888", style="value", anchor="stretch", inset=(58, 4, 16, 6)),
                ])


def confirm_panel():
    w, h = 760, 420
    bw = (w - 3 * GAP - 40) / 2
    tip = text("tx_Tip", sample="Por favor, confirme que você deseja comprar Caixa de Suprimentos de Kits Médicos",
               wrap=True, anchor="stretch", inset=(48, 150, 48, 100))
    # The item's name is localised through this text and read back into the caption; it is not shown itself.
    tip["children"].append(text("Text", term="医疗包补给箱", color="#FFFFFF00", effect=None, anchor="stretch",
                                wrap=True))
    return node("TanChuang", anchor="stretch", active=False, children=[
        backdrop(),
        panel("Panel", size=(w, h), children=[
            title("Text_Title", term="确认购买", anchor="top", pos=(0, -28), size=(w - 160, 60)),
            close_button("btn_TanChuangClose"),
            tip,
            button("btn_Ture", role="gold", anchor="bottom", pos=(0, 36), size=(bw + 60, 96),
                   children=price_tag()),
        ]),
    ])


def layouts():
    tab_w = 260
    # The balances and stocks, right to left from the safe corner: gold, cash, medical kits, grenades.
    right = []
    x = SAFE_X
    for part, w in ((counter("Gold", kind="gold", sample="88,888", num="tx_ShopGold", plus=False, anchor="top_right",
                             pos=(-x, -SAFE_Y - 14), size=(210, 60)), 210),
                    (counter("Cash", kind="cash", sample="888,888k", plus=False, anchor="top_right",
                             pos=(-(x + 210 + 40), -SAFE_Y - 14), size=(250, 60)), 250),
                    (stock("Cure", "MedKit", "tx_Cure", anchor="top_right", pos=(-(x + 210 + 250 + 80), -SAFE_Y - 14)),
                     176),
                    (stock("Bomb", "Grenade", "tx_Bomb",
                           anchor="top_right", pos=(-(x + 210 + 250 + 176 + 120), -SAFE_Y - 14)), 176)):
        right.append(part)
    right[1]["components"].append(comp("AssetCoin"))  # the cash counts up by itself
    top = [
        image("Background", ART + "Background", size=(1800, 1013)),
        back_button("btn_Close"),
        title("Text_Title", term="商店", align="left", anchor="top_left", pos=(SAFE_X + TOUCH + GAP, -SAFE_Y - 14),
              size=(240, 60)),
        *right,
    ]
    tab_row = tabs("Tabs", [("btn_Cash", "现金"), ("btn_Gold", "特惠"), ("btn_Equip", "补给")], selected=0,
                   tab_size=(tab_w, TOUCH), spacing=16, anchor="top_left", pos=(SAFE_X, -TOP - 8))
    for tab, (term, which) in zip(tab_row["children"], (("现金", "Cash"), ("特惠", "Gold"), ("补给", "Grenade"))):
        tab["children"][1] = text("Text", term=term, style="button", effect="outline", anchor="stretch",
                                  inset=(74, 6, 14, 8))
        tab["children"].append(icon("Icon_Tab", which, size=52, anchor="left", pos=(14, 2)))
    grid = scroll_view("Items", vertical=False, spacing=CARD_GAP, padding=(16, 12, 16, 12), anchor="stretch",
                       inset=(SAFE_X, SAFE_Y, SAFE_X, TOP + TOUCH + 20))
    shop = window("UIShop", {"type": "UIShop",
                             "cashList": [ART + f"Cash{i}" for i in range(1, 7)],
                             "bombCureList": [ART + "GrenadePack", ART + "MedkitPack"]},
                  children=[*top, tab_row, grid, confirm_panel()])
    return {"UIInterface/UIShop": shop, "Shop/ShopItem": shop_card()}
