/*
 * Samples a cubic curve into points3 and passes them to the line component on the same object,
 * once in Awake and again after a delay set in Start.
 */
#include "game/menus/BezierDemo.h"

#include "game/menus/UILineRenderer.h"

namespace game {

// The four weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
Vector3 BezierDemo::Evaluate(float t) const {
  const float u = 1.0f - t;
  const auto& p = controlPoints;
  return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

void BezierDemo::DrawCurve() {
  // Without this the second draw would append 30 more points to the first 30.
  points3.clear();
  points3.reserve(kSegmentCount);
  for (int i = 1; i <= kSegmentCount; ++i) points3.push_back(Evaluate(static_cast<float>(i) / kSegmentCount));
  if (auto* line = gameObject()->GetComponent<UILineRenderer>()) line->SetPositions(points3);
}

void BezierDemo::Awake() { DrawCurve(); }

void BezierDemo::Start() {
  Invoke([this] { DrawCurve(); }, kRedrawDelay);
}

void BezierDemo::Serialize(Archive& ar) {
  std::vector<Vector3> points(controlPoints.begin(), controlPoints.end());
  ar.Field("controlPoints", points);
  // A list shorter than four leaves the remaining control points unchanged; extra entries are
  // ignored.
  if (ar.IsReading())
    for (size_t i = 0; i < controlPoints.size() && i < points.size(); ++i) controlPoints[i] = points[i];
}

}  // namespace game
