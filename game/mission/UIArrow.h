#pragma once
// Follows the target's screen point, kept inside its canvas; its `arrow` turns toward it (see
// TargetArrows.h).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace engine {
namespace ui {
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game::mission {

class UIArrow : public engine::MonoBehaviour {
 public:
  /// The live one: set when it wakes, cleared when it goes.
  static UIArrow* Instance;

  Ref<Transform> target;
  Ref<engine::ui::Canvas> canvas;            ///< the area it stays in; empty in data: the one above it
  Ref<Transform> arrow;                      ///< turned to point at the target (its up is the tip)
  Ref<engine::ui::RectTransform> rectTrans;  ///< what moves; empty in data: its own

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;
};

}  // namespace game::mission
