#pragma once
// "Once per calendar day" for the daily rewards: decided on the full local date (year, month and
// day) of the game's wall clock, never on the day of the month alone, so a reward taken on
// 5 January does not block 5 February.
//
// The free luck draw keeps "FreeLuckDrawDay" (the day of the month, as saves have always held it)
// and writes the full date beside it ("FreeLuckDrawDate", yyyymmdd). A save that has only the day
// of the month counts as used on that day of the current month.
#include <cstdint>

#include "game/core/DateTime.h"

namespace game {

struct RewardCalendar {
  /// The local date as yyyymmdd (2024-03-05 -> 20240305).
  static int32_t DateKey(const DateTime& date);

  /// Whether a sign-in stamp (local-time Unix seconds; 0 or less = never) lies on `today`'s date.
  static bool SignedInOn(int64_t stamp, const DateTime& today);
  /// Whether the free spin was used on `today`. `freeDay`: "FreeLuckDrawDay" (1..31, -1 = never);
  /// `freeDate`: the full date beside it (yyyymmdd, 0 = none). The full date counts while its day
  /// of the month agrees with `freeDay`; otherwise (an old save, or one an older build wrote last)
  /// `freeDay` is taken as that day of today's month.
  static bool FreeSpinUsedOn(int32_t freeDay, int32_t freeDate, const DateTime& today);

  // The same on the archive and the wall clock.
  static bool HasSignedInToday();
  static bool HasUsedFreeSpinToday();
  /// Stores today as the free spin's day: both entries (call inside the reward's batch).
  static void MarkFreeSpinUsedToday();
};

}  // namespace game
