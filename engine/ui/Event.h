#pragma once
// Multicast callbacks of UI controls (Button::onClick, Toggle::onValueChanged...): the engine's
// Signal, named after the control so a listener that throws is logged with the control's path.
#include "engine/core/Signal.h"

namespace engine::ui {

using engine::ListenerToken;
template <class... Args>
using Event = engine::Signal<Args...>;

}  // namespace engine::ui
