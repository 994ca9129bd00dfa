#pragma once
// One row of the profile's weapon overview.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"

namespace game {

class WeaponItem;

class WeaponItem_Profile : public MonoBehaviour {
 public:
  Ref<engine::ui::Image> Image_Weapon;
  Ref<engine::ui::Button> Button_Buy;
  Ref<engine::ui::Text> Text_WeaponName;
  Ref<GameObject> Image_CostMoney;                     ///< buy hint with the price
  Ref<engine::ui::Text> Text_Cost;                     ///< the hint's price
  Ref<engine::ui::Image> background;                   ///< the row's own picture
  Ref<GameObject> img_BgMask;                          ///< dims a weapon not owned
  Color _ownedColor_WeaponBg, _ownedColor_WeaponName;  ///< as laid out
  bool _isOwnedWeapon = false;
  std::shared_ptr<WeaponItem> _currentItem;

  void InitInfo(std::shared_ptr<WeaponItem> weapon);
  void OnClickMoneyCostBuy();

  void Awake() override;

 private:
  void FindParts();
  bool found_ = false;
};

}  // namespace game
