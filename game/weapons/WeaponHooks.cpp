/*
 * Creates one shared WeaponHooks object on the first Get call and returns that same object
 * afterwards.
 */
#include "game/weapons/WeaponHooks.h"

namespace game {

WeaponHooks& WeaponHooks::Get() {
  static WeaponHooks hooks;
  return hooks;
}

}  // namespace game
