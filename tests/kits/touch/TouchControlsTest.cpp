/*
 * Feeds raw finger, mouse and key events into the engine input and checks the axes and buttons
 * that TouchControls reports for them. Events are only queued when sent; a Step runs the frame in
 * which the controls read them, so the placing of Step calls decides which events share a frame.
 * Four controls laid out in SetUp serve nearly all tests, and Attack and Reload lie over the look
 * pad on purpose. The later tests cover the desktop side, where a left click can either fire or
 * capture the cursor, and end with controls built from JSON.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "kits/touch/TouchControls.h"
#include "tests/support/EngineFixture.h"

namespace kits::touch {
namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

// The default headless screen is 1334 x 750.
class TouchControlsTest : public testing_support::EngineTest {
 protected:
  // On the 1334 x 750 screen, with y pointing up, the look pad covers the right half from x 667.
  // The stick spans 50 to 250 on both axes, so its centre is (150, 150). Attack spans x 1084 to
  // 1284 and y 50 to 250, and Reload x 884 to 1034 and y 50 to 150. The coordinates in the tests
  // depend on these rectangles.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTouchComponents();
    lookPad = Add("LookPad", ControlKind::Pad, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    stick = Add("MoveStick", ControlKind::Joystick, {0, 0}, {0, 0}, {50, 50}, {250, 250});
    attack = Add("Attack", ControlKind::Button, {1, 0}, {1, 0}, {-250, 50}, {-50, 250});
    reload = Add("Reload", ControlKind::Button, {1, 0}, {1, 0}, {-450, 50}, {-300, 150});
    Step();
  }
  // Each edge is the anchor times the screen size plus the offset: Attack's left edge is 1 * 1334
  // - 250 = 1084. No control name is set, so the object's name is what the tests ask for.
  static TouchControl* Add(const char* name, ControlKind kind, Vector2 aMin, Vector2 aMax, Vector2 oMin, Vector2 oMax) {
    auto* c = GameObject::Create(name)->AddComponent<TouchControl>();
    c->kind = kind;
    c->anchorMin = aMin;
    c->anchorMax = aMax;
    c->offsetMin = oMin;
    c->offsetMax = oMax;
    return c;
  }
  // Each call takes a frame of its own. To put two events into one frame, send them to the input
  // state directly and Step once.
  void Finger(int id, Vector2 at, TouchPhase phase) {
    engine::Input::State().FingerEvent(id, at, phase);
    Step();
  }
  // Does not step, so several keys can change within the same frame.
  void Key(KeyCode k, bool down) { engine::Input::State().KeyEvent(k, down); }
  /// A left click (down, then up a frame later) at a point.
  void Click(Vector2 at) {
    engine::Input::State().MouseMove(at);
    Key(KeyCode::Mouse0, true);
    Step();
    // Read while the button is still down, because the release frame that follows would already
    // have cleared it.
    clickFired = touch().GetButton("Attack");
    Key(KeyCode::Mouse0, false);
    Step();
  }
  // The engine input's side of the capture, as opposed to cursorCaptured(), which is the controls'
  // own view; the tests check that the two agree.
  bool captureRequested() { return engine::Input::State().cursorCaptureRequested(); }
  bool clickFired = false;
  TouchControls& touch() { return TouchControls::Get(); }

  TouchControl *lookPad = nullptr, *stick = nullptr, *attack = nullptr, *reload = nullptr;
};

TEST_F(TouchControlsTest, DragOnTheLookPadGivesMouseDeltasForOneFrame) {
  Finger(1, {900, 400}, TouchPhase::Began);
  EXPECT_TRUE(lookPad->pressed());
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 0.0f);
  // The finger moves by (20, -10) pixels, and 0.1 per pixel gives 2 and -1.
  Finger(1, {920, 390}, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 2.0f);  // 0.1 per pixel
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse Y"), -1.0f);
  Step();  // held still
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 0.0f);
  Finger(1, {930, 390}, TouchPhase::Ended);  // the last motion still counts
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 1.0f);
  EXPECT_FALSE(lookPad->pressed());
  Step();
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(touch().GetAxis("Unknown"), 0.0f);
}

TEST_F(TouchControlsTest, StickDeflectionGivesHorizontalAndVertical) {
  // Deflection is the offset from the centre over the radius of 100, rescaled so that it starts
  // from 0 at the edge of the 0.1 dead zone. (155, 155) is about 0.07 out and gives 0; 50 pixels
  // down is 0.5, which becomes (0.5 - 0.1) / 0.9, about 0.44. The drag to x 600 would be 4.5 and
  // is clamped to 1.
  struct Case {
    Vector2 at;
    float horizontal, vertical;
  } cases[] = {
      {{150, 150}, 0, 0},                      // centre
      {{155, 155}, 0, 0},                      // inside the dead zone
      {{250, 150}, 1, 0},                      // full right (radius 100)
      {{150, 100}, 0, -(0.5f - 0.1f) / 0.9f},  // half down, past the dead zone
      {{600, 150}, 1, 0},                      // dragged far off: clamped, still held
  };
  Finger(3, {150, 150}, TouchPhase::Began);
  for (const auto& c : cases) {
    Finger(3, c.at, TouchPhase::Moved);
    EXPECT_NEAR(touch().GetAxis("Horizontal"), c.horizontal, 1e-4f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(touch().GetAxis("Vertical"), c.vertical, 1e-4f) << c.at.x << "," << c.at.y;
  }
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 0.0f);  // the far drag crossed the look pad: not its finger
  Finger(3, {600, 150}, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(touch().GetAxis("Horizontal"), 0.0f);
}

TEST_F(TouchControlsTest, ButtonGoesDownHoldsAndComesUp) {
  Finger(2, {1184, 150}, TouchPhase::Began);  // on Attack, which lies over the look pad
  EXPECT_TRUE(touch().GetButtonDown("Attack"));
  EXPECT_TRUE(touch().GetButton("Attack"));
  EXPECT_FALSE(lookPad->pressed());
  Finger(2, {1190, 160}, TouchPhase::Moved);
  EXPECT_FALSE(touch().GetButtonDown("Attack"));
  EXPECT_TRUE(touch().GetButton("Attack"));
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 0.0f);  // a button's finger does not look
  Finger(2, {1190, 160}, TouchPhase::Ended);
  EXPECT_FALSE(touch().GetButton("Attack"));
  EXPECT_TRUE(touch().GetButtonUp("Attack"));
  Step();
  EXPECT_FALSE(touch().GetButtonUp("Attack"));

  // A tap that begins and ends within one frame still presses for that frame.
  engine::Input::State().FingerEvent(4, {1184, 150}, TouchPhase::Began);
  // Sent without Finger, so that both events are waiting when the single Step below runs.
  engine::Input::State().FingerEvent(4, {1184, 150}, TouchPhase::Ended);
  Step();
  EXPECT_TRUE(touch().GetButtonDown("Attack"));
  Step();
  EXPECT_FALSE(touch().GetButton("Attack"));
}

TEST_F(TouchControlsTest, FingerSlidingOffLetsGoUnlessTheControlTracksIt) {
  // Attack's finger slides to a point above the button but still on the look pad, and the look
  // pad's finger slides left past its edge at x 667. Each is tried with tracking off and on.
  struct Case {
    TouchControl* control;
    Vector2 start, off;
    bool track;
  } cases[] = {
      {attack, {1184, 150}, {1000, 400}, false},
      {attack, {1184, 150}, {1000, 400}, true},
      {lookPad, {900, 400}, {300, 400}, false},
      {lookPad, {900, 400}, {300, 400}, true},
  };
  int id = 10;
  for (const auto& c : cases) {
    // A new finger for each case, so nothing held over from the previous one can count.
    ++id;
    ASSERT_TRUE(touch().SetTrackSlideOff(c.control->name(), c.track));
    Finger(id, c.start, TouchPhase::Began);
    Finger(id, c.off, TouchPhase::Moved);
    EXPECT_EQ(c.control->pressed(), c.track) << c.control->name() << " track=" << c.track;
    // The axis holds one frame's motion only, so another 10 pixels are needed to see whether the
    // finger still steers: 1.0 if tracked, 0 if let go.
    Finger(id, c.off + Vector2(10, 0), TouchPhase::Moved);
    if (c.control == lookPad) {
      EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), c.track ? 1.0f : 0.0f) << "track=" << c.track;
    }
    // Never does it pick up the control it slid onto.
    EXPECT_FALSE(c.control == attack ? lookPad->pressed() : attack->pressed());
    Finger(id, c.off, TouchPhase::Ended);
    EXPECT_FALSE(c.control->pressed());
  }
}

TEST_F(TouchControlsTest, DeactivatedControlReleasesAndIgnoresFingersAndKeys) {
  Finger(1, {1184, 150}, TouchPhase::Began);
  ASSERT_TRUE(touch().GetButton("Attack"));
  ASSERT_TRUE(touch().SetActive("Attack", false));
  // The release shows at once, without a Step in between.
  EXPECT_FALSE(touch().GetButton("Attack"));
  EXPECT_FALSE(touch().IsActive("Attack"));
  // The finger never left the screen, but its further motion must not press the deactivated button
  // again.
  Finger(1, {1190, 150}, TouchPhase::Moved);
  EXPECT_FALSE(touch().GetButton("Attack"));
  Finger(1, {1190, 150}, TouchPhase::Ended);
  // The left button normally fires Attack as well, so it is held here to show that the key route
  // is closed too.
  Key(KeyCode::Mouse0, true);
  Finger(2, {1184, 150}, TouchPhase::Began);  // falls through to the look pad below
  EXPECT_FALSE(touch().GetButton("Attack"));
  EXPECT_TRUE(lookPad->pressed());
  Finger(2, {1184, 150}, TouchPhase::Ended);
  Key(KeyCode::Mouse0, false);

  // A deactivated look pad also mutes mouse look.
  ASSERT_TRUE(touch().SetActive("LookPad", false));
  // With the right button held, the 30 pixel move below would give 3.0 if the look pad were
  // active.
  Key(KeyCode::Mouse1, true);
  engine::Input::State().MouseMove({500, 500});
  Step();
  engine::Input::State().MouseMove({530, 500});
  Step();
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 0.0f);

  // Cleared so that the warning can only come from the call with the unknown name.
  engine::Log::Clear();
  EXPECT_FALSE(touch().SetActive("NoSuchControl", false));
  EXPECT_TRUE(engine::Log::Contains("NoSuchControl", engine::LogLevel::Warning));
}

TEST_F(TouchControlsTest, MouseAndKeyboardDriveTheSameNames) {
  // With capture on, a left click in the open view would take the cursor instead of firing.
  touch().desktop.captureCursor = false;  // the free-cursor bindings; capture has tests of its own
  // Opposite keys cancel to 0, and the axes are independent: S with D gives a full 1 and -1, not a
  // shortened diagonal.
  struct KeyCase {
    std::vector<KeyCode> keys;
    float horizontal, vertical;
  } keyCases[] = {
      {{KeyCode::W}, 0, 1},
      {{KeyCode::S, KeyCode::D}, 1, -1},
      {{KeyCode::A, KeyCode::D}, 0, 0},
      {{KeyCode::LeftArrow, KeyCode::UpArrow}, -1, 1},
  };
  for (const auto& c : keyCases) {
    for (KeyCode k : c.keys) Key(k, true);
    Step();
    EXPECT_FLOAT_EQ(touch().GetAxis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(touch().GetAxis("Vertical"), c.vertical);
    for (KeyCode k : c.keys) Key(k, false);
    Step();
  }

  // Keys and the stick together stay within -1..1.
  Key(KeyCode::D, true);
  Finger(5, {150, 150}, TouchPhase::Began);
  // The key and the stick each give 1, and their sum is held to 1.
  Finger(5, {250, 150}, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(touch().GetAxis("Horizontal"), 1.0f);
  Finger(5, {250, 150}, TouchPhase::Ended);
  Key(KeyCode::D, false);

  // Mouse look only while the right button is held.
  engine::Input::State().MouseMove({400, 300});
  Step();
  // Moves 20 pixels with no button held, which must not turn the view.
  engine::Input::State().MouseMove({420, 310});
  Step();
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 0.0f);
  Key(KeyCode::Mouse1, true);
  // From (420, 310) this is (20, -10) pixels, and it counts although the right button went down in
  // the same frame.
  engine::Input::State().MouseMove({440, 300});
  Step();
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse Y"), -1.0f);
  Key(KeyCode::Mouse1, false);

  // Left button fires, R reloads, G is a button with no control of its own.
  Key(KeyCode::Mouse0, true);
  Key(KeyCode::R, true);
  Key(KeyCode::G, true);
  Step();
  EXPECT_TRUE(touch().GetButtonDown("Attack"));
  // The mouse is nowhere near the button, yet the control itself reads as pressed, not just the
  // name.
  EXPECT_TRUE(attack->pressed());
  EXPECT_TRUE(touch().GetButtonDown("Reload"));
  EXPECT_TRUE(touch().GetButtonDown("Grenade"));
  Step();
  EXPECT_TRUE(touch().GetButton("Grenade"));
  EXPECT_FALSE(touch().GetButtonDown("Grenade"));
  Key(KeyCode::Mouse0, false);
  Key(KeyCode::G, false);
  Step();
  EXPECT_TRUE(touch().GetButtonUp("Attack"));
  EXPECT_TRUE(touch().GetButtonUp("Grenade"));
  EXPECT_FALSE(touch().GetButton("Attack"));

  // A click that lands on someone else's button (the HUD's) is not a shot.
  touch().pointerBlocked = [](Vector2 p) { return p.x < 100; };
  // Inside the blocked strip below x 100. The left button was released earlier, so this is a new
  // press.
  engine::Input::State().MouseMove({50, 700});
  Key(KeyCode::Mouse0, true);
  Step();
  EXPECT_FALSE(touch().GetButton("Attack"));
}

TEST_F(TouchControlsTest, LeftClickInTheViewCapturesTheCursorInsteadOfFiring) {
  touch().pointerBlocked = [](Vector2 p) { return p.x < 100 && p.y > 600; };  // a HUD button, top left
  // A click on open view or on the look pad captures and does not fire. One on another control,
  // even the stick, fires Attack and leaves the cursor free, and one on a blocked point does
  // neither.
  struct Case {
    const char* where;
    Vector2 at;
    bool captures, fires;
  } cases[] = {
      {"the view left of the look pad", {400, 500}, true, false},
      {"the look pad", {900, 500}, true, false},
      {"the Attack button", {1184, 150}, false, true},
      {"the move stick", {150, 150}, false, true},
      {"a HUD button", {50, 700}, false, false},
  };
  for (const auto& c : cases) {
    Click(c.at);
    EXPECT_EQ(touch().cursorCaptured(), c.captures) << c.where;
    EXPECT_EQ(captureRequested(), c.captures) << c.where;
    EXPECT_EQ(clickFired, c.fires) << c.where;
    // Gives the cursor back before the next case; otherwise a capture would carry over and the
    // next click would fire.
    Key(KeyCode::Escape, true);
    Step();
    Key(KeyCode::Escape, false);
    Step();
    EXPECT_FALSE(captureRequested()) << c.where;
  }
}

TEST_F(TouchControlsTest, CapturedMouseLooksFiresAndEscapeGivesTheCursorBack) {
  auto& in = engine::Input::State();
  Click({400, 500});
  ASSERT_TRUE(touch().cursorCaptured());

  // Any motion looks, a pixel turning as far as a right-button drag's (0.1 per pixel).
  in.MouseMotion({20, -10});
  Step();
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse Y"), -1.0f);
  // MouseMotion is relative, so it is not bounded by the window as a position would be: -3000
  // pixels give the full -300.
  in.MouseMotion({-3000, 0});  // far past the window edge
  Step();
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), -300.0f);

  // The left button fires now; the keys keep their meaning.
  Key(KeyCode::Mouse0, true);
  Key(KeyCode::R, true);
  Key(KeyCode::W, true);
  Step();
  EXPECT_TRUE(touch().GetButtonDown("Attack"));
  EXPECT_TRUE(touch().GetButtonDown("Reload"));
  EXPECT_FLOAT_EQ(touch().GetAxis("Vertical"), 1.0f);
  Key(KeyCode::Mouse0, false);
  Key(KeyCode::R, false);
  Key(KeyCode::W, false);

  Key(KeyCode::Escape, true);
  // Arrives in the same frame as Escape. It would be worth 2.0, but letting go of the cursor
  // discards it.
  in.MouseMotion({20, 0});
  Step();
  EXPECT_FALSE(touch().cursorCaptured());
  EXPECT_FALSE(captureRequested());
  EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 0.0f);
  Key(KeyCode::Escape, false);

  // Whoever lets go of the capture through engine input, the controls follow.
  Click({400, 500});
  ASSERT_TRUE(touch().cursorCaptured());
  // Drops the capture behind the controls' back; they notice it on the next Step.
  in.RequestCursorCapture(false);
  Step();
  EXPECT_FALSE(touch().cursorCaptured());
}

TEST_F(TouchControlsTest, PauseTimeScaleZeroAndAnInactiveLookPadGiveTheCursorBack) {
  struct Case {
    const char* what;
    // Called with true to start the condition and with false to undo it.
    std::function<void(bool)> set;
  } cases[] = {
      {"focus lost (paused)", [](bool on) { engine::Application::SetPaused(on); }},
      {"time scale 0", [](bool on) { engine::Time::SetTimeScale(on ? 0.0f : 1.0f); }},
      {"look pad inactive", [this](bool on) { touch().SetActive("LookPad", !on); }},
  };
  for (const auto& c : cases) {
    Click({400, 500});
    ASSERT_TRUE(touch().cursorCaptured()) << c.what;
    c.set(true);
    Step();
    EXPECT_FALSE(touch().cursorCaptured()) << c.what;
    EXPECT_FALSE(captureRequested()) << c.what;
    // While the condition lasts, a click must not take the cursor again.
    Click({400, 500});  // a click on whatever is shown now
    EXPECT_FALSE(captureRequested()) << c.what;
    // Undone before the next case, whose first click has to be able to capture.
    c.set(false);
    Step();
  }
}

TEST_F(TouchControlsTest, MotionTurnsOnlyWhileCapturedOrRightHeld) {
  auto& in = engine::Input::State();
  // The measured move is 20 pixels, so 2.0 is one count of it; captured and right-held together
  // must not add up to 4.0.
  struct Case {
    bool captured, rightHeld;
    float mouseX;
  } cases[] = {
      {false, false, 0.0f}, {false, true, 2.0f}, {true, false, 2.0f}, {true, true, 2.0f},  // counted once
  };
  for (const auto& c : cases) {
    if (c.captured) Click({400, 500});
    ASSERT_EQ(touch().cursorCaptured(), c.captured);
    Key(KeyCode::Mouse1, c.rightHeld);
    // Sets the starting point, so that only the 20 pixels of the next move are in the frame that
    // is checked.
    in.MouseMove({600, 300});
    Step();
    in.MouseMove({620, 300});
    Step();
    EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), c.mouseX) << "captured=" << c.captured << " right=" << c.rightHeld;
    Key(KeyCode::Mouse1, false);
    // Ends the capture if there was one, so that each case starts with a free cursor.
    Key(KeyCode::Escape, true);
    Step();
    Key(KeyCode::Escape, false);
    Step();
  }
}

TEST_F(TouchControlsTest, ViewsReportRectanglesAndStateForDrawing) {
  Finger(1, {1184, 150}, TouchPhase::Began);
  auto views = touch().Views();
  ASSERT_EQ(views.size(), 4u);
  // Looked up by name, so the test does not depend on the order of the views. The pointer leads
  // into the local vector and is good only as long as that is unchanged.
  const ControlView* a = nullptr;
  for (const auto& v : views)
    if (v.name == "Attack") a = &v;
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->pressed);
  EXPECT_FLOAT_EQ(a->rect.min.x, 1334 - 250);
  EXPECT_FLOAT_EQ(a->rect.max.y, 250);
}

TEST_F(TouchControlsTest, ControlsFromDataAndBadDataNamingTheField) {
  engine::Template good;
  good.root = engine::Json::parse(R"({"name": "Fire", "components": [{"type": "TouchControl",
      "kind": "Button", "controlName": "Attack2", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "offsetMin": [0, 0], "offsetMax": [40, 40], "trackSlideOff": true}]})");
  ASSERT_NE(engine::Instantiate(good), nullptr);
  // Inside the 40 pixel square in the bottom left corner, clear of the stick, which starts at 50.
  Finger(1, {20, 20}, TouchPhase::Began);
  // The button answers to controlName, not to the object's name "Fire".
  EXPECT_TRUE(touch().GetButton("Attack2"));

  engine::Template bad;
  bad.root = engine::Json::parse(R"({"name": "Odd", "components": [{"type": "TouchControl", "kind": "Slider"}]})");
  engine::Log::Clear();
  // An unknown kind makes the whole instantiation fail instead of falling back to a default.
  EXPECT_EQ(engine::Instantiate(bad), nullptr);
  EXPECT_TRUE(engine::Log::Contains("kind", engine::LogLevel::Error));
}

}  // namespace
}  // namespace kits::touch
