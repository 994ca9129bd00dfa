// The result window as a mission opens it: what it pays into the save, the stars it stores, the
// doubled reward for a video, and the ways on, pressed through the real input.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/battle_ui/Settlement.h"
#include "game/core/UIBattleData.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/UIMapData.h"
#include "game/ui/UIGameController.h"
#include "tests/game/battle_ui/BattleUiFixture.h"

namespace {

using namespace battle_ui_test;

class SettlementTest : public BattleUiTest {
 protected:
  /// The mission on map `map` ends with `kills` kills, `heads` of them headshots, and the lit stars.
  Settlement& End(bool win, int kills, int heads, std::array<bool, 3> stars = {false, false, false}) {
    gm->killEnemyNum = kills;
    gm->SetHeadShotEnemyNum(heads);
    UIBattleData::Instance().isStarLight = stars;
    hud->ShowSettlement(win);
    EXPECT_NE(Settlement::instance, nullptr) << "the result window opened";
    return *Settlement::instance;
  }
  std::string Shown(const char* name) {
    auto* t = GameUtility::FindDeepChild<engine::ui::Text>(Settlement::instance->transform(), name);
    return t ? t->text() : "<no " + std::string(name) + ">";
  }
  bool Active(const char* name) {
    Transform* t = GameUtility::FindDeepChild(Settlement::instance->transform(), name);
    return t && t->gameObject()->activeInHierarchy();
  }
};

// (kills - heads) x 100 + heads x 150, and on a win the level's 2000 + 1000 per map index and 2 gold
// + 1 per map index: what the window shows after its count-ups is what the save received.
TEST_F(SettlementTest, WinAndLossPayTheMissionsRewardIntoTheSave) {
  struct Case {
    bool win;
    const char *head, *kill, *level, *levelGold, *totalCash, *totalGold;
    int cash, gold;
  };
  for (const Case c : {Case{true, "750", "700", "3,000", "3", "4,450", "3", 4450, 3},
                       Case{false, "750", "700", "0", "0", "1,450", "0", 1450, 0}}) {
    SCOPED_TRACE(c.win ? "win" : "loss");
    auto& archive = ArchiveData::Instance();
    archive.SetPlayerCash(1000);
    archive.SetPlayerGold(10);
    Start(1, 0);
    auto& map = UIMapData::Instance();
    map.GuanKaCashReward = 2000;
    map.GuanKaGoldReward = 2;
    archive.SetMapLevelStar(map.currentMapName, 0, 0);
    End(c.win, 12, 5, {true, true, true});
    EXPECT_EQ(archive.GetPlayerCash(), 1000 + c.cash) << "paid at once";
    EXPECT_EQ(archive.GetPlayerGold(), 10 + c.gold);
    driver->RunFor(3.0f);
    EXPECT_EQ(Shown("tx_ZombieReward"), "12");
    EXPECT_EQ(Shown("tx_HeadReward"), c.head);
    EXPECT_EQ(Shown("tx_KillReward"), c.kill);
    EXPECT_EQ(Shown("tx_GuanKaCashReward"), c.level);
    EXPECT_EQ(Shown("tx_GuanKaGoldReward"), c.levelGold);
    EXPECT_EQ(Shown("tx_TotalCashReward"), c.totalCash) << "counted up to the total";
    EXPECT_EQ(Shown("tx_TotalGoldReward"), c.totalGold);
    EXPECT_EQ(Active("btn_Next"), c.win);
    EXPECT_EQ(Active("btn_Again"), !c.win);
    EXPECT_EQ(Active("ShuangBei"), c.win) << "the double-reward offer is a win's";
    EXPECT_EQ(Active("trans_Win"), c.win);
    EXPECT_EQ(Active("trans_Lose"), !c.win);
    EXPECT_EQ(archive.GetMapLevelStar(map.currentMapName, 0), c.win ? 3 : 0) << "a loss stores no stars";
    EXPECT_EQ(archive.GetPlayerCash(), 1000 + c.cash) << "paid once";
  }
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
}

TEST(SettlementFormat, GroupsOfThreeDigits) {
  struct Case {
    int64_t n;
    const char* text;
  };
  for (const Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{4450, "4,450"},
                       Case{1234567, "1,234,567"}, Case{100000, "100,000"}})
    EXPECT_EQ(Settlement::FormatString(c.n), c.text) << c.n;
}

// The stars shown are the lit conditions, counted; the stored best never goes down.
TEST_F(SettlementTest, TheLevelsStarsOnlyEverGrow) {
  struct Case {
    std::array<bool, 3> lit;
    int stored, shown, after;
  };
  for (const Case c : {Case{{true, false, true}, 3, 2, 3}, Case{{true, false, true}, 1, 2, 2},
                       Case{{false, false, true}, 0, 1, 1}, Case{{true, true, true}, 2, 3, 3}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", shown " + std::to_string(c.shown));
    Start(0, 4);
    auto& map = UIMapData::Instance();
    auto& archive = ArchiveData::Instance();
    archive.SetMapLevelStar(map.currentMapName, 4, c.stored);
    End(true, 10, 2, c.lit);
    driver->RunFor(3.0f);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Active(("Star" + std::to_string(k)).c_str()), k <= c.shown) << "star " << k;
    EXPECT_EQ(archive.GetMapLevelStar(map.currentMapName, 4), c.after);
    EXPECT_EQ(sounds->Count("StarSound"), c.shown);
    sounds->started.clear();
  }
}

