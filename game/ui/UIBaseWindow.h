#pragma once
// The component on the root of every window layout. The window manager builds
// the window, wraps it in a UIWindowPanel and calls InitUI; the controllers
// call the four hooks as the window moves on its stack:
//   OnWindowEnable   its wrapper was activated by a push
//   OnWindwoDisable  its wrapper was deactivated by a pop (the name is spelt so
//   on purpose: screens
//                    override it under this name)
//   OnWindowEnter    it is the top of its stack again after the window above it
//   closed OnWindowExit     another window was pushed above it
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

class UIWindowPanel;

class UIBaseWindow : public MonoBehaviour {
 public:
  UIType GetUIType() const { return selfUIType; }
  UIWindowPanel* GetWindowPanel() const { return uiWindowPanel.get(); }

  void InitUI(UIType uiType, UIWindowPanel* uiWindow);

  virtual void OnWindowEnable() {}
  virtual void OnWindwoDisable() {}
  virtual void OnWindowEnter() {}
  virtual void OnWindowExit() {}

  /// Whether the back key's double press may quit the game while this window
  /// exists. Only the luck-draw window is asked (it refuses while a spin runs).
  virtual bool AllowsBackKeyQuit() const { return true; }

 protected:
  UIType selfUIType = UIType::UnKnown;
  Ref<UIWindowPanel> uiWindowPanel;
};

}  // namespace game
