#pragma once
// A pooled hit effect that returns itself to the pool when its time is up.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace game::mission {

class ShootEffectScript : public engine::MonoBehaviour {
 public:
  float hitParticleDuration = 5.5f;  ///< [s]
  /// Back to the pool after `targetTime` seconds; 0 means hitParticleDuration, another value
  /// becomes the new hitParticleDuration.
  void DesSpawn(float targetTime);
  void Serialize(engine::Archive& ar) override;
};

}  // namespace game::mission
