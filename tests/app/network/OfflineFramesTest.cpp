// The real game against a backend that refuses, is down, hangs, trickles garbage or lets it log in
// and then never answers again: one script
// through the menus (sign-in, shop, weapon screen, profile with a new name, more games) and a
// mission played by the bot. The game must play on from its save, and no frame may wait on the
// network. The limit is no timing target (the frame-time figures are measured apart, on a quiet
// machine): a blocking connect or read on the main thread waits out the client's 8 s timeout
// against a backend that is down or hangs, and never ends against one that trickles, while the
// slowest frame the debug build's own work makes on a loaded machine is a fraction of a second.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "support/EngineFixture.h"
#include "support/HostileBackend.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HostileBackend;
using testing_support::HostileMode;

constexpr double kFrameLimitMs = 2000.0;
constexpr auto kRunLimit = std::chrono::minutes(4);

struct GameRun {
  bool exited = false;
  int code = -1;
  std::string output;
  double seconds = 0.0;
};

GameRun RunGame(const fs::path& dir, const std::string& backendUrl) {
  const fs::path log = dir / "game.log";
  const fs::path script = fs::path(OUTBREAK_TEST_FIXTURE_DIR) / "online" / "scripts" / "offline_play.script";
  const std::string frames = (dir / "frames.txt").string();
  const std::string data = (dir / "data").string();
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    dup2(fd, STDOUT_FILENO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(OUTBREAK_GAME_BINARY, OUTBREAK_GAME_BINARY, "--script", script.c_str(), "--data-dir", data.c_str(), "--clock",
          "2026-12-30 10:00:00", "--backend", backendUrl.c_str(), "--frame-times", frames.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  GameRun run;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - started > kRunLimit) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  run.exited = WIFEXITED(status);
  run.code = run.exited ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  run.output.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

class OfflineFramesTest : public ::testing::TestWithParam<HostileMode> {
 protected:
  void SetUp() override { work = testing_support::MakeTempDir("offline-frames"); }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(work, ec);
  }
  fs::path work;
};

TEST_P(OfflineFramesTest, MenusAndAMissionPlayOnAndNoFrameWaitsOnTheNetwork) {
  HostileBackend backend(GetParam());
  ASSERT_FALSE(backend.url().empty()) << "no loopback socket for the hostile backend";

  const GameRun run = RunGame(work, backend.url());
  ASSERT_TRUE(run.exited) << "the game did not end within its time (kept in " << work << "):\n" << run.output;
  ASSERT_EQ(run.code, 0) << "the script failed (kept in " << work << "):\n" << run.output;

  // "... outside scene loads: max X ms (frame K, scene S), ...": loading a scene is slow by nature
  // and shows the loading window; every other frame must stay under the limit.
  static const std::regex summary(
      R"(frame times: ([0-9]+) frames, .*outside scene loads: max ([0-9.]+) ms \(frame ([0-9]+), scene (\S+)\))");
  const size_t at = run.output.rfind("frame times: ");
  ASSERT_NE(at, std::string::npos) << run.output;
  const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(line, m, summary)) << line;
  const long frames = std::stol(m[1]);
  const double maxMs = std::stod(m[2]);
  EXPECT_GT(frames, 3000) << "the run is shorter than the script's menus and mission";
  EXPECT_LT(maxMs, kFrameLimitMs) << "frame " << m[3] << " in scene " << m[4] << " took " << maxMs
                                  << " ms (every frame is in " << (work / "frames.txt") << ")";
  // One line a frame in the file, as the summary counts them; the loads marked are those of the
  // boot, of Start and of the mission (each the load and the new scene's first frame), no more.
  std::ifstream file(work / "frames.txt");
  long lines = 0, loads = 0;
  for (std::string l; std::getline(file, l);) {
    ++lines;
    if (l.ends_with(" load")) ++loads;
  }
  EXPECT_EQ(lines, frames);
  EXPECT_GE(loads, 3);
  EXPECT_LE(loads, 6);

  if (GetParam() == HostileMode::Hanging || GetParam() == HostileMode::SlowGarbage) {
    EXPECT_GT(backend.accepted(), 0) << "the game never tried the backend";
  }
  if (GetParam() == HostileMode::LoginThenHanging) {
    EXPECT_NE(run.output.find("LoginResult  Success   H05711E"), std::string::npos) << "the game did not log in";
  }
  std::printf("%s: %s; the run took %.1f s\n", testing_support::HostileModeName(GetParam()), line.c_str(), run.seconds);
}

INSTANTIATE_TEST_SUITE_P(Backends, OfflineFramesTest,
                         ::testing::Values(HostileMode::Refusing, HostileMode::Down, HostileMode::Hanging,
                                           HostileMode::SlowGarbage, HostileMode::LoginThenHanging),
                         [](const ::testing::TestParamInfo<HostileMode>& param) {
                           std::string name = testing_support::HostileModeName(param.param);
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
