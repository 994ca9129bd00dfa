/*
 * Gives the component registry the weapon subsystem's component types, each under a string equal
 * to its class name, so that templates and scenes can ask for them by name. The single entry point
 * also registers the weapon resources, so start-up code needs just one call.
 */
#include "game/weapons/WeaponsModule.h"

#include "engine/core/Serialize.h"
#include "game/weapons/ButtonIntoLookPad.h"
#include "game/weapons/GrenadeNumDeal.h"
#include "game/weapons/InputController.h"
#include "game/weapons/LookController.h"
#include "game/weapons/Player.h"
#include "game/weapons/PlayerRotation.h"
#include "game/weapons/ReloadTimeLookPad.h"
#include "game/weapons/TouchClick.h"
#include "game/weapons/WeaponHandleControl.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponZoom.h"
#include "game/weapons/WeaponZoomBtn.h"
#include "game/weapons/WeaponZoomSelected.h"
#include "game/weapons/ZoomReload.h"

namespace game {

void RegisterWeaponComponents() {
  // Resources go first, before any weapon component type is known to the registry.
  RegisterWeaponResources();
  auto& r = ComponentRegistry::Instance();
  // The string is the lookup key: renaming a class here without changing the data that refers to
  // it would leave that data pointing at an unregistered name.
  r.Register<WeaponManager>("WeaponManager");
  r.Register<WeaponHandleControl>("WeaponHandleControl");
  r.Register<GrenadeNumDeal>("GrenadeNumDeal");
  r.Register<WeaponZoomSelected>("WeaponZoomSelected");
  r.Register<WeaponZoomBtn>("WeaponZoomBtn");
  r.Register<WeaponZoom>("WeaponZoom");
  r.Register<ReloadTimeLookPad>("ReloadTimeLookPad");
  r.Register<ZoomReload>("ZoomReload");
  r.Register<ButtonIntoLookPad>("ButtonIntoLookPad");
  r.Register<TouchClick>("TouchClick");
  r.Register<LookController>("LookController");
  r.Register<InputController>("InputController");
  r.Register<PlayerRotation>("PlayerRotation");
  r.Register<Player>("Player");
}

}  // namespace game
