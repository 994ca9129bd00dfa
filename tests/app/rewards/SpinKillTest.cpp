// Kills a real game process at random moments while it spins the gold wheel again and again, then
// reads its save: every spin that was paid for has its prize, no prize came twice, none without
// its price. The game writes "won cell N" to its log once a spin is saved; the save must hold the
// prizes logged, plus at most the one spin whose line the kill cut off.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kClock = "2024-03-05 10:00:00";
constexpr int kStartGold = 200;
constexpr int kStartCash = 1000;
constexpr int kStartGrenades = 10;
constexpr int kSpinGold = 20;
constexpr int kSpins = 6;

struct Cell {
  int kind = 0;  // 0 cash, 1 grenades, 3 weapon
  int amount = 0;
  std::string weapon;
};

const Json* FindNode(const Json& node, const std::string& name) {
  if (!node.is_object()) return nullptr;
  if (auto it = node.find("name"); it != node.end() && *it == name) return &node;
  if (auto it = node.find("children"); it != node.end())
    for (const Json& child : *it)
      if (const Json* found = FindNode(child, name)) return found;
  return nullptr;
}

// The gold wheel's cells as the shipped layout has them, by itemIndex.
std::vector<Cell> GoldWheel() {
  std::ifstream in(fs::path(OUTBREAK_TEST_CONTENT_DIR) / "UIInterface" / "LuckDrawPlane.prefab");
  const Json layout = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  const Json* board = FindNode(layout, "UnCommonLuckDraw");
  EXPECT_NE(board, nullptr);
  std::map<int, Cell> cells;
  for (const Json& child : FindNode(*board, "ItemParent")->at("children"))
    for (const Json& c : child.at("components"))
      if (c.at("type") == "LuckDrawItem") {
        Cell cell{c.at("giftType").get<int>(), c.contains("rewardNum") ? c.at("rewardNum").get<int>() : 0,
                  c.contains("rewardWeaponItem") ? c.at("rewardWeaponItem").get<std::string>() : ""};
        cells[c.at("itemIndex").get<int>()] = cell;
      }
  std::vector<Cell> out;
  for (auto& [index, cell] : cells) out.push_back(cell);
  return out;
}

int WeaponIndex(const std::string& name) {
  std::ifstream in(fs::path(OUTBREAK_TEST_CONTENT_DIR) / "Data" / (name + ".weapon"));
  return Json::parse(std::string(std::istreambuf_iterator<char>(in), {})).at("weaponIndex").get<int>();
}

struct Save {
  int gold = 0, cash = 0, grenades = 0;
  std::set<int> weapons;  // catalogue positions owned beyond the first two
  bool operator==(const Save&) const = default;
};

Save ReadSave(const fs::path& dir) {
  engine::PreferenceStore store(dir / "prefs.db");
  Save s{store.GetInt("PlayerGold", 10), store.GetInt("PlayerMoney", 1000), store.GetInt("BrakkaGrenadeNum", 10), {}};
  const std::string owned = store.GetString("weapon", "");
  for (size_t i = 2; i < owned.size(); ++i)
    if (owned[i] != '0') s.weapons.insert(static_cast<int>(i));
  return s;
}

Save After(const std::vector<Cell>& wheel, const std::vector<int>& won) {
  Save s{kStartGold - kSpinGold * static_cast<int>(won.size()), kStartCash, kStartGrenades, {}};
  for (int index : won) {
    const Cell& c = wheel[static_cast<size_t>(index)];
    if (c.kind == 0) s.cash += c.amount;
    if (c.kind == 1) s.grenades += c.amount;
    if (c.kind == 3) s.weapons.insert(WeaponIndex(c.weapon));
  }
  return s;
}

std::string Describe(const Save& s) {
  std::ostringstream out;
  out << "gold " << s.gold << ", cash " << s.cash << ", grenades " << s.grenades << ", weapons";
  for (int w : s.weapons) out << " " << w;
  return out.str();
}

class SpinKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    work = testing_support::MakeTempDir("spinkill");
    script = work / "spins.script";
    std::ofstream s(script);
    s << "wait-scene Start 10\nwait 0.5\npush-window LuckDrawPlane\nwait 0.3\nclick Button_UnCommon\n";
    for (int i = 0; i < kSpins; ++i)
      s << "click Button_LuckDraw\nwait-visible Button_CloseGift 40\nwait 0.5\nclick Button_CloseGift\n";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work, ec);
    engine::Log::SetEcho(true);
  }

  // A save where today's sign-in is taken (no window in the way) and there is gold for every spin.
  fs::path FreshSave(const std::string& name) {
    const fs::path dir = work / name;
    fs::create_directories(dir);
    int64_t now = 0;
    EXPECT_TRUE(engine::WallClock::ParseLocal(kClock, now));
    engine::PreferenceStore store(dir / "prefs.db");
    store.SetInt("PlayerGold", kStartGold);
    store.SetInt("PlayerMoney", kStartCash);
    store.SetInt("BrakkaGrenadeNum", kStartGrenades);
    store.SetInt("SignInTotalDays", 2);
    store.SetInt("SignInTime_Stamp", static_cast<int>(now));
    return dir;
  }

  // Runs the game on `dir`; kills it after `killAfter` unless it ends first. Returns its log.
  std::string Run(const fs::path& dir, std::chrono::milliseconds killAfter, bool& killed) {
    const fs::path log = dir / "game.log";
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, STDERR_FILENO);
      dup2(fd, STDOUT_FILENO);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      execl(OUTBREAK_GAME_BINARY, OUTBREAK_GAME_BINARY, "--script", script.c_str(), "--data-dir", dir.c_str(),
            "--clock", kClock, "--offline", static_cast<char*>(nullptr));
      _exit(127);
    }
    EXPECT_GT(pid, 0);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + killAfter;
    killed = false;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        killed = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!killed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static std::vector<int> Logged(const std::string& log) {
    static const std::regex line("LuckDraw: UnCommonLuckDraw won cell ([0-9]+)");
    std::vector<int> out;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
      out.push_back(std::stoi((*it)[1]));
    return out;
  }

  fs::path work, script;
};

TEST_F(SpinKillTest, AKilledSpinNeverLosesAPrizeOrGrantsOneTwice) {
  const std::vector<Cell> wheel = GoldWheel();
  ASSERT_EQ(wheel.size(), 12u);

  // The whole run once, to know how long it takes and that it spins every time.
  bool killed = false;
  const auto started = std::chrono::steady_clock::now();
  const fs::path whole = FreshSave("whole");
  const std::string log = Run(whole, std::chrono::minutes(2), killed);
  const auto length = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  ASSERT_FALSE(killed);
  const std::vector<int> won = Logged(log);
  ASSERT_EQ(won.size(), static_cast<size_t>(kSpins)) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  EXPECT_EQ(ReadSave(whole), After(wheel, won));

  std::mt19937 random(20240305);
  int mid = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path dir = FreshSave("round" + std::to_string(round));
    // One random moment in each twelfth of the whole run: some kills always land between spins,
    // however loaded the machine is.
    const double share = (round + std::uniform_real_distribution<double>(0.0, 1.0)(random)) / 12.0;
    const auto at = std::chrono::milliseconds(static_cast<int64_t>(share * static_cast<double>(length.count())));
    const std::string roundLog = Run(dir, at, killed);
    const std::vector<int> logged = Logged(roundLog);
    const Save save = ReadSave(dir);
    if (logged.size() > 0 && logged.size() < static_cast<size_t>(kSpins)) ++mid;
    // The save holds what was logged, or that and the one spin whose line the kill cut off.
    bool explained = save == After(wheel, logged);
    for (size_t c = 0; !explained && c < wheel.size(); ++c) {
      std::vector<int> more = logged;
      more.push_back(static_cast<int>(c));
      explained = save == After(wheel, more);
    }
    EXPECT_TRUE(explained) << "killed after " << at.count() << " ms with " << logged.size()
                           << " spins logged: " << Describe(save) << ", logged state "
                           << Describe(After(wheel, logged));
  }
  EXPECT_GT(mid, 0) << "no kill landed between the first and the last spin";
}

}  // namespace
