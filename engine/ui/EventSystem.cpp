/*
 * Runs one pass of pointer input: Process reads the InputState, keeps one PointerSlot per pointer
 * in `pointers_`, and hands each to ProcessPointer, which hit-tests, then updates hover, press,
 * drag and release in that order. Handlers are found by casting an object's components to an
 * interface, and are run through World::Invoke by Execute. Handlers may change the object tree, so
 * Execute clears the UISystem's `fresh_` flag and the next Raycast refreshes the draw order first.
 * Press state in a slot lives from ProcessPress to ProcessRelease, while keyboard focus is kept
 * apart in `selected_`.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

EventTrigger::EventTrigger() {
  // Indexed by EventTriggerType, so the labels must stay in the order of that enum: label 4 is
  // PointerClick, as is enumerator 4.
  static constexpr const char* kLabels[] = {
      "EventTrigger.PointerEnter", "EventTrigger.PointerExit",  "EventTrigger.PointerDown",
      "EventTrigger.PointerUp",    "EventTrigger.PointerClick", "EventTrigger.BeginDrag",
      "EventTrigger.Drag",         "EventTrigger.EndDrag",      "EventTrigger.Scroll"};
  for (size_t i = 0; i < events_.size(); ++i) events_[i] = std::make_unique<Event<PointerEventData&>>(kLabels[i], this);
}

// Within this capacity a new slot does not move the others, so references to them hold; a ninth
// pointer would reallocate the list.
EventSystem::EventSystem(UISystem& ui) : ui_(ui) { pointers_.reserve(8); }

EventSystem& EventSystem::current() { return UISystem::Get().events(); }

// Walks canvases and their items from last drawn to first, so the first match is the topmost. The
// tests run from the flags through the bounds and the clip to the exact rectangle. On a miss `out`
// is left untouched, so callers must look at the return value first.
bool EventSystem::Raycast(Vector2 p, RaycastResult& out) {
  if (!ui_.fresh_) ui_.Refresh();
  const auto& order = ui_.order_;
  for (int ci = static_cast<int>(order.size()) - 1; ci >= 0; --ci) {
    const CanvasFrame& frame = *order[ci];
    for (int i = static_cast<int>(frame.items.size()) - 1; i >= 0; --i) {
      const DrawItem& item = frame.items[i];
      if (!item.raycastable || !item.graphic->raycastTarget) continue;
      if (!item.bounds.Contains(p)) continue;
      // A negative clip index means that the item is not clipped.
      if (item.clip >= 0 && !frame.clips[item.clip].Contains(p)) continue;
      if (!item.rect->ContainsScreenPoint(p)) continue;
      out = {item.graphic->gameObject(), item.graphic, ci};
      return true;
    }
  }
  return false;
}

// Answers from the hit test stored by the last ProcessPointer, without a new one; an id with no
// slot gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
  const PointerEventData* e = Pointer(pointerId);
  return e && e->pointerCurrentRaycast;
}

const PointerEventData* EventSystem::Pointer(int id) const {
  for (auto& s : pointers_)
    if (s.data.pointerId == id) return &s.data;
  return nullptr;
}

// Finds or creates the slot. Creating one may reallocate the list, so references taken earlier
// must be looked up again.
EventSystem::PointerSlot& EventSystem::Slot(int id) {
  for (auto& s : pointers_)
    if (s.data.pointerId == id) return s;
  PointerSlot slot;
  slot.data.pointerId = id;
  pointers_.push_back(slot);
  return pointers_.back();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (selected_.get() == go) return;
  GameObject* old = selected_.get();
  // Focus moves before OnDeselect runs, so that handler already sees the new selection. It may
  // also select something else, and then OnSelect for `go` is skipped below.
  selected_ = go;
  if (old) Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go && selected_.get() == go) Execute<ISelectHandler>(go, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
}

// Drops the state without sending any exit, up, end-drag or deselect events.
void EventSystem::Reset() {
  pointers_.clear();
  selected_.reset();
}

template <class H, class F>
bool EventSystem::Execute(GameObject* go, const char* what, F&& call) {
  if (!go) return false;
  bool handled = false;
  World& world = go->world();
  const auto& comps = go->components();
  // The count is taken once, so components added by a handler are not called in this round; the
  // second loop test covers a list that got shorter.
  const size_t n = comps.size();
  for (size_t i = 0; i < n && i < comps.size(); ++i) {
    Component* c = comps[i].get();
    // A cross cast: the handler interfaces do not derive from Component, so only dynamic_cast can
    // get from one to the other.
    auto* h = dynamic_cast<H*>(c);
    if (!h || !c->isActiveAndEnabled()) continue;
    handled = true;
    world.Invoke(c, what, [&] { call(*h); });
  }
  if (handled) ui_.fresh_ = false;  // a handler may have changed the tree
  return handled;
}

// Bubbles the event: the first object upwards with an active handler gets it and is returned, and
// its ancestors are not asked. Returns nullptr when the root is passed.
template <class H, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, const char* what, F&& call) {
  for (GameObject* g = go; g;) {
    Transform* parent = g->transform()->parent();
    if (Execute<H>(g, what, call)) return g;
    g = parent ? parent->gameObject() : nullptr;
  }
  return nullptr;
}

// Sends exits from the old object upwards, then enters from the new one upwards, both stopping
// below their nearest common ancestor. Moving from Panel/A/Label to Panel/B exits Label and A and
// enters B, while Panel hears nothing. A null target exits the whole chain.
void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* target) {
  GameObject* old = e.pointerEnter.get();
  if (old == target) return;
  GameObject* common = nullptr;
  if (old && target)
    for (Transform* t = old->transform(); t; t = t->parent())
      if (target->transform()->IsChildOf(t)) {
        common = t->gameObject();
        break;
      }
  for (GameObject* g = old; g && g != common;) {
    // Read before the handler runs, since the handler may reparent the object.
    Transform* parent = g->transform()->parent();
    Execute<IPointerExitHandler>(g, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    g = parent ? parent->gameObject() : nullptr;
  }
  // Exit handlers still see the old object in pointerEnter; enter handlers see the new one.
  e.pointerEnter = target;
  for (GameObject* g = target; g && g != common;) {
    Transform* parent = g->transform()->parent();
    Execute<IPointerEnterHandler>(g, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    g = parent ? parent->gameObject() : nullptr;
  }
}

void EventSystem::ProcessPress(PointerEventData& e, GameObject* hit) {
  e.pressed = true;
  e.eligibleForClick = true;
  e.dragging = false;
  e.used = false;
  e.delta = Vector2(0);
  e.pressPosition = e.position;
  // Pressing anywhere but the focused control takes the focus away.
  GameObject* selectable = GetEventHandler<ISelectHandler>(hit);
  // A press only takes focus away here; a control that wants it calls SetSelectedGameObject
  // itself.
  if (selected_ && selectable != selected_.get()) SetSelectedGameObject(nullptr);

  // What was hit is known before any handler runs, so a handler can tell a press on itself from one
  // on a child that passed it up.
  e.rawPointerPress = hit;
  GameObject* pressed =
      ExecuteHierarchy<IPointerDownHandler>(hit, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  // With no down handler in the chain, the nearest click handler takes the press, so a control
  // that handles only clicks still works.
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
  double now = Engine::Current().time().unscaledTime;
  if (pressed && pressed == e.pointerPress.get() && now - e.clickTime < 0.3)
    ++e.clickCount;
  else
    e.clickCount = 1;
  e.clickTime = now;
  e.pointerPress = pressed;
  // Only an IDragHandler makes an object draggable; OnBeginDrag and OnEndDrag go to that same
  // object.
  e.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void EventSystem::ProcessDrag(PointerEventData& e) {
  if (!e.pressed || !e.pointerDrag) return;
  bool began = false;
  // With the default threshold of 10, a press at (100, 100) becomes a drag at (106, 108), whose
  // distance is exactly 10.
  if (!e.dragging && glm::length(e.position - e.pressPosition) >= dragThreshold) {
    Execute<IBeginDragHandler>(e.pointerDrag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    e.dragging = true;
    began = true;
  }
  if (!e.dragging) return;
  // Once a drag starts, the press no longer counts as a click on another control.
  if (e.pointerPress && e.pointerPress.get() != e.pointerDrag.get()) {
    // A drag on a scrolling parent thus lets go of the button inside it without a click. An object
    // that handles both keeps its press.
    Execute<IPointerUpHandler>(e.pointerPress, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
  }
  if ((began || e.delta != Vector2(0)) && e.pointerDrag)
    Execute<IDragHandler>(e.pointerDrag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
}

// Sends up, click and end-drag in that order and clears the press state last, so all three
// handlers can still read `dragging` and `pointerDrag`. A null `hit` can never give a click.
void EventSystem::ProcessRelease(PointerEventData& e, GameObject* hit) {
  if (e.pointerPress)
    Execute<IPointerUpHandler>(e.pointerPress, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  GameObject* upHandler = GetEventHandler<IPointerClickHandler>(hit);
  if (e.pointerPress && e.pointerPress.get() == upHandler && e.eligibleForClick)
    Execute<IPointerClickHandler>(e.pointerPress, "OnPointerClick",
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (e.pointerDrag && e.dragging)
    Execute<IEndDragHandler>(e.pointerDrag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  e.eligibleForClick = false;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  e.pointerDrag = nullptr;
  e.dragging = false;
  e.pressed = false;
}

void EventSystem::ProcessPointer(PointerSlot& slot, Vector2 position, bool pressed, bool released) {
  PointerEventData& e = slot.data;
  const bool mouse = e.pointerId == PointerEventData::kMouseId;
  // `e.pressed` still holds the state before this call. A press starts with no movement, otherwise
  // a new finger would report a jump from its slot's initial (0, 0).
  e.delta = (e.pressed || mouse) && !pressed ? position - e.position : Vector2(0);
  e.position = position;
  RaycastResult hit;
  GameObject* over = Raycast(position, hit) ? hit.gameObject : nullptr;
  e.pointerCurrentRaycast = over;
  // Touches hover only while they are down.
  if (mouse || pressed || e.pressed) HandleEnterExit(e, over);
  if (pressed) ProcessPress(e, over);
  ProcessDrag(e);
  if (released) {
    // The tree may have changed under the press; hit-test again for the release.
    if (!ui_.fresh_) over = Raycast(position, hit) ? hit.gameObject : nullptr;
    ProcessRelease(e, over);
    // A lifted finger hovers over nothing, so all it had entered is exited.
    if (!mouse) HandleEnterExit(e, nullptr);
  }
}

void EventSystem::Process() {
  InputState& in = *ui_.input_;
  for (auto& s : pointers_) s.seen = false;

  Vector2 mp = in.mousePosition();
  bool down = in.GetKeyDown(KeyCode::Mouse0), up = in.GetKeyUp(KeyCode::Mouse0), held = in.GetKey(KeyCode::Mouse0);
  // The mouse counts once it has moved or clicked, so a headless run has no phantom hover at (0, 0).
  if (!mouseSeen_ && (mp != lastMouse_ || down || up || held)) mouseSeen_ = true;
  lastMouse_ = mp;
  if (mouseSeen_) {
    PointerSlot& slot = Slot(PointerEventData::kMouseId);
    slot.seen = true;
    ProcessPointer(slot, mp, down, up);
    float wheel = in.mouseScrollDelta();
    if (wheel != 0.0f) {
      // Looked up again because handlers run by ProcessPointer may have changed the list.
      PointerSlot& s = Slot(PointerEventData::kMouseId);
      s.data.scrollDelta = {0, wheel};
      ExecuteHierarchy<IScrollHandler>(s.data.pointerCurrentRaycast, "OnScroll",
                                       [&](IScrollHandler& h) { h.OnScroll(s.data); });
      // The wheel value is valid only during the scroll event.
      s.data.scrollDelta = Vector2(0);
    }
  }

  for (const Touch& t : in.touches()) {
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    PointerSlot& slot = Slot(t.fingerId);
    slot.seen = true;
    bool wasDown = slot.data.pressed;
    // A tap that began and ended within one frame arrives as an ended touch never seen before.
    bool pressed = t.phase == TouchPhase::Began || (ended && !wasDown);
    if (!pressed && !wasDown) continue;  // began before the UI was listening
    // Cleared before ProcessPointer, so the release sends OnPointerUp but no click. A cancelled
    // touch that was never down is skipped altogether, since ProcessPress would make it eligible
    // again.
    if (t.phase == TouchPhase::Canceled) slot.data.eligibleForClick = false;
    if (t.phase == TouchPhase::Canceled && pressed) continue;
    PointerSlot& live = Slot(t.fingerId);  // ProcessPointer may grow the list, so look it up again
    ProcessPointer(live, t.position, pressed, ended);
  }

  // Fingers that vanished without an end (input released) let go without a click.
  for (auto& s : pointers_) {
    if (s.seen || s.data.pointerId == PointerEventData::kMouseId || !s.data.pressed) continue;
    s.data.eligibleForClick = false;
    ProcessRelease(s.data, nullptr);
    HandleEnterExit(s.data, nullptr);
  }
  // Finger slots last only while the finger is down; the mouse slot stays, as it carries the hover
  // state between frames.
  std::erase_if(pointers_,
                [](const PointerSlot& s) { return s.data.pointerId != PointerEventData::kMouseId && !s.data.pressed; });
}

}  // namespace engine::ui
