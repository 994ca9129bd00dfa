#pragma once
// A state machine for an Animator, loaded from a ".controller" file (JSON):
//
//   { "parameters": [ {"name": "Walk", "type": "Bool"}, {"name": "Attack", "type": "Trigger"},
//                     {"name": "Speed", "type": "Float", "default": 0} ],
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle", "clip": "Idle"},
//                 {"name": "Walk", "clip": "Walk", "speed": 1.2, "speedParameter": "Speed"},
//                 {"name": "Attack", "clip": "Attack", "loop": false, "amplitude": 1.1},
//                 {"name": "Empty", "length": 0.5} ],
//     "transitions": [
//       {"from": "Idle", "to": "Walk", "conditions": [{"param": "Walk", "mode": "If"}], "duration": 0.2},
//       {"from": "Attack", "to": "Idle", "exitTime": 1.0, "duration": 0.15},
//       {"from": "Any State", "to": "Attack", "conditions": [{"param": "Attack", "mode": "If"}]} ] }
//
// Parameter types: Float, Int, Bool, Trigger. Condition modes: If, IfNot (Bool, Trigger),
// Greater, Less (Float, Int; strict), Equals, NotEqual (Int). A state's clip is a procedural clip
// by name (ProceduralClips.h); without one the state holds the rest pose for "length" seconds.
// "loop" defaults to the clip's own; "speed" (default 1) scales playback, times the float
// "speedParameter" if given. A transition fires when all its conditions hold and, with
// "exitTime" (normalised), once the state's time passes it; "duration" is the crossfade in
// seconds. "Any State" transitions are checked first and never re-enter the current state unless
// "canTransitionToSelf" is true. A transition needs conditions, an exit time or both.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ProceduralClips.h"
#include "engine/core/Resources.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  int hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  int parameter = -1;  ///< index into parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  ///< state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  ///< normalised time of the source state
  float duration = 0.0f;  ///< crossfade [s]
  bool canTransitionToSelf = false;
};

struct AnimatorStateDef {
  std::string name;
  int hash = 0;
  const ProceduralClip* clip = nullptr;  ///< nullptr: rest pose
  float length = 1.0f;                   ///< one pass at speed 1 [s]
  bool loop = true;
  float speed = 1.0f;
  int speedParameter = -1;  ///< float parameter multiplying speed, or -1
  float amplitude = 1.0f;
  std::vector<int> transitions;  ///< indices of transitions from this state, in file order
};

class AnimatorController : public Resource {
 public:
  /// Builds from the JSON above; throws ResourceError naming `what` and the field at fault.
  static std::shared_ptr<AnimatorController> Parse(const nlohmann::json& data, const std::string& what);

  int FindState(std::string_view name) const;
  int FindStateByHash(int hash) const;
  int FindParameter(int hash) const;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;
  int defaultState = 0;
};

/// Registers AnimatorController as a resource type (.controller); safe to call more than once.
void RegisterAnimResources();

}  // namespace engine
