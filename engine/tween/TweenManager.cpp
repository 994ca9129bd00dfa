/*
 * Runs pooled tweens frame by frame: a slot from the free list waits out its delay, reads its
 * start value, then has a value computed from elapsed time and written to its target. Sequences
 * are tweens too; they turn their own eased position into a timeline time and render their members
 * from it, so the frame loop skips members. Callbacks may kill, restart or create tweens, so code
 * that continues after one first checks that the same run is still alive. Killing only marks and
 * queues a slot; it is recycled when the outermost advance ends.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using detail::kNoParent;
using detail::kTimeEpsilon;
using detail::TweenCore;
using detail::TweenKind;
using detail::TweenProp;

namespace {

// Serials are unique for the process, so a handle kept across engines never matches a new tween.
uint64_t g_nextSerial = 1;

Vector4 FromQuat(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// The Quaternion constructor takes w first, while the Vector4 form keeps it last.
Quaternion ToQuat(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }

// A single-axis tween carries its number in x whichever axis it drives, so the arithmetic need not
// know the axis; Merge puts it back into the right component.
Vector4 Pick(const Vector3& v, int axis) { return axis < 0 ? Vector4(v, 0.0f) : Vector4(v[axis], 0, 0, 0); }
// Starts from the current vector, so two tweens on different axes of one property do not overwrite
// each other.
Vector3 Merge(Vector3 current, int axis, const Vector4& v) {
  if (axis < 0) return Vector3(v);
  current[axis] = v.x;
  return current;
}

/// `delta` applied `times` times, through angle and axis so it stays exact for large counts.
Quaternion Power(const Quaternion& delta, int times) {
  Quaternion d = glm::normalize(delta);
  // q and -q are the same rotation; a non-negative w keeps the angle at 180 degrees or less, the
  // shorter way round.
  if (d.w < 0) d = -d;
  float angle = glm::angle(d);
  // A rotation this close to zero has no usable axis.
  if (angle < 1e-6f) return Quat::identity;
  return glm::angleAxis(angle * static_cast<float>(times), glm::axis(d));
}

// The unchecked cast holds only for Transform properties: a fade keeps another kind of Object in
// `subject`. Read and Write therefore deal with the other properties before calling this.
Transform* TransformOf(const TweenCore& c) { return static_cast<Transform*>(c.subject.get()); }

Vector4 Read(const TweenCore& c) {
  switch (c.prop) {
    case TweenProp::Custom: return c.getter ? c.getter() : Vector4(0);
    case TweenProp::Value:
    case TweenProp::Sequence: return c.start;
    case TweenProp::Fade: return Vector4(c.fade ? c.fade->GetAlpha() : 0.0f, 0, 0, 0);
    default: break;
  }
  Transform* t = TransformOf(c);
  if (!t) return Vector4(0);
  switch (c.prop) {
    case TweenProp::Position: return Pick(t->position(), c.axis);
    case TweenProp::LocalPosition: return Pick(t->localPosition(), c.axis);
    case TweenProp::Scale: return Pick(t->localScale(), c.axis);
    case TweenProp::Rotation: return FromQuat(t->rotation());
    case TweenProp::LocalRotation: return FromQuat(t->localRotation());
    case TweenProp::EulerRotation: return Vector4(t->eulerAngles(), 0);
    case TweenProp::LocalEulerRotation: return Vector4(t->localEulerAngles(), 0);
    default: return Vector4(0);
  }
}

void Write(const TweenCore& c, const Vector4& v) {
  switch (c.prop) {
    case TweenProp::Custom:
    case TweenProp::Value:
      if (c.setter) c.setter(v);
      return;
    case TweenProp::Fade:
      if (c.fade) c.fade->SetAlpha(v.x);
      return;
    case TweenProp::Sequence: return;
    default: break;
  }
  Transform* t = TransformOf(c);
  if (!t) return;
  switch (c.prop) {
    case TweenProp::Position: t->SetPosition(Merge(t->position(), c.axis, v)); break;
    case TweenProp::LocalPosition: t->SetLocalPosition(Merge(t->localPosition(), c.axis, v)); break;
    case TweenProp::Scale: t->SetLocalScale(Merge(t->localScale(), c.axis, v)); break;
    case TweenProp::Rotation: t->SetRotation(ToQuat(v)); break;
    case TweenProp::LocalRotation: t->SetLocalRotation(ToQuat(v)); break;
    case TweenProp::EulerRotation: t->SetEulerAngles(Vector3(v)); break;
    case TweenProp::LocalEulerRotation: t->SetLocalEulerAngles(Vector3(v)); break;
    default: break;
  }
}

/// Start combined with a relative end.
Vector4 Offset(const TweenCore& c, const Vector4& start, const Vector4& by) {
  // Multiplying on the right turns about the start rotation's own axes; adding quaternion
  // components would not give the combined rotation.
  if (c.kind == TweenKind::Quaternion) return FromQuat(glm::normalize(ToQuat(start) * ToQuat(by)));
  return start + by;
}

Vector4 Evaluate(const TweenCore& c, int loop, double pos) {
  // Odd loops of a yoyo mirror the position before easing, so the way back retraces the same
  // curve: 0.25 into loop 1 is eased as 0.75.
  const bool backward = c.loopType == LoopType::Yoyo && (loop & 1);
  const float e = EaseEvaluate(c.ease, static_cast<float>(backward ? 1.0 - pos : pos));
  const bool incremental = c.loopType == LoopType::Incremental && loop > 0;
  if (c.kind == TweenKind::Quaternion) {
    // glm::slerp extrapolates past [0, 1], which overshooting eases need.
    Quaternion q = glm::normalize(glm::slerp(ToQuat(c.start), ToQuat(c.end), e));
    // end * inverse(start) is the turn made by one loop. Going from 0 to 90 degrees with a linear
    // ease, loop 2 at its middle gives 45 + 180 = 225 degrees.
    if (incremental) q = glm::normalize(Power(ToQuat(c.end) * glm::inverse(ToQuat(c.start)), loop) * q);
    return FromQuat(q);
  }
  Vector4 v = c.start + c.change * e;
  // Each finished loop shifts the value by one full change: from 0 to 10, loop 2 at half way gives
  // 5 + 20 = 25.
  if (incremental) v += c.change * static_cast<float>(loop);
  return v;
}

/// Runs a callback slot. The function is moved out while it runs, so the callback may replace it,
/// kill or restart its own tween without destroying the closure that is executing.
void Fire(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Error, std::string("Exception in a tween callback: ") + e.what());
  } catch (...) {
    Log::Write(LogLevel::Error, "Exception in a tween callback");
  }
  // Put back so that later loops and restarts can fire it again, unless the callback installed a
  // new one.
  if (!slot) slot = std::move(fn);
}

/// Notices when a callback killed, restarted or recycled the tween it belongs to.
struct Watch {
  const TweenCore& c;
  uint64_t serial;
  uint32_t session;
  explicit Watch(const TweenCore& core) : c(core), serial(core.serial), session(core.session) {}
  // The serial catches a slot reused by another tween, the session a restart, seek or kill of the
  // same one. The reference itself stays valid because each core has its own heap allocation, kept
  // while the manager lives.
  bool ok() const { return c.serial == serial && c.session == session && !c.killed; }
};

}  // namespace

TweenManager::TweenManager() {
  slots_.reserve(64);
  active_.reserve(64);
  dead_.reserve(64);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() { return Engine::Current().Service<TweenManager>(); }

TweenManager* TweenManager::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindService<TweenManager>() : nullptr;
}

TweenCore& TweenManager::Create() {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<TweenCore>());
  }
  TweenCore& c = *slots_[index];
  c.index = index;
  // A fresh serial for each use makes handles to the slot's former tween fail in Lookup.
  c.serial = g_nextSerial++;
  active_.push_back(index);
  return c;
}

TweenCore* TweenManager::Lookup(uint32_t index, uint64_t serial) const {
  TweenCore* c = At(index);
  // Killed tweens are refused at once, although their slot keeps its serial until it is released.
  return c && serial != 0 && c->serial == serial && !c->killed ? c : nullptr;
}

TweenHandle TweenManager::HandleOf(const TweenCore& core) const { return TweenHandle(core.index, core.serial); }

int TweenManager::ActiveCount() const {
  int n = 0;
  // Killed tweens and members can remain in active_ until the next collection, so both are
  // filtered out here.
  for (uint32_t i : active_)
    if (!slots_[i]->killed && slots_[i]->parent == kNoParent) ++n;
  return n;
}

void TweenManager::AfterUpdate() {
  const TimeState& t = Engine::Current().time();
  Advance(t.deltaTime, t.unscaledDeltaTime);
}

void TweenManager::Advance(float scaledSeconds, float unscaledSeconds) {
  ++depth_;
  // Tweens made by callbacks during this pass start with the next one.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore& c = *slots_[active_[i]];
    if (c.killed || c.parent != kNoParent) continue;
    if (c.Orphaned()) {
      Kill(c, false, true);
      continue;
    }
    if (!c.playing || c.complete) continue;
    try {
      Step(c, c.unscaled ? unscaledSeconds : scaledSeconds);
    } catch (const std::exception& e) {
      Log::Write(LogLevel::Error, std::string("Exception while advancing a tween (killed it): ") + e.what());
      Kill(c, false, true);
    }
  }
  --depth_;
  // Only the outermost pass may collect: a callback can call Advance again, and compacting active_
  // there would shift entries under the outer loop.
  if (depth_ == 0) CollectGarbage();
}

void TweenManager::Step(TweenCore& c, double dt) {
  if (c.delayElapsed < c.delay) {
    c.delayElapsed += dt;
    if (c.delayElapsed < c.delay - kTimeEpsilon) return;
    // Time beyond the delay goes into the tween itself: with a delay of 0.5, 0.4 already waited
    // and a frame of 0.2, the tween starts at 0.1.
    dt = std::max(0.0, c.delayElapsed - c.delay);
    c.delayElapsed = c.delay;
  }
  if (!c.started) {
    Startup(c);
    Watch w(c);
    Fire(c.onStart);
    if (!w.ok()) return;
  }
  RenderAt(c, c.elapsed + dt, true);
}

void TweenManager::Startup(TweenCore& c) {
  // Restart leaves this set, so the start value is read once and later runs reuse it.
  c.started = true;
  if (c.prop == TweenProp::Sequence) {
    Measure(c);
    return;
  }
  // From() has already set start, end and change, and any relative offset is already included;
  // reading again would undo that.
  if (c.startFixed) return;
  c.start = Read(c);
  if (c.relative) c.end = Offset(c, c.start, c.end);
  c.change = c.end - c.start;
}

// Nested sequences are measured first because their span depends on their own length. An item at
// 1.5 with delay 0.5 and two loops of 1 s ends at 4.0. Callbacks and dead members count as zero
// length, and a longer duration already set is kept.
void TweenManager::Measure(TweenCore& seq) {
  for (const auto& item : seq.items) {
    double span = 0.0;
    if (TweenCore* child = Lookup(item.child, item.childSerial)) {
      if (child->prop == TweenProp::Sequence) Measure(*child);
      span = child->Span();
    }
    seq.duration = static_cast<float>(std::max<double>(seq.duration, item.at + span));
  }
}

bool TweenManager::RenderAt(TweenCore& c, double elapsed, bool events) {
  Watch w(c);
  // Without a total to reach, a zero length would be divided by below.
  if (c.loops < 0 && c.duration <= 0.0f) {
    Log::Write(LogLevel::Warning, "A tween with no length cannot loop endlessly; it plays once");
    c.loops = 1;
  }
  const double total = c.Total();
  elapsed = std::max(0.0, elapsed);
  const bool done = c.loops >= 0 && elapsed >= total - kTimeEpsilon;
  int loopsDone, loop;
  double pos;
  if (done) {
    elapsed = total;
    loopsDone = c.loops;
    // The end belongs to the last loop at position 1, not to a new loop at 0, so a yoyo of two
    // loops finishes on its start value.
    loop = std::max(0, c.loops - 1);
    pos = 1.0;
  } else {
    // The slack absorbs rounding: with a duration of 1, elapsed 1.999995 counts as two loops, and
    // the slightly negative position that results is clamped to 0.
    loopsDone = static_cast<int>(std::floor((elapsed + kTimeEpsilon) / c.duration));
    loop = loopsDone;
    pos = std::clamp((elapsed - loop * static_cast<double>(c.duration)) / c.duration, 0.0, 1.0);
  }
  const bool wasComplete = c.complete;
  const int previousLoops = c.completedLoops;
  // State is stored before anything is written or fired, so a callback sees the new values and a
  // restart made from one is not overwritten afterwards.
  c.elapsed = elapsed;
  c.complete = done;
  c.completedLoops = loopsDone;

  if (c.prop == TweenProp::Sequence) {
    RenderSequence(c, loop, pos, events);
    if (!w.ok()) return false;
  } else {
    Write(c, Evaluate(c, loop, pos));
  }
  if (!events) return true;

  Fire(c.onUpdate);
  if (!w.ok()) return false;
  // A long frame can finish several loops; each gets its own call, so going from 0 to 0.35 with a
  // duration of 0.1 fires three times.
  for (int k = previousLoops; k < loopsDone; ++k) {
    Fire(c.onStepComplete);
    if (!w.ok()) return false;
  }
  if (done && !wasComplete) {
    Fire(c.onComplete);
    if (!w.ok()) return false;
  }
  // Members stay alive at their end, because their sequence may rewind or loop them. A restart
  // from onComplete has already returned above, which saves the tween from auto-kill.
  if (done && c.parent == kNoParent) {
    c.playing = false;
    if (c.autoKill) {
      Kill(c, false, false);
      return false;
    }
  }
  return true;
}

void TweenManager::RenderSequence(TweenCore& seq, int loop, double pos, bool events) {
  Watch w(seq);
  const auto backwardLoop = [&](int l) { return seq.loopType == LoopType::Yoyo && (l & 1); };
  const double time = EaseEvaluate(seq.ease, static_cast<float>(backwardLoop(loop) ? 1.0 - pos : pos)) * seq.duration;
  // Crossing into a new loop takes several sweeps. With length 2, restarting loops and linear
  // ease, going from 1.9 to 2.1 sweeps to 2, rewinds to 0, then sweeps to 0.1. A yoyo needs no
  // rewind, as its next loop begins where the last one ended.
  if (loop != seq.sequenceLoop) {
    if (loop > seq.sequenceLoop && seq.sequenceTime >= 0.0) {
      // Finish the loop that ended, then (restarting loops) rewind the members silently.
      Sweep(seq, backwardLoop(seq.sequenceLoop) ? 0.0 : seq.duration, events);
      if (!w.ok()) return;
      if (seq.loopType != LoopType::Yoyo) {
        Sweep(seq, 0.0, false);
        seq.sequenceTime = -1.0;
      }
    } else if (loop < seq.sequenceLoop) {
      Sweep(seq, 0.0, false);
      // -1 rather than 0, so that a callback placed at time 0 lies ahead again and fires.
      seq.sequenceTime = -1.0;
    }
    seq.sequenceLoop = loop;
  }
  Sweep(seq, time, events);
}

void TweenManager::Sweep(TweenCore& seq, double to, bool events) {
  Watch w(seq);
  const double from = seq.sequenceTime;
  // Index loops: a callback may append to this very sequence.
  if (to >= from) {
    for (size_t i = 0; i < seq.items.size(); ++i) {
      const double at = seq.items[i].at;
      if (seq.items[i].child == kNoParent) {
        // The range excludes its start and includes its end, so a callback exactly on a frame's
        // time does not fire again in the next sweep.
        if (events && from < at && at <= to) {
          Fire(seq.items[i].callback);
          if (!w.ok()) return;
        }
        continue;
      }
      TweenCore* child = Lookup(seq.items[i].child, seq.items[i].childSerial);
      if (!child || to < at) continue;
      // A member skipped over entirely by a long frame has not started yet, so it still passes
      // this test and is rendered at its end.
      if (child->started && from >= at + child->Span()) continue;  // already rendered at its end
      RenderChild(*child, to - at, events);
      if (!w.ok()) return;
    }
  } else {
    // Backwards, last member first, so the earliest one sets the value it started from.
    for (size_t i = seq.items.size(); i-- > 0;) {
      const double at = seq.items[i].at;
      if (seq.items[i].child == kNoParent) {
        if (events && to < at && at <= from) {
          Fire(seq.items[i].callback);
          if (!w.ok()) return;
        }
        continue;
      }
      TweenCore* child = Lookup(seq.items[i].child, seq.items[i].childSerial);
      // Members that never started have no start value to return to, and those beginning at or
      // after the old time were not yet under way.
      if (!child || !child->started || from <= at) continue;
      RenderChild(*child, std::max(0.0, to - at), false);
      if (!w.ok()) return;
    }
  }
  seq.sequenceTime = to;
}

void TweenManager::RenderChild(TweenCore& child, double local, bool events) {
  if (child.Orphaned()) return;  // its object is gone; the rest of the sequence plays on
  // Moving back into the delay restores the start value; a member that has not started is left
  // untouched.
  if (local < child.delay) {
    if (child.started) RenderAt(child, 0.0, false);
    return;
  }
  if (!child.started) {
    Startup(child);
    if (events) {
      Watch w(child);
      Fire(child.onStart);
      if (!w.ok()) return;
    }
  }
  const double span = child.loops < 0 ? child.duration : child.Total();
  RenderAt(child, std::min(local - child.delay, span), events);
}

void TweenManager::Kill(TweenCore& c, bool complete, bool silent) {
  if (c.killed || c.serial == 0) return;
  // Completing first may auto-kill the tween, which also fires onKill, hence the second check.
  if (complete && !silent && c.loops >= 0 && !c.complete) {
    Complete(c);
    if (c.killed) return;  // auto-kill took it
  }
  // Marked before members and onKill are handled, so a nested Kill returns early and the slot is
  // queued only once.
  c.killed = true;
  c.playing = false;
  c.session += 1;
  for (const auto& item : c.items)
    if (TweenCore* child = Lookup(item.child, item.childSerial)) Kill(*child, false, true);
  dead_.push_back(c.index);
  if (!silent) Fire(c.onKill);
}

void TweenManager::Complete(TweenCore& c) {
  if (c.killed || c.loops < 0 || c.complete) return;
  if (c.Orphaned()) {
    Kill(c, false, true);
    return;
  }
  c.delayElapsed = c.delay;
  // Startup must come first even when jumping to the end, since the final value depends on the
  // start and on a relative end.
  if (!c.started) {
    Startup(c);
    Watch w(c);
    Fire(c.onStart);
    if (!w.ok()) return;
  }
  RenderAt(c, c.Total(), true);
}

void TweenManager::Restart(TweenCore& c, bool includeDelay) {
  if (c.killed) return;
  // Makes callers further up the stack, such as the RenderAt whose callback asked for this, stop
  // before they change the fresh state.
  c.session += 1;
  if (c.started && !c.Orphaned()) RenderAt(c, 0.0, false);
  // These resets follow the rewind because RenderAt writes the same fields.
  c.elapsed = 0.0;
  c.completedLoops = 0;
  c.complete = false;
  c.playing = true;
  c.delayElapsed = includeDelay ? 0.0 : c.delay;
  c.sequenceTime = -1.0;
  c.sequenceLoop = 0;
}

void TweenManager::Goto(TweenCore& c, double elapsed, bool andPlay) {
  if (c.killed || c.Orphaned()) return;
  c.session += 1;
  c.delayElapsed = c.delay;
  if (!c.started) Startup(c);
  // With events off, no callback runs and auto-kill does not apply, so a tween sent to its end
  // stays alive.
  RenderAt(c, std::clamp(elapsed, 0.0, c.Total()), false);
  c.playing = andPlay && !c.complete;
}

void TweenManager::ApplyFrom(TweenCore& c) {
  if (c.started || c.prop == TweenProp::Sequence || c.prop == TweenProp::Value) {
    Log::Write(LogLevel::Error, "Tween.From: call it right after making a value tween, before it starts");
    return;
  }
  if (c.Orphaned()) return;
  const Vector4 current = Read(c);
  // A relative end of 5 on a current value of 10 gives a run from 15 back to 10.
  const Vector4 from = c.relative ? Offset(c, current, c.end) : c.end;
  c.start = from;
  c.end = current;
  c.change = current - from;
  c.startFixed = true;
  // Written now, so the target shows the from value during any delay.
  Write(c, from);
}

void TweenManager::Release(TweenCore& c) {
  // Keep the item list's storage for the next sequence made in this slot.
  std::vector<detail::SequenceItem> items = std::move(c.items);
  items.clear();
  const uint32_t index = c.index;
  // Resets the serial to 0 and drops the closures and object references the tween held; the index
  // must be put back because it names the slot.
  c = TweenCore{};
  c.index = index;
  c.items = std::move(items);
  free_.push_back(index);
}

void TweenManager::CollectGarbage() {
  size_t out = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    const TweenCore& c = *slots_[active_[i]];
    // Members leave the list here, since their sequence drives them; the remaining tweens keep
    // their order.
    if (c.killed || c.parent != kNoParent || c.serial == 0) continue;
    active_[out++] = active_[i];
  }
  active_.resize(out);
  for (uint32_t index : dead_) Release(*slots_[index]);
  dead_.clear();
}

}  // namespace engine
