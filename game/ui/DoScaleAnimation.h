#pragma once
// A ripple that draws the eye to a button: every `invokeTime` seconds a copy of
// the image on the second child grows to `targetScale` and fades out over
// `time`, then goes. With the defaults a ripple starts every second and
// lives 1.5 s, so two overlap.
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameCommon.h"

namespace game {

class DoScaleAnimation : public MonoBehaviour {
 public:
  Ref<engine::ui::Image> createImg;  ///< the image on child index 1: the ripple's picture
  float time = 1.5f;                 ///< life of one ripple [s] [Limit: > 0]
  float alphaNum = 0.5f;             ///< starting opacity [0, 1]
  float targetScale = 1.2f;          ///< final scale, all axes
  float invokeTime = 1.0f;           ///< between ripples [s] [Limit: > 0]
  Ease targetEase = Ease::Linear;    ///< of the growth (the fade is linear)

  void Awake() override;
  void OnEnable() override;
  void Serialize(Archive& ar) override;

  /// Starts one ripple now; returns the copy (nullptr without an image to
  /// copy).
  GameObject* Ripple();

 private:
  Routine Run();
};

}  // namespace game
