#pragma once

namespace game {

/// The thrown grenade: counts a grenade off the save each time it is thrown, that is each time it
/// becomes active (a pooled grenade waits inactive until it is thrown).
class GrenadeNumDeal : public engine::Component {
 public:
  int32_t i = 0;  ///< throws counted
  void OnEnable() override;
};

}  // namespace game
