/*
 * Gives UI scripts a view of the game's windows and a command to open one. AttachWindowAutomation
 * installs the two providers and the command on a runner; the providers read the menu and mission
 * controllers afresh on each call, so they follow scene changes. Either controller may be absent.
 */
#include "game/ui/UIAutomation.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "game/ui/GameUIRoot.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIGameController.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIResourceDefines.h"
#include "game/ui/UIWindowPanel.h"

namespace game {

namespace {

// A type without a name is printed as its number, so the entry still shows up in the line.
std::string Line(const char* label, const std::vector<UIType>& stack) {
  std::string out = std::string(label) + ": ";
  if (stack.empty()) return out + "(empty)";
  for (size_t i = 0; i < stack.size(); ++i) {
    if (i) out += " > ";
    std::string_view name = UIResourceDefines::TypeName(stack[i]);
    out += name.empty() ? std::to_string(static_cast<int>(stack[i])) : std::string(name);
  }
  return out;
}

// Appends a layer's windows bottom first and skips entries whose window has been destroyed. The
// wrapper panel is preferred to the window because it is the outer object; a window without one is
// listed itself.
void AddWindows(const GameUIRoot* root, std::vector<GameObject*>& out) {
  if (!root) return;
  for (const auto& window : root->WindowStack())
    if (UIBaseWindow* w = window.get()) {
      UIWindowPanel* panel = w->GetWindowPanel();
      out.push_back(panel ? panel->gameObject() : w->gameObject());
    }
}

}  // namespace

std::string DescribeWindowStacks() {
  std::string out;
  if (UIMainController* menu = UIMainController::Instance)
    out += Line("main", menu->windowStack) + "\n" + Line("pop-up", menu->httpWindowStack);
  if (UIGameController* mission = UIGameController::Instance)
    out += (out.empty() ? "" : "\n") + Line("mission", mission->windowStack);
  // No line at all means neither controller exists; an existing one with an empty stack still
  // prints "(empty)".
  return out.empty() ? "no window controller" : out;
}

std::vector<GameObject*> OpenWindowRoots() {
  // Collects the layer objects only to filter the canvases below, so that a layer's windows are
  // not found a second time through the layer's own canvas.
  std::vector<GameObject*> layers;
  UIMainController* menu = UIMainController::Instance;
  UIGameController* mission = UIGameController::Instance;
  if (menu) {
    for (GameUIRoot* r : {menu->uiRootBack.get(), menu->uiRootFrontMain.get(), menu->uiRootHelp.get()})
      if (r) layers.push_back(r->gameObject());
  }
  if (mission && mission->UIFrontMain) layers.push_back(mission->UIFrontMain->gameObject());

  std::vector<GameObject*> out;
  // The scene's own canvases (the main menu, the HUD) first, as drawn. A canvas that is itself a
  // window layer is listed with its windows below; one that holds a layer among its own controls (the
  // mission's HUD holds "UIRootMain") is listed too, for those controls.
  for (engine::ui::Canvas* canvas : engine::ui::UISystem::Get().RootCanvases()) {
    GameObject* go = canvas->gameObject();
    if (std::find(layers.begin(), layers.end(), go) == layers.end()) out.push_back(go);
  }
  if (menu) {
    // The order matters because later roots count as drawn on top: back layer, front layer,
    // mission layer, then the pop-up layer.
    AddWindows(menu->uiRootBack.get(), out);
    AddWindows(menu->uiRootFrontMain.get(), out);
  }
  if (mission) AddWindows(mission->UIFrontMain.get(), out);
  // Pop-ups and toasts draw above every window.
  if (menu && menu->uiRootHelp) out.push_back(menu->uiRootHelp->gameObject());
  return out;
}

void AttachWindowAutomation(engine::ui::automation::ScriptRunner& runner) {
  using engine::ui::automation::ScriptCommand;
  using engine::ui::automation::ScriptRunner;
  runner.SetRootsProvider(OpenWindowRoots);
  runner.SetStacksProvider(DescribeWindowStacks);
  // The command takes one argument. The first function checks it and returns an empty string to
  // accept or a message to refuse; the second carries it out.
  runner.AddCommand({"push-window", 1, false, "push-window TYPE",
                     [](const std::vector<std::string>& a) -> std::string {
                       UIType type;
                       // UnKnown is refused even though it may parse, since it stands for no
                       // window.
                       if (UIResourceDefines::TryParseType(a[0], type) && type != UIType::UnKnown) return "";
                       return "'" + a[0] + "' is not a window type (UIMap, SignInPlane, LuckDrawPlane ...)";
                     },
                     [](ScriptRunner&, const ScriptCommand& c, std::string& error) {
                       UIType type;
                       // The result is not tested because the check above has already accepted the
                       // same text.
                       UIResourceDefines::TryParseType(c.args[0], type);
                       // The menu controller takes precedence; the mission's is used only when
                       // there is no menu.
                       if (UIMainController* menu = UIMainController::Instance) {
                         menu->Push(type);
                         // Push returns no result, so success is judged by whether the requested
                         // type is now on top.
                         if (menu->GetCurrentUIType() == type) return true;
                       } else if (UIGameController* mission = UIGameController::Instance) {
                         mission->Push(type);
                         if (mission->GetCurrentUIType() == type) return true;
                       } else {
                         error = "no window controller in this scene";
                         return false;
                       }
                       error = "the window " + c.args[0] + " could not be opened (see the log)";
                       return false;
                     }});
}

}  // namespace game
