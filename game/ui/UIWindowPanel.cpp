/*
 * Places a window's wrapper within a layer and tells the window inside when the wrapper is
 * switched on or off.
 */
#include "game/ui/UIWindowPanel.h"

#include "game/ui/UIBaseWindow.h"

namespace game {

void UIWindowPanel::Awake() { bgImage = GetComponent<engine::ui::Image>(); }

void UIWindowPanel::Init(UIBaseWindow* window) { uiwindow = window; }

void UIWindowPanel::ShowBg() {
  if (bgImage) bgImage->SetEnabled(true);
}

void UIWindowPanel::HideBg() {
  if (bgImage) bgImage->SetEnabled(false);
}

void UIWindowPanel::OnEnter(Transform* parent, bool onEnter) {
  transform()->SetParent(parent, false);
  transform()->SetAsLastSibling();
  // A window that only changes layer is already open, so it gets no second OnWindowEnable.
  if (!onEnter) return;
  gameObject()->SetActive(true);
  if (UIBaseWindow* window = uiwindow.get()) window->OnWindowEnable();
}

void UIWindowPanel::OnExit(bool onExit) {
  transform()->SetSiblingIndex(1);
  if (!onExit) return;
  gameObject()->SetActive(false);
  // The window can be destroyed before its wrapper.
  if (UIBaseWindow* window = uiwindow.get()) window->OnWindwoDisable();
}

}  // namespace game
