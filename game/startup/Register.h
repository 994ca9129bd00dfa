#pragma once
// The start-up subsystem's components: the boot object, the splash and the loading window.
namespace game {

/// Registers LoadingOnces, Splash and LoadingGame. Safe to call again.
void RegisterStartupComponents();

}  // namespace game
