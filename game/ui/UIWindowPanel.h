#pragma once
// The wrapper every window is built into (template
// "UIInterface/Common/UIWindowPanel"): a full-screen object with a backdrop
// image. Roots move the wrapper between layers and switch it on and off; the
// window inside keeps its own layout.
#include "engine/ui/Graphic.h"
#include "game/core/GameCommon.h"

namespace game {

class UIBaseWindow;

class UIWindowPanel : public MonoBehaviour {
 public:
  /// The wrapped window; empty once that window has been destroyed.
  Ref<UIBaseWindow> uiwindow;
  /// The image on the wrapper itself, taken when the wrapper is created.
  Ref<engine::ui::Image> bgImage;

  void Awake() override;
  void Init(UIBaseWindow* window);

  /// Shows or hides the backdrop only (the image component), never the window
  /// it holds.
  void ShowBg();
  void HideBg();

  /// Moves the wrapper under `parent` (local layout kept) above its siblings;
  /// with `onEnter` it is activated and the window's OnWindowEnable runs.
  void OnEnter(Transform* parent, bool onEnter);
  /// Moves the wrapper to child index 1 of its parent; with `onExit` it is
  /// deactivated and the window's OnWindwoDisable runs. Without, it stays
  /// active (and keeps its bus listeners).
  void OnExit(bool onExit);
};

}  // namespace game
