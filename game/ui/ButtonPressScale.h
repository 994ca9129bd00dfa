#pragma once
// Squeezes a control while it is held: on a press it scales to `pressedScale` of the scale it had
// over `duration`, on the release it goes back. In unscaled time, so it also works in a paused
// mission. A control that is not interactable does not react. The kit puts it on every button.
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameCommon.h"

namespace game {

class ButtonPressScale : public MonoBehaviour,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler {
 public:
  float pressedScale = 0.95f;  ///< of the scale at the press [Limit: > 0]
  float duration = 0.08f;      ///< each way [s] [Limit: >= 0]

  bool isPressed() const { return pressed_; }

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 private:
  void ScaleTo(Vector3 end);
  bool pressed_ = false;
  Vector3 rest_{1.0f};  ///< the scale before the press, restored on the release
  TweenHandle tween_;
};

}  // namespace game
