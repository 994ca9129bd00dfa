#pragma once
// The weapon choice panel of the map screen: the owned weapons (and the grenade while any are
// stored) in one grid, the others, dearest first, greyed in a second. Choosing an owned gun that is
// not equipped yet puts it into the map screen's shown slot (UIMap::showWeaponIndex). A press on
// the panel's own background closes it.
//
//   panel->gameObject()->SetActive(true);
//   panel->UpdateWeaponListInfos();   // bound to the control that opens the panel
#include <vector>

#include "engine/core/Serialize.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameCommon.h"

namespace game {

class WeaponItem;
class WeaponChooseItemInGame;

class WeaponChooseInGame : public MonoBehaviour, public engine::ui::IPointerDownHandler {
 public:
  static WeaponChooseInGame* instance;

  Ref<Transform> ownedWeaponContent;                          ///< "GridLayOutGroup"
  Ref<Transform> unownedWeaponContent;                        ///< "GridLayOutGroup_Unowned"
  std::vector<WeaponItem*> weaponList;                        ///< the catalogue, as last read
  std::vector<WeaponChooseItemInGame*> inGameWeaponItemList;  ///< the rows, one per catalogue weapon
  std::vector<WeaponItem*> ownedWeaponItemList, unOwnedWeaponItemList;

  /// Sorts the catalogue into owned and unowned, makes the rows once, and fills them.
  void UpdateWeaponListInfos();
  /// A row chose `weapon`: equip it in the shown slot when it is an owned gun not equipped yet,
  /// then close.
  void ChooseWeapon(WeaponItem* weapon, bool isOwned);
  void Close();

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void Awake() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;
};

}  // namespace game
