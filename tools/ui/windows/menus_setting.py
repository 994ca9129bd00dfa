"""The settings window ("UIInterface/Setting"), also the pause window of a mission, and the quit prompt
("UIInterface/QuitGame") with its two layouts (in the middle, or lower down under a banner)."""
from uikit import (CARD_GAP, GAP, SAFE_Y, SWITCH_OFF_SPRITE, SWITCH_ON_SPRITE, TEXT_SECONDARY, TOUCH, backdrop,
                   button, card, close_button, image, node, panel, pill_switch, slider, text, title, window)

ART = "UIInterface/Menus/"


def setting_row(name, icon_sprite, term, control, y, height=96):
    return card(name, anchor="top", pos=(0, y), size=(700, height), children=[
        image("Icon", icon_sprite, preserve=True, anchor="left", pos=(20, 0), size=(56, 56)),
        text("Text", term=term, style="button", align="left", anchor="left", pos=(92, 0), size=(380, 44)),
        control,
    ])


def setting():
    music = setting_row("Row_Music", ART + "Icon_Music", "Menus.Music",
                        pill_switch("Button_Music", on=True, knob="Checkmark_Music", knob_x=-26, anchor="right",
                                    pos=(-24, 0)), -104)
    sound = setting_row("Row_Sound", ART + "Icon_Sound", "Menus.Sound",
                        pill_switch("Button_Sound", on=True, knob="Checkmark_Sound", knob_x=-26, anchor="right",
                                    pos=(-24, 0)), -212)
    look = slider("Slider_Sensitivity", value=0.2, min_value=0, max_value=1, anchor="bottom", pos=(0, 6),
                  size=(652, TOUCH))
    look["components"].append({"type": "SensivitySlider"})
    look["children"].append(text("Text_SetValue", sample="X100", style="value", align="right", anchor="top_right",
                                 pos=(0, 60), size=(140, 44)))
    sens = card("Row_Sensitivity", anchor="top", pos=(0, -320), size=(700, 160), children=[
        image("Icon", ART + "Icon_Aim", preserve=True, anchor="top_left", pos=(20, -14), size=(56, 56)),
        text("Text", term="Menus.Sensitivity", style="button", align="left", anchor="top_left", pos=(92, -20),
             size=(420, 44)),
        look,
    ])
    w = (700 - GAP) / 2
    y = 28
    buttons = [
        button("Button_MoreGame", term="Menus.MoreGames", role="secondary", anchor="bottom", pos=(-(w + GAP) / 2, y),
               size=(w, 96)),
        button("Button_QuitGame", term="Menus.LeaveGame", role="primary", anchor="bottom", pos=((w + GAP) / 2, y),
               size=(w, 96), children=[]),
        button("Button_Reload", term="Menus.Restart", role="secondary", anchor="bottom", pos=(-(w + GAP) / 2, y),
               size=(w, 96)),
        button("Button_BackMainIn", term="Menus.MainMenu", role="primary", anchor="bottom", pos=((w + GAP) / 2, y),
               size=(w, 96)),
    ]
    quit_icon = image("Icon", ART + "Icon_Power", preserve=True, anchor="left", pos=(18, 2), size=(48, 48))
    buttons[1]["children"].insert(0, quit_icon)
    buttons[1]["children"][1]["components"][0]["sizeDelta"] = [-(18 + 48 + 8 + 20), -18]
    buttons[1]["children"][1]["components"][0]["anchoredPosition"] = [(18 + 48 + 8 - 20) / 2, 1]
    body = panel("Panel", size=(780, 640), children=[
        title("Text_Title", term="Menus.Settings", anchor="top", pos=(0, -22), size=(560, 60)),
        close_button("Button_Close"),
        music, sound, sens, *buttons,
        text("Text_VersionLabel", term="Menus.Version", style="small", color=TEXT_SECONDARY, align="right",
             anchor="top_left", pos=(24, -34), size=(130, 26)),
        text("Text_Version", sample="10.10.10", style="small", color=TEXT_SECONDARY, align="left",
             anchor="top_left", pos=(162, -34), size=(110, 26)),
    ])
    return window("Setting", {"type": "Setting", "_onBgSprite": SWITCH_ON_SPRITE, "_offBgSprite": SWITCH_OFF_SPRITE},
                  children=[body])


def prompt(name, leave, stay, **place):
    w, h = 740, 400
    bw = (w - 3 * GAP - 40) / 2
    return panel(name, size=(w, h), children=[
        image("Icon", ART + "Icon_Power", preserve=True, anchor="top", pos=(0, -22), size=(72, 72)),
        title("Text_Title", term="Menus.QuitTitle", anchor="top", pos=(0, -100), size=(w - 80, 60)),
        text("Text_Content", term="Menus.QuitBody", wrap=True, color=TEXT_SECONDARY, anchor="stretch",
             inset=(48, 140, 48, 166)),
        button(stay, term="Menus.KeepPlaying", role="secondary", anchor="bottom", pos=(-(bw + GAP) / 2, 32),
               size=(bw, 96)),
        button(leave, term="Menus.Leave", role="primary", anchor="bottom", pos=((bw + GAP) / 2, 32), size=(bw, 96)),
    ], **place)


def quit_game():
    middle = prompt("Image_MiddleContent", "Button_LeaveGame", "Button_ContinuePlay")
    down = prompt("Image_DownContent", "Button_DownLeaveGame", "Button_DownContinuePlay", anchor="bottom",
                  pos=(0, SAFE_Y + 20))
    down["active"] = False
    return window("QuitGame", "QuitGame", children=[middle, down])


def layouts():
    return {"UIInterface/Setting": setting(), "UIInterface/QuitGame": quit_game()}
