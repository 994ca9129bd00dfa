/*
 * Converts between the backend's date text and a millisecond UTC instant. Parsing checks the
 * fixed-position fields first, then the optional fraction and "Z", then the calendar ranges, and
 * gives nullopt at the first mismatch. Formatting splits the instant into a day and a time of day.
 */
#include "kits/backend/IsoDate.h"

#include <cstdio>

namespace kits::backend {
namespace chr = std::chrono;

DateTime NoDate() { return DateTime(chr::sys_days(chr::year(1) / chr::January / 1)); }

namespace {
// Writes out only on success; the bounds check lets callers pass text of any length.
bool Digits(std::string_view s, size_t pos, size_t count, int& out) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}
}  // namespace

std::optional<DateTime> ParseIsoDate(std::string_view s) {
  int y, mo, d, h, mi, se;
  // The length test precedes the direct indexing, so short text is rejected before s[4] to s[16]
  // are read.
  if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
      !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) ||
      s[16] != ':' || !Digits(s, 17, 2, se))
    return std::nullopt;
  size_t pos = 19;
  int millis = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    size_t start = pos;
    int scale = 100;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      millis += (s[pos] - '0') * scale;
      // Scale runs 100, 10, 1, then 0, so digits past the third are accepted but dropped:
      // ".7891234" gives 700 + 80 + 9 = 789, and ".5" gives 500.
      scale /= 10;
      ++pos;
    }
    size_t n = pos - start;
    if (n < 1 || n > 7) return std::nullopt;
  }
  if (pos < s.size() && s[pos] == 'Z') ++pos;
  if (pos != s.size()) return std::nullopt;
  if (h > 23 || mi > 59 || se > 59) return std::nullopt;
  chr::year_month_day ymd{chr::year(y), chr::month(static_cast<unsigned>(mo)), chr::day(static_cast<unsigned>(d))};
  // Catches days the month lacks, such as 2023-02-29.
  if (!ymd.ok()) return std::nullopt;
  return DateTime(chr::sys_days(ymd)) + chr::hours(h) + chr::minutes(mi) + chr::seconds(se) + chr::milliseconds(millis);
}

std::string FormatIsoDate(DateTime when) {
  // Floor rounds toward the past, keeping the remainder non-negative before 1970: one millisecond
  // before the epoch becomes 1969-12-31 plus 23:59:59.999.
  auto days = chr::floor<chr::days>(when);
  chr::year_month_day ymd(days);
  auto rest = when - days;
  // Each unit is taken off before the next is computed: 45296789 ms leaves 12 h, 34 min, 56 s and
  // 789 ms.
  auto h = chr::duration_cast<chr::hours>(rest);
  rest -= h;
  auto m = chr::duration_cast<chr::minutes>(rest);
  rest -= m;
  auto sec = chr::duration_cast<chr::seconds>(rest);
  rest -= sec;
  long long ms = rest.count();
  char buf[48];
  if (ms == 0)
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02lldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(h.count()),
                  static_cast<int>(m.count()), static_cast<long long>(sec.count()));
  else
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02lld.%03lldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(h.count()),
                  static_cast<int>(m.count()), static_cast<long long>(sec.count()), ms);
  return buf;
}

}  // namespace kits::backend
