#pragma once
// A path line's curve: a cubic Bezier through four control points, sampled at t = i / 30 for
// i = 1..30 (the end point last, the start point left out) into the line on the same object, and
// sampled again 0.5 s after it starts (the layout may still be settling on the first frame).
//
// The control points are local to the object [canvas units]; the samples are in the same space.
#include <array>
#include <vector>

#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace game {

class BezierDemo : public MonoBehaviour {
 public:
  /// Start, two handles, end [canvas units, local].
  std::array<Vector3, 4> controlPoints{};
  /// The sampled points, as last drawn.
  std::vector<Vector3> points3;

  /// Samples the curve and hands the points to the line on this object.
  void DrawCurve();
  /// The point at t in [0, 1].
  Vector3 Evaluate(float t) const;

  void Awake() override;
  void Start() override;
  void Serialize(Archive& ar) override;

  static constexpr int kSegmentCount = 30;
  static constexpr float kRedrawDelay = 0.5f;  ///< [s]
};

}  // namespace game
