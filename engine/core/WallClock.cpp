/*
 * Works out the current calendar instant from one of two bases, the machine's clock or a pinned
 * start plus elapsed unscaled game time, and adds the Advance offset to either. The state lives in
 * the running engine: reads cope with there being none, while changes go through Engine::Current.
 * Two further functions convert between Unix seconds and local time text.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"

namespace engine {

namespace {

double MachineNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

double WallClock::NowPrecise() {
  Engine* e = Engine::TryCurrent();
  if (!e) return MachineNow();
  const WallClockState& s = e->app().wallClock;
  // Pinned at 1000 when unscaled time was 5, with an offset of 60, an unscaled time of 8 gives
  // 1000 + 3 + 60 = 1063.
  if (s.pinned) return s.pinnedAt + (e->time().unscaledTime - s.pinnedUnscaled) + s.offset;
  return MachineNow() + s.offset;
}

// A plain cast rounds towards zero; floor keeps -0.5 at -1, so seconds stay evenly long across the
// epoch.
int64_t WallClock::Now() { return static_cast<int64_t>(std::floor(NowPrecise())); }

void WallClock::Set(int64_t unixSeconds) {
  Engine& e = Engine::Current();
  WallClockState& s = e.app().wallClock;
  s.pinned = true;
  s.pinnedAt = static_cast<double>(unixSeconds);
  s.pinnedUnscaled = e.time().unscaledTime;
  s.offset = 0.0;
}

void WallClock::Advance(double seconds) {
  // A NaN or infinity added here would stay in the sum until Set or Reset.
  if (std::isfinite(seconds)) Engine::Current().app().wallClock.offset += seconds;
}

void WallClock::Reset() { Engine::Current().app().wallClock = {}; }

bool WallClock::IsPinned() {
  Engine* e = Engine::TryCurrent();
  return e && e->app().wallClock.pinned;
}

bool WallClock::ParseLocal(std::string_view text, int64_t& out, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  // Exactly "YYYY-MM-DD HH:MM:SS": 19 characters, digits where digits belong.
  static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != kShape.size()) return fail("expected \"YYYY-MM-DD HH:MM:SS\", got \"" + std::string(text) + "\"");
  for (size_t i = 0; i < kShape.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i])
      return fail("expected \"YYYY-MM-DD HH:MM:SS\", got \"" + std::string(text) + "\"");
  }
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  int year = num(0, 4), month = num(5, 2), day = num(8, 2), hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
  // February allows 29 here; the leap test below turns it down in other years, so 2000-02-29
  // passes and 2100-02-29 does not.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
      (month == 2 && day == 29 && !leap) || hour > 23 || minute > 59 || second > 59)
    return fail("\"" + std::string(text) + "\" is not a date and time that exists");
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value makes mktime work out itself whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return fail("\"" + std::string(text) + "\" cannot be represented");
  // Written only on success, so a failed parse leaves the caller's value alone.
  out = static_cast<int64_t>(t);
  return true;
}

std::string WallClock::FormatLocal(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return "?";
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace engine
