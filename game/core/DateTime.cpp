/*
 * Converts between Unix seconds and local calendar fields through the C library, shifting its year
 * base of 1900 and its zero-based months and days of the year.
 */
#include "game/core/DateTime.h"

#include <cstdio>
#include <ctime>

#include "engine/core/WallClock.h"

namespace game {

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // A time the C library cannot convert gives the default value, 1970-01-01 00:00:00.
  if (!localtime_r(&t, &tm)) return {};
  DateTime d;
  d.Year = tm.tm_year + 1900;
  d.Month = tm.tm_mon + 1;
  d.Day = tm.tm_mday;
  d.Hour = tm.tm_hour;
  d.Minute = tm.tm_min;
  d.Second = tm.tm_sec;
  d.DayOfWeek = tm.tm_wday;
  d.DayOfYear = tm.tm_yday + 1;
  d.isDst = tm.tm_isdst;
  return d;
}

DateTime DateTime::Now() { return FromUnixSeconds(engine::WallClock::Now()); }

int64_t DateTime::ToUnixSeconds() const {
  std::tm tm{};
  tm.tm_year = Year - 1900;
  tm.tm_mon = Month - 1;
  tm.tm_mday = Day;
  tm.tm_hour = Hour;
  tm.tm_min = Minute;
  tm.tm_sec = Second;
  tm.tm_isdst = isDst;
  // mktime ignores weekday and day of year on input, so neither is passed.
  return static_cast<int64_t>(std::mktime(&tm));
}

std::string DateTime::ToString() const {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", Year, Month, Day, Hour, Minute, Second);
  return text;
}

}  // namespace game
