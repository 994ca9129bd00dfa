// The shipped mission scenes played headless by the bot: the scene alone must carry the player rig,
// the controller, the UI and the pool, with nothing from the test fixtures on the search path.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/battle_ui/Settlement.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/GameManager.h"
#include "game/mission/bot/MissionBot.h"
#include "game/persistence/ArchiveData.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"
#include "tests/game/mission/MissionFixture.h"

namespace {

using namespace game;
using namespace game::mission;

class MissionScene : public mission_test::ShippedMissionTest {
 protected:
  static MissionOptions Map(int map, int level, bool idle = false) {
    MissionOptions o;
    o.map = map;
    o.level = level;
    o.idle = idle;
    return o;  // no scene: the map table picks it
  }
  // What the kit holds of a weapon now: loaded plus spare.
  static int Held(GameManager& gm, const std::string& name) {
    kits::fps::Weapon* w = gm.WeaponHandler ? gm.WeaponHandler->FindWeapon(name) : nullptr;
    if (!w || !gm.playerInventory) return -1;
    return w->ammoCount + gm.playerInventory->GetUnitCount(w->unitType().get());
  }
};

TEST_F(MissionScene, BotWinsMapZeroLevelZeroOnItsSceneAndTheArchiveKeepsTheProgress) {
  MissionOutcome out = RunMission(*driver, Map(0, 0));
  ASSERT_TRUE(out.ended) << out.error << "\n" << testing::PrintToString(engine::Log::Errors());
  EXPECT_EQ(out.result, GameResult::Win) << FormatOutcome(out);
  EXPECT_EQ(out.kills, 26);
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Scene12");
  EXPECT_EQ(gm->enemiesWave, 3) << "four waves";
  ASSERT_EQ(gm->spawnedCount(), 26);
  EXPECT_EQ(gm->enemyLiveCount, 0) << "every enemy made was killed";

  auto& archive = ArchiveData::Instance();
  EXPECT_EQ(archive.GetMapLevel("ChooseMapBtn1"), 1) << "level 1 opened";
  // The equipped weapons' rounds were written as the kit held them when the mission ended.
  for (const char* name : {"MP5K", "Desert"}) {
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(std::string("WeaponBullet_") + name)) << name;
    EXPECT_EQ(archive.GetWeaponBulletCount(name), Held(*gm, name)) << name;
  }
  EXPECT_LT(archive.GetWeaponBulletCount("MP5K") + archive.GetWeaponBulletCount("Desert"), 180 + 70) << "the bot fired";
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
  auto bots = engine::FindObjectsOfType<MissionBot>();
  ASSERT_EQ(bots.size(), 1u);
  std::printf("%s peak=%d grenades=%d reloads=%d\n", FormatOutcome(out).c_str(), out.peakLive, bots[0]->grenadesThrown,
              bots[0]->reloads);
}

TEST_F(MissionScene, BotBuysMagazinesWithCashAndThrowsGrenadesToWinMapOneLevelZero) {
  const int cashBefore = ArchiveData::Instance().GetPlayerCash();
  MissionOutcome out = RunMission(*driver, Map(1, 0));
  ASSERT_TRUE(out.ended) << out.error << "\n" << testing::PrintToString(engine::Log::Errors());
  EXPECT_EQ(out.result, GameResult::Win) << FormatOutcome(out);
  auto bots = engine::FindObjectsOfType<MissionBot>();
  ASSERT_EQ(bots.size(), 1u);
  MissionBot& bot = *bots[0];
  // The stored 180 rounds do not last the level: the automatic reload bought the rest.
  EXPECT_GT(bot.magazinesBought, 0);
  // The result window pays the mission's reward on top.
  ASSERT_NE(Settlement::instance, nullptr) << "the win opened the result window";
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(),
            cashBefore - 2 * 30 * bot.magazinesBought + Settlement::instance->totalCash)
      << "each magazine costs twice its size, nothing else was spent";
  EXPECT_GT(bot.grenadesThrown, 0);
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->vp_FPPlayer_event->CurrentWeaponName.Get(), "MP5K") << "kept the gun while cash lasted";
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
  std::printf("%s bought=%d grenades=%d reloads=%d\n", FormatOutcome(out).c_str(), bot.magazinesBought,
              bot.grenadesThrown, bot.reloads);
}

TEST_F(MissionScene, IdleBotLosesMapZeroLevelZeroAndOpensNothing) {
  MissionOutcome out = RunMission(*driver, Map(0, 0, true));
  ASSERT_TRUE(out.ended) << out.error;
  EXPECT_EQ(out.result, GameResult::Fail) << FormatOutcome(out);
  EXPECT_EQ(out.kills, 0);
  EXPECT_EQ(ArchiveData::Instance().GetMapLevel("ChooseMapBtn1"), 0) << "a loss opens nothing";
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
  std::printf("%s\n", FormatOutcome(out).c_str());
}

}  // namespace
