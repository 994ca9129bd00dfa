/*
 * Looks up the enemy types of one level in a table shared by the whole process. The map is checked
 * before the level, and a miss of either is logged and answered with nullptr.
 */
#include "game/core/UIBattleData.h"

namespace game {

UIBattleData& UIBattleData::Instance() {
  static UIBattleData* instance = new UIBattleData();  // never freed: read during shutdown too
  return *instance;
}

const std::vector<EnemyItem>* UIBattleData::GetLevelEnemyItems(int32_t mapIndex, int32_t levelIndex) const {
  auto map = enemyDic.find(mapIndex);
  if (map == enemyDic.end()) {
    Debug::LogError("无关卡数据，请检查关卡索引" + std::to_string(mapIndex));
    return nullptr;
  }
  // Levels count from 0, so a map with 3 levels accepts 0 to 2.
  if (levelIndex < 0 || levelIndex >= static_cast<int32_t>(map->second.size())) {
    Debug::LogError("无关卡数据，请检查关卡索引" + std::to_string(mapIndex) + "/" + std::to_string(levelIndex));
    return nullptr;
  }
  // Points into enemyDic itself, so it must not be kept across a change to that map's levels.
  return &map->second[static_cast<size_t>(levelIndex)];
}

}  // namespace game
