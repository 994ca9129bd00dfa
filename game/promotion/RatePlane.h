#pragma once
// The rating window (UIType::RatePlane), offered by the settlement screen after some missions.
// The player picks one to five stars: four or five lead to the game's store page, fewer offer a
// feedback mail instead. Rating (with any number of stars) marks the player as having rated, so
// the window is never offered again; closing it records nothing.
#include <vector>

#include "engine/core/Serialize.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class RatePlane : public UIBaseWindow {
 public:
  /// The live window; nullptr while there is none.
  static RatePlane* Instance;

  Ref<engine::ui::Button> closeBtn;              ///< "Button_Close"
  Ref<engine::ui::Button> rateBtn;               ///< "Button_RateUs"
  Ref<engine::ui::Button> sendEmailBtn;          ///< "Button_SendEmail"
  Ref<engine::ui::Text> textTips;                ///< "Text_StarTips": the hint before a star is chosen
  std::vector<Ref<engine::ui::Image>> starList;  ///< the stars, first star first (layout)
  Ref<Transform> content;                        ///< "Content": the body that grows in
  bool isToAppStore = false;
  bool isChangeStar = false;      ///< a star has been chosen
  Asset<Sprite> normalSprite;     ///< the mail button while it can be used (layout)
  Asset<Sprite> noClickedSprite;  ///< the mail button with 4 or 5 stars chosen (layout)
  Asset<Sprite> starOnSprite;     ///< a lit star (layout)
  Asset<Sprite> starOffSprite;    ///< an unlit star (layout)
  bool isNeedSendEmail = true;
  int32_t starNum = 0;

  /// Lights stars 1 to `starNum` and records the choice (a star button calls it).
  void UpdateStarNumState(int32_t starNum);
  void CheckIsNeedSendEmail(int32_t starNum);
  void OnClickCloseBtn();
  void OnClickRateBtn();
  void OnClickEmailBtn();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

 private:
  void PopSelf();
  void LightStars(int32_t lit);
};

/// One star of the rating window: its value (1 to 5) is set in the layout.
class RateButton : public MonoBehaviour {
 public:
  Ref<engine::ui::Button> btn;
  int32_t starNum = 1;

  void Awake() override;
  void Serialize(Archive& ar) override;
};

}  // namespace game
