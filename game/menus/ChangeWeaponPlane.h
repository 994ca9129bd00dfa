#pragma once
// The profile's weapon overview: one row per catalogue weapon, dimmed when not owned, with a buy hint
// that leads to the weapon screen (or the shop, for grenades). Rows are built once and reused.
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace game {

class WeaponItem;
class WeaponItem_Profile;

class ChangeWeaponPlane : public MonoBehaviour {
 public:
  Asset<Template> rowTemplate;  ///< set in the layout
  Ref<Transform> container;     ///< "GridLayoutGroup_WeaponContent"
  std::vector<std::shared_ptr<WeaponItem>> _weaponList;
  std::vector<Ref<WeaponItem_Profile>> _profileWeaponItemList;

  void OnClickBackBtn();

  void Awake() override;
  void OnEnable() override;
  void Serialize(Archive& ar) override;

 private:
  void FindParts();
};

}  // namespace game
