#pragma once
// A tween authored in data: one animation of its object (or of `target`), made when the component
// first wakes and played at once unless autoPlay is off.
//
//   { "type": "TweenAnimation", "animationType": "Scale", "endValue": 1.2, "duration": 0.3,
//     "ease": "OutBack", "loops": -1, "loopType": "Yoyo", "autoPlay": false, "autoKill": false }
//
// animationType: "Scale" | "Move" | "LocalMove" | "Rotate" | "LocalRotate" | "Fade".
// endValue: [x, y, z], or a number (uniform scale, or the alpha for Fade). Rotations are Euler degrees.
// ease: a name ("OutBack") or its number; loopType: "Restart" | "Yoyo" | "Incremental" or 0..2.
// Fade drives the first component of the object that implements IFadeTarget.
// Restartable animations want autoKill false; DORestart on one that has died makes it anew, from the
// object's state at that moment.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Serialize.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class TweenAnimationType : int { Scale, Move, LocalMove, Rotate, LocalRotate, Fade };

class TweenAnimation : public Component {
 public:
  TweenAnimationType animationType = TweenAnimationType::Scale;
  Vector3 endValue{1, 1, 1};  ///< for Fade only x is used
  float duration = 1.0f;      ///< one loop [s]
  float delay = 0.0f;         ///< [s]
  Ease ease = kDefaultEase;
  int loops = 1;  ///< -1 endless
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;
  bool autoKill = true;
  bool isRelative = false;
  bool isFrom = false;
  bool ignoreTimeScale = false;
  Ref<GameObject> target;  ///< empty: this object

  /// Runs at the end of every play (not after DOKill).
  std::function<void()> onComplete;

  void DOPlay();  ///< resumes the tween if it is alive
  void DOPause();
  void DORestart();  ///< from the start, playing; remakes the tween if it died
  void DOComplete();
  void DOKill();
  /// Delay plus every loop [s]; +infinity for endless loops.
  float TotalDuration() const;
  const TweenHandle& tween() const { return tween_; }

  void Awake() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

 private:
  void CreateTween();
  TweenHandle tween_;
};

/// Registers the tween components ("TweenAnimation") for data; safe to call more than once.
void RegisterTweenComponents();

}  // namespace engine
