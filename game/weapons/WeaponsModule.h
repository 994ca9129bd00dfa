#pragma once
// Start-up registration of the weapon subsystem.

namespace game {

/// Registers the weapon records (".weapon") and the kit item types and pictures they use.
void RegisterWeaponResources();
/// Registers the weapon subsystem's components for templates and scenes, and its resources.
void RegisterWeaponComponents();

}  // namespace game
