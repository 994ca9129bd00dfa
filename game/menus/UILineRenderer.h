#pragma once
// A line drawn by the UI: a ribbon of quads through points given in the object's own canvas
// units, so it sits in the canvas with the art around it and scales with it on every screen
// shape. Its colour runs from startColor at the first point to endColor at the last; `sprite`
// (optional) spans the ribbon's width and is drawn once per segment along it, so a dashed sprite
// gives one dash per segment and a soft-edged one a glowing line.
//
// The object's rectangle decides when the line is culled: size it to cover the points.
#include <memory>
#include <vector>

#include "engine/core/Serialize.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameCommon.h"

namespace game {

class UILineRenderer : public engine::ui::Graphic {
 public:
  /// The points, local to this object's pivot [canvas units].
  std::vector<Vector3> positions;
  float width = 12.0f;  ///< [canvas units] [Limit: > 0]
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};

  void SetPositions(const std::vector<Vector3>& points) { positions = points; }
  int positionCount() const { return static_cast<int>(positions.size()); }
  const std::shared_ptr<Sprite>& sprite() const { return sprite_.ptr; }
  void SetSprite(std::shared_ptr<Sprite> sprite);

  void Populate(engine::ui::DrawContext& ctx) override;
  void Serialize(Archive& ar) override;

 private:
  Asset<Sprite> sprite_;
};

}  // namespace game
