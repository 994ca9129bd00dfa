#pragma once
// A calendar date and time of day in the device's local time zone.
#include <cstdint>

#include "game/core/GameCommon.h"

namespace game {

struct DateTime {
  int Year = 1970;
  int Month = 1;  ///< 1..12
  int Day = 1;    ///< day of the month, 1..31
  int Hour = 0;   ///< 0..23
  int Minute = 0;
  int Second = 0;
  int DayOfWeek = 4;  ///< 0 = Sunday
  int DayOfYear = 1;  ///< 1..366
  /// Daylight-saving flag as the C library reported it; -1 lets it decide (an hour that occurs
  /// twice when clocks go back then maps to either instant).
  int isDst = -1;

  /// The local date and time now, from the game's wall clock (engine::WallClock: the machine's
  /// clock, or the one a run pinned with --clock).
  static DateTime Now();
  /// The local date and time of a Unix time [s].
  static DateTime FromUnixSeconds(int64_t seconds);
  /// Seconds since the Unix epoch of this local date and time.
  int64_t ToUnixSeconds() const;
  /// "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;

  /// Same calendar day (year, month and day of the month).
  bool SameDate(const DateTime& other) const { return Year == other.Year && Month == other.Month && Day == other.Day; }

  bool operator==(const DateTime&) const = default;
};

}  // namespace game
