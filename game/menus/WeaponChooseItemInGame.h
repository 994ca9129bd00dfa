#pragma once
// One row of the weapon choice panel (template "Game/WeaponChooseItemInGame"): the weapon's white
// picture and name, white when owned and grey otherwise.
#include "engine/core/Serialize.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"

namespace game {

class WeaponItem;

class WeaponChooseItemInGame : public MonoBehaviour {
 public:
  Ref<engine::ui::Image> weaponIconImg;     ///< "Image_Weapon"
  Ref<engine::ui::Text> weaponNameTxt;      ///< "Text_WeaponName"
  Ref<engine::ui::Button> equipBtn;         ///< "Button_Buy"
  Ref<GameObject> buyTipsAndPriceImg;       ///< "Image_CostMoney": stays hidden
  Color unOwnedColor{0.5f, 0.5f, 0.5f, 1};  ///< grey
  bool isOwnedWeapon = false;
  WeaponItem* currentItem = nullptr;  ///< the catalogue keeps its records for the run

  /// Shows `weapon`: owned (the grenade while any are stored; the lent trial weapon counts too)
  /// in white, else in grey.
  void InitInfo(WeaponItem* weapon);

  void Awake() override;
  void Serialize(Archive& ar) override;

 private:
  void FindParts();
};

}  // namespace game
