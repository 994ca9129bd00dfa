// Operations of core holders that are answered from the local archive; they live here so the
// core module does not depend on the archive.
#include "game/core/GameConst.h"
#include "game/core/UIBattleData.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/UIMapData.h"

namespace game {

// True when the map's stored unlock number is non-zero, so an open map (1) gives true; an index
// outside the list is logged and gives false.
bool GameConst::CheckIsLocked(int mapIndex) const {
  const auto& names = UIMapData::Instance().GoNameList();
  if (mapIndex < 0 || mapIndex >= static_cast<int>(names.size())) {
    Debug::LogError("CheckIsLocked: no map at index " + std::to_string(mapIndex));
    return false;
  }
  return ArchiveData::Instance().GetIsUnLockedNum(names[static_cast<size_t>(mapIndex)]) != 0;
}

// Adds 1 for each map from 0 to mapIndex, plus the stored level where the unlock number is exactly
// 1: map 0 open at level 3 and map 1 closed give (3 + 1) + 1 = 5 for index 1. A negative index
// gives 0.
int32_t GameConst::DownMapIndexUnlockLevelNum(int mapIndex) const {
  const auto& names = UIMapData::Instance().GoNameList();
  if (mapIndex >= static_cast<int>(names.size())) {
    Debug::LogError("DownMapIndexUnlockLevelNum: no map at index " + std::to_string(mapIndex));
    mapIndex = static_cast<int>(names.size()) - 1;
  }
  auto& archive = ArchiveData::Instance();
  int32_t sum = 0;
  for (int i = 0; i <= mapIndex; ++i) {
    const std::string& name = names[static_cast<size_t>(i)];
    if (archive.GetIsUnLockedNum(name) == 1) sum += archive.GetMapLevel(name);
    sum += 1;
  }
  return sum;
}

void UIBattleData::EquipmentWeaponList() {
  auto& archive = ArchiveData::Instance();
  // Cleared first so that repeated calls still leave two entries, each at its slot's index.
  equipmentWeaponNameList.clear();
  equipmentWeaponNameList.push_back(archive.GetEquipmentWeapons(0));
  equipmentWeaponNameList.push_back(archive.GetEquipmentWeapons(1));
}

}  // namespace game
