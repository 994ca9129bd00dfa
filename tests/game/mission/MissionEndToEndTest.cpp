// Whole missions played headless by the bot through the real controller, kits and content.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/mission/GameManager.h"
#include "game/mission/bot/MissionBot.h"
#include "game/persistence/ArchiveData.h"
#include "tests/game/mission/MissionFixture.h"

namespace {

using namespace game;
using namespace game::mission;

// Plays whole missions through RunMission, which drives the headless engine until the mission
// reports an outcome. One run lets the bot fight and wins, the other leaves it idle and loses, and
// both then read the archive to see what was stored. The controller is inspected only after the
// run.
class MissionEndToEnd : public mission_test::MissionTest {};

TEST_F(MissionEndToEnd, BotWinsMapZeroLevelZeroAndTheArchiveKeepsTheProgress) {
  MissionOptions o = Yard(0, 0);
  MissionOutcome out = RunMission(*driver, o);
  ASSERT_TRUE(out.ended) << out.error << "\n" << testing::PrintToString(engine::Log::Errors());
  EXPECT_EQ(out.result, GameResult::Win) << FormatOutcome(out);
  EXPECT_EQ(out.kills, 26);
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  // Waves are numbered from 0, so 3 is the fourth wave.
  EXPECT_EQ(gm->enemiesWave, 3);
  EXPECT_EQ(gm->spawnedCount(), 26);
  auto& archive = ArchiveData::Instance();
  EXPECT_EQ(archive.GetMapLevel("ChooseMapBtn1"), 1) << "level 1 opened";
  // The equipped weapons' ammunition as the mission left it: loaded plus spare.
  EXPECT_GT(archive.GetWeaponBulletCount("MP5K"), 0);
  // 630 is the MP5K's untouched total, so a lower count shows that the bot fired it and that the
  // spent rounds were saved.
  EXPECT_LT(archive.GetWeaponBulletCount("MP5K"), 630);
  EXPECT_EQ(archive.GetWeaponBulletCount("Desert"), 77);
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
  auto bots = engine::FindObjectsOfType<MissionBot>();
  ASSERT_EQ(bots.size(), 1u);
  std::printf("%s grenades=%d reloads=%d\n", FormatOutcome(out).c_str(), bots[0]->grenadesThrown, bots[0]->reloads);
}

TEST_F(MissionEndToEnd, IdleBotLoses) {
  // The last flag makes the bot idle: it is present but kills nobody.
  MissionOutcome out = RunMission(*driver, Yard(0, 0, true, true));
  ASSERT_TRUE(out.ended) << out.error;
  EXPECT_EQ(out.result, GameResult::Fail) << FormatOutcome(out);
  EXPECT_EQ(out.kills, 0);
  EXPECT_EQ(ArchiveData::Instance().GetMapLevel("ChooseMapBtn1"), 0) << "a loss opens nothing";
  std::printf("%s\n", FormatOutcome(out).c_str());
}

}  // namespace
