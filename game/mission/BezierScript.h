#pragma once
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace game::mission {

/// The spawn jump: the enemy follows a cubic Bezier curve through four points, then lands and
/// chases the player.
class BezierScript : public engine::MonoBehaviour {
 public:
  std::vector<Vector3> controlPoints;  ///< start, control 1, control 2, end
  int segmentNum = 60;                 ///< samples along the curve [Limit: >= 1]
  float jumpTime = 0.001f;             ///< least time between two steps [s]
  float runSpeed = 1.0f;               ///< the enemy type's; chooses the gait after landing
  static constexpr int kLandStep = 56;

  /// Starts the jump from the first control point.
  void Jump();
  static Vector3 Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);
  const std::vector<Vector3>& samples() const { return samples_; }
  int apexIndex() const { return apex_; }
  bool moving() const { return moving_; }
  bool landed() const { return landed_; }

  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void BeginMove();
  void Land();
  std::vector<Vector3> samples_;
  int step_ = 0;
  int apex_ = 0;
  bool moving_ = false;
  bool landed_ = false;
  double lastStep_ = 0.0;
};

}  // namespace game::mission
