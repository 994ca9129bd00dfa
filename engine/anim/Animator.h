#pragma once
// Drives a character's bones from an AnimatorController:
//
//   { "type": "Animator", "controller": "Anim/Zombie", "speed": 1.0, "unscaledTime": false }
//
// Every frame, after Update and the routines and before LateUpdate, each enabled Animator advances
// its state by deltaTime × speed, takes the first transition whose conditions hold (Any State
// ones first; during a crossfade only Any State ones may interrupt), consumes the triggers that
// transition used, and writes the pose of the named bones (ProceduralClips.h). Triggers that no
// transition uses stay set until ResetTrigger. Switching the component off freezes the pose and
// the state where they are (before a ragdoll, say). Bones are found and their rest pose taken on
// the first frame; call Rebind() after changing the hierarchy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ProceduralClips.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Serialize.h"

namespace engine {

struct AnimatorStateInfo {
  std::string_view name;  ///< valid while the controller lives
  int shortNameHash = 0;
  float length = 0.0f;       ///< one pass at the state's speed [s] (the Animator's speed aside)
  float normalizedTime = 0;  ///< passes since entering: 0.5 halfway through the first, 1.5 in the second
  float speed = 1.0f;
  bool loop = true;
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
 public:
  /// Stable hash of a parameter or state name, for lookups without strings on hot paths.
  static int StringToHash(std::string_view name);

  Asset<AnimatorController> controller;
  float speed = 1.0f;         ///< playback multiplier; 0 holds the pose (transitions still run)
  bool unscaledTime = false;  ///< run on unscaled time (menus while the game is paused)

  void SetController(std::shared_ptr<AnimatorController> c);

  // Parameters. A name the controller does not declare, or of another type, logs one warning.
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
  void SetBool(int id, bool value, std::string_view name = {});
  bool GetBool(int id, std::string_view name = {}) const;
  void SetFloat(int id, float value, std::string_view name = {});
  float GetFloat(int id, std::string_view name = {}) const;
  void SetInteger(int id, int value, std::string_view name = {});
  int GetInteger(int id, std::string_view name = {}) const;
  void SetTrigger(int id, std::string_view name = {});
  void ResetTrigger(int id, std::string_view name = {});
  bool HasParameter(std::string_view name) const;

  /// The state playing (the destination during a crossfade). `layer` is accepted for familiarity;
  /// there is one layer.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  /// The state being faded out during a crossfade; empty otherwise.
  AnimatorStateInfo GetPreviousAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  /// Jumps to a state now (no crossfade), at a normalised time.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
  /// Crossfades to a state over `seconds`.
  void CrossFade(std::string_view state, float seconds, int layer = -1);
  /// Finds the bones again and takes their current local pose as the rest pose.
  void Rebind();
  /// Back to the controller's first state at its start, every parameter at its default, no crossfade:
  /// as a fresh copy would begin (a character taken again from a pool).
  void ResetToDefault();
  /// Advances by `seconds` (already scaled) and writes the pose. The animation system calls it
  /// once a frame; tests may call it directly.
  void Step(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 private:
  struct Playing {
    int state = -1;
    float time = 0.0f;  ///< normalised
  };
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  const AnimatorParameter* Param(int id, AnimatorParameterType type, std::string_view name, bool trigger = false) const;
  void SyncController() const;
  int ParamIndex(int id) const;
  void ResetParameters();
  float Rate(const Playing& p) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  static bool ExitTimeReached(const AnimatorTransition& t, const AnimatorStateDef& s, float before, float after);
  const AnimatorTransition* Pick(float before, float after) const;
  void Begin(int state, float fadeSeconds, float normalizedTime);
  void Sample(const Playing& p, Pose& out) const;
  void WritePose();
  AnimatorStateInfo Info(const Playing& p) const;
  void Warn(std::string_view what) const;

  std::shared_ptr<AnimatorController> bound_;  ///< controller the values and state belong to
  std::vector<Value> values_;
  Playing current_, previous_;
  bool fading_ = false, fadeFromSnapshot_ = false;
  float fadeElapsed_ = 0.0f, fadeDuration_ = 0.0f;
  Pose snapshot_, output_, scratch_;
  struct Bound {
    Ref<Transform> transform;
    Quaternion restRotation{1, 0, 0, 0};
    Vector3 restPosition{0, 0, 0};
  };
  std::array<Bound, kBoneCount> bones_{};
  bool bonesBound_ = false;
  mutable std::vector<std::string> warned_;
};

/// Steps every enabled Animator once a frame (AfterUpdate). Made on first use by the animators.
class AnimationSystem : public EngineSystem {
 public:
  void Add(Animator* animator);
  void Remove(Animator* animator);
  size_t count() const;
  void AfterUpdate() override;

 private:
  std::vector<Animator*> animators_;
  bool iterating_ = false;
  bool dirty_ = false;
};

/// Registers "Animator" for data and the controller resource type; safe to call more than once.
void RegisterAnimComponents();

}  // namespace engine
