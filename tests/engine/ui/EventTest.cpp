/*
 * Checks how pointer input reaches UI handlers: which control gets a press, when it turns into a
 * click or a drag, and how listeners are called. The Routing tests place controls on a canvas,
 * step a frame, send touches or mouse events, and compare click counters or the log that Probe
 * components fill. The graphic that is hit need not be the one that handles the event, since
 * events climb to an ancestor with a handler. The last test uses an Event directly, with no
 * canvas.
 */
#include "UITest.h"

namespace ui_test {
namespace {

// Records every pointer event it gets, in order.
struct Probe : Component,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler,
               IPointerEnterHandler,
               IPointerExitHandler,
               IBeginDragHandler,
               IDragHandler,
               IEndDragHandler {
  // Several probes can share one log, which then shows the order across objects. Null records
  // nothing.
  std::vector<std::string>* log = nullptr;
  void Note(const char* what) {
    if (log) log->push_back(gameObject()->name + ":" + what);
  }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
};

class Routing : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
    Step();
  }
  Canvas* canvas = nullptr;
  const Vector2 centre{667, 375};
};

TEST_F(Routing, ClickNeedsPressAndReleaseOnTheSameControl) {
  int a = 0, b = 0;
  MakeButton(canvas->transform(), "A", {100, 100}, {-200, 0}, &a);
  MakeButton(canvas->transform(), "B", {100, 100}, {200, 0}, &b);
  Step();
  Tap({467, 375});
  EXPECT_EQ(a, 1);
  // A spans x from 417 to 517 and B from 817 to 917, so this press and release fall on different
  // buttons and click neither.
  Press({467, 375});
  Release({867, 375});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // A tap that begins and ends within one frame still clicks.
  input().FingerEvent(3, {867, 375}, TouchPhase::Began);
  // Both touch events are queued before a single Step, so the press must not be lost when the
  // release follows in the same frame.
  input().FingerEvent(3, {867, 375}, TouchPhase::Ended);
  Step();
  EXPECT_EQ(b, 1);
  // So does the mouse.
  input().MouseMove({467, 375});
  // The move and the press arrive in one frame, so the press has to be tested at the new mouse
  // position.
  input().KeyEvent(KeyCode::Mouse0, true);
  Step();
  input().KeyEvent(KeyCode::Mouse0, false);
  Step();
  EXPECT_EQ(a, 2);
}

TEST_F(Routing, CoveredNonInteractableAndBlockedControls) {
  int below = 0, cover = 0;
  Button* button = MakeButton(canvas->transform(), "Below", {200, 200}, {0, 0}, &below);
  Image* blocker = MakeImage(canvas->transform(), "Cover", {100, 100});
  Step();
  Tap(centre);
  EXPECT_EQ(below, 0) << "a later sibling covers the button";
  // The button spans x from 567 to 767 and the cover from 617 to 717, so 747 is on the button
  // alone.
  Tap({667 + 80, 375});
  EXPECT_EQ(below, 1) << "outside the cover the button is hit";

  blocker->raycastTarget = false;
  Tap(centre);
  EXPECT_EQ(below, 2) << "a graphic that is not a raycast target lets presses through";

  button->SetInteractable(false);
  Tap(centre);
  EXPECT_EQ(below, 2) << "a non-interactable button swallows the press";
  button->SetInteractable(true);

  // A group that does not block raycasts lets presses reach what is below it.
  Button* top = MakeButton(canvas->transform(), "Top", {300, 300}, {0, 0}, &cover);
  // Top is the last sibling and larger than Below, so it takes the presses at the centre until its
  // group lets them through.
  auto* group = top->gameObject()->AddComponent<CanvasGroup>();
  Step();
  Tap(centre);
  EXPECT_EQ(cover, 1);
  group->blocksRaycasts = false;
  Tap(centre);
  EXPECT_EQ(cover, 1);
  EXPECT_EQ(below, 3);
  // A group that is not interactable keeps hits but turns its buttons off.
  group->blocksRaycasts = true;
  group->interactable = false;
  Tap(centre);
  // Neither counter moves: Top still takes the hit, so the tap does not fall through to Below.
  EXPECT_EQ(cover, 1);
  EXPECT_EQ(below, 3);
  EXPECT_FALSE(top->IsInteractable());
}

