#pragma once
// An arrow image above the target while it is in the middle of the view, moved in from the edge
// near the edges, held on the screen border when the target is off screen (see TargetArrows.h).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace engine {
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

namespace game::mission {

class ArrowAt : public engine::MonoBehaviour {
 public:
  /// The live one: set when it wakes, cleared when it goes.
  static ArrowAt* Instance;

  static constexpr float kEdge = 50.0f;   ///< border margin and the inward step near the edge [px]
  static constexpr float kLift = 100.0f;  ///< how far above a target in the middle [px]

  Ref<Transform> targer;             ///< the target (spelt as the scenes store it)
  Ref<engine::ui::Image> selfChild;  ///< the arrow image
  int zone = 1;                      ///< 1 middle, 2 near the edge, 3 off screen; as of the last frame

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;
};

}  // namespace game::mission
