/*
 * Feeds raw key, finger, mouse and capture events into the input state and checks what the queries
 * report. Events wait until the next frame starts, so a test sends them, calls Step and then
 * looks. Presses, releases and mouse motion last for one frame, while held keys, the cursor
 * position and capture persist until another event changes them.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using InputTest = testing_support::EngineTest;

TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilReleased) {
  auto& in = Input::State();
  in.KeyEvent(KeyCode::Escape, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "events apply at the next frame start";
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  // A frame without events ends the "down" edge but leaves the key held.
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  in.KeyEvent(KeyCode::Escape, false);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

  // A press and release inside one frame still counts as a press.
  in.KeyEvent(KeyCode::Space, true);
  // Both events arrive before one Step, so both edges must show in the same frame; keeping just
  // the final state would lose the press.
  in.KeyEvent(KeyCode::Space, false);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
  EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

TEST_F(InputTest, FingersMoveThroughTheirPhasesAndFocusLossCancelsThem) {
  auto& in = Input::State();
  // 3 is the id that ties later events to this finger. GetTouch takes an index into the current
  // touches, which is why the checks use 0.
  in.FingerEvent(3, {100, 200}, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  in.FingerEvent(3, {110, 205}, TouchPhase::Moved);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));
  // With no event for the finger, its phase falls from Moved to Stationary.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  in.ReleaseAll();
  // A cancelled touch stays in the list for one frame so that game code can see the phase; the
  // next Step removes it.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseDeltaSumsMovesAndCapturedMotionForOneFrame) {
  auto& in = Input::State();
  in.MouseMove({300, 200});
  Step();
  EXPECT_EQ(Input::mouseDelta(), Vector2(0)) << "the first position is not a motion from (0, 0)";
  in.MouseMove({310, 195});
  in.MouseMove({330, 190});
  Step();
  // x: 10 + 20 = 30; y: -5 - 5 = -10. Both moves of the frame count, not just the last.
  EXPECT_EQ(Input::mouseDelta(), Vector2(30, -10));
  // Captured, the cursor stands still while the mouse keeps moving.
  in.MouseMotion({-500, 40});
  in.MouseMotion({-500, 0});
  Step();
  // Relative motions add up the same way, -500 - 500 and 40 + 0, but leave the position where the
  // last MouseMove put it.
  EXPECT_EQ(Input::mouseDelta(), Vector2(-1000, 40));
  EXPECT_EQ(Input::mousePosition(), Vector2(330, 190));
  Step();
  EXPECT_EQ(Input::mouseDelta(), Vector2(0));
}

TEST_F(InputTest, CaptureRequestIsRecordedAndOnlyThePlatformGrantsIt) {
  auto& in = Input::State();
  in.RequestCursorCapture(true);
  Step();
  // The request and the grant are separate states: game code sets the first, and
  // CursorCaptureEvent changes the second.
  EXPECT_TRUE(in.cursorCaptureRequested());
  EXPECT_FALSE(in.cursorCaptured()) << "headless: nothing grants it";
  in.CursorCaptureEvent(true);
  EXPECT_FALSE(in.cursorCaptured()) << "applies at the next frame start";
  Step();
  EXPECT_TRUE(in.cursorCaptured());
  in.RequestCursorCapture(false);
  in.CursorCaptureEvent(false);
  Step();
  EXPECT_FALSE(in.cursorCaptureRequested());
  EXPECT_FALSE(in.cursorCaptured());
}

}  // namespace
