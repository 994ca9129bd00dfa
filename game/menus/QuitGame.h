#pragma once
// The quit prompt (window type QuitGame, on the menu's pop-up layer). With a banner held it shows
// its lower layout under the banner, otherwise the middle one.
#include "engine/core/Serialize.h"
#include "engine/ui/Selectable.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class QuitGame : public UIBaseWindow {
 public:
  Ref<GameObject> img_MiddleContent;                                ///< "Image_MiddleContent"
  Ref<GameObject> img_DownContent;                                  ///< "Image_DownContent"
  Ref<engine::ui::Button> btn_LeaveGame, btn_ContinuePlay;          ///< in the middle layout
  Ref<engine::ui::Button> btn_DownLeaveGame, btn_DownContinuePlay;  ///< in the lower layout
  bool isShowBanner = false;                                        ///< a banner was shown with this prompt

  void OnClikNoQuitBtn();
  void OnClickQuitGameBtn();

  void Awake() override;
  void OnEnable() override;
  void Serialize(Archive& ar) override;

  static constexpr float kQuitDelay = 0.1f;  ///< [s]

 private:
  bool quitting_ = false;
};

}  // namespace game
