#pragma once
// Mission-wide data: the per-map enemy tables, the equipped weapons and the star flags.
#include <array>
#include <cstdint>
#include <map>

#include "game/core/GameCommon.h"

namespace game {

class WeaponItem;  // a record of the weapon catalogue

/// One enemy type of one level, as read from the enemy table; converted when a mission starts.
struct EnemyItem {
  std::string enemyStr;  ///< object name of an enemy template under "Game/Zombies/"
  std::string walkSpeed;
  std::string runSpeed;
  std::string health;
  bool operator==(const EnemyItem&) const = default;
};

class UIBattleData {
 public:
  /// The one instance, made on first use; lives for the process.
  static UIBattleData& Instance();

  /// Map index -> levels (0-based) -> enemy types of that level, in table order.
  std::map<int32_t, std::vector<std::vector<EnemyItem>>> enemyDic;
  /// Weapon names in equipment slots 0 and 1.
  std::vector<std::string> equipmentWeaponNameList;
  /// The weapon held in the mission; not owned (the catalogue keeps its records for the run).
  WeaponItem* CurrentWeaponItem = nullptr;
  /// Stars 0, 1 and 2 of the running mission.
  std::array<bool, 3> isStarLight{false, false, false};

  /// Refills equipmentWeaponNameList from the archive's slots 0 and 1. Defined with the archive
  /// (game_persistence).
  void EquipmentWeaponList();

  /// The enemy types of a level, or nullptr after logging "无关卡数据，请检查关卡索引" and the
  /// map index (and the level, when only the level is missing).
  const std::vector<EnemyItem>* GetLevelEnemyItems(int32_t mapIndex, int32_t levelIndex) const;

 private:
  UIBattleData() = default;
};

}  // namespace game
