#pragma once
// Makes the kit's components and item types known to templates and scenes. Call once at start-up.

namespace kits::fps {

/// Registers PlayerEventHandler, PlayerInventory, WeaponHandler, Weapon, ProjectileShooter,
/// PlayerLook, PlayerMotor, FirstPersonInput, PlayerDamageHandler, Explosion, Grenade and Crosshair,
/// and the ".item" resource type (RegisterFpsResources).
void RegisterFpsComponents();

}  // namespace kits::fps
