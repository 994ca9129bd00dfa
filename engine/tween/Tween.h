#pragma once
// Tweens: a value driven from its current state to an end value over time by the TweenManager.
//
//   DOScale(transform, 1.2f, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { ready = true; });
//   Tween::To([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 2.0f).SetTarget(this);
//   Sequence pulse = Tween::Sequence();
//   pulse.Append(DOScale(t, 1.05f, 0.1f)).Append(DOScale(t, 1.0f, 0.1f));
//
// Time: scaled game time unless SetUpdate(true). Every live tween advances once per frame, after
// Update and routines (a tween made during Update already moves in that frame). The start value is
// read when the tween starts (after its delay), so tweens queued in a sequence chain naturally.
// Defaults: ease OutQuad (Linear for sequences), one loop, no delay, killed when complete.
// Targets: a tween made for an object (Transform shortcuts, DOFade on an Object, SetTarget) is tied
// to it and dies silently when the object is destroyed: no further setter calls, no callbacks.
// A tween from Tween::To without SetTarget is tied to nothing; its setter must stay valid for its life.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class Sequence;
namespace detail {
struct TweenCore;
}

enum class LoopType : int {
  Restart = 0,      ///< each loop starts again from the start value
  Yoyo = 1,         ///< odd loops play backwards
  Incremental = 2,  ///< each loop continues from where the last one ended (start + k * change)
};

enum class RotateMode : int {
  Fast = 0,           ///< shortest path to the end rotation (quaternion slerp)
  FastBeyond360 = 1,  ///< Euler degrees interpolated as given, so 720 spins twice
};

/// An opacity a tween can drive. UI images, texts and canvas groups implement it; if the implementer is
/// also an Object, DOFade ties the tween to it. Alpha is in [0, 1].
class IFadeTarget {
 public:
  virtual ~IFadeTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

/// A weak handle to a tween (16 bytes, copyable). Once the tween has died every call on it is a harmless
/// no-op and queries read as "not active"; a handle never reaches a later tween in a reused slot.
/// Tweens inside a sequence are driven by it: control the sequence, not them.
class TweenHandle {
 public:
  TweenHandle() = default;

  // ---- settings (chainable) ----
  TweenHandle& SetEase(Ease ease);
  /// `loops`: -1 endless, 0 or 1 once. Endless loops are not allowed inside a sequence (played once).
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Seconds before the first loop starts [Limit: >= 0]; not repeated between loops.
  TweenHandle& SetDelay(float seconds);
  /// true: advance on unscaled time, so it plays while the game is paused (time scale 0).
  TweenHandle& SetUpdate(bool useUnscaledTime);
  /// false keeps the tween after it completes, so it can be restarted; kill it when done with it.
  TweenHandle& SetAutoKill(bool autoKill);
  /// The end value is an offset from the start value (Quaternion: a rotation applied after the start).
  TweenHandle& SetRelative(bool relative = true);
  /// Ties the tween's life to `target` (see above); nullptr unties it.
  TweenHandle& SetTarget(Object* target);
  /// Plays from the end value to the current value instead; the target jumps to the end value now.
  /// Call it right after creating the tween (after SetRelative, if any).
  TweenHandle& From();

  // ---- callbacks (one of each; setting again replaces) ----
  TweenHandle& OnStart(std::function<void()> fn);         ///< once, when the delay is over
  TweenHandle& OnUpdate(std::function<void()> fn);        ///< every advance, after the value is set
  TweenHandle& OnStepComplete(std::function<void()> fn);  ///< at the end of every loop
  TweenHandle& OnComplete(std::function<void()> fn);      ///< once, at the end of the last loop
  TweenHandle& OnKill(std::function<void()> fn);          ///< when killed (also by auto-kill), not on target loss

  // ---- control ----
  /// Stops the tween for good. `complete`: first jump to the end, firing OnComplete (not for endless loops).
  void Kill(bool complete = false);
  void Pause();
  /// Resumes a paused tween; a completed one stays complete (use Restart).
  void Play();
  /// Back to the start value and playing; `includeDelay` waits the delay again.
  void Restart(bool includeDelay = true);
  /// Jumps to the end, firing OnComplete (and auto-kill). No effect on endless loops.
  void Complete();
  /// Jumps to `seconds` of the whole timeline (loops included, delay excluded). Fires no callbacks.
  void Goto(float seconds, bool andPlay = false);

  // ---- queries ----
  bool IsActive() const;    ///< alive (not killed, not dead with its target)
  bool IsPlaying() const;   ///< active, not paused and not complete
  bool IsComplete() const;  ///< reached its end (only seen on tweens without auto-kill)
  /// Length in seconds without the delay; +infinity for endless loops with includeLoops.
  float Duration(bool includeLoops = true) const;
  /// Seconds played without the delay; without includeLoops, within the current loop.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;

  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 protected:
  friend class TweenManager;
  friend class Sequence;
  TweenHandle(uint32_t index, uint64_t serial) : index_(index), serial_(serial) {}
  detail::TweenCore* Resolve() const;
  /// Resolve() for control calls: refuses (logged) tweens that a sequence owns.
  detail::TweenCore* ResolveForControl(const char* what) const;

