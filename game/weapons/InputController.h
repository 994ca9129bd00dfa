#pragma once
#include <string>

#include "game/core/GameCommon.h"

namespace kits::fps {
class FirstPersonInput;
}  // namespace kits::fps

namespace game {

/// Feeds the kit's move axes from the touch controls while active.
class InputController : public engine::Component {
 public:
  float GetMove(std::string_view axis) const;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<kits::fps::FirstPersonInput> input_;
};

}  // namespace game
