"""The first screens a player sees: the splash art under scene Loading's splash panel, and the loading window
(LoadingGame) that holds a mission scene while its bar runs: the night town, the game's title, a tip and a gold
progress bar over the art."""
from uikit import GOLD, SAFE_Y, TEXT_SECONDARY, background, bar, image, node, text, title, window

ART = "UIInterface/Loading/Splash_Background"
TITLE_COLOR = "#F6E7BD"
# The longest tip of Tips/Tips.json (Portuguese): the text-fit test measures it.
LONGEST_TIP = ("Tips:Conclua as fases de um mapa para abrir o próximo, ou abra-o antes assistindo a um vídeo na "
               "tela de mapas. Mapas mais avançados pagam recompensas maiores.")


def game_title(name, size, pos):
    return title(name, text="OUTBREAK FRONT", font_size=size, color=TITLE_COLOR, anchor="top", pos=pos,
                 size=(1100, size + 30))


def splash():
    # Placed under the splash panel (it stretches over the screen); the boot object loads behind it.
    return node("Splash", anchor="stretch", children=[
        background("Image_Background", sprite=ART),
        game_title("Text_Title", 96, (0, -190)),
        image("Image_TitleRule", color="#E53935", anchor="top", pos=(0, -322), size=(520, 6)),
        text("Text_Subtitle", text="SURVIVE THE NIGHT", style="value", color=TEXT_SECONDARY, anchor="top",
             pos=(0, -340), size=(800, 48)),
    ])


def loading():
    return window("Loading", "LoadingGame", motion=False, children=[
        background("Image_BigImg", sprite=ART),
        image("Image_BottomShade", color="#000000A8", anchor="stretch_bottom", size=(0, 250)),
        game_title("Text_Title", 64, (0, -90)),
        text("Text_Tips", sample=LONGEST_TIP, style="body", wrap=True, anchor="bottom", pos=(0, 112),
             size=(1120, 96)),
        bar("Bar", value=0, fill="Image_SliderContent", color=GOLD, height=28, anchor="bottom", pos=(0, 64),
            size=(960, 28)),
        text("Text_Loading", text="LOADING", style="small", color=TEXT_SECONDARY, anchor="bottom",
             pos=(0, SAFE_Y), size=(400, 30)),
    ])


def layouts():
    return {"UIInterface/Splash": splash(), "UIInterface/Loading": loading()}
