#pragma once
// The settings window (window type Setting) of both scenes. From the main menu it offers the music
// and sound switches, the look sensitivity, more games and leaving the game; in a mission it is the
// pause window (the HUD's pause button sets the time scale to 0 and pushes it) with the same
// switches plus restart and back-to-menu. Every way out sets the time scale back to 1.
#include "engine/core/Serialize.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class Setting : public UIBaseWindow {
 public:
  Ref<engine::ui::Button> btn_Close;          ///< "Button_Close"
  Ref<engine::ui::Button> btn_Reload;         ///< "Button_Reload": restart the mission
  Ref<engine::ui::Button> btn_BackMainIn;     ///< "Button_BackMainIn": leave the mission
  Ref<engine::ui::Button> btn_Music;          ///< "Button_Music": its image is the switch track
  Ref<engine::ui::Image> img_MusicKnob;       ///< "Checkmark_Music"
  Ref<engine::ui::Button> btn_Sound;          ///< "Button_Sound"
  Ref<engine::ui::Image> img_SoundKnob;       ///< "Checkmark_Sound"
  Ref<engine::ui::Button> btn_MoreGame;       ///< "Button_MoreGame"
  Ref<engine::ui::Button> btn_QuitGame;       ///< "Button_QuitGame"
  Ref<engine::ui::Text> tx_Version;           ///< "Text_Version"
  bool _isMusicOn = true, _isSoundOn = true;  ///< read from the archive when the window opens
  Asset<Sprite> _onBgSprite, _offBgSprite;    ///< switch tracks (layout)

  void OnClickCloseBtn();
  void OnClickReloadBtn();
  void OnClickMainInterFaceBtn();
  void OnClickLeaveGame();
  void OnClickMusicToggleBtn();
  void OnClickSoundToggleBtn();
  void OnclickMoreGameBtn();
  /// Knob at x -26 (on) or +26 (off), track sprite on or off.
  void UpdateButtonToggle(bool isOn, engine::ui::Image* knob, engine::ui::Image* background);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

  static constexpr float kKnobX = 26.0f;  ///< [canvas units]

 private:
  void OnBackClose(const std::string& unused);
  /// True while the mission's window controller exists.
  static bool InMission();
};

}  // namespace game
