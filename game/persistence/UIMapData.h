#pragma once
// The table of the four maps and the player's current map and level selection (not saved).
#include <cstdint>

#include "game/core/GameCommon.h"

namespace game {

class UIMapData {
 public:
  /// The one instance, made on first use.
  static UIMapData& Instance();

  int32_t eachMapLevelCount = 12;
  int32_t currentMap = 0;       ///< 0..3
  std::string currentMapName;   ///< object name of the selected map, the archive's map key
  int32_t currentMapLevel = 0;  ///< 0-based
  int32_t mapHeadshots = 3;     ///< head-shot goal of a level = this + level index
  std::vector<std::string> m_goNameList{"ChooseMapBtn1", "ChooseMapBtn2", "ChooseMapBtn3", "ChooseMapBtn4"};
  std::vector<std::string> m_mapNameList{"Abandoned Town", "Military Area", "Enemy Barracks", "Biochemical Institute"};
  int32_t GuanKaCashReward = 2000;  ///< level cash reward of map 0
  int32_t GuanKaGoldReward = 2;     ///< level gold reward of map 0

  const std::vector<std::string>& GoNameList() const { return m_goNameList; }
  /// The level scene of currentMapName; "Scene1" for any other name.
  std::string GetSceneName() const;

 private:
  UIMapData() = default;
};

}  // namespace game
