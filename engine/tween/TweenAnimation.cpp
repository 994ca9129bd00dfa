/*
 * Turns serialized settings into one live tween and forwards playback calls to it. Serialize fills
 * the public fields, then Awake builds the tween from them through CreateTween, which is also how
 * DORestart makes a new one after the old has died. The fields are copied into the tween at that
 * point, so changing one later has no effect until the tween is made again. The weak handle tween_
 * is the only link to the running tween, and the play, pause, complete and kill calls do nothing
 * once it is dead or empty.
 */
#include "engine/tween/TweenAnimation.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Indexed by the enum's numeric value, so the order must match TweenAnimationType; kLoopNames
// depends on LoopType in the same way.
constexpr const char* kTypeNames[] = {"Scale", "Move", "LocalMove", "Rotate", "LocalRotate", "Fade"};
constexpr const char* kLoopNames[] = {"Restart", "Yoyo", "Incremental"};

// Writes the name, and reads a name or, with allowNumbers, an index below N. A missing key leaves
// `value` at its current setting; an unknown name or an index out of range (3 for the three loop
// names) falls through to the throw at the end.
template <class E, size_t N>
void NamedEnumField(Archive& ar, const char* key, E& value, const char* const (&names)[N], bool allowNumbers) {
  if (!ar.IsReading()) {
    std::string name = names[static_cast<int>(value)];
    ar.Field(key, name);
    return;
  }
  if (!ar.Has(key)) return;
  const Json& j = ar.node()[key];
  if (j.is_string()) {
    std::string name;
    ar.Field(key, name);
    for (size_t i = 0; i < N; ++i)
      if (name == names[i]) {
        value = static_cast<E>(i);
        return;
      }
  } else if (allowNumbers && j.is_number_integer()) {
    int number = 0;
    ar.Field(key, number);
    if (number >= 0 && number < static_cast<int>(N)) {
      value = static_cast<E>(number);
      return;
    }
  } else {
    std::string ignored;
    ar.Field(key, ignored);  // throws the usual "expected a string" error
  }
  std::string expected;
  for (size_t i = 0; i < N; ++i) expected += (i ? ", " : "") + std::string(names[i]);
  throw SerializeError(ar.where() + "." + key + ": expected one of " + expected + ", got " + j.dump());
}

// Unlike NamedEnumField, the integer is checked first, and anything else is read as a string for
// ParseEase to look up.
void EaseField(Archive& ar, Ease& ease) {
  if (!ar.IsReading()) {
    std::string name = EaseName(ease);
    ar.Field("ease", name);
    return;
  }
  if (!ar.Has("ease")) return;
  const Json& j = ar.node()["ease"];
  if (j.is_number_integer()) {
    int number = 0;
    ar.Field("ease", number);
    if (number < 0 || number >= kEaseCount)
      throw SerializeError(ar.where() + ".ease: expected an ease number 0.." + std::to_string(kEaseCount - 1) +
                           ", got " + j.dump());
    ease = static_cast<Ease>(number);
    return;
  }
  std::string name;
  ar.Field("ease", name);
  auto parsed = ParseEase(name);
  if (!parsed) throw SerializeError(ar.where() + ".ease: unknown ease \"" + name + "\" (e.g. \"OutBack\")");
  ease = *parsed;
}

IFadeTarget* FindFadeTarget(GameObject* go) {
  // The first match in component order wins, so with several fadeable components their order
  // decides which one fades.
  for (auto& c : go->components())
    if (auto* f = dynamic_cast<IFadeTarget*>(c.get())) return f;
  return nullptr;
}

}  // namespace

void TweenAnimation::Awake() { CreateTween(); }

