/*
 * Makes the UI components known to the component registry, the engine's UI and tween sets first
 * and then the game's own.
 */
#include "game/ui/GameUI.h"

#include "engine/core/Serialize.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UI.h"

namespace game {

void RegisterGameUIComponents() {
  engine::ui::RegisterUIComponents();
  RegisterTweenComponents();
  // The quoted name is the key layouts and scenes use, so it has to stay the same even if the
  // class is renamed.
  auto& registry = ComponentRegistry::Instance();
  registry.Register<UIWindowPanel>("UIWindowPanel");
  registry.Register<GameUIRoot>("GameUIRoot");
  registry.Register<UIMainController>("UIMainController");
  registry.Register<UIGameController>("UIGameController");
  registry.Register<UIAdaptation>("UIAdaptation");
  registry.Register<EventTriggerListener>("EventTriggerListener");
  registry.Register<Tips>("Tips");
  registry.Register<AssetCoin>("AssetCoin");
  registry.Register<DoScaleAnimation>("DoScaleAnimation");
  registry.Register<UIFade>("UIFade");
  registry.Register<ButtonPressScale>("ButtonPressScale");
  registry.Register<WindowOpenMotion>("WindowOpenMotion");
}

}  // namespace game
