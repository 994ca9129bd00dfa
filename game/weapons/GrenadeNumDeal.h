#pragma once

namespace game {

/// The thrown grenade: counts a grenade off the save each time it is thrown. The first activation
/// is the object being prepared (pooled), not a throw.
class GrenadeNumDeal : public engine::Component {
 public:
  int32_t i = 0;  ///< activations seen
  void OnEnable() override;
};

}  // namespace game
