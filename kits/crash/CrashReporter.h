#pragma once
// Crash reports. Once installed, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an
// exception that nobody caught writes a report into the crash folder and the process ends:
//
//   crashes/crash-<Unix seconds>-<pid>.txt
//     Outbreak Front crash report
//     version: 0.1.0
//     time: 1718900000 (Unix seconds)
//     reason: signal 11 (SIGSEGV), fault address 0x0      | uncaught exception std::runtime_error: what
//     backtrace:                                          (one frame a line, module(symbol+offset) [address])
//     backtrace, demangled:                               (function names as written in the source)
//     last log lines:                                     (up to 200, oldest first)
//
// Everything up to the log lines is written from prepared buffers with write(2) only, so it is
// safe inside a signal handler and kept even when the heap is broken; the demangled backtrace is
// written last, under a 2 s alarm, because demangling needs the heap. Symbol names need the
// executable linked with -rdynamic (the game is).
//
// The next start (Install) logs one line naming a report it has not named before.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kits::crash {

struct CrashConfig {
  std::filesystem::path folder;  ///< where reports go (the data folder's "crashes/"); made when missing
  std::string product = "Outbreak Front";
  std::string version;
  int logLines = 200;  ///< last log lines in a report [Limit: 0..256]
};

class CrashReporter {
 public:
  /// Installs the handlers (again: replaces the configuration) and names the last run's report
  /// in the log if it has not been named yet. Call early, on the main thread.
  static void Install(const CrashConfig& config);
  static bool IsInstalled();
  /// The newest report in the folder that no start has named yet, and marks it named; logs
  /// "Crash report from an earlier run: <path>". nullopt when there is none.
  static std::optional<std::filesystem::path> AnnounceLastReport();
  /// Every report in the installed folder (or in `folder`), oldest first.
  static std::vector<std::filesystem::path> Reports();
  static std::vector<std::filesystem::path> Reports(const std::filesystem::path& folder);
  static std::filesystem::path Folder();
  /// The reporter with the default settings: installs it, on the current engine's data folder
  /// ("crashes/") and the application's version, unless it is installed already.
  static void DefaultApp();
};

/// The kit's start-up handshake: whether its platform parts are there, reported asynchronously
/// (on the next frame of the current engine; at once without one). On the desktop they
/// always are.
enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableMissing = 2, UnavailableOther = 3 };
std::string_view ToString(DependencyStatus status);
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

}  // namespace kits::crash
