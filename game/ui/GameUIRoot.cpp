#include "game/ui/GameUIRoot.h"

#include "engine/ui/Canvas.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIWindowManager.h"
#include "game/ui/UIWindowPanel.h"

namespace game {

bool GameUIRoot::Push(UIType type, bool onEnter) {
  UIBaseWindow* window = UIWindowManager::GetInstance().GetWindow(type);
  if (!window) return false;  // the manager logged why
  windowStack.emplace_back(window);
  if (UIWindowPanel* panel = window->GetWindowPanel()) panel->OnEnter(transform(), onEnter);
  // The menu's front layer draws through its camera once anything is on a
  // stack.
  if (GameObject* front = GameObject::Find(kFrontRootName))
    if (auto* canvas = front->GetComponent<engine::ui::Canvas>())
      canvas->SetRenderMode(type != UIType::UnKnown ? engine::ui::RenderMode::ScreenSpaceCamera
                                                    : engine::ui::RenderMode::ScreenSpaceOverlay);
  return true;
}

void GameUIRoot::Pop(bool onExit) {
  if (windowStack.empty()) return;
  Ref<UIBaseWindow> top = windowStack.back();
  windowStack.pop_back();
  if (UIBaseWindow* window = top.get())
    if (UIWindowPanel* panel = window->GetWindowPanel()) panel->OnExit(onExit);
}

void GameUIRoot::Replace(UIType type) {
  Pop(true);
  Push(type, true);
}

void GameUIRoot::Clear() {
  // A disable handler may touch the stacks: work on a copy.
  std::vector<Ref<UIBaseWindow>> windows;
  windows.swap(windowStack);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (UIBaseWindow* window = it->get())
      if (UIWindowPanel* panel = window->GetWindowPanel()) panel->OnExit(true);
}

}  // namespace game
