#pragma once
// Lets tweens fade UI: forwards IFadeTarget to the canvas group on its object,
// else to its graphic. Being a component, a fade tween is tied to it and dies
// with the object.
//
//   game::DOFadeUI(image->gameObject(), 0.0f, 1.5f).SetEase(Ease::Linear);
// In data, put a "UIFade" next to a "TweenAnimation" of type "Fade".
#include "engine/tween/Tween.h"
#include "game/core/GameCommon.h"

namespace game {

class UIFade : public Component, public IFadeTarget {
 public:
  float GetAlpha() const override;
  void SetAlpha(float alpha) override;

  /// The adapter on `go`, added when missing; nullptr for no object.
  static UIFade* For(GameObject* go);
};

/// Fades the canvas group or graphic on `go` to `endAlpha` over `duration`
/// seconds.
TweenHandle DOFadeUI(GameObject* go, float endAlpha, float duration);

}  // namespace game
