#include "engine/ui/Effects.h"

#include <cmath>

namespace engine::ui {

int Shadow::Offsets(Vector2 (&out)[kMaxCopies]) const {
  out[0] = effectDistance;
  return 1;
}

int Outline::Offsets(Vector2 (&out)[kMaxCopies]) const {
  // Four diagonal copies: each edge of a stroke is covered by two of them, `effectDistance` deep, at half
  // the cost of eight (a label's glyphs are drawn five times, not nine).
  const float x = std::fabs(effectDistance.x), y = std::fabs(effectDistance.y);
  const Vector2 corners[4] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}};
  for (int i = 0; i < 4; ++i) out[i] = corners[i];
  return 4;
}

void Shadow::Serialize(Archive& ar) {
  ar.Field("effectColor", effectColor);
  ar.Field("effectDistance", effectDistance);
}

}  // namespace engine::ui
