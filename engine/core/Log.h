#pragma once
// Engine log: levelled messages to stderr plus an in-memory record that tests can read back.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogEntry {
  LogLevel level;
  std::string message;
};

/// The last log lines as fixed text, for a crash handler that may not lock or allocate: each
/// Write also copies "[level] message" (cut to kWidth - 1 bytes) into slot `written % kLines`.
/// A reader copies slots written - min(written, n) .. written - 1; a line being written at that
/// moment may come out mixed, nothing worse.
struct LogRing {
  static constexpr int kLines = 256;
  static constexpr int kWidth = 256;  ///< bytes per line, with its terminating zero
  char lines[kLines][kWidth] = {};
  volatile unsigned long long written = 0;  ///< lines written so far
};

class Log {
 public:
  /// The ring of the last lines (see LogRing); lives for the process.
  static const LogRing& Ring();

  static void Write(LogLevel level, std::string_view message);

  /// Messages below this level are dropped (not printed, not recorded). Default: Info.
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();
  /// Silences stderr output (records are still kept); tests that expect errors use it.
  static void SetEcho(bool echo);

  /// Everything recorded since the last Clear(), oldest first. Bounded to the last 10,000 entries.
  static std::vector<LogEntry> Entries();
  /// Only the errors, as their message texts.
  static std::vector<std::string> Errors();
  /// True when some recorded entry of at least `level` contains `fragment`.
  static bool Contains(std::string_view fragment, LogLevel level = LogLevel::Debug);
  static void Clear();
};

}  // namespace engine

/// The game's log calls, named as the game's developers are used to.
namespace Debug {
inline void Log(std::string_view message) { engine::Log::Write(engine::LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { engine::Log::Write(engine::LogLevel::Warning, message); }
inline void LogError(std::string_view message) { engine::Log::Write(engine::LogLevel::Error, message); }
}  // namespace Debug