TEST_F(Routing, EventsBubbleToTheNearestHandlerAndCanvasesSortByOrder) {
  int clicks = 0;
  Button* button = MakeButton(canvas->transform(), "Button", {200, 100}, {0, 0}, &clicks);
  MakeImage(button->transform(), "Label", {150, 50});  // a raycast target without handlers
  Step();
  // The label is drawn over its button and is hit first; with no handler of its own, it leaves the
  // click to its parent.
  Tap(centre);
  EXPECT_EQ(clicks, 1);

  int overlay = 0;
  Canvas* front = MakeCanvas("Front", 0, 5);
  MakeButton(front->transform(), "Popup", {50, 50}, {0, 0}, &overlay);
  Step();
  Tap(centre);
  EXPECT_EQ(overlay, 1);
  EXPECT_EQ(clicks, 1);
  // Order 5 put Popup in front. At -5 its canvas lies behind the first one, so the same point now
  // reaches Button.
  front->SetSortingOrder(-5);
  Tap(centre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Routing, DragBeyondTheThresholdCancelsTheClick) {
  std::vector<std::string> log;
  RectTransform* area = MakeRect(canvas->transform(), "Area", {600, 600});
  area->gameObject()->AddComponent<Image>();
  area->gameObject()->AddComponent<Probe>()->log = &log;
  int clicks = 0;
  MakeButton(area, "Item", {100, 100}, {0, 0}, &clicks);
  Step();

  // A small wobble is still a click on the button; the drag handler above it never starts.
  Press(centre);
  // (4, 3) is a move of 5 pixels, which stays within the threshold; the 30 used further down is
  // past it.
  Move(centre + Vector2(4, 3));
  Release(centre + Vector2(4, 3));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "Area:begin") == log.end());

  log.clear();
  Press(centre);
  // The press is on Item, but the drag goes to Area, its parent. The move that crosses the
  // threshold gives both the begin and a first drag; the next move gives the second.
  Move(centre + Vector2(30, 0));
  Move(centre + Vector2(60, 0));
  Release(centre + Vector2(60, 0));
  EXPECT_EQ(clicks, 1) << "a drag is not a click";
  // The probe can log other events as well, such as enter, so the drag entries are picked out
  // before comparing.
  std::vector<std::string> drags;
  for (auto& l : log)
    if (l == "Area:begin" || l == "Area:drag" || l == "Area:end") drags.push_back(l);
  EXPECT_EQ(drags, (std::vector<std::string>{"Area:begin", "Area:drag", "Area:drag", "Area:end"}));
}

TEST_F(Routing, EnterAndExitFollowTheMouse) {
  std::vector<std::string> log;
  RectTransform* outer = MakeRect(canvas->transform(), "Outer", {400, 400});
  outer->gameObject()->AddComponent<Image>();
  outer->gameObject()->AddComponent<Probe>()->log = &log;
  RectTransform* inner = MakeRect(outer, "Inner", {100, 100});
  inner->gameObject()->AddComponent<Image>();
  inner->gameObject()->AddComponent<Probe>()->log = &log;
  Step();
  // 817 is inside Outer alone (467 to 867); the centre is inside Inner too (617 to 717).
  input().MouseMove({667 + 150, 375});
  Step();
  // Going onto a child does not leave the parent, so Outer gets its exit when the pointer leaves
  // both, after the child's.
  input().MouseMove(centre);
  Step();
  input().MouseMove({10, 10});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Outer:enter", "Inner:enter", "Inner:exit", "Outer:exit"}));
}

TEST_F(Routing, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  int clicks = 0;
  // The button's own counter is added first, the throwing listener second and the lambda third, so
  // a count of 2 shows that the one after the throw ran.
  Button* b = MakeButton(canvas->transform(), "btn_Buy", {100, 100}, {0, 0}, &clicks);
  b->onClick.AddListener([] { throw std::runtime_error("boom"); });
  b->onClick.AddListener([&] { ++clicks; });
  Step();
  Tap(centre);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(Log::Contains("btn_Buy", LogLevel::Error));
  EXPECT_TRUE(Log::Contains("boom", LogLevel::Error));
}

TEST(UIEvent, ListenersAddRemoveByToken) {
  Event<int> e;
  int sum = 0;
  ListenerToken a = e.AddListener([&](int v) { sum += v; });
  ListenerToken b = e.AddListener([&](int v) { sum += 10 * v; });
  e.Invoke(1);
  EXPECT_EQ(sum, 11);
  // A token is good for one removal; a second try returns false. Then b alone adds 10: 11 + 10 =
  // 21.
  EXPECT_TRUE(e.RemoveListener(a));
  EXPECT_FALSE(e.RemoveListener(a));
  e.Invoke(1);
  EXPECT_EQ(sum, 21);
  // Removing itself while running is safe; one added while running waits for the next call.
  ListenerToken self = 0;
  // self is captured by reference because the token is known only once AddListener returns. The
  // lambda goes on using its captures after removing itself, so the event has to keep a running
  // listener alive.
  self = e.AddListener([&](int) {
    e.RemoveListener(self);
    e.AddListener([&](int) { sum += 1000; });
  });
  // Passing 0 makes b add nothing, so only the new listener can change the sum: still 21 after
  // this call, 1021 after the next.
  e.Invoke(0);
  EXPECT_EQ(sum, 21);
  e.Invoke(0);
  EXPECT_EQ(sum, 1021);
  e.RemoveAllListeners();
  EXPECT_EQ(e.listenerCount(), 0u);
  (void)b;
}

}  // namespace
}  // namespace ui_test
