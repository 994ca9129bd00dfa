#include "game/ui/UIWindowManager.h"

#include "engine/core/Instantiate.h"
#include "game/core/ResourceManager.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIResourceDefines.h"
#include "game/ui/UIWindowPanel.h"

namespace game {

namespace {
// A window queued for destruction is as good as gone: handing it out would show
// a window that vanishes at the end of the frame.
bool Alive(const Ref<UIBaseWindow>& window) {
  UIBaseWindow* w = window.get();
  return w && w->gameObject() && !w->gameObject()->IsDestroyQueued();
}
}  // namespace

UIWindowManager& UIWindowManager::GetInstance() {
  static UIWindowManager* instance = new UIWindowManager();  // lives for the process, across scenes
  return *instance;
}

UIBaseWindow* UIWindowManager::FindWindow(UIType type) const {
  auto it = allWindowDic_.find(type);
  return it != allWindowDic_.end() && Alive(it->second.window) ? it->second.window.get() : nullptr;
}

UIBaseWindow* UIWindowManager::GetWindow(UIType type) {
  if (UIBaseWindow* cached = FindWindow(type)) return cached;
  if (auto it = allWindowDic_.find(type); it != allWindowDic_.end()) {
    // The window went without its wrapper (a screen that destroys itself on
    // close): drop the empty wrapper too, or every reopening would leave one
    // behind.
    if (UIWindowPanel* orphan = it->second.panel.get(); orphan && !orphan->gameObject()->IsDestroyQueued())
      Component::Destroy(orphan->gameObject());
    allWindowDic_.erase(it);
  }
  return Build(type);
}

UIBaseWindow* UIWindowManager::Build(UIType type) {
  const std::string typeName(UIResourceDefines::TypeName(type));
  const std::string path = UIResourceDefines::GetUIPrefabPath(type);
  if (path.empty()) {
    Debug::LogError("UIWindowManager: the window type " +
                    (typeName.empty() ? std::to_string(static_cast<int>(type)) : typeName) + " has no layout");
    return nullptr;
  }
  auto layout = ResourceManager::Instance().GetWindowPrefab(path);
  if (!layout) {
    Debug::LogError("UIWindowManager: no window layout at " + path);
    return nullptr;
  }
  auto panelTemplate = ResourceManager::Instance().GetUIWindowPanelPrefab();
  if (!panelTemplate) {
    Debug::LogError(std::string("UIWindowManager: no window wrapper at ") + ResourceManager::kUIWindowPanel);
    return nullptr;
  }

  GameObject* windowObject = Instantiate(*layout);
  if (!windowObject) return nullptr;  // Instantiate logged the file and field
  windowObject->name = typeName;
  auto* window = windowObject->GetComponent<UIBaseWindow>();
  if (!window) {
    Debug::LogError("UIWindowManager: the layout " + path + " has no window component on its root");
    Component::Destroy(windowObject);
    return nullptr;
  }

  GameObject* panelObject = Instantiate(*panelTemplate);
  auto* panel = panelObject ? panelObject->GetComponent<UIWindowPanel>() : nullptr;
  if (!panel) {
    if (panelObject) {
      Debug::LogError(std::string("UIWindowManager: the wrapper ") + ResourceManager::kUIWindowPanel +
                      " has no UIWindowPanel component");
      Component::Destroy(panelObject);
    }
    Component::Destroy(windowObject);
    return nullptr;
  }
  panelObject->name = typeName + "Panel";
  windowObject->transform()->SetParent(panelObject->transform(), false);
  panel->Init(window);
  window->InitUI(type, panel);
  allWindowDic_[type] = Entry{window, panel};
  return window;
}

}  // namespace game
