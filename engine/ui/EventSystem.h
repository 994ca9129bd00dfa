#pragma once
// Pointer events. Each frame the UISystem turns the mouse (left button) and every touch finger
// into pointers, hit-tests them against what was drawn (topmost canvas first, later siblings
// first), and sends events to the handler interfaces below, found on the hit object or its
// nearest ancestor that handles that event (bubbling). A click is a press and a release on the
// same handler without a drag beyond the threshold in between.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Event.h"

namespace engine::ui {

class Graphic;

struct PointerEventData {
  static constexpr int kMouseId = -1;  ///< the mouse; touches use their finger id

  int pointerId = kMouseId;
  int button = 0;                   ///< 0 = left / touch
  Vector2 position{0};              ///< [px]
  Vector2 delta{0};                 ///< movement since the last frame [px]
  Vector2 pressPosition{0};         ///< where the press began [px]
  Vector2 scrollDelta{0};           ///< wheel movement this frame (scroll events)
  Ref<GameObject> pointerEnter;     ///< the object the pointer is over
  Ref<GameObject> pointerPress;     ///< the handler that took the press (down, else click)
  Ref<GameObject> rawPointerPress;  ///< what the press hit, handler or not
  Ref<GameObject> pointerDrag;      ///< the drag handler for this press
  Ref<GameObject> pointerCurrentRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  bool pressed = false;  ///< the button or finger is down
  int clickCount = 0;
  double clickTime = 0;  ///< unscaled time of the last click [s]
  /// Set by a handler to tell callers it took the event (informational).
  bool used = false;
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
/// Keyboard focus (input fields).
struct ISelectHandler {
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

enum class EventTriggerType : int {
  PointerEnter = 0,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll,
  Count
};

/// Relays pointer events on its object to listeners per event type (what game helpers attach to).
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  EventTrigger();
  Event<PointerEventData&>& Get(EventTriggerType type) { return *events_[static_cast<size_t>(type)]; }
  ListenerToken AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    return Get(type).AddListener(std::move(fn));
  }

  void OnPointerDown(PointerEventData& e) override { Get(EventTriggerType::PointerDown).Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { Get(EventTriggerType::PointerUp).Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { Get(EventTriggerType::PointerClick).Invoke(e); }
  void OnPointerEnter(PointerEventData& e) override { Get(EventTriggerType::PointerEnter).Invoke(e); }
  void OnPointerExit(PointerEventData& e) override { Get(EventTriggerType::PointerExit).Invoke(e); }
  void OnBeginDrag(PointerEventData& e) override { Get(EventTriggerType::BeginDrag).Invoke(e); }
  void OnDrag(PointerEventData& e) override { Get(EventTriggerType::Drag).Invoke(e); }
  void OnEndDrag(PointerEventData& e) override { Get(EventTriggerType::EndDrag).Invoke(e); }
  void OnScroll(PointerEventData& e) override { Get(EventTriggerType::Scroll).Invoke(e); }

 private:
  std::array<std::unique_ptr<Event<PointerEventData&>>, static_cast<size_t>(EventTriggerType::Count)> events_;
};

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int canvasIndex = -1;  ///< position of its canvas in draw order
};

class UISystem;

/// Routes pointers and keeps keyboard focus. Owned by the UISystem (EventSystem::current()).
class EventSystem {
 public:
  explicit EventSystem(UISystem& ui);
  static EventSystem& current();

  float dragThreshold = 10.0f;  ///< movement before a press becomes a drag [px]

  /// The topmost raycast target under `screen`, after the last draw. False when nothing is hit.
  bool Raycast(Vector2 screen, RaycastResult& out);
  /// Whether the pointer (mouse: kMouseId, else a finger id) is over a UI raycast target.
  bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseId);

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  /// Moves keyboard focus; the old object gets OnDeselect, the new one OnSelect.
  void SetSelectedGameObject(GameObject* go);

  /// Walks from `go` up to the first object with a handler of type H (active and enabled).
  template <class H>
  static GameObject* GetEventHandler(GameObject* go);

  /// One frame of pointer input, from the engine's InputState. Called by the UISystem.
  void Process();
  /// Forgets pointers (scene change, focus lost).
  void Reset();
  /// The pointer state for an id, or nullptr.
  const PointerEventData* Pointer(int pointerId) const;

 private:
  struct PointerSlot {
    PointerEventData data;
    bool seen = false;  ///< present in this frame's input
  };
  PointerSlot& Slot(int id);
  void ProcessPointer(PointerSlot& slot, Vector2 position, bool pressed, bool released);
  void ProcessPress(PointerEventData& e, GameObject* hit);
  void ProcessRelease(PointerEventData& e, GameObject* hit);
  void ProcessDrag(PointerEventData& e);
  void HandleEnterExit(PointerEventData& e, GameObject* target);
  template <class H, class F>
  GameObject* ExecuteHierarchy(GameObject* go, const char* what, F&& call);
  template <class H, class F>
  bool Execute(GameObject* go, const char* what, F&& call);

  UISystem& ui_;
  std::vector<PointerSlot> pointers_;
  Ref<GameObject> selected_;
  bool mouseSeen_ = false;
  Vector2 lastMouse_{0};
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
    for (auto& c : g->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return g;
  }
  return nullptr;
}

}  // namespace engine::ui
