/*
 * Gives game code its grip on tweens: factories fill a TweenCore record held by TweenManager and
 * hand back a small handle of slot index and serial number. A handle call looks the record up
 * again, so calls on a tween that is gone do nothing and a chain carries on. Settings are written
 * straight into the record, while control calls such as Kill or Goto first refuse tweens owned by
 * a sequence. A sequence is itself such a record, with an item list that names its children, and
 * tweens have to be added before they start. The static helpers work on many tweens at once by
 * walking the manager's slots.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using detail::kNoParent;
using detail::TweenCore;
using detail::TweenKind;
using detail::TweenProp;

// ---- TweenManager: target queries -----------------------------------------------------------

template <class Fn>
int TweenManager::ForTargetsOf(const Object* target, Fn&& fn) {
  // Runs fn on the live top-level tweens tied to the target, by binding or by subject, and returns
  // how many there were. A null target matches nothing, so DOKill on null returns 0.
  if (!target) return 0;
  const auto* go = dynamic_cast<const GameObject*>(target);
  // A game object also matches tweens tied to one of its components. The reverse does not hold:
  // with a component as target, tweens on its siblings or its game object are left alone.
  const auto matches = [&](const Ref<Object>& ref) {
    const Object* o = ref.get();
    if (!o) return false;
    if (o == target) return true;
    const auto* component = go ? dynamic_cast<const Component*>(o) : nullptr;
    return component && component->gameObject() == go;
  };
  int count = 0;
  // By index: callbacks fired by `fn` may make new tweens.
  for (size_t i = 0; i < active_.size(); ++i) {
    TweenCore& c = *slots_[active_[i]];
    // Sequence children are skipped because they follow their sequence. A target animated only
    // inside a sequence is therefore not found unless the sequence itself was bound with
    // SetTarget.
    if (c.killed || c.parent != kNoParent || c.Orphaned()) continue;
    // One test covers both links, so a tween that matches as target and as subject is visited and
    // counted once.
    if (!(c.bound && matches(c.target)) && !(c.hasSubject && matches(c.subject))) continue;
    fn(c);
    ++count;
  }
  return count;
}

// ---- TweenHandle ----------------------------------------------------------------------------

TweenCore* TweenHandle::Resolve() const {
  // Serial 0 marks an empty handle. Otherwise the serial goes to Lookup with the index, because
  // the index alone cannot tell one tween from a later one in the same slot.
  if (serial_ == 0) return nullptr;
  TweenManager* m = TweenManager::Find();
  return m ? m->Lookup(index_, serial_) : nullptr;
}

// Resolves for calls that change playback. A dead handle gives null silently; a sequence child
// gives null with an error that names the calling method, since its timing belongs to the
// sequence.
TweenCore* TweenHandle::ResolveForControl(const char* what) const {
  TweenCore* c = Resolve();
  if (c && c->parent != kNoParent) {
    Log::Write(LogLevel::Error,
               std::string("Tween.") + what + ": this tween belongs to a sequence; control the sequence instead");
    return nullptr;
  }
  return c;
}

// Like the other setters below, this uses plain Resolve, so it also reaches tweens already placed
// in a sequence.
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenCore* c = Resolve()) c->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (TweenCore* c = Resolve()) {
    // Any negative count becomes -1, the one value that means endless, and 0 becomes 1. So
    // SetLoops(-5) stores -1 and SetLoops(0) plays once.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // The finite check is there for infinity, which max alone would let through; negative delays
  // also become 0.
  if (TweenCore* c = Resolve()) c->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool useUnscaledTime) {
  if (TweenCore* c = Resolve()) c->unscaled = useUnscaledTime;
  return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
  if (TweenCore* c = Resolve()) c->autoKill = autoKill;
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (TweenCore* c = Resolve()) c->relative = relative;
  return *this;
}

// Changes only what target queries match on; the subject being animated stays, so the tween is
// still found through it. The bound flag stays set even if the reference later stops resolving,
// and passing null clears it.
TweenHandle& TweenHandle::SetTarget(Object* target) {
  if (TweenCore* c = Resolve()) {
    c->target = target;
    c->bound = target != nullptr;
  }
  return *this;
}

TweenHandle& TweenHandle::From() {
  if (TweenCore* c = Resolve()) TweenManager::Get().ApplyFrom(*c);
  return *this;
}

// Each event has one slot, so setting a callback a second time replaces the first.
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
  if (TweenCore* c = Resolve()) c->onStart = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  if (TweenCore* c = Resolve()) c->onUpdate = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
  if (TweenCore* c = Resolve()) c->onStepComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (TweenCore* c = Resolve()) c->onComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
  if (TweenCore* c = Resolve()) c->onKill = std::move(fn);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  if (TweenCore* c = ResolveForControl("Kill")) TweenManager::Get().Kill(*c, complete, false);
}

void TweenHandle::Pause() {
  if (TweenCore* c = ResolveForControl("Pause")) c->playing = false;
}

void TweenHandle::Play() {
  // A completed tween stays stopped here, as in PlayAll.
  if (TweenCore* c = ResolveForControl("Play"); c && !c->complete) c->playing = true;
}

void TweenHandle::Restart(bool includeDelay) {
  if (TweenCore* c = ResolveForControl("Restart")) TweenManager::Get().Restart(*c, includeDelay);
}

void TweenHandle::Complete() {
  if (TweenCore* c = ResolveForControl("Complete")) TweenManager::Get().Complete(*c);
}

void TweenHandle::Goto(float seconds, bool andPlay) {
  if (TweenCore* c = ResolveForControl("Goto")) TweenManager::Get().Goto(*c, seconds, andPlay);
}

// An orphaned tween can still resolve, so it has to be ruled out separately.
bool TweenHandle::IsActive() const {
  const TweenCore* c = Resolve();
  return c && !c->Orphaned();
}

bool TweenHandle::IsPlaying() const {
  const TweenCore* c = Resolve();
  return c && !c->Orphaned() && c->playing && !c->complete;
}

// False for a dead handle as well, so a tween that finished and was then removed no longer reads
// as complete.
bool TweenHandle::IsComplete() const {
  const TweenCore* c = Resolve();
  return c && c->complete;
}

float TweenHandle::Duration(bool includeLoops) const {
  const TweenCore* c = Resolve();
  if (!c) return 0.0f;
  if (!includeLoops) return c->duration;
  // The delay is not included. A 0.5 s tween with 3 loops gives 1.5, and an endless one gives
  // infinity.
  return c->loops < 0 ? std::numeric_limits<float>::infinity() : c->duration * static_cast<float>(c->loops);
}

float TweenHandle::Elapsed(bool includeLoops) const {
  const TweenCore* c = Resolve();
  if (!c) return 0.0f;
  if (includeLoops) return static_cast<float>(c->elapsed);
  // With every loop counted, the subtraction below would give 0 for a finished tween, so the full
  // duration is returned instead.
  if (c->complete) return c->duration;
  // Position inside the current loop: with a duration of 2, elapsed 2.5 and one completed loop,
  // this gives 0.5.
  return static_cast<float>(c->elapsed - static_cast<double>(c->completedLoops) * c->duration);
}

int TweenHandle::CompletedLoops() const {
  const TweenCore* c = Resolve();
  return c ? c->completedLoops : 0;
}

// ---- Sequence -------------------------------------------------------------------------------

Sequence& Sequence::Add(double at, const TweenHandle& tween, bool join, const char* what) {
  // Shared by Append, Join and Insert. A sequence that already has a parent is refused here, so a
  // nested sequence must be filled before it is added; this also keeps two sequences from
  // containing each other.
  TweenCore* seq = ResolveForControl(what);
  if (!seq) return *this;
  TweenCore* child = tween.Resolve();
  const char* problem = nullptr;
  // The order matters: the later tests read the child, so a dead one must be caught first.
  if (!child)
    problem = "the tween is not alive";
  else if (child == seq)
    problem = "a sequence cannot contain itself";
  else if (child->parent != kNoParent)
    problem = "the tween already belongs to a sequence";
  else if (child->started)
    problem = "the tween has already started; add tweens right after making them";
  if (problem) {
    Log::Write(LogLevel::Error, std::string("Sequence.") + what + ": " + problem);
    return *this;
  }
  // An endless child would have no end after which later items could be placed.
  if (child->loops < 0) {
    Log::Write(LogLevel::Warning, std::string("Sequence.") + what + ": endless loops inside a sequence play once");
    child->loops = 1;
  }
  // Join reuses the start of the last tween added. After appending tweens of 1 s and 2 s, starting
  // at 0 and 1, a joined tween starts at 1. Insert moves this mark too, while intervals and
  // callbacks leave it alone.
  const double start = join ? seq->lastAppendAt : at;
  // From here on the child is hidden from target queries and refuses direct control.
  child->parent = seq->index;
  seq->items.push_back({start, child->index, child->serial, {}});
  seq->lastAppendAt = start;
  // The end only ever grows: joining a 1 s child at 1 to a 3 s sequence leaves it at 3. The
  // child's span is read once, so set its loops before adding it.
  seq->duration = static_cast<float>(std::max<double>(seq->duration, start + child->Span()));
  return *this;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  TweenCore* seq = Resolve();
  // The 0.0 for a dead sequence is never used, because Add resolves again and returns early.
  return Add(seq ? seq->duration : 0.0, tween, false, "Append");
}

Sequence& Sequence::Join(const TweenHandle& tween) { return Add(0.0, tween, true, "Join"); }

Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) {
  // Negative times and NaN both become 0; with 0 as the first argument, max returns it when the
  // comparison fails.
  return Add(std::max(0.0f, seconds), tween, false, "Insert");
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Adds no item, only moves the end, so the next Append starts after the gap. A Join still lines
  // up with the last tween, not with the gap.
  if (TweenCore* seq = ResolveForControl("AppendInterval")) seq->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  TweenCore* seq = Resolve();
  return InsertCallback(seq ? seq->duration : 0.0f, std::move(fn));
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (TweenCore* seq = ResolveForControl("InsertCallback")) {
    seconds = std::max(0.0f, seconds);
    // An item with kNoParent as its child index and serial 0 refers to no tween and carries only
    // the callback.
    seq->items.push_back({seconds, kNoParent, 0, std::move(fn)});
    // A callback past the current end stretches the sequence to reach it.
    seq->duration = std::max(seq->duration, seconds);
  }
  return *this;
}

// ---- Tween facade ---------------------------------------------------------------------------

namespace {

// Common start of the factories below, which fill in the rest before handing out a handle. A
// negative or non-finite duration becomes 0.
TweenCore& NewTween(TweenProp prop, TweenKind kind, const Vector4& end, float duration) {
  TweenCore& c = TweenManager::Get().Create();
  c.prop = prop;
  c.kind = kind;
  c.end = end;
  c.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  return c;
}

// Packs as x, y, z, w, whereas the Quaternion constructor takes w first; code that unpacks must
// reorder.
Vector4 FromQuat(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

TweenHandle HandleOf(const TweenCore& c) { return TweenManager::Get().HandleOf(c); }

// An axis of -1 means the whole value, and 0 to 2 pick x, y or z, with the end value then in
// end.x. A null transform is logged and gives an empty handle, on which chained calls do nothing.
TweenHandle TransformTween(const char* what, Transform* t, TweenProp prop, TweenKind kind, int axis, const Vector4& end,
                           float duration) {
  if (!t) {
    Log::Write(LogLevel::Error, std::string(what) + ": the transform is null; nothing to tween");
    return {};
  }
  TweenCore& c = NewTween(prop, kind, end, duration);
  c.axis = static_cast<int8_t>(axis);
  c.subject = t;
  c.hasSubject = true;
  // Subject and target begin as the same object, but SetTarget can later replace the target alone.
  c.target = t;
  c.bound = true;
  return HandleOf(c);
}

}  // namespace

// The typed getter and setter are wrapped to work on Vector4, so that one record type serves all
// the overloads. An empty getter reads as 0 and an empty setter is skipped, instead of throwing
// when called.
TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  TweenCore& c = NewTween(TweenProp::Custom, TweenKind::Float, Vector4(end, 0, 0, 0), duration);
  c.getter = [g = std::move(getter)] { return Vector4(g ? g() : 0.0f, 0, 0, 0); };
  c.setter = [s = std::move(setter)](const Vector4& v) {
    if (s) s(v.x);
  };
  return HandleOf(c);
}

TweenHandle Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                      float duration) {
  TweenCore& c = NewTween(TweenProp::Custom, TweenKind::Vector2, Vector4(end, 0, 0), duration);
  c.getter = [g = std::move(getter)] { return Vector4(g ? g() : Vector2(0), 0, 0); };
  c.setter = [s = std::move(setter)](const Vector4& v) {
    if (s) s(Vector2(v));
  };
  return HandleOf(c);
}

TweenHandle Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                      float duration) {
  TweenCore& c = NewTween(TweenProp::Custom, TweenKind::Vector3, Vector4(end, 0), duration);
  c.getter = [g = std::move(getter)] { return Vector4(g ? g() : Vector3(0), 0); };
  c.setter = [s = std::move(setter)](const Vector4& v) {
    if (s) s(Vector3(v));
  };
  return HandleOf(c);
}

TweenHandle Tween::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                      float duration) {
  TweenCore& c = NewTween(TweenProp::Custom, TweenKind::Quaternion, FromQuat(glm::normalize(end)), duration);
  // Normalised on each read, as the end value is above, because callers may supply a quaternion
  // that is not of unit length.
  c.getter = [g = std::move(getter)] { return FromQuat(g ? glm::normalize(g()) : Quat::identity); };
  c.setter = [s = std::move(setter)](const Vector4& v) {
    // Puts w back in front, undoing the order used by FromQuat.
    if (s) s(Quaternion(v.w, v.x, v.y, v.z));
  };
  return HandleOf(c);
}

TweenHandle Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  TweenCore& c = NewTween(TweenProp::Custom, TweenKind::Color, Vector4(end.r, end.g, end.b, end.a), duration);
  c.getter = [g = std::move(getter)] {
    Color col = g ? g() : Color();
    return Vector4(col.r, col.g, col.b, col.a);
  };
  c.setter = [s = std::move(setter)](const Vector4& v) {
    if (s) s(Color(v.x, v.y, v.z, v.w));
  };
  return HandleOf(c);
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  TweenCore& c = NewTween(TweenProp::Value, TweenKind::Float, Vector4(to, 0, 0, 0), duration);
  // There is no getter to read from, so start and change are set now and startFixed marks them as
  // known. Going from 10 to 4 gives a change of -6.
  c.start = Vector4(from, 0, 0, 0);
  c.change = c.end - c.start;
  c.startFixed = true;
  c.setter = [s = std::move(onValue)](const Vector4& v) {
    if (s) s(v.x);
  };
  return HandleOf(c);
}

engine::Sequence Tween::Sequence() {
  TweenCore& c = TweenManager::Get().Create();
  c.prop = TweenProp::Sequence;
  // Left Unset, the ease would mean OutQuad and would bend the timeline on which the children are
  // placed.
  c.ease = Ease::Linear;
  return engine::Sequence(c.index, c.serial);
}

// Uses Find, so without a manager there is nothing to kill and the result is 0.
int Tween::KillAll(const Object* target, bool complete) {
  TweenManager* m = TweenManager::Find();
  return m ? m->ForTargetsOf(target, [&](TweenCore& c) { m->Kill(c, complete, false); }) : 0;
}

int Tween::KillAll(bool complete) {
  TweenManager* m = TweenManager::Find();
  if (!m) return 0;
  int count = 0;
  for (uint32_t i = 0; i < m->Capacity(); ++i) {
    TweenCore* c = m->At(i);
    // Skips empty slots, tweens already killed and sequence children. Unlike the version with a
    // target, this one does not skip orphaned tweens.
    if (!c || c->serial == 0 || c->killed || c->parent != kNoParent) continue;
    m->Kill(*c, complete, false);
    ++count;
  }
  return count;
}

int Tween::PauseAll(const Object* target) {
  TweenManager* m = TweenManager::Find();
  // The count covers every match, including tweens that were already paused.
  return m ? m->ForTargetsOf(target, [](TweenCore& c) { c.playing = false; }) : 0;
}

int Tween::PlayAll(const Object* target) {
  TweenManager* m = TweenManager::Find();
  return m ? m->ForTargetsOf(target,
                             [](TweenCore& c) {
                               // Completed tweens are not resumed, yet they still count in the
                               // result.
                               if (!c.complete) c.playing = true;
                             })
           : 0;
}

bool Tween::IsTweening(const Object* target) {
  TweenManager* m = TweenManager::Find();
  // Paused tweens, and completed ones not yet killed, count as tweening too, since the query does
  // not look at playback state.
  return m && m->ForTargetsOf(target, [](TweenCore&) {}) > 0;
}

// ---- shortcuts ------------------------------------------------------------------------------

TweenHandle DOMove(Transform* t, Vector3 end, float d) {
  return TransformTween("DOMove", t, TweenProp::Position, TweenKind::Vector3, -1, Vector4(end, 0), d);
}
TweenHandle DOMoveX(Transform* t, float end, float d) {
  return TransformTween("DOMoveX", t, TweenProp::Position, TweenKind::Float, 0, Vector4(end, 0, 0, 0), d);
}
TweenHandle DOMoveY(Transform* t, float end, float d) {
  return TransformTween("DOMoveY", t, TweenProp::Position, TweenKind::Float, 1, Vector4(end, 0, 0, 0), d);
}
TweenHandle DOMoveZ(Transform* t, float end, float d) {
  return TransformTween("DOMoveZ", t, TweenProp::Position, TweenKind::Float, 2, Vector4(end, 0, 0, 0), d);
}
TweenHandle DOLocalMove(Transform* t, Vector3 end, float d) {
  return TransformTween("DOLocalMove", t, TweenProp::LocalPosition, TweenKind::Vector3, -1, Vector4(end, 0), d);
}
TweenHandle DOLocalMoveX(Transform* t, float end, float d) {
  return TransformTween("DOLocalMoveX", t, TweenProp::LocalPosition, TweenKind::Float, 0, Vector4(end, 0, 0, 0), d);
}
TweenHandle DOLocalMoveY(Transform* t, float end, float d) {
  return TransformTween("DOLocalMoveY", t, TweenProp::LocalPosition, TweenKind::Float, 1, Vector4(end, 0, 0, 0), d);
}
TweenHandle DOLocalMoveZ(Transform* t, float end, float d) {
  return TransformTween("DOLocalMoveZ", t, TweenProp::LocalPosition, TweenKind::Float, 2, Vector4(end, 0, 0, 0), d);
}
TweenHandle DOScale(Transform* t, Vector3 end, float d) {
  return TransformTween("DOScale", t, TweenProp::Scale, TweenKind::Vector3, -1, Vector4(end, 0), d);
}
TweenHandle DOScale(Transform* t, float end, float d) { return DOScale(t, Vector3(end), d); }
TweenHandle DOScaleX(Transform* t, float end, float d) {
  return TransformTween("DOScaleX", t, TweenProp::Scale, TweenKind::Float, 0, Vector4(end, 0, 0, 0), d);
}
TweenHandle DOScaleY(Transform* t, float end, float d) {
  return TransformTween("DOScaleY", t, TweenProp::Scale, TweenKind::Float, 1, Vector4(end, 0, 0, 0), d);
}
TweenHandle DOScaleZ(Transform* t, float end, float d) {
  return TransformTween("DOScaleZ", t, TweenProp::Scale, TweenKind::Float, 2, Vector4(end, 0, 0, 0), d);
}

TweenHandle DORotate(Transform* t, Vector3 endEuler, float d, RotateMode mode) {
  // Keeps the angles as a plain vector so that full turns survive: an end of 720 degrees stays
  // 720, while as a quaternion it would be the same orientation as 0.
  if (mode == RotateMode::FastBeyond360)
    return TransformTween("DORotate", t, TweenProp::EulerRotation, TweenKind::Vector3, -1, Vector4(endEuler, 0), d);
  return TransformTween("DORotate", t, TweenProp::Rotation, TweenKind::Quaternion, -1, FromQuat(Quat::Euler(endEuler)),
                        d);
}
TweenHandle DORotateQuaternion(Transform* t, Quaternion end, float d) {
  return TransformTween("DORotateQuaternion", t, TweenProp::Rotation, TweenKind::Quaternion, -1,
                        FromQuat(glm::normalize(end)), d);
}
TweenHandle DOLocalRotate(Transform* t, Vector3 endEuler, float d, RotateMode mode) {
  if (mode == RotateMode::FastBeyond360)
    return TransformTween("DOLocalRotate", t, TweenProp::LocalEulerRotation, TweenKind::Vector3, -1,
                          Vector4(endEuler, 0), d);
  return TransformTween("DOLocalRotate", t, TweenProp::LocalRotation, TweenKind::Quaternion, -1,
                        FromQuat(Quat::Euler(endEuler)), d);
}
TweenHandle DOLocalRotateQuaternion(Transform* t, Quaternion end, float d) {
  return TransformTween("DOLocalRotateQuaternion", t, TweenProp::LocalRotation, TweenKind::Quaternion, -1,
                        FromQuat(glm::normalize(end)), d);
}

TweenHandle DOFade(IFadeTarget* target, float endAlpha, float d) {
  if (!target) {
    Log::Write(LogLevel::Error, "DOFade: the fade target is null; nothing to tween");
    return {};
  }
  TweenCore& c = NewTween(TweenProp::Fade, TweenKind::Float, Vector4(endAlpha, 0, 0, 0), d);
  c.fade = target;
  // A fade target need not be an Object. If it is not, the tween has no subject or target, and
  // DOKill or IsTweening cannot find it unless SetTarget binds one.
  if (auto* object = dynamic_cast<Object*>(target)) {
    c.subject = object;
    c.hasSubject = true;
    c.target = object;
    c.bound = true;
  }
  return HandleOf(c);
}

int DOKill(const Object* target, bool complete) { return Tween::KillAll(target, complete); }

}  // namespace engine
