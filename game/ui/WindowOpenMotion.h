#pragma once
// The opening of a window: each time its object becomes active, it grows from `fromScale` of its
// own scale to that scale and fades in from transparent to its own opacity (its canvas group, else
// its graphic), over `duration` with an out-quad ease, in unscaled time (a paused mission's windows
// open too). When it is deactivated it is put back at rest. A window with its own opening animation
// leaves this out. The kit puts it on every window root; the window wrapper carries one that only
// fades its backdrop in (fromScale 1).
#include "engine/tween/Tween.h"
#include "game/core/GameCommon.h"

namespace game {

class WindowOpenMotion : public MonoBehaviour {
 public:
  float fromScale = 0.92f;  ///< of the object's own scale [Limit: > 0]
  float duration = 0.2f;    ///< [s] [Limit: >= 0]
  bool fade = true;         ///< also fade in

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

  /// True while the opening plays.
  bool IsPlaying() const { return scale_.IsPlaying() || alpha_.IsPlaying(); }

 private:
  void Stop();
  Vector3 restScale_{1.0f};
  float restAlpha_ = 1.0f;
  TweenHandle scale_, alpha_;
};

}  // namespace game
