#pragma once
// The more-games window (UIType::MoreGame): every common entry of the catalogue that is neither
// this game nor installed, in message order, one row each with an install button. Rows are made
// from the hidden row "MoreGameItem" once and reused, extra ones hidden. With an empty catalogue it
// shows its loading ring and asks the catalogue for the shipped copy, whose icons fill it as they
// come. It opens over the menu on the pop-up layer, or over a mission on the mission's stack.
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/promotion/MoreGameItem.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class MoreGamePlane : public UIBaseWindow {
 public:
  /// The live window; nullptr while there is none.
  static MoreGamePlane* Insatance;

  Ref<GameObject> moreGameItemTemplate;             ///< the hidden child "MoreGameItem"
  Ref<GameObject> loadingTips;                      ///< "Image_Loading"
  std::vector<Ref<MoreGameItem>> moreGameItemList;  ///< rows made so far, reused
  Ref<engine::ui::Button> closeBtn;                 ///< "Button_Close"
  Ref<Transform> layOut;                            ///< "Scrollect/viewPoint/AdsGridLayOut"

  /// Refills the rows from the catalogue.
  void UpdateMoreGameItems();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnClickClose();
};

}  // namespace game
