#pragma once
// The base class of the game's behaviours: a component that can run timed routines.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class MonoBehaviour : public Component {
 public:
  /// Runs `routine` now up to its first wait; it belongs to this component (see Routine.h).
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  /// Calls `fn` after `seconds` of scaled game time, as a routine of this component.
  RoutineHandle Invoke(std::function<void()> fn, float seconds);
  /// Same, on real time.
  RoutineHandle InvokeRealtime(std::function<void()> fn, float seconds);
};

}  // namespace engine
