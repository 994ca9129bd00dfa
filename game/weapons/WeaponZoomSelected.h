#pragma once
// On a sniper weapon's model: announces that the weapon is in the hand.
#include "engine/core/MonoBehaviour.h"
#include "game/core/GameCommon.h"

namespace game {

class WeaponZoomSelected : public engine::MonoBehaviour {
 public:
  static constexpr float kAnnounceDelay = 0.05f;  ///< [s] after the weapon comes out
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Announce();
  engine::RoutineHandle wait_;
};

}  // namespace game
