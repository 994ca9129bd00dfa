/*
 * Stores the window's type and a reference to its wrapper panel.
 */
#include "game/ui/UIBaseWindow.h"

#include "game/ui/UIWindowPanel.h"

namespace game {

void UIBaseWindow::InitUI(UIType uiType, UIWindowPanel* uiWindow) {
  selfUIType = uiType;
  uiWindowPanel = uiWindow;
}

}  // namespace game
