/*
 * Enters the kit's component types in the engine's registry under fixed string names, then adds
 * its resource types.
 */
#include "kits/fps/Register.h"

#include "engine/core/Serialize.h"
#include "kits/fps/Crosshair.h"
#include "kits/fps/Explosion.h"
#include "kits/fps/PlayerController.h"
#include "kits/fps/PlayerDamageHandler.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/WeaponHandler.h"

namespace kits::fps {

// The strings are the names content uses for these types, so they must stay in step with templates
// and scenes; a new component of the kit needs its own entry here.
void RegisterFpsComponents() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<PlayerEventHandler>("PlayerEventHandler");
  r.Register<PlayerInventory>("PlayerInventory");
  r.Register<WeaponHandler>("WeaponHandler");
  r.Register<Weapon>("Weapon");
  r.Register<ProjectileShooter>("ProjectileShooter");
  r.Register<MuzzleFlash>("MuzzleFlash");
  r.Register<PlayerLook>("PlayerLook");
  r.Register<PlayerMotor>("PlayerMotor");
  r.Register<FirstPersonInput>("FirstPersonInput");
  r.Register<PlayerDamageHandler>("PlayerDamageHandler");
  r.Register<Explosion>("Explosion");
  r.Register<Grenade>("Grenade");
  r.Register<Crosshair>("Crosshair");
  RegisterFpsResources();
}

}  // namespace kits::fps
