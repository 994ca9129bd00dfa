#pragma once
// The game's one "now" as a calendar instant: what every date and time-stamp rule reads (daily
// rewards, reminders, stamps in the save). By default it is the machine's clock. A run can pin it
// (`--clock`): it then starts at the given local time and runs on with the engine's unscaled game
// time, so a headless run that steps fixed frames sees the same dates every time. Moving it
// forward (`clock +SECONDS` in a script) works in both modes.
//
// Without an engine the machine's clock is returned unchanged.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class WallClock {
 public:
  /// Unix seconds of "now" (whole seconds, rounded down).
  static int64_t Now();
  /// Unix seconds of "now" with the fraction.
  static double NowPrecise();
  /// Pins the clock: "now" is `unixSeconds` at this moment and runs on with unscaled game time.
  static void Set(int64_t unixSeconds);
  /// Moves "now" forward (or back, for a negative value) by `seconds`.
  static void Advance(double seconds);
  /// Back to the machine's clock, with no offset.
  static void Reset();
  /// True while pinned by Set.
  static bool IsPinned();

  /// Parses a local date and time "YYYY-MM-DD HH:MM:SS" (the device's time zone) into Unix
  /// seconds. False, with the reason in `why`, for any other text or an impossible date.
  static bool ParseLocal(std::string_view text, int64_t& unixSeconds, std::string* why = nullptr);
  /// "YYYY-MM-DD HH:MM:SS" in the device's time zone.
  static std::string FormatLocal(int64_t unixSeconds);
};

/// The clock's state, one per engine (Engine::app().wallClock).
struct WallClockState {
  bool pinned = false;
  double pinnedAt = 0.0;        ///< Unix seconds given to Set [s]
  double pinnedUnscaled = 0.0;  ///< the engine's unscaled time when Set ran [s]
  double offset = 0.0;          ///< Advance total [s]
};

}  // namespace engine
