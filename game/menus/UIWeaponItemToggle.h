#pragma once
// One card of the weapon screen's list (template "Weapon/WeaponItem"): the weapon's picture, the
// gold selection glow, the equipped mark and the padlock of a weapon not owned.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameCommon.h"

namespace game {

class WeaponItem;

class UIWeaponItemToggle : public MonoBehaviour {
 public:
  Ref<engine::ui::Toggle> tog_Toggle;     ///< on this object
  Ref<engine::ui::Image> img_WeaponItem;  ///< the picture
  Ref<GameObject> img_Light;              ///< selection glow
  Ref<GameObject> img_BiaoJi;             ///< equipped mark
  Ref<GameObject> img_Lock;               ///< not owned
  int32_t itemIndex = -1;                 ///< catalogue position

  int32_t ItemIndex() const { return itemIndex; }
  bool IsOn() const;
  /// Turns the card on or off (the glow follows).
  void IsOn(bool on);

  /// Fills the card from `record`. When `selectIndex` is the record's weaponIndex the card turns on and
  /// the screen shows the weapon; -1 only refreshes.
  void SetUI(const WeaponItem& record, int32_t selectIndex);

  void Awake() override;

 private:
  void FindParts();
  bool found_ = false;
};

}  // namespace game
