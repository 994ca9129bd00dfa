#pragma once
// Start-up registration of the weapon screen, the shop and the profile.

namespace game {

/// Registers their components for layouts, templates and scenes.
void RegisterWeaponScreenComponents();

}  // namespace game
