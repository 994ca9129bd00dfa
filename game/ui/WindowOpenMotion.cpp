/*
 * Animates a window's opening from values recorded in Awake, and puts those values back whenever
 * the motion is stopped.
 */
#include "game/ui/WindowOpenMotion.h"

#include "engine/core/Serialize.h"
#include "game/ui/UIFade.h"

namespace game {

void WindowOpenMotion::Awake() {
  // Must be read before OnEnable shrinks the object, or the reduced scale would become the resting
  // one.
  restScale_ = transform()->localScale();
  if (fade) restAlpha_ = UIFade::For(gameObject())->GetAlpha();
}

void WindowOpenMotion::OnEnable() {
  // Restores the rest state first, so a duration of 0 simply shows the window at full size.
  Stop();
  if (duration <= 0) return;
  transform()->SetLocalScale(restScale_ * fromScale);
  scale_ = DOScale(transform(), restScale_, duration).SetEase(Ease::OutQuad).SetUpdate(true);
  if (fade) {
    UIFade* target = UIFade::For(gameObject());
    target->SetAlpha(0.0f);
    alpha_ = DOFade(target, restAlpha_, duration).SetEase(Ease::OutQuad).SetUpdate(true);
  }
}

void WindowOpenMotion::OnDisable() { Stop(); }

void WindowOpenMotion::Stop() {
  scale_.Kill();
  alpha_.Kill();
  transform()->SetLocalScale(restScale_);
  if (fade) UIFade::For(gameObject())->SetAlpha(restAlpha_);
}

void WindowOpenMotion::Serialize(Archive& ar) {
  ar.Field("fromScale", fromScale);
  ar.Field("duration", duration);
  ar.Field("fade", fade);
  if (ar.IsReading()) {
    // The negated tests also reject NaN, for which every ordered comparison is false.
    if (!(fromScale > 0)) throw SerializeError(ar.where() + ".fromScale: expected a number above 0");
    if (!(duration >= 0)) throw SerializeError(ar.where() + ".duration: expected 0 or more seconds");
  }
}

}  // namespace game
