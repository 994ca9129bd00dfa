#pragma once
// What UI scripts can do and see of the game beyond the engine's commands: the window layers
// (game/ui/UIAutomation.h) plus
//
//   expect-toast TEXT          the newest toast shown in the last 3 s of unscaled game time has
//                              exactly this text
//   bot on|idle|off            the mission bot takes over the player in the running mission (and
//                              in every mission that starts later), stands still (idle) or leaves
//   expect-url TEXT            the last link the game opened (store page, mail) starts with TEXT
//
//   ui::automation::ScriptRunner runner(engine, driver, std::cout);
//   game::AttachGameAutomation(runner);
#include "engine/ui/automation/ScriptRunner.h"

namespace game {

/// Installs the window roots and stacks and the game's commands on the runner.
void AttachGameAutomation(engine::ui::automation::ScriptRunner& runner);

/// How long a toast counts as the one on screen for expect-toast [s].
inline constexpr double kToastWindowSeconds = 3.0;

}  // namespace game
