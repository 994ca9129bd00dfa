#pragma once
// Dates as the backend writes them: ISO 8601 UTC, "2024-05-01T12:34:56.789Z".
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kits::backend {

/// A UTC instant with millisecond resolution; the range covers year 1 (the "no date" value).
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

/// The backend's "no date": 0001-01-01T00:00:00Z.
DateTime NoDate();

/// Accepts "YYYY-MM-DDTHH:MM:SS", an optional fraction of 1 to 7 digits and an optional "Z".
/// Anything else (offsets, out-of-range fields, trailing text) is nullopt.
std::optional<DateTime> ParseIsoDate(std::string_view text);

/// "YYYY-MM-DDTHH:MM:SS.mmmZ", or without the fraction when it is zero.
std::string FormatIsoDate(DateTime when);

}  // namespace kits::backend
