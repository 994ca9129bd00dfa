#include "kits/fps/Events.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kits/fps/PlayerEventHandler.h"

namespace kits::fps {

bool Activity::TryStart() {
  if (active_) return true;
  if (engine::Time::time() < nextAllowedStart_) return false;
  if (!conditions_.All()) return false;
  Start();
  return true;
}

void Activity::Start() {
  if (active_) return;
  active_ = true;
  startTime_ = engine::Time::time();
  onStart_.Call();
}

void Activity::Stop(float blockStartSeconds) {
  if (blockStartSeconds > 0.0f)
    nextAllowedStart_ = std::max(nextAllowedStart_, static_cast<double>(engine::Time::time()) + blockStartSeconds);
  if (!active_) return;
  active_ = false;
  onStop_.Call();
}

Activity* PlayerEventHandler::FindActivity(std::string_view name) {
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