// "Next" on the last level of a map plays it again; a second press while the load runs starts no
// second load.
TEST_F(SettlementTest, NextOnTheLastLevelReplaysItAndADoublePressLoadsOnce) {
  Start(1, 11);
  End(true, 20, 4);
  driver->RunFor(0.5f);
  std::vector<std::string> loads;
  engine->scenes().AddSceneLoaded([&loads](const engine::Scene& s) { loads.push_back(s.name); });
  Settlement& result = *Settlement::instance;
  EXPECT_EQ(Script("click btn_Next"), "");
  result.OnNextClick();  // a second tap in the same moment, before the loading window covers the button
  EXPECT_EQ(UIMapData::Instance().currentMapLevel, 11) << "kept at the last level";
  driver->RunFor(4.0f);
  EXPECT_EQ(loads, std::vector<std::string>{"Scene23"});
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(Settlement::instance, nullptr) << "a fresh mission";
}

TEST_F(SettlementTest, NextGoesOnToTheFollowingLevelAndAgainReplaysALoss) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "next" : "again");
    Start(0, 3);
    End(win, 5, 1);
    driver->RunFor(0.5f);
    EXPECT_EQ(Script(win ? "click btn_Next\nwait 4" : "click btn_Again\nwait 4"), "");
    EXPECT_EQ(UIMapData::Instance().currentMapLevel, win ? 4 : 3);
    EXPECT_EQ(engine->scenes().activeScene().name, "Scene12");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

// The reward is doubled only for a video watched to the end; the offer goes in every case.
TEST_F(SettlementTest, TheRewardDoublesOnlyForAWatchedVideo) {
  struct Case {
    kits::ads::FillMode mode;
    int paid;
  };
  for (const Case c : {Case{kits::ads::FillMode::Fill, 2}, Case{kits::ads::FillMode::NoFill, 1},
                       Case{kits::ads::FillMode::Close, 1}}) {
    SCOPED_TRACE(kits::ads::FillModeName(c.mode));
    auto& archive = ArchiveData::Instance();
    archive.SetPlayerCash(0);
    archive.SetPlayerGold(0);
    UseAds(c.mode);
    Start(0, 0);
    auto& map = UIMapData::Instance();
    map.GuanKaCashReward = 2000;
    map.GuanKaGoldReward = 2;
    Settlement& result = End(true, 10, 0);
    ASSERT_EQ(result.totalCash, 3000);
    driver->RunFor(0.5f);
    EXPECT_EQ(Script("click Button_DoubleReward\nwait 6"), "");
    kits::ads::AdNetwork::Instance().CloseVideo();  // the viewer closes what is still on screen
    driver->RunFor(1.5f);
    EXPECT_FALSE(Active("ShuangBei"));
    EXPECT_EQ(archive.GetPlayerCash(), c.paid * 3000);
    EXPECT_EQ(archive.GetPlayerGold(), c.paid * 2);
    EXPECT_EQ(Shown("tx_TotalCashReward"), c.paid == 2 ? "6,000" : "3,000");
    EXPECT_EQ(Shown("tx_TotalGoldReward"), c.paid == 2 ? "4" : "2");
    engine::Component::DestroyImmediate(AdIronSourcesManager::Instance->gameObject());
  }
}

// The trial panel the window can offer: a weapon for a watched video, remembered and shown again
// with its picture and without the button; with no video nothing is stored.
TEST_F(SettlementTest, AWeaponTrialIsStoredOnlyForAWatchedVideo) {
  for (kits::ads::FillMode mode : {kits::ads::FillMode::NoFill, kits::ads::FillMode::Fill}) {
    SCOPED_TRACE(kits::ads::FillModeName(mode));
    auto& archive = ArchiveData::Instance();
    archive.SetPlayerTryWeaponName("null");
    const int grenades = archive.GetGrenadeNum();
    UseAds(mode);
    Start(0, 0);
    Settlement& result = End(true, 3, 0);
    driver->RunFor(3.5f);
    EXPECT_FALSE(Active("TryWeaponPlane")) << "hidden unless offered";
    result.CheckIsHasCanTryWeapon();
    ASSERT_TRUE(Active("TryWeaponPlane"));
    const std::string offered = Shown("TryWeaponPlane/Text_WeaponName");
    EXPECT_TRUE(Active("Button_WatchAds"));
    EXPECT_FALSE(Active("TryWeaponPlane/Image_WeaponIcon"));
    EXPECT_EQ(Script("click Button_WatchAds\nwait 6"), "");
    kits::ads::AdNetwork::Instance().CloseVideo();
    driver->RunFor(1.0f);
    const bool watched = mode == kits::ads::FillMode::Fill;
    EXPECT_EQ(archive.GetPlayerTryWeaponName(), watched ? offered : "null");
    EXPECT_EQ(result.hadGotTryWeapon, watched);
    EXPECT_EQ(archive.GetGrenadeNum(), grenades + (watched && offered == "Grenade" ? 5 : 0));
    if (watched) {
      result.CheckIsHasCanTryWeapon();  // offered again: the stored one, already granted
      EXPECT_EQ(Shown("TryWeaponPlane/Text_WeaponName"), offered);
      EXPECT_FALSE(Active("Button_WatchAds"));
      EXPECT_TRUE(Active("TryWeaponPlane/Image_WeaponIcon"));
    }
    engine::Component::DestroyImmediate(AdIronSourcesManager::Instance->gameObject());
  }
}

}  // namespace
