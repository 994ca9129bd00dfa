/*
 * Enters the menu component classes in the shared ComponentRegistry, each under a string key.
 */
#include "game/menus/Register.h"

#include "engine/core/Serialize.h"
#include "game/menus/BezierDemo.h"
#include "game/menus/MapChooseBtn.h"
#include "game/menus/MapChooseContent.h"
#include "game/menus/MapLevelToggle.h"
#include "game/menus/QuitGame.h"
#include "game/menus/SensivitySlider.h"
#include "game/menus/Setting.h"
#include "game/menus/UILineRenderer.h"
#include "game/menus/UIMain.h"
#include "game/menus/UIMap.h"
#include "game/menus/WeaponChooseInGame.h"
#include "game/menus/WeaponChooseItemInGame.h"

namespace game {

// Each key is spelled like its class. The compiler does not compare the two, so renaming a class
// leaves its key as it was until the string is edited too. A new menu component needs its include
// above and its own line here.
void RegisterMenusComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<UIMain>("UIMain");
  registry.Register<UILineRenderer>("UILineRenderer");
  registry.Register<BezierDemo>("BezierDemo");
  registry.Register<UIMap>("UIMap");
  registry.Register<MapLevelToggle>("MapLevelToggle");
  registry.Register<MapChooseContent>("MapChooseContent");
  registry.Register<MapChooseBtn>("MapChooseBtn");
  registry.Register<Setting>("Setting");
  registry.Register<SensivitySlider>("SensivitySlider");
  registry.Register<QuitGame>("QuitGame");
  registry.Register<WeaponChooseInGame>("WeaponChooseInGame");
  registry.Register<WeaponChooseItemInGame>("WeaponChooseItemInGame");
}

}  // namespace game
