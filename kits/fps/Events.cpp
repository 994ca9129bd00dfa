/*
 * Drives the player's activities and finds the event handler that holds them. TryStart is the
 * guarded way in: it checks the block time, then the conditions, and hands over to Start, which
 * can also be called directly to skip both. Start and Stop change the state first and raise their
 * signal afterwards.
 */
#include "kits/fps/Events.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kits/fps/PlayerEventHandler.h"

namespace kits::fps {

bool Activity::TryStart() {
  if (active_) return true;
  if (engine::Time::time() < nextAllowedStart_) return false;
  if (!ConditionsAgree()) return false;
  Start();
  return true;
}

ListenerToken Activity::AddStartCondition(std::function<bool()> condition) {
  // An empty function is not stored, as calling it later would throw; token 0 tells the caller
  // nothing was added.
  if (!condition) return 0;
  conditions_.push_back({engine::NextListenerToken(), std::move(condition)});
  return conditions_.back().token;
}

// Tokens are unique in the process, so trying the three lists in turn cannot remove the wrong
// entry.
bool Activity::Remove(ListenerToken token) {
  if (std::erase_if(conditions_, [token](const Condition& c) { return c.token == token; }) > 0) return true;
  return onStart_.RemoveListener(token) || onStop_.RemoveListener(token);
}

bool Activity::ConditionsAgree() const {
  // By index: a condition may add or remove conditions while it runs.
  for (size_t i = 0; i < conditions_.size(); ++i) {
    try {
      if (!conditions_[i].fn()) return false;
    } catch (const std::exception& e) {
      Debug::LogError("A start condition of activity \"" + name_ + "\" threw: " + e.what());
      return false;
    }
  }
  return true;
}

void Activity::Start() {
  if (active_) return;
  // Set before the listeners run: they see Active() as true, and a nested Start() returns at once.
  active_ = true;
  startTime_ = engine::Time::time();
  onStart_.Invoke();
}

void Activity::Stop(float blockStartSeconds) {
  // Runs before the active check so an idle activity can be blocked as well. The later time wins:
  // at time 10 with a block until 15, Stop(2) leaves 15, not 12.
  if (blockStartSeconds > 0.0f)
    nextAllowedStart_ = std::max(nextAllowedStart_, static_cast<double>(engine::Time::time()) + blockStartSeconds);
  if (!active_) return;
  active_ = false;
  onStop_.Invoke();
}

Activity* PlayerEventHandler::FindActivity(std::string_view name) {
  // Matches the exact name given at construction, not the member's name.
  for (Activity* a : {&Attack, &Reload, &Zoom, &Dead})
    if (a->name() == name) return a;
  return nullptr;
}

PlayerEventHandler* PlayerEventHandler::Of(const engine::GameObject* object) {
  return object ? object->GetComponentInParent<PlayerEventHandler>() : nullptr;
}

PlayerEventHandler* PlayerEventHandler::Require(const engine::Component& who) {
  if (auto* h = Of(who.gameObject())) return h;
  Debug::LogError(who.TypeName() + " on \"" + (who.gameObject() ? who.gameObject()->name : std::string("?")) +
                  "\" found no PlayerEventHandler: add one to the player object before the kit's other components");
  return nullptr;
}

}  // namespace kits::fps