  uint32_t index_ = 0;
  uint64_t serial_ = 0;
};

/// A timeline of tweens, intervals and callbacks, played as one tween. Appended tweens become owned
/// by the sequence (they no longer run on their own). Default ease: Linear, applied to the timeline.
class Sequence : public TweenHandle {
 public:
  Sequence() = default;

  /// Adds `tween` at the current end of the timeline.
  Sequence& Append(const TweenHandle& tween);
  /// Adds `tween` at the start time of the last appended or joined tween.
  Sequence& Join(const TweenHandle& tween);
  /// Adds `tween` at `seconds` from the start of the timeline.
  Sequence& Insert(float seconds, const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  /// `fn` runs when playback passes `seconds` (either direction on yoyo loops).
  Sequence& InsertCallback(float seconds, std::function<void()> fn);

  // Chainable settings, returning the sequence.
  Sequence& SetEase(Ease e) {
    TweenHandle::SetEase(e);
    return *this;
  }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    TweenHandle::SetLoops(loops, type);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    TweenHandle::SetDelay(seconds);
    return *this;
  }
  Sequence& SetUpdate(bool unscaled) {
    TweenHandle::SetUpdate(unscaled);
    return *this;
  }
  Sequence& SetAutoKill(bool autoKill) {
    TweenHandle::SetAutoKill(autoKill);
    return *this;
  }
  Sequence& SetTarget(Object* target) {
    TweenHandle::SetTarget(target);
    return *this;
  }
  Sequence& OnStart(std::function<void()> fn) {
    TweenHandle::OnStart(std::move(fn));
    return *this;
  }
  Sequence& OnUpdate(std::function<void()> fn) {
    TweenHandle::OnUpdate(std::move(fn));
    return *this;
  }
  Sequence& OnStepComplete(std::function<void()> fn) {
    TweenHandle::OnStepComplete(std::move(fn));
    return *this;
  }
  Sequence& OnComplete(std::function<void()> fn) {
    TweenHandle::OnComplete(std::move(fn));
    return *this;
  }
  Sequence& OnKill(std::function<void()> fn) {
    TweenHandle::OnKill(std::move(fn));
    return *this;
  }

 private:
  friend class Tween;
  Sequence(uint32_t index, uint64_t serial) : TweenHandle(index, serial) {}
  Sequence& Add(double at, const TweenHandle& tween, bool join, const char* what);
};

/// Making and finding tweens. Needs a live Engine (the manager is its service).
class Tween {
 public:
  /// Drives any value through a getter and a setter. Durations are seconds [Limit: >= 0].
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                        float duration);
  static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                        float duration);
  /// Slerps along the shortest path; overshooting eases overshoot the rotation.
  static TweenHandle To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                        float duration);
  static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  /// A float from `from` to `to` handed to `onValue` every advance (counters, fill amounts).
  static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue);
  static engine::Sequence Sequence();

  /// Kills the top-level tweens tied to `target` or, for a GameObject, to any of its components.
  /// Returns how many died.
  static int KillAll(const Object* target, bool complete = false);
  /// Kills every tween.
  static int KillAll(bool complete = false);
  static int PauseAll(const Object* target);
  static int PlayAll(const Object* target);
  /// True when some active tween is tied to `target` (same matching as KillAll).
  static bool IsTweening(const Object* target);
};

// ---- Transform shortcuts; each returns an empty handle (and logs) for a null transform. ----
TweenHandle DOMove(Transform* t, Vector3 end, float duration);  ///< world position
TweenHandle DOMoveX(Transform* t, float end, float duration);
TweenHandle DOMoveY(Transform* t, float end, float duration);
TweenHandle DOMoveZ(Transform* t, float end, float duration);
TweenHandle DOLocalMove(Transform* t, Vector3 end, float duration);
TweenHandle DOLocalMoveX(Transform* t, float end, float duration);
TweenHandle DOLocalMoveY(Transform* t, float end, float duration);
TweenHandle DOLocalMoveZ(Transform* t, float end, float duration);
TweenHandle DOScale(Transform* t, Vector3 end, float duration);  ///< local scale
TweenHandle DOScale(Transform* t, float end, float duration);    ///< uniform local scale
TweenHandle DOScaleX(Transform* t, float end, float duration);
TweenHandle DOScaleY(Transform* t, float end, float duration);
TweenHandle DOScaleZ(Transform* t, float end, float duration);
/// World rotation to Euler degrees (Z, X, Y order, as Quat::Euler).
TweenHandle DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DORotateQuaternion(Transform* t, Quaternion end, float duration);
TweenHandle DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotateQuaternion(Transform* t, Quaternion end, float duration);
/// Opacity of any IFadeTarget; tied to it when it is also an Object.
TweenHandle DOFade(IFadeTarget* target, float endAlpha, float duration);
/// Same as Tween::KillAll(target, complete).
int DOKill(const Object* target, bool complete = false);

}  // namespace engine
