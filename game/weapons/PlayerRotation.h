#pragma once
#include "game/core/GameCommon.h"

namespace game {

/// Spins its object a quarter turn a frame (a display piece).
class PlayerRotation : public engine::Component {
 public:
  void Update() override;
};

}  // namespace game
