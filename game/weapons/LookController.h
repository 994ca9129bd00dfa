#pragma once
#include <string>

#include "game/core/GameCommon.h"

namespace kits::fps {
class FirstPersonInput;
}  // namespace kits::fps

namespace game {

/// Feeds the kit's look axes from the touch controls while active.
class LookController : public engine::Component {
 public:
  float GetLook(std::string_view axis) const;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<kits::fps::FirstPersonInput> input_;
};

}  // namespace game
