/*
 * Plays the states of an AnimatorController on a skeleton: parameters set by other code drive
 * transitions, and the resulting pose goes to the bone transforms. Once a frame
 * AnimationSystem::AfterUpdate calls Step on the registered animators; Step advances the clocks,
 * picks a transition, lowers its triggers and writes the pose. Setters, Play and CrossFade only
 * change state that the next Step shows. State and parameter indices belong to bound_, so
 * SyncController must run before they are used, to take over a newly assigned controller.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

// Bytes are taken as unsigned so that characters above 127 hash alike on every platform. The id
// can be negative: "a" gives 0xE40C292C, which is -468965076 as an int.
int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  // The path is read first because the move below leaves c empty.
  controller.path = c ? c->path : std::string();
  controller.ptr = std::move(c);
}

void Animator::Warn(std::string_view what) const {
  std::string key(what);
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  std::string owner = gameObject() ? gameObject()->name : std::string("?");
  Log::Write(LogLevel::Warning, "Animator on \"" + owner + "\": " + key);
}

void Animator::ResetParameters() {
  values_.assign(bound_ ? bound_->parameters.size() : 0, Value{});
  if (!bound_) return;
  for (size_t i = 0; i < values_.size(); ++i) {
    const AnimatorParameter& p = bound_->parameters[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
    values_[i].b = p.defaultBool;
  }
}

void Animator::SyncController() const {
  // Picks up a controller assigned since the last frame, so parameters set right after
  // SetController (or a template load) apply to it.
  if (controller.ptr == bound_) return;
  // Const getters sync too, hence the cast. bound_ is set before ResetParameters, which sizes
  // values_ from it, and a running fade is dropped because previous_ holds a state index of the
  // old controller.
  auto* self = const_cast<Animator*>(this);
  self->bound_ = controller.ptr;
  self->ResetParameters();
  self->current_ = {bound_ ? bound_->defaultState : -1, 0.0f};
  self->fading_ = false;
}

int Animator::ParamIndex(int id) const {
  SyncController();
  return bound_ ? bound_->FindParameter(id) : -1;
}

// The check made before values_ is touched. On null, which comes with a warning, setters do
// nothing and getters return false or zero. With trigger set, the type argument is ignored.
const AnimatorParameter* Animator::Param(int id, AnimatorParameterType type, std::string_view name,
                                         bool trigger) const {
  int index = ParamIndex(id);
  std::string label = name.empty() ? "#" + std::to_string(id) : std::string(name);
  if (!bound_) {
    Warn("no controller, so no parameter \"" + label + "\"");
    return nullptr;
  }
  if (index < 0) {
    Warn("parameter \"" + label + "\" does not exist");
    return nullptr;
  }
  const AnimatorParameter& p = bound_->parameters[index];
  bool ok = trigger ? p.type == AnimatorParameterType::Trigger : p.type == type;
  if (!ok) {
    Warn("parameter \"" + label + "\" is of another type");
    return nullptr;
  }
  return &p;
}

void Animator::SetBool(int id, bool value, std::string_view name) {
  if (Param(id, AnimatorParameterType::Bool, name)) values_[ParamIndex(id)].b = value;
}
bool Animator::GetBool(int id, std::string_view name) const {
  return Param(id, AnimatorParameterType::Bool, name) ? values_[ParamIndex(id)].b : false;
}
void Animator::SetFloat(int id, float value, std::string_view name) {
  // An infinite or NaN value in a speed parameter would spread through Rate into the state's time
  // and stay there.
  if (!std::isfinite(value)) {
    Warn("parameter \"" + std::string(name) + "\" set to a value that is not a number; ignored");
    return;
  }
  if (Param(id, AnimatorParameterType::Float, name)) values_[ParamIndex(id)].f = value;
}
float Animator::GetFloat(int id, std::string_view name) const {
  return Param(id, AnimatorParameterType::Float, name) ? values_[ParamIndex(id)].f : 0.0f;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
  if (Param(id, AnimatorParameterType::Int, name)) values_[ParamIndex(id)].i = value;
}
int Animator::GetInteger(int id, std::string_view name) const {
  return Param(id, AnimatorParameterType::Int, name) ? values_[ParamIndex(id)].i : 0;
}
void Animator::SetTrigger(int id, std::string_view name) {
  if (Param(id, AnimatorParameterType::Trigger, name, true)) values_[ParamIndex(id)].b = true;
}
void Animator::ResetTrigger(int id, std::string_view name) {
  if (Param(id, AnimatorParameterType::Trigger, name, true)) values_[ParamIndex(id)].b = false;
}
bool Animator::HasParameter(std::string_view name) const { return ParamIndex(StringToHash(name)) >= 0; }

// The result is in cycles per second, as state time counts clip lengths: a 2 s state at speed 1
// with its parameter at 1.5 advances 0.75 a second. A negative product runs it backwards.
float Animator::Rate(const Playing& p) const {
  const AnimatorStateDef& s = bound_->states[p.state];
  float multiplier = s.speedParameter >= 0 ? values_[s.speedParameter].f : 1.0f;
  return s.speed * multiplier / s.length;
}

// The conditions are joined by "and", so an empty list passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[c.parameter];
    bool isInt = bound_->parameters[c.parameter].type == AnimatorParameterType::Int;
    float number = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = v.b; break;
      case AnimatorConditionMode::IfNot: holds = !v.b; break;
      case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
      case AnimatorConditionMode::Less: holds = number < c.threshold; break;
      case AnimatorConditionMode::Equals: holds = v.i == static_cast<int>(std::lround(c.threshold)); break;
      case AnimatorConditionMode::NotEqual: holds = v.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!holds) return false;
  }
  return true;
}

// Times are in cycles and not wrapped. A state that doesn't loop, or an exit time of 1 or more,
// only needs the total to have got that far, so going forwards the test stays true afterwards.
bool Animator::ExitTimeReached(const AnimatorTransition& t, const AnimatorStateDef& s, float before, float after) {
  if (!t.hasExitTime) return true;
  // A loop passes an exit time below 1 once per cycle: the transition waits for the next pass.
  if (!s.loop || t.exitTime >= 1.0f) return after >= t.exitTime;
  // True only in the step that crosses the point: for exit time 0.75, going from 1.7 to 1.8
  // compares floor(1.05) with floor(0.95) and holds, while 1.8 to 1.9 compares 1 with 1 and fails.
  return std::floor(after - t.exitTime) > std::floor(before - t.exitTime);
}

// Any-state transitions come first and can interrupt a fade; the state's own wait until the fade
// is over. Within each list the first match wins, so order is priority.
const AnimatorTransition* Animator::Pick(float before, float after) const {
  const AnimatorStateDef& state = bound_->states[current_.state];
  for (int index : bound_->anyStateTransitions) {
    const AnimatorTransition& t = bound_->transitions[index];
    // Without this, a condition that stays true could restart the state on each step.
    if (t.to == current_.state && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t) && ExitTimeReached(t, state, before, after)) return &t;
  }
  if (fading_) return nullptr;
  for (int index : state.transitions) {
    const AnimatorTransition& t = bound_->transitions[index];
    if (ConditionsHold(t) && ExitTimeReached(t, state, before, after)) return &t;
  }
  return nullptr;
}

// A fade needs both a positive duration and a state to leave; otherwise this is a cut. current_ is
// overwritten last because previous_ is copied from it.
void Animator::Begin(int state, float fadeSeconds, float normalizedTime) {
  if (fadeSeconds > 0.0f && current_.state >= 0) {
    if (fading_) {
      snapshot_ = output_;  // interrupted mid-fade: fade on from what is on screen
      fadeFromSnapshot_ = true;
    } else {
      previous_ = current_;
      fadeFromSnapshot_ = false;
    }
    fading_ = true;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = fadeSeconds;
  } else {
    fading_ = false;
  }
  current_ = {state, normalizedTime};
}

void Animator::Sample(const Playing& p, Pose& out) const {
  out.Reset();
  const AnimatorStateDef& s = bound_->states[p.state];
  if (!s.clip || !s.clip->sample) return;
  // Looping time keeps its fraction, so 2.3 samples at 0.3 and -0.25 at 0.75; otherwise clamping
  // holds the first or last frame.
  float phase = s.loop ? p.time - std::floor(p.time) : Mathf::Clamp01(p.time);
  s.clip->sample(phase, s.amplitude, out);
}

void Animator::WritePose() {
  Sample(current_, output_);
  if (fading_) {
    if (!fadeFromSnapshot_) Sample(previous_, scratch_);
    const Pose& from = fadeFromSnapshot_ ? snapshot_ : scratch_;
    output_ = Pose::Blend(from, output_, fadeDuration_ > 0.0f ? fadeElapsed_ / fadeDuration_ : 1.0f);
  }
  for (int i = 0; i < kBoneCount; ++i) {
    Transform* t = bones_[i].transform.get();
    if (!t) continue;
    // Poses are offsets from the rest pose, so bones are set from rest each time and nothing
    // accumulates.
    t->SetLocalRotation(bones_[i].restRotation * output_.bones[i].rotation);
    t->SetLocalPosition(bones_[i].restPosition + output_.bones[i].position);
  }
}

// Takes the bones' present local transforms as the rest pose, so it must run before the model is
// posed; after a WritePose it would record the animated pose as rest. A bone that isn't found
// stays null and WritePose skips it.
void Animator::Rebind() {
  bonesBound_ = true;
  for (int i = 0; i < kBoneCount; ++i) {
    Transform* t = gameObject() ? transform()->FindDeep(BoneName(static_cast<Bone>(i))) : nullptr;
    bones_[i].transform = t;
    if (t) {
      bones_[i].restRotation = t->localRotation();
      bones_[i].restPosition = t->localPosition();
    }
  }
}

void Animator::ResetToDefault() {
  SyncController();
  ResetParameters();
  current_ = {bound_ ? bound_->defaultState : -1, 0.0f};
  fading_ = false;
}

void Animator::Step(float seconds) {
  SyncController();
  if (!bound_ || current_.state < 0) return;
  if (!std::isfinite(seconds)) seconds = 0.0f;
  if (!bonesBound_) Rebind();
  float before = current_.time;
  current_.time += seconds * Rate(current_);
  if (fading_) {
    if (!fadeFromSnapshot_) previous_.time += seconds * Rate(previous_);
    // The absolute value lets a fade finish even when the animator plays backwards.
    fadeElapsed_ += std::fabs(seconds);
  }
  if (const AnimatorTransition* t = Pick(before, current_.time)) {
    // Only the triggers of the transition taken are lowered; others stay raised for a later step.
    for (const AnimatorCondition& c : t->conditions)
      if (bound_->parameters[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
    Begin(t->to, t->duration, 0.0f);
  }
  // A fade begun just above has fadeElapsed_ at 0 and a positive duration, so it survives this
  // check and its first frame still shows the old pose.
  if (fading_ && fadeElapsed_ >= fadeDuration_) fading_ = false;
  WritePose();
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
  AnimatorStateInfo info;
  if (!bound_ || p.state < 0) return info;
  const AnimatorStateDef& s = bound_->states[p.state];
  float multiplier = s.speedParameter >= 0 ? values_[s.speedParameter].f : 1.0f;
  float rate = std::fabs(s.speed * multiplier);
  info.name = s.name;
  info.shortNameHash = s.hash;
  // A 2 s state at a rate of 2 reports 1 s, and a stopped one infinity. The animator's own speed
  // isn't included.
  info.length = rate > 0.0f ? s.length / rate : INFINITY;
  info.normalizedTime = p.time;
  info.speed = s.speed * multiplier;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  SyncController();
  return Info(current_);
}

AnimatorStateInfo Animator::GetPreviousAnimatorStateInfo(int) const {
  SyncController();
  // A fade from a snapshot has no single state behind it, so the info is blank.
  return fading_ && !fadeFromSnapshot_ ? Info(previous_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int) const { return fading_; }

void Animator::Play(std::string_view state, int, float normalizedTime) {
  SyncController();
  int index = bound_ ? bound_->FindState(state) : -1;
  if (index < 0) {
    Warn("no state named \"" + std::string(state) + "\" to play");
    return;
  }
  Begin(index, 0.0f, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

void Animator::CrossFade(std::string_view state, float seconds, int) {
  SyncController();
  int index = bound_ ? bound_->FindState(state) : -1;
  if (index < 0) {
    Warn("no state named \"" + std::string(state) + "\" to fade to");
    return;
  }
  Begin(index, std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f, 0.0f);
}

void Animator::OnEnable() { Engine::Current().Service<AnimationSystem>().Add(this); }

void Animator::OnDisable() {
  if (Engine* e = Engine::TryCurrent())
    if (auto* system = e->FindService<AnimationSystem>()) system->Remove(this);
}

void Animator::Serialize(Archive& ar) {
  ar.Field("controller", controller);
  ar.Field("speed", speed);
  ar.Field("unscaledTime", unscaledTime);
  if (ar.IsReading() && !(std::isfinite(speed) && std::fabs(speed) <= 100.0f))
    throw SerializeError(ar.where() + ".speed: must be a number between -100 and 100");
}

// ---- AnimationSystem ----------------------------------------------------------------------------

void AnimationSystem::Add(Animator* animator) {
  // A second entry would step the animator twice per frame.
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it == animators_.end()) return;
  // During a pass, erasing would shift the later entries down and the loop would skip one, so the
  // slot is only cleared.
  if (iterating_) {
    *it = nullptr;  // compacted after the pass
    dirty_ = true;
  } else {
    animators_.erase(it);
  }
}

size_t AnimationSystem::count() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::AfterUpdate() {
  const TimeState& time = Engine::Current().time();
  iterating_ = true;
  // Indexing and re-reading size() let a Step add animators: push_back may reallocate, and the
  // newcomers are stepped in this same pass.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    try {
      a->Step((a->unscaledTime ? time.unscaledDeltaTime : time.deltaTime) * a->speed);
    } catch (const std::exception& e) {
      Log::Write(LogLevel::Error,
                 "Animator on \"" + (a->gameObject() ? a->gameObject()->name : std::string("?")) + "\": " + e.what());
    }
  }
  iterating_ = false;
  if (dirty_) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    dirty_ = false;
  }
}

void RegisterAnimComponents() {
  RegisterAnimResources();
  auto& registry = ComponentRegistry::Instance();
  if (!registry.Has("Animator")) registry.Register<Animator>("Animator");
}

}  // namespace engine
