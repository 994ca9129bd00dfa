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
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  in.KeyEvent(KeyCode::Escape, false);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

  // A press and release inside one frame still counts as a press.
  in.KeyEvent(KeyCode::Space, true);
  in.KeyEvent(KeyCode::Space, false);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
  EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

TEST_F(InputTest, FingersMoveThroughTheirPhasesAndFocusLossCancelsThem) {
  auto& in = Input::State();
  in.FingerEvent(3, {100, 200}, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  in.FingerEvent(3, {110, 205}, TouchPhase::Moved);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  in.ReleaseAll();
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
