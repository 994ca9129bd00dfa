#pragma once
// Collects the scene's points tagged "PlayerPosition"; it does not move the player.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "game/core/GameCommon.h"

namespace game::mission {

class RandomPlayerPosition : public engine::MonoBehaviour {
 public:
  std::vector<Ref<engine::Transform>> playerPositionList;
  void Awake() override;
};

}  // namespace game::mission
