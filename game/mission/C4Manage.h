#pragma once
// Drops timed C4 charges near the player during a mission.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game::mission {

class C4Manage : public engine::MonoBehaviour {
 public:
  std::string c4PointTag = "C4Point";
  std::vector<Ref<GameObject>> listParent;
  float minWaitTime = 10.0f, maxWaitTime = 20.0f;  ///< [s]
  std::shared_ptr<engine::Template> charge;
  /// Levels above this drop charges (none of the standard twelve do).
  static constexpr int32_t kFirstC4Level = 120;

  /// The point nearest the player's root; the earlier one wins a tie. nullptr without points.
  GameObject* NearestPoint() const;
  void OnGameStateChanged(GameState state);
  bool cycleRunning() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::Routine DropCycle();
  engine::RoutineHandle cycle_;
  engine::Random rng_ = engine::Random::ForObject("C4Manage", *this);
};

}  // namespace game::mission
