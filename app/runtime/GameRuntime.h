#pragma once
// The whole game's component and resource registrations in one call: every engine module, kit
// and game subsystem that a scene or template may name. The game, its tools and the whole-game
// tests call it before the first scene loads; a new subsystem adds its registration here.
namespace outbreak {

/// Registers every component type and resource loader of the game. Safe to call more than once.
void RegisterGameRuntime();

}  // namespace outbreak
