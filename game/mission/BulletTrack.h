#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace game::mission {

/// The tracer: a short streak whose head runs from the start to the end point at moveSpeed and whose
/// tail follows `streakLength` behind, never behind the start. Drawn by a LineRenderer on the same
/// object (tail to head), or by a TrailRenderer that emits while it moves. It is put away once the
/// tail has reached the end point, or after destryTime at the latest.
class BulletTrack : public engine::MonoBehaviour {
 public:
  Vector3 _startPositon{0.0f}, _endPosition{0.0f};
  float moveSpeed = 10.0f;    ///< [m/s]
  float destryTime = 1.0f;    ///< [s]
  float streakLength = 0.0f;  ///< [m] [Limit: >= 0]
  bool _isCreate = false;
  Vector3 direction{0.0f};
  bool isCanDoMove = false;

  void DoMove(const Vector3& start, const Vector3& end);
  void DestroyObj();
  /// The streak's ends as drawn this frame.
  Vector3 head() const { return transform()->position(); }
  Vector3 tail() const;
  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void DrawStreak();
  float travelled_ = 0.0f;  ///< how far the head would be without stopping at the end [m]
};

}  // namespace game::mission
