/*
 * Splits the weapon catalogue into owned and unowned weapons, shows both through one reused set of
 * rows, and turns a chosen row into an equipment change. UpdateWeaponListInfos takes a snapshot,
 * so it has to run again after ownership or the grenade count changes. A row passes its weapon
 * back through the static instance to ChooseWeapon, which updates the archive and the battle data
 * together and hides the panel.
 */
#include "game/menus/WeaponChooseInGame.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "game/core/GameUtility.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/menus/UIMap.h"
#include "game/menus/WeaponChooseItemInGame.h"
#include "game/persistence/ArchiveData.h"
#include "game/weapons/WeaponManager.h"

namespace game {

WeaponChooseInGame* WeaponChooseInGame::instance = nullptr;

void WeaponChooseInGame::Awake() {
  instance = this;
  ownedWeaponContent = GameUtility::FindDeepChild(transform(), "GridLayOutGroup");
  unownedWeaponContent = GameUtility::FindDeepChild(transform(), "GridLayOutGroup_Unowned");
}

void WeaponChooseInGame::OnDestroy() {
  // Leaves the pointer alone when another panel has already taken it over.
  if (instance == this) instance = nullptr;
}

void WeaponChooseInGame::UpdateWeaponListInfos() {
  weaponList.clear();
  ownedWeaponItemList.clear();
  unOwnedWeaponItemList.clear();
  WeaponManager* catalogue = WeaponManager::Instance;
  // Without a catalogue the three lists stay empty and the rows keep what they showed before.
  if (!catalogue) return;
  const int32_t grenades = ArchiveData::Instance().GetGrenadeNum();
  for (const auto& w : catalogue->Weapons) {
    if (!w) continue;
    weaponList.push_back(w.get());
    // The grenade is a consumable: its stored count decides, not the owned flag.
    const bool owned = w->isGrenade ? grenades > 0 : w->owned;
    (owned ? ownedWeaponItemList : unOwnedWeaponItemList).push_back(w.get());
  }
  // Dearest first; the stable sort keeps catalogue order among equal prices, so 300, 900, 300
  // becomes 900 followed by the two 300s in their old order.
  std::stable_sort(unOwnedWeaponItemList.begin(), unOwnedWeaponItemList.end(),
                   [](const WeaponItem* a, const WeaponItem* b) { return a->cashPrice > b->cashPrice; });

  std::shared_ptr<Template> rowTemplate = ResourceManager::Instance().GetWeaponChooseItem();
  // Rows are kept between calls, so only the shortfall is created: 8 weapons with 6 rows make 2
  // more. They start in the owned grid, and the fill below moves them as needed.
  while (rowTemplate && inGameWeaponItemList.size() < weaponList.size()) {
    GameObject* go = Instantiate(*rowTemplate, ownedWeaponContent ? ownedWeaponContent.get() : transform());
    auto* row = go ? go->GetComponent<WeaponChooseItemInGame>() : nullptr;
    if (!row) {
      if (go) Component::Destroy(go);
      Debug::LogError("WeaponChooseInGame: the row template " + std::string(ResourceManager::kWeaponChooseItem) +
                      " has no WeaponChooseItemInGame");
      // Retrying would fail the same way and never end the loop; the fill copes with too few rows.
      break;
    }
    go->transform()->SetLocalScale({1, 1, 1});
    inGameWeaponItemList.push_back(row);
  }
  // Shared by both fills: with 3 owned and 5 unowned weapons, rows 0 to 2 go to the first grid and
  // 3 to 7 to the second.
  size_t k = 0;
  auto fill = [&](const std::vector<WeaponItem*>& list, Transform* parent) {
    for (WeaponItem* w : list) {
      if (k >= inGameWeaponItemList.size()) return;
      WeaponChooseItemInGame* row = inGameWeaponItemList[k++];
      if (parent) row->transform()->SetParent(parent, false);
      // A reused row may sit anywhere in its grid from an earlier fill; moving each to the end in
      // turn makes the display follow the list order.
      row->transform()->SetAsLastSibling();
      row->gameObject()->SetActive(true);
      row->InitInfo(w);
    }
  };
  fill(ownedWeaponItemList, ownedWeaponContent.get());
  fill(unOwnedWeaponItemList, unownedWeaponContent.get());
  // Rows left over from a longer catalogue are hidden, not destroyed, and can serve again.
  for (; k < inGameWeaponItemList.size(); ++k) inGameWeaponItemList[k]->gameObject()->SetActive(false);
}

void WeaponChooseInGame::ChooseWeapon(WeaponItem* weapon, bool isOwned) {
  if (!weapon || !isOwned) return;
  auto& names = UIBattleData::Instance().equipmentWeaponNameList;
  const std::string& name = weapon->WeaponName();
  const bool equipped = std::find(names.begin(), names.end(), name) != names.end();
  // The grenade is kept out of the gun slots, and a gun already in one slot can't fill a second.
  // Such a choice just closes the panel.
  if (weapon->isGun && !weapon->isGrenade && !equipped) {
    const int32_t slot = UIMap::Instance ? UIMap::Instance->showWeaponIndex : 0;
    if (slot >= 0) {
      ArchiveData::Instance().SetEquipmentWeapons(slot, name);
      // The list may be shorter than the slot number: slot 1 with an empty list grows it to 2
      // entries, leaving slot 0 as an empty name.
      if (names.size() <= static_cast<size_t>(slot)) names.resize(static_cast<size_t>(slot) + 1);
      names[static_cast<size_t>(slot)] = name;
      if (UIMap::Instance) UIMap::Instance->SetShowBelowWeapon();
      ArchiveData::Instance().SetPlayerLastUsedWeaponName(name);
    }
  }
  Close();
}

void WeaponChooseInGame::Close() { gameObject()->SetActive(false); }

void WeaponChooseInGame::OnPointerDown(engine::ui::PointerEventData& e) {
  // Compares with the object actually pressed, so a press on a child such as a row doesn't close
  // the panel.
  if (e.rawPointerPress.get() == gameObject()) Close();
}

void WeaponChooseInGame::Serialize(Archive&) {}

}  // namespace game
