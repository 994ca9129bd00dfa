#pragma once
// Looks at a window layout or row template as data: builds it on a screen of the current size as the
// game would show it, and checks what a player would see go wrong (a text bigger than its box, a control
// off the screen, a touch control outside the safe area, a term without a text in the current language).
// Used by the text-fit content test and by the layout preview tool (tools/ui/preview.sh).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace outbreak::ui_tools {

/// Registers what a layout may carry without any screen code: the engine's UI and tween components, the
/// localisation kit's and the fade adapter. Safe to call more than once.
void RegisterLayoutComponents();

/// Removes from the template at `path`, and from every template it nests, each component whose type is
/// not registered, so the layout can be built before (or without) its screen's code. The cached template
/// is changed for the rest of the engine's life. Returns the removed type names, sorted, once each; a
/// missing template leaves `error` set.
std::vector<std::string> StripUnregistered(const std::string& path, std::string& error);

enum class LayoutKind {
  Window,  ///< root stretched over its parent: shown over the whole screen
  Row,     ///< a row or cell template: shown at its own size
  Canvas,  ///< carries its own canvas (a toast): shown as it is
};

struct HostedLayout {
  engine::GameObject* host = nullptr;  ///< the canvas made for it; nullptr for LayoutKind::Canvas
  engine::GameObject* root = nullptr;  ///< the layout's root object
  LayoutKind kind = LayoutKind::Window;
  std::string path;
};

/// Builds the layout at `path` on the current screen: a window over a root canvas scaled as the game's UI
/// root is (1334 x 750, matching width or height by the screen's shape), a row template at its own size in
/// the middle of one, a layout with its own canvas on its own. False, with `error` set, when it cannot be
/// built. Destroy with DestroyHosted.
bool HostLayout(const std::string& path, HostedLayout& out, std::string& error);
void DestroyHosted(HostedLayout& hosted);

/// Activates every object of the hosted layout that the layout leaves inactive (alternative panels,
/// pop-ups, "no data" notes the code shows later), so their texts and controls are checked too.
/// Returns how many were switched on.
int ShowEverything(const HostedLayout& hosted);

struct FitProblem {
  std::string control;  ///< path below the layout's root ("Panel/Button_Play/Text")
  std::string message;
};

/// Checks the hosted layout as it is laid out now (run the UI layout first): every text with something to
/// show fits its box (a best-fit text at its smallest size, a wrapping text without breaking a word),
/// every text and control lies on the screen (unless a mask clips it), every touch control lies inside the
/// safe area (60 x 24 canvas units from the edges), and every term has a text in the current language.
std::vector<FitProblem> CheckFit(const HostedLayout& hosted);

/// The resource paths of every UI layout under `contentDir` (each .prefab whose root is a UI object:
/// windows, row templates, toasts, the mission's HUD), sorted.
std::vector<std::string> ListLayouts(const std::string& contentDir);

}  // namespace outbreak::ui_tools
