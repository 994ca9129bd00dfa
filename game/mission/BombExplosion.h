#pragma once
// A prop that blows up (a barrel): the blast, its sound, and the prop goes.
#include <unordered_set>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"
#include "game/mission/Demolition.h"

namespace game::mission {

class BombExplosion : public engine::MonoBehaviour {
 public:
  BlastSettings settings;
  bool m_HaveExploded = false;
  std::unordered_set<const engine::Transform*> m_RootTransformsHitByThisExplosion;
  static constexpr BlastDamage kDamage{100.0f, 15.0f, 0.3f};

  /// Blows the prop up (once): the blast, the sound, and the prop goes at the end of the frame.
  void DoBoom();
  /// The blast alone.
  int DoExplode();

  void Awake() override;
  void Serialize(engine::Archive& ar) override;
};

}  // namespace game::mission
