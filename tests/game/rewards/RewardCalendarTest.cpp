// "Once per calendar day" on the full local date: the same day of another month or year is another
// day, and old saves that hold only the day of the month keep their meaning for the current month.
#include <gtest/gtest.h>

#include "engine/core/WallClock.h"
#include "game/core/GameUtility.h"
#include "game/rewards/RewardCalendar.h"

namespace {

using game::DateTime;
using game::RewardCalendar;

int64_t At(const char* local) {
  int64_t seconds = 0;
  EXPECT_TRUE(engine::WallClock::ParseLocal(local, seconds)) << local;
  return seconds;
}

DateTime Date(const char* local) { return game::GameUtility::TimeStampToDateTime(At(local)); }

TEST(RewardCalendarTest, ASignInCountsForItsOwnDateOnly) {
  struct Case {
    const char* last;  // "" = never signed in
    const char* now;
    bool signedInToday;
  } cases[] = {
      {"", "2024-02-05 09:00:00", false},
      {"2024-02-05 00:00:01", "2024-02-05 23:59:59", true},
      {"2024-02-04 23:59:59", "2024-02-05 00:00:00", false},
      {"2024-01-05 12:00:00", "2024-02-05 12:00:00", false},  // same day of the month, next month
      {"2023-02-05 12:00:00", "2024-02-05 12:00:00", false},  // same date, next year
      {"2023-12-31 22:00:00", "2024-01-01 08:00:00", false},  // over the year change
      {"2024-01-31 10:00:00", "2024-02-01 10:00:00", false},  // over the month change
  };
  for (const Case& c : cases) {
    const int64_t stamp = *c.last ? At(c.last) : 0;
    EXPECT_EQ(RewardCalendar::SignedInOn(stamp, Date(c.now)), c.signedInToday) << c.last << " -> " << c.now;
  }
}

TEST(RewardCalendarTest, TheFreeSpinIsUsedOnlyOnTheDateItWasTaken) {
  struct Case {
    const char* what;
    int32_t day;   // "FreeLuckDrawDay"
    int32_t date;  // the full date beside it, 0 = an old save without one
    const char* now;
    bool used;
  } cases[] = {
      {"never spun", -1, 0, "2024-03-03 10:00:00", false},
      {"spun earlier today", 3, 20240303, "2024-03-03 23:00:00", true},
      {"spun yesterday", 2, 20240302, "2024-03-03 10:00:00", false},
      {"the 3rd of the month before", 3, 20240203, "2024-03-03 10:00:00", false},
      {"the same date a year before", 3, 20230303, "2024-03-03 10:00:00", false},
      {"New Year's Eve, now New Year's Day", 31, 20231231, "2024-01-01 00:05:00", false},
      {"the 31st, now the 1st of the next month", 31, 20240131, "2024-02-01 09:00:00", false},
      // An old save: the day of the month counts as that day of the current month.
      {"old save, today's day of the month", 3, 0, "2024-03-03 10:00:00", true},
      {"old save, another day of the month", 2, 0, "2024-03-03 10:00:00", false},
      // An older build spun last (wrote only the day): its day wins over the stale full date.
      {"day newer than the date, today", 3, 20240301, "2024-03-03 10:00:00", true},
      {"day newer than the date, not today", 2, 20240303, "2024-03-03 10:00:00", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RewardCalendar::FreeSpinUsedOn(c.day, c.date, Date(c.now)), c.used) << c.what;
}

TEST(RewardCalendarTest, DateKeysAreYearMonthDay) {
  EXPECT_EQ(RewardCalendar::DateKey(Date("2024-03-05 10:00:00")), 20240305);
  EXPECT_EQ(RewardCalendar::DateKey(Date("1999-12-31 23:59:59")), 19991231);
}

}  // namespace
