"""The leaderboard window ("UIInterface/LeaderBoard") and its row ("LeaderBoard/LeaderBoardItem"): two tabs, the
list of the best players, the player's own standing pinned below it, and the downloading and no-data states."""
from uikit import (CARD_GAP, CARD_SPRITE, GAP, GOLD, TEXT_SECONDARY, TOUCH, Ref, button, card, close_button, icon,
                   icon_button, image, image_comp, node, panel, row, scroll_view, tabs, text, title, window)

ART = "UIInterface/Menus/"
ROW_W, ROW_H = 880, 80


def columns(prefix=""):
    """Where the row's parts sit, shared by the header, the rows and the own row."""
    return {"rank": (16, 80), "head": (110, 64), "flag": (186, 42), "name": (242, 380), "count": (ROW_W - 200, 180)}


def row_parts(rank, head, flag, name, count, name_sample, count_sample):
    c = columns()
    return [
        text(rank, sample="100", style="value", effect="outline", anchor="left", pos=(c["rank"][0], 0),
             size=(c["rank"][1], 44)),
        image("Image_HeadFrame", ART + "Card_Frame", sliced=True, anchor="left", pos=(c["head"][0] - 3, 0),
              size=(c["head"][1] + 6, c["head"][1] + 6)),
        image(head, "HeadSprite/HeadSprites/HeadSprite3", anchor="left", pos=(c["head"][0], 0),
              size=(c["head"][1], c["head"][1])),
        image(flag, "CountryCodeIcon/JP", anchor="left", pos=(c["flag"][0], 0), size=(c["flag"][1], 28)),
        text(name, sample=name_sample, style="body", align="left", anchor="left", pos=(c["name"][0], 0),
             size=(c["name"][1], 36)),
        text(count, sample=count_sample, style="value", color=GOLD, align="right", anchor="left",
             pos=(c["count"][0], 0), size=(c["count"][1], 44)),
    ]


def board_row():
    return row("LeaderBoardItem", size=(ROW_W, ROW_H), component="LeaderBoardItem",
               children=row_parts("Text_Rank", "Image_Head", "Image_Country", "Text_Name", "Text_Count",
                                  "SurvivorOfTheNight20", "2147483647"))


def leaderboard():
    w, h = 980, 640
    tab_row = tabs("Tabs", [("btn_GloabalHeadShotBtn", "Menus.Headshots"), ("btn_GloabalKillShotBtn", "Menus.Kills")],
                   selected=0, tab_size=(260, TOUCH), anchor="top_left", pos=(40, -96))
    c = columns()
    header = node("Header", anchor="top", pos=(0, -196), size=(ROW_W, 30), children=[
        text("Text_RankColumn", term="Menus.RankColumn", style="small", color=TEXT_SECONDARY, anchor="left",
             pos=(c["rank"][0], 0), size=(c["rank"][1], 26)),
        text("Text_PlayerColumn", term="Menus.PlayerColumn", style="small", color=TEXT_SECONDARY, align="left",
             anchor="left", pos=(c["head"][0], 0), size=(300, 26)),
        text("Text_ScoreColumn", term="Menus.ScoreColumn", style="small", color=TEXT_SECONDARY, align="right",
             anchor="left", pos=(c["count"][0], 0), size=(c["count"][1], 26)),
    ])
    rows = scroll_view("Scroll", anchor="stretch", inset=(40, 124, 40, 232), padding=(10, 6, 10, 6), spacing=8,
                       content="LeaderBoardItemContent")
    own = node("SelfRankItem", image_comp(ART + "Level_Selected", sliced=True), anchor="bottom", pos=(0, 24),
               size=(ROW_W + 20, ROW_H + 8), children=row_parts("Text_SelfRank", "Image_SelfHead", "Image_SelfCountry",
                                                                "Text_SelfName", "Text_SelfKillNum",
                                                                "SurvivorOfTheNight20", "2147483647"))
    spinner = image("Spinner", "UIInterface/Sprites/Spinner", preserve=True, anchor="top", pos=(0, 0),
                    size=(84, 84))
    loading = node("DownLoadLeaderBoardTips", anchor="center", pos=(0, -20), size=(700, 150), active=False,
                   children=[spinner, text("Text", term="Menus.Downloading", color=TEXT_SECONDARY, anchor="bottom",
                                           size=(700, 44))])
    empty = node("NullLeaderboardTips", anchor="center", pos=(0, -20), size=(700, 170), active=False, children=[
        icon("Icon", "Trophy", size=84, anchor="top"),
        text("Text", term="Menus.NoData", wrap=True, color=TEXT_SECONDARY, anchor="bottom", size=(700, 70)),
    ])
    refresh = icon_button("UpdateBtn", "Plus", anchor="top_right", pos=(-40, -96))
    refresh["children"][-1] = image("Icon", ART + "Icon_Refresh", preserve=True, size=(56, 56))
    body = panel("Panel", size=(w, h), children=[
        icon("Icon_Title", "Trophy", size=60, anchor="top", pos=(-220, -20)),
        title("Text_Title", term="Menus.Leaderboard", anchor="top", pos=(30, -22), size=(440, 60)),
        tab_row, refresh, header, rows, own, loading, empty,
        close_button("btn_Close"),
    ])
    return window("LeaderBoard", {"type": "LeaderBoard", "leaderBoardItem": "LeaderBoard/LeaderBoardItem"},
                  children=[body])


def layouts():
    return {"UIInterface/LeaderBoard": leaderboard(), "LeaderBoard/LeaderBoardItem": board_row()}
