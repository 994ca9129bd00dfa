/*
 * Shrinks a control on a primary press and returns it on release. OnPointerDown stores the current
 * scale in rest_, and pressed_ marks that value as the one to go back to, so a release without a
 * counted press does nothing.
 */
#include "game/ui/ButtonPressScale.h"

#include "engine/core/Serialize.h"
#include "engine/ui/Selectable.h"

namespace game {

void ButtonPressScale::OnPointerDown(engine::ui::PointerEventData& e) {
  if (e.button != 0 || pressed_) return;
  // Checked on the press only; a control disabled while held still gets its scale back on release.
  if (auto* s = GetComponent<engine::ui::Selectable>(); s && !s->IsInteractable()) return;
  pressed_ = true;
  rest_ = transform()->localScale();
  ScaleTo(rest_ * pressedScale);
}

void ButtonPressScale::OnPointerUp(engine::ui::PointerEventData& e) {
  if (e.button != 0 || !pressed_) return;
  pressed_ = false;
  ScaleTo(rest_);
}

void ButtonPressScale::OnDisable() {
  // A control hidden while held comes back at its own size.
  tween_.Kill();
  if (pressed_) transform()->SetLocalScale(rest_);
  pressed_ = false;
}

void ButtonPressScale::ScaleTo(Vector3 end) {
  // Ends the running tween first, so that two never write the same scale.
  tween_.Kill();
  tween_ = DOScale(transform(), end, duration).SetEase(Ease::OutQuad).SetUpdate(true);
}

void ButtonPressScale::Serialize(Archive& ar) {
  ar.Field("pressedScale", pressedScale);
  ar.Field("duration", duration);
  if (ar.IsReading()) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(pressedScale > 0)) throw SerializeError(ar.where() + ".pressedScale: expected a number above 0");
    if (!(duration >= 0)) throw SerializeError(ar.where() + ".duration: expected 0 or more seconds");
  }
}

}  // namespace game
