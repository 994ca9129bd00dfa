/*
 * Lists the weapon catalogue as rows, refreshed each time the panel is enabled. Awake finds the
 * container and wires the back button; OnEnable copies the list from WeaponManager, adds missing
 * rows and hands each used row its weapon. The back button refreshes the profile before hiding
 * this panel.
 */
#include "game/menus/ChangeWeaponPlane.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Serialize.h"
#include "game/core/GameUtility.h"
#include "game/menus/SelfProfile.h"
#include "game/menus/WeaponItem_Profile.h"
#include "game/ui/EventTriggerListener.h"
#include "game/weapons/WeaponManager.h"

namespace game {

void ChangeWeaponPlane::Awake() {
  FindParts();
  EventTriggerListener::OnClickAddListener(
      GameUtility::FindDeepChild<engine::ui::Button>(transform(), "Button_Back"), [this] { OnClickBackBtn(); }, true);
}

void ChangeWeaponPlane::FindParts() {
  container = GameUtility::FindDeepChild(transform(), "GridLayoutGroup_WeaponContent");
}

void ChangeWeaponPlane::Serialize(Archive& ar) { ar.Field("rowTemplate", rowTemplate); }

void ChangeWeaponPlane::OnEnable() {
  // Without a WeaponManager the list is empty, so no row is built and existing ones are hidden.
  _weaponList = WeaponManager::Instance ? WeaponManager::Instance->Weapons : std::vector<std::shared_ptr<WeaponItem>>{};
  if (!container || !rowTemplate) {
    Debug::LogError("ChangeWeaponPlane: no row template or no \"GridLayoutGroup_WeaponContent\"");
    return;
  }
  // Rows from earlier visits are kept: with 12 rows and 15 weapons, three are added.
  while (_profileWeaponItemList.size() < _weaponList.size()) {
    GameObject* go = Instantiate(*rowTemplate.ptr, container);
    auto* row = go ? go->GetComponent<WeaponItem_Profile>() : nullptr;
    if (!row) {
      Debug::LogError("ChangeWeaponPlane: the row template has no WeaponItem_Profile");
      // A copy without the row component is destroyed and filling stops, since the list would
      // never reach the wanted size.
      if (go) Destroy(go);
      return;
    }
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
    _profileWeaponItemList.push_back(row);
  }
  for (size_t i = 0; i < _profileWeaponItemList.size(); ++i) {
    WeaponItem_Profile* row = _profileWeaponItemList[i].get();
    if (!row) continue;
    // Row i shows weapon i; rows past the end of the list are switched off.
    const bool used = i < _weaponList.size();
    row->gameObject()->SetActive(used);
    if (used) row->InitInfo(_weaponList[i]);
  }
}

void ChangeWeaponPlane::OnClickBackBtn() {
  if (SelfProfile::instance) SelfProfile::instance->ShowSelfInfoPlane();
  gameObject()->SetActive(false);
}

}  // namespace game
