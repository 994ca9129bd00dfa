/*
 * Passes routines to the current engine's scheduler with this component as their owner, which is
 * what StopAllCoroutines selects by. The delayed calls are routines too, so they can be stopped
 * the same way.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/Engine.h"

namespace engine {

RoutineHandle MonoBehaviour::StartCoroutine(Routine routine) {
  return Engine::Current().routines().Start(this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(RoutineHandle handle) {
  if (handle) Engine::Current().routines().Stop(handle);
}

void MonoBehaviour::StopAllCoroutines() { Engine::Current().routines().StopAllForComponent(this); }

namespace {
// Parameters are taken by value so they live in the coroutine's frame; references could dangle
// across the wait.
Routine CallAfter(float seconds, bool realtime, std::function<void()> fn) {
  if (realtime)
    co_await WaitForSecondsRealtime(seconds);
  else
    co_await WaitForSeconds(seconds);
  fn();
}
}  // namespace

RoutineHandle MonoBehaviour::Invoke(std::function<void()> fn, float seconds) {
  return StartCoroutine(CallAfter(seconds, false, std::move(fn)));
}

RoutineHandle MonoBehaviour::InvokeRealtime(std::function<void()> fn, float seconds) {
  return StartCoroutine(CallAfter(seconds, true, std::move(fn)));
}

}  // namespace engine
