#include "app/runtime/GameRuntime.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/battle_ui/Register.h"
#include "game/menus/Register.h"
#include "game/menus/WeaponScreensModule.h"
#include "game/mission/bot/MissionRun.h"
#include "game/online/PlayFabManager.h"
#include "game/promotion/Register.h"
#include "game/rewards/Register.h"
#include "game/startup/Register.h"
#include "game/ui/GameUI.h"

namespace outbreak {

namespace {

using namespace engine;

// Turns its object steadily; the render demo scene is made of these.
struct Spin : MonoBehaviour {
  Vector3 degreesPerSecond{0, 45, 0};
  void Update() override { transform()->Rotate(degreesPerSecond * Time::deltaTime()); }
  void Serialize(Archive& ar) override { ar.Field("degreesPerSecond", degreesPerSecond); }
};

}  // namespace

void RegisterGameRuntime() {
  ComponentRegistry::Instance().Register<Spin>("Spin");
  // The engine modules, the kits and the mission rules that every mission scene carries.
  game::mission::RegisterMissionRuntime();
  // The window manager and the UI helpers of every screen.
  game::RegisterGameUIComponents();
  // The backend client's manager, kept on the boot object.
  game::RegisterOnlineComponents();
  // The boot object, the splash and the loading window.
  game::RegisterStartupComponents();
  // Rewarded videos, the banner, the promotion catalogue and its views, the rating window.
  game::RegisterPromotionComponents();
  // The sign-in and luck-draw windows.
  game::RegisterRewardComponents();
  // The weapon screen, the shop and the profile.
  game::RegisterWeaponScreenComponents();
  // The battle HUD and the result window of every mission scene.
  game::RegisterBattleUIComponents();
  // The main screen, the map screen, the settings and the quit prompt.
  game::RegisterMenusComponents();
}

}  // namespace outbreak
