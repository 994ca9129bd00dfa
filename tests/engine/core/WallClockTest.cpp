// The game's one "now": the machine's clock, or a pinned one that runs on with unscaled game time.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/WallClock.h"
#include "support/EngineFixture.h"

namespace {

using engine::WallClock;

class WallClockTest : public testing_support::EngineTest {};

TEST_F(WallClockTest, APinnedClockRunsOnWithUnscaledGameTimeAndMovesForward) {
  int64_t at = 0;
  ASSERT_TRUE(WallClock::ParseLocal("2024-02-28 23:59:30", at));
  EXPECT_EQ(WallClock::FormatLocal(at), "2024-02-28 23:59:30");
  WallClock::Set(at);
  engine::Time::SetTimeScale(0.0f);  // paused play still moves the calendar
  // 45 s after 23:59:30 is 00:00:15 on the next day, and as 2024 is a leap year that day is 29
  // February.
  driver->RunFor(45.0f);
  EXPECT_EQ(WallClock::FormatLocal(WallClock::Now()), "2024-02-29 00:00:15");
  // 86400 s is one day; the pin stays in force and the step crosses the end of February.
  WallClock::Advance(86400);
  EXPECT_EQ(WallClock::FormatLocal(WallClock::Now()), "2024-03-01 00:00:15");

  WallClock::Reset();
  const auto machine =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The two clocks are read at slightly different moments and in whole seconds, hence the
  // tolerance of 2 s.
  EXPECT_NEAR(static_cast<double>(WallClock::Now()), static_cast<double>(machine), 2.0);
  // Advance also works with no pinned time: the hour is added on top of the machine's clock.
  WallClock::Advance(3600);
  EXPECT_NEAR(static_cast<double>(WallClock::Now()), static_cast<double>(machine + 3600), 2.0);
}

TEST_F(WallClockTest, OnlyRealDatesInTheOneFormatParse) {
  // The rows cover days missing from the calendar, a month and an hour out of range, a missing
  // leading zero, a T separator, missing seconds and a date before 1970.
  const char* bad[] = {"2024-02-30 10:00:00", "2023-02-29 10:00:00", "2024-13-01 10:00:00", "2024-01-01 24:00:00",
                       "2024-1-01 10:00:00",  "2024-01-01T10:00:00", "2024-01-01 10:00",    "",
                       "1969-12-31 23:59:59"};
  for (const char* text : bad) {
    int64_t out = 0;
    std::string why;
    EXPECT_FALSE(WallClock::ParseLocal(text, out, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
  int64_t leap = 0;
  EXPECT_TRUE(WallClock::ParseLocal("2024-02-29 10:00:00", leap));
}

}  // namespace
