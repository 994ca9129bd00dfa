// The campaign bot in the game binary, on a fresh save, for the first two levels: its lines say
// what happened, and the save says the same. A real player's path: the sign-in, the main screen,
// the map screen, two missions with their result screens, the weapon screen and the shop.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/ArchiveData.h"

namespace {

namespace fs = std::filesystem;

struct Mission {
  std::map<std::string, std::string> fields;
  int Int(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? -999999 : std::stoi(it->second);
  }
  const std::string& Text(const std::string& key) const {
    static const std::string none;
    auto it = fields.find(key);
    return it == fields.end() ? none : it->second;
  }
};

struct CampaignOutput {
  int exitCode = -1;
  std::string output;
  std::vector<Mission> missions;
  std::string summary;
};

CampaignOutput Play(const fs::path& data, const std::string& until) {
  CampaignOutput run;
  const std::string command = std::string("\"") + OUTBREAK_GAME_BINARY + "\" --headless --campaign-until " + until +
                              " --data \"" + data.string() +
                              "\" --clock '2026-12-30 10:00:00' --offline --ads fill 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(run.output);
  const std::regex mission(R"(^mission (\d+): (.*)$)"), field(R"((\w+)=(\S+))");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, mission)) {
      Mission entry;
      const std::string rest = m[2];
      for (std::sregex_iterator it(rest.begin(), rest.end(), field), end; it != end; ++it)
        entry.fields[(*it)[1]] = (*it)[2];
      run.missions.push_back(entry);
    } else if (line.starts_with("campaign: levels=")) {
      run.summary = line;
    }
  }
  return run;
}

TEST(CampaignRun, FirstTwoLevelsFromAFreshSaveMoveTheMoneyAsTheLinesSay) {
  const fs::path data = fs::path(OUTBREAK_TEST_BINARY_DIR) / "campaign_first_two";
  fs::remove_all(data);
  const CampaignOutput run = Play(data, "0 1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_GE(run.missions.size(), 2u) << run.output;

  // Every line carries what a balance reader needs.
  for (const Mission& m : run.missions)
    for (const char* key :
         {"map", "level", "result", "kills", "headshots", "cash", "gold", "weapons", "time", "paid", "spent", "reward"})
      EXPECT_FALSE(m.Text(key).empty()) << "a mission line has no " << key << "\n" << run.output;

  // Levels in order: a loss retries the same level, a win moves on, and the run stops at 0/1 won.
  int expectLevel = 0;
  for (const Mission& m : run.missions) {
    EXPECT_EQ(m.Int("map"), 0);
    EXPECT_EQ(m.Int("level"), expectLevel) << run.output;
    if (m.Text("result") == "Win") ++expectLevel;
  }
  EXPECT_EQ(run.missions.back().Text("result"), "Win");
  EXPECT_EQ(run.missions.back().Int("level"), 1);
  EXPECT_EQ(expectLevel, 2);

  int previousCash = -1, previousGold = -1;
  for (const Mission& m : run.missions) {
    const int kills = m.Int("kills"), heads = m.Int("headshots");
    // The result window pays the rules' reward, twice over when the video was watched.
    const int base = (kills - heads) * 100 + heads * 150 + (m.Text("result") == "Win" ? 2000 : 0);
    const int factor = m.Text("doubled") == "yes" ? 2 : 1;
    EXPECT_EQ(m.Int("paid"), base * factor) << run.output;
    if (m.Text("result") == "Win") {
      // With the network filling videos, every win is doubled.
      EXPECT_EQ(m.Text("doubled"), "yes") << run.output;
      EXPECT_EQ(m.Int("goldreward"), 2 * factor);
    }
    // The mission's own change is the payment less the rounds bought during the fight.
    EXPECT_LE(m.Int("reward"), m.Int("paid"));
    EXPECT_GT(m.Int("reward"), m.Int("paid") - 1500) << "more than 1500 cash of rounds in one mission?";
    // One mission's line follows from the one before: shop spending, then the mission.
    if (previousCash >= 0) {
      EXPECT_EQ(m.Int("cash"), previousCash - m.Int("spent") + m.Int("reward")) << run.output;
      EXPECT_EQ(m.Int("gold"), previousGold - m.Int("goldspent") + m.Int("goldreward")) << run.output;
    }
    previousCash = m.Int("cash");
    previousGold = m.Int("gold");
  }
  EXPECT_NE(run.summary.find("levels=2/48 missions=" + std::to_string(run.missions.size())), std::string::npos)
      << run.output;

  // The save holds what the last line says.
  engine::PreferenceStore store(data / "prefs.db");
  EXPECT_EQ(store.GetInt(game::ArchiveData::kPlayerMoney, -1), run.missions.back().Int("cash"));
  EXPECT_EQ(store.GetInt(game::ArchiveData::kPlayerGold, -1), run.missions.back().Int("gold"));
  EXPECT_EQ(store.GetInt("ChooseMapBtn1", -1), 2) << "the first map's reached level";
}

TEST(CampaignRun, RefusesALevelOutsideTheMaps) {
  const fs::path data = fs::path(OUTBREAK_TEST_BINARY_DIR) / "campaign_bad";
  for (const char* until : {"4 0", "0 12", "x 1"}) {
    const CampaignOutput run = Play(data, until);
    EXPECT_EQ(run.exitCode, 2) << until << "\n" << run.output;
    EXPECT_TRUE(run.missions.empty());
  }
}

}  // namespace
