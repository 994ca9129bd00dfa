#pragma once
// The UI toolkit in one include, and its start-up registration.
//
// Window layouts are templates (.prefab) whose nodes carry a "RectTransform" component entry and
// UI components by their registered names ("Canvas", "Image", "Text", "Button"...):
//   { "name": "btn_Close", "components": [
//       { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [80, 80],
//         "anchoredPosition": [-50, -50] },
//       { "type": "Image", "sprite": "UI/Common/close", "color": "#FFFFFF" },
//       { "type": "Button" } ] }
// Enum fields take their names ("MiddleCenter", "Filled") or their numbers.
#include "engine/ui/Canvas.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

/// Registers every UI component type, the font resource type and the image resource types.
/// Call once at start-up (repeated calls are harmless).
void RegisterUIComponents();

}  // namespace engine::ui
