/*
 * Looks up the bars and gain texts of the attribute panel by child name, once per panel, so the
 * screen can write to them directly.
 */
#include "game/menus/UIWeaponAttributes.h"

#include "game/core/GameUtility.h"

namespace game {

void UIWeaponAttributes::FindParts() {
  // Awake and the screen may both call this, in either order; the first call does the search. The
  // flag is set before it, so a name not found then isn't looked up again.
  if (found_) return;
  found_ = true;
  Transform* t = transform();
  auto image = [t](const char* name) { return GameUtility::FindDeepChild<engine::ui::Image>(t, name); };
  auto text = [t](const char* name) { return GameUtility::FindDeepChild<engine::ui::Text>(t, name); };
  HurtSlider = image("HurtSlider");
  PreciseSlider = image("PreciseSlider");
  RateSlider = image("RateSlider");
  ClipSlider = image("ClipSlider");
  HurtScrollbar = image("HurtScrollbar");
  PreciseScrollbar = image("PreciseScrollbar");
  RateScrollbar = image("RateScrollbar");
  ClipScrollbar = image("ClipScrollbar");
  tx_Hurt = text("tx_Hurt");
  tx_Precise = text("tx_Precise");
  tx_Rate = text("tx_Rate");
  tx_Clip = text("tx_Clip");
}

}  // namespace game
