#pragma once
// The attribute panel of the weapon screen: it finds its four bars and gain texts when it is created.
// The screen fills them; the panel itself has nothing to update.
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"

namespace game {

class UIWeaponAttributes : public MonoBehaviour {
 public:
  Ref<engine::ui::Image> HurtSlider, PreciseSlider, RateSlider, ClipSlider;
  Ref<engine::ui::Image> HurtScrollbar, PreciseScrollbar, RateScrollbar, ClipScrollbar;
  Ref<engine::ui::Text> tx_Hurt, tx_Precise, tx_Rate, tx_Clip;

  void UpdateUI() {}
  /// Finds the bars and texts below this object (once; the screen calls it before its own first use).
  void FindParts();
  void Awake() override { FindParts(); }

 private:
  bool found_ = false;
};

}  // namespace game
