#pragma once
// Weapon attributes per upgrade level, filled at boot from the weapon attribute table.
#include <cstdint>
#include <map>

#include "game/core/GameCommon.h"

namespace game {

/// One weapon's values for upgrade levels 0 to 5 (each list has six entries when loaded).
struct WeaponDataAttributes {
  std::string weaponName;
  int32_t weaponIndex = 0;
  std::vector<int32_t> weaponAttackList;        ///< damage per bullet
  std::vector<int32_t> weaponPreciseList;       ///< precision, shown only
  std::vector<int32_t> weaponRateList;          ///< rate of fire, shown only
  std::vector<int32_t> weaponClipList;          ///< magazine size
  std::vector<int32_t> weaponUpgradePriceList;  ///< cash price of reaching the level
  bool operator==(const WeaponDataAttributes&) const = default;
};

class UIWeaponData {
 public:
  static UIWeaponData& Instance();
  std::map<std::string, WeaponDataAttributes> weaponAttributeDic;  ///< by weapon name

  /// The record of `name`; an empty record (no lists) after logging "不存在此key" + name.
  WeaponDataAttributes GetWeaponAttributeDicIndex(const std::string& name) const;

 private:
  UIWeaponData() = default;
};

}  // namespace game
