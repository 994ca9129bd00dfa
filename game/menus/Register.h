#pragma once
// The menu screens' components.
namespace game {

/// Registers the main screen, the map screen and its parts, the settings window and slider, the
/// quit prompt and the weapon choice panel. Safe to call again.
void RegisterMenusComponents();

}  // namespace game
