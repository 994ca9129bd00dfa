/*
 * Enters the three start-up components in the shared registry, each under a string equal to its
 * class name.
 */
#include "game/startup/Register.h"

#include "engine/core/Serialize.h"
#include "game/startup/LoadingGame.h"
#include "game/startup/LoadingOnces.h"
#include "game/startup/Splash.h"

namespace game {

void RegisterStartupComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<LoadingOnces>("LoadingOnces");
  registry.Register<Splash>("Splash");
  registry.Register<LoadingGame>("LoadingGame");
}

}  // namespace game
