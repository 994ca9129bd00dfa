#pragma once
// Owns and advances every tween of an engine. Made on first use as Engine::Service<TweenManager>();
// advances in AfterUpdate (after Update and routines, before LateUpdate). Tween storage is pooled:
// slots are reused, so steady play does not allocate (callback captures aside).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager : public EngineSystem {
 public:
  TweenManager();
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The current engine's manager, made on first use. Throws without an Engine.
  static TweenManager& Get();
  /// The current engine's manager, or nullptr when there is no engine or no tween was ever made.
  static TweenManager* Find();

  void AfterUpdate() override;
  /// Advances every top-level tween by one frame of `scaledSeconds` / `unscaledSeconds` (SetUpdate(true)).
  void Advance(float scaledSeconds, float unscaledSeconds);

  /// Top-level tweens alive (sequence members are counted by their sequence).
  int ActiveCount() const;
  /// Slots allocated so far (live or free), for pool sizing.
  size_t Capacity() const { return slots_.size(); }

  // Internal to engine/tween (handles, shortcuts).
  detail::TweenCore& Create();
  detail::TweenCore* Lookup(uint32_t index, uint64_t serial) const;
  detail::TweenCore* At(uint32_t index) const { return index < slots_.size() ? slots_[index].get() : nullptr; }
  TweenHandle HandleOf(const detail::TweenCore& core) const;

  void Startup(detail::TweenCore& core);
  /// Sets the timeline to `elapsed`; `events` fires callbacks and completes top-level tweens. False when
  /// the tween died or was restarted from a callback.
  bool RenderAt(detail::TweenCore& core, double elapsed, bool events);
  void Kill(detail::TweenCore& core, bool complete, bool silent);
  void Restart(detail::TweenCore& core, bool includeDelay);
  void Complete(detail::TweenCore& core);
  void Goto(detail::TweenCore& core, double elapsed, bool andPlay);
  void ApplyFrom(detail::TweenCore& core);
  /// Recomputes a sequence's length from its items.
  void Measure(detail::TweenCore& sequence);
  template <class Fn>
  int ForTargetsOf(const Object* target, Fn&& fn);

 private:
  void Step(detail::TweenCore& core, double dt);
  void RenderSequence(detail::TweenCore& seq, int loop, double time, bool events);
  void Sweep(detail::TweenCore& seq, double to, bool events);
  void RenderChild(detail::TweenCore& child, double local, bool events);
  void Release(detail::TweenCore& core);
  void CollectGarbage();

  std::vector<std::unique_ptr<detail::TweenCore>> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  ///< top-level tweens in creation order
  std::vector<uint32_t> dead_;    ///< killed, released at the end of the next advance
  int depth_ = 0;                 ///< > 0 while inside Advance (callbacks may run)
};

}  // namespace engine
