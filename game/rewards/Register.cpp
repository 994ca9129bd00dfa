/*
 * Enters the sign-in and luck-draw component classes in the shared registry, each under a string
 * equal to its class name; that string is the key, so it must stay stable.
 */
#include "game/rewards/Register.h"

#include "engine/core/Serialize.h"
#include "game/rewards/LuckDraw.h"
#include "game/rewards/LuckDrawItem.h"
#include "game/rewards/LuckDrawPlane.h"
#include "game/rewards/SignInItem.h"
#include "game/rewards/SignInPlane.h"

namespace game {

void RegisterRewardComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<SignInPlane>("SignInPlane");
  registry.Register<SignInItem>("SignInItem");
  registry.Register<LuckDrawPlane>("LuckDrawPlane");
  registry.Register<LuckDraw>("LuckDraw");
  registry.Register<LuckDrawItem>("LuckDrawItem");
}

}  // namespace game
