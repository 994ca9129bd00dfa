#pragma once
// The real game on the shipped content (scene Loading, the boot, then Start) with the sign-in and
// luck-draw windows, driven by UI scripts through the real input path.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/WallClock.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/persistence/ArchiveData.h"
#include "game/rewards/LuckDraw.h"
#include "game/rewards/LuckDrawItem.h"
#include "game/rewards/LuckDrawPlane.h"
#include "game/rewards/SignInItem.h"
#include "game/rewards/SignInPlane.h"
#include "game/startup/BootFixture.h"
#include "game/startup/GameAutomation.h"
#include "game/ui/UIMainController.h"

namespace rewards_test {

class RewardsTest : public startup_test::BootTest {
 protected:
  void TearDown() override {
    game::LuckDraw::randomRange = {};
    BootTest::TearDown();
  }

  /// Launch at `clock`, let `before` write the save (the store of this run exists now), then run
  /// until the menu scene is up.
  template <class Before>
  void StartAt(const char* clock, Before before, const char* language = "English") {
    Launch({.language = language, .clock = clock});
    before(game::ArchiveData::Instance());
    ASSERT_TRUE(driver->RunUntil([] { return engine::SceneManager::GetActiveScene().name == "Start"; }, 10));
    driver->RunFor(0.5f);
  }
  void StartAt(const char* clock) {
    StartAt(clock, [](game::ArchiveData&) {});
  }

  /// Runs script lines through the game's automation; fails the test on a failing line.
  bool Script(const std::string& lines) {
    std::ostringstream out;
    engine::ui::automation::ScriptRunner runner(*engine, *driver, out);
    game::AttachGameAutomation(runner);
    const int code = runner.Run(lines, "test");
    lastOutput = out.str();
    EXPECT_EQ(code, engine::ui::automation::ScriptRunner::kPassed) << lastOutput;
    return code == engine::ui::automation::ScriptRunner::kPassed;
  }

  game::UIType Top() const {
    return game::UIMainController::Instance ? game::UIMainController::Instance->GetCurrentUIType()
                                            : game::UIType::UnKnown;
  }

  /// The calendar as the player sees it, one character a day: 'F' framed (collect now), 'C'
  /// collected, '.' neither.
  static std::string Calendar() {
    std::string out;
    game::SignInPlane* plane = game::SignInPlane::Instance;
    if (!plane) return "no sign-in window";
    for (const auto& item : plane->signInItemsList) {
      const bool framed = item->todaySelectedFrame->gameObject()->activeInHierarchy();
      const bool collected = item->alreadyRecievedImg->gameObject()->activeInHierarchy();
      out += framed && collected ? '?' : framed ? 'F' : collected ? 'C' : '.';
    }
    return out;
  }

  static int64_t At(const char* local) {
    int64_t seconds = 0;
    EXPECT_TRUE(engine::WallClock::ParseLocal(local, seconds)) << local;
    return seconds;
  }

  std::string lastOutput;
};

}  // namespace rewards_test
