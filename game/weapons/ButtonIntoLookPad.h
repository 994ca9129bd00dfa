/*
 * Implements the press, release, exit and drag handlers with empty bodies, so an object carrying
 * this component is a receiver for those events but does nothing in response.
 */
#pragma once
// A pad that swallows pointer events.
#include "engine/ui/EventSystem.h"
#include "game/core/GameCommon.h"

namespace game {

class ButtonIntoLookPad : public engine::Component,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler,
                          public engine::ui::IPointerExitHandler,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler {
 public:
  // The event data stays unnamed throughout because no handler reads or changes it.
  void OnPointerDown(engine::ui::PointerEventData&) override {}
  void OnPointerUp(engine::ui::PointerEventData&) override {}
  void OnPointerExit(engine::ui::PointerEventData&) override {}
  void OnBeginDrag(engine::ui::PointerEventData&) override {}
  void OnDrag(engine::ui::PointerEventData&) override {}
};

}  // namespace game
