// Crashes a child process on purpose and reads the report it left, then starts "again" and sees
// the report named once in the log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "kits/crash/CrashReporter.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using kits::crash::CrashReporter;

// Kept out of line and exported, so the backtrace has a name of ours to show.
extern "C++" __attribute__((noinline)) void CrashOnPurposeWithANullWrite(volatile int* p) { *p = 42; }
extern "C++" __attribute__((noinline)) void ThrowOnPurposeAndCatchNothing() {
  throw std::runtime_error("the tables are gone");
}

namespace {

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `crash` in a child that installed the reporter; returns how the child ended.
int CrashChild(const fs::path& folder, void (*crash)()) {
  pid_t pid = fork();
  if (pid == 0) {
    engine::Log::SetEcho(false);
    CrashReporter::Install({folder, "Outbreak Front", "9.9.9", 200});
    for (int i = 0; i < 250; ++i) {
      char line[32];
      std::snprintf(line, sizeof line, "line %03d", i);
      engine::Log::Write(engine::LogLevel::Info, line);
    }
    crash();
    _exit(0);  // not reached
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(CrashReports, AFatalSignalOrAnUncaughtExceptionLeavesAReportTheNextStartNames) {
  fs::path folder = testing_support::MakeTempDir("crash") / "crashes";
  struct Case {
    void (*crash)();
    int signal;
    const char* reason;
    const char* frame;
  } cases[] = {
      {[] { CrashOnPurposeWithANullWrite(nullptr); }, SIGSEGV, "reason: signal 11 (SIGSEGV), fault address 0x0",
       "CrashOnPurposeWithANullWrite(int volatile*)"},
      // noexcept: the exception must leave the program, not reach the test framework.
      {[]() noexcept { ThrowOnPurposeAndCatchNothing(); }, SIGABRT,
       "reason: uncaught exception std::runtime_error: the tables are gone", "ThrowOnPurposeAndCatchNothing()"},
  };
  size_t reports = 0;
  for (const Case& c : cases) {
    int status = CrashChild(folder, c.crash);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the process ended as the crash would";
    EXPECT_EQ(WTERMSIG(status), c.signal);
    std::vector<fs::path> all = CrashReporter::Reports(folder);
    ASSERT_EQ(all.size(), ++reports);
    std::string report = Read(all.back());
    EXPECT_NE(report.find("Outbreak Front crash report\nversion: 9.9.9\ntime: "), std::string::npos) << report;
    EXPECT_NE(report.find(c.reason), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
    EXPECT_NE(report.find(c.frame), std::string::npos) << "demangled: " << report;
    EXPECT_NE(report.find("last log lines:\n[info] line 050\n"), std::string::npos) << "the last 200 of 250";
    EXPECT_EQ(report.find("line 049"), std::string::npos);
    EXPECT_NE(report.find("[info] line 249\n"), std::string::npos);

    // The next start names it once.
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    CrashReporter::Install({folder, "Outbreak Front", "9.9.9", 200});
    EXPECT_TRUE(engine::Log::Contains("Crash report from an earlier run: " + all.back().string()));
    engine::Log::Clear();
    CrashReporter::Install({folder, "Outbreak Front", "9.9.9", 200});
    EXPECT_FALSE(engine::Log::Contains("Crash report from an earlier run"));
    engine::Log::SetEcho(true);
  }
  std::error_code ec;
  fs::remove_all(folder.parent_path(), ec);
}

}  // namespace
