#include "game/weapons/WeaponsModule.h"

#include "engine/core/Serialize.h"
#include "game/weapons/TouchClick.h"
#include "game/weapons/WeaponHandleControl.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponZoom.h"

namespace game {

void RegisterWeaponComponents() {
  RegisterWeaponResources();
  auto& r = ComponentRegistry::Instance();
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