void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::CreateTween() {
  // Drops the previous tween first, so two never drive the same value; on an empty or dead handle
  // this does nothing.
  tween_.Kill();
  GameObject* go = target ? target.get() : gameObject();
  Transform* t = go->transform();
  switch (animationType) {
    case TweenAnimationType::Scale: tween_ = DOScale(t, endValue, duration); break;
    case TweenAnimationType::Move: tween_ = DOMove(t, endValue, duration); break;
    case TweenAnimationType::LocalMove: tween_ = DOLocalMove(t, endValue, duration); break;
    case TweenAnimationType::Rotate: tween_ = DORotate(t, endValue, duration); break;
    case TweenAnimationType::LocalRotate: tween_ = DOLocalRotate(t, endValue, duration); break;
    case TweenAnimationType::Fade: {
      IFadeTarget* fade = FindFadeTarget(go);
      if (!fade) {
        Log::Write(LogLevel::Error, "TweenAnimation on '" + transform()->GetPath() +
                                        "': Fade needs a component with an "
                                        "alpha (image, text, canvas group) on '" +
                                        go->transform()->GetPath() + "'");
        // Leaves an empty handle, so later DOPlay or DORestart calls stay harmless, though each
        // DORestart searches again.
        tween_ = {};
        return;
      }
      tween_ = DOFade(fade, endValue.x, duration);
      break;
    }
  }
  tween_.SetEase(ease)
      .SetLoops(loops, loopType)
      .SetDelay(delay)
      .SetAutoKill(autoKill)
      .SetRelative(isRelative)
      .SetUpdate(ignoreTimeScale)
      .SetTarget(this)  // the tween's callbacks reach this component, so it must not outlive it
      .OnComplete([this] {
        // Looked up when the tween completes, so a callback assigned after Awake still runs.
        if (onComplete) onComplete();
      });
  // Must follow SetRelative, because From moves the object to the end value at once, even when a
  // delay or autoPlay off holds back playback.
  if (isFrom) tween_.From();
  if (!autoPlay) tween_.Pause();
}

void TweenAnimation::DOPlay() { tween_.Play(); }

void TweenAnimation::DOPause() { tween_.Pause(); }

void TweenAnimation::DORestart() {
  if (tween_.IsActive()) {
    tween_.Restart();
    return;
  }
  // The Play call is needed because CreateTween leaves the tween paused when autoPlay is off.
  CreateTween();
  tween_.Play();
}

void TweenAnimation::DOComplete() { tween_.Complete(); }

void TweenAnimation::DOKill() { tween_.Kill(); }

float TweenAnimation::TotalDuration() const {
  if (loops < 0) return std::numeric_limits<float>::infinity();
  // Zero loops count as one: delay 0.5 and duration 2 give 2.5 for loops 0 or 1, and 6.5 for loops
  // 3.
  return delay + duration * static_cast<float>(std::max(1, loops));
}

void TweenAnimation::Serialize(Archive& ar) {
  NamedEnumField(ar, "animationType", animationType, kTypeNames, false);
  // A single number fills x, y and z, which serves both uniform scale and Fade, where only x is
  // used. Fade is written back as that one number.
  if (ar.IsReading() && ar.Has("endValue") && ar.node()["endValue"].is_number()) {
    float uniform = 0.0f;
    ar.Field("endValue", uniform);
    endValue = Vector3(uniform);
  } else if (!ar.IsReading() && animationType == TweenAnimationType::Fade) {
    float alpha = endValue.x;
    ar.Field("endValue", alpha);
  } else {
    ar.Field("endValue", endValue);
  }
  ar.Field("duration", duration);
  ar.Field("delay", delay);
  EaseField(ar, ease);
  ar.Field("loops", loops);
  NamedEnumField(ar, "loopType", loopType, kLoopNames, true);
  ar.Field("autoPlay", autoPlay);
  ar.Field("autoKill", autoKill);
  ar.Field("isRelative", isRelative);
  ar.Field("isFrom", isFrom);
  ar.Field("ignoreTimeScale", ignoreTimeScale);
  ar.Field("target", target);
  // Checked after the fields are assigned, so a throw leaves the component already holding the
  // rejected values.
  if (ar.IsReading() && (duration < 0.0f || delay < 0.0f))
    throw SerializeError(ar.where() + ": duration and delay must be 0 or more");
}

void RegisterTweenComponents() {
  auto& registry = ComponentRegistry::Instance();
  // The Has check turns repeated calls into no-ops.
  if (!registry.Has("TweenAnimation")) registry.Register<TweenAnimation>("TweenAnimation");
}

}  // namespace engine
