#pragma once
// On the target while it is in front of the player and well inside the screen, otherwise on a
// border `devValue` pixels inside the screen, turned the way the target lies (see TargetArrows.h).
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace game::mission {

class CArrowLockAt : public engine::MonoBehaviour {
 public:
  /// The live one: set when it wakes, cleared when it goes.
  static CArrowLockAt* Instance;

  Ref<Transform> target;
  Ref<Transform> self;      ///< whose view it shows; empty in data: the object "Player"
  float devValue = 100.0f;  ///< how far inside the screen edges it keeps [px]

  /// The show area's half sizes: half the screen less devValue [px].
  float halfWidth() const { return w_; }
  float halfHeight() const { return h_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void FitScreen();
  Quaternion startRotation_{1, 0, 0, 0};
  float w_ = 0.0f, h_ = 0.0f;
  int screenW_ = 0, screenH_ = 0;  ///< the screen w_ and h_ were taken from
};

}  // namespace game::mission
