#pragma once
// A timed C4 charge: blows up when its time is up (the blast of Demolition.h).
#include <unordered_set>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"
#include "game/mission/Demolition.h"

namespace game::mission {

class C4Explosion : public engine::MonoBehaviour {
 public:
  BlastSettings settings;
  float c4StayTime = 5.0f;  ///< placement to blast [s]
  bool m_HaveExploded = false;
  std::unordered_set<const engine::Transform*> m_RootTransformsHitByThisExplosion;
  static constexpr BlastDamage kDamage{100.0f, 10.0f, 0.5f};

  void OnGameStateChanged(GameState state);

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void Blow();
  void Silence();
  engine::RoutineHandle fuse_;
};

}  // namespace game::mission
