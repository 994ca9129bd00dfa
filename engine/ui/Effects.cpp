#include "engine/ui/Effects.h"

#include <cmath>

namespace engine::ui {

int Shadow::Offsets(Vector2 (&out)[kMaxCopies]) const {
  out[0] = effectDistance;
  return 1;
}

int Outline::Offsets(Vector2 (&out)[kMaxCopies]) const {
  const float x = std::fabs(effectDistance.x), y = std::fabs(effectDistance.y);
  // Corners pulled in to the circle, so the outline is as thick on the diagonals as on the sides.
  const float cx = x * 0.7071f, cy = y * 0.7071f;
  const Vector2 ring[kMaxCopies] = {{x, 0}, {-x, 0}, {0, y}, {0, -y}, {cx, cy}, {-cx, cy}, {cx, -cy}, {-cx, -cy}};
  for (int i = 0; i < kMaxCopies; ++i) out[i] = ring[i];
  return kMaxCopies;
}

void Shadow::Serialize(Archive& ar) {
  ar.Field("effectColor", effectColor);
  ar.Field("effectDistance", effectDistance);
}

}  // namespace engine::ui
