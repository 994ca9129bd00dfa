#pragma once
// What UI scripts see of the game's windows: controls are looked up in the
// scene's own canvases (the main menu, the HUD) and in the open windows, stack
// order, top last; `print-stacks` lists the controllers' stacks, and
// `push-window TYPE` opens a window by its type on the scene's controller (the
// menu's main stack, or the mission's), as the screens' buttons do.
//
//   ui::automation::ScriptRunner runner(engine, driver, std::cout);
//   game::AttachWindowAutomation(runner);
#include <string>
#include <vector>

#include "engine/ui/automation/ScriptRunner.h"
#include "game/core/GameCommon.h"

namespace game {

/// The stacks as one line each, bottom first: "main: UIMap > UIWeapon",
/// "pop-up: (empty)", "mission: Settlement"; "no window controller" when the
/// scene has none.
std::string DescribeWindowStacks();
/// Where scripts look for controls, lowest first (a later match is the one
/// drawn on top).
std::vector<GameObject*> OpenWindowRoots();
/// Installs both on the runner.
void AttachWindowAutomation(engine::ui::automation::ScriptRunner& runner);

}  // namespace game
