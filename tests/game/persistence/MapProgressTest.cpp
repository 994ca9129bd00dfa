/*
 * These tests pin down the numbers and names that the map screens read: the built-in map table,
 * the scene for the chosen map, which maps are open, how many levels count as unlocked, and the
 * equipped weapons. Where a result depends on progress, a test first writes flags or levels into
 * the archive singleton and then asks GameConst or UIBattleData for the value derived from them.
 * The scene lookup depends on the current map name held in UIMapData. The fixture clears the UI
 * state it shares before the engine goes down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/GameConst.h"
#include "game/core/UIBattleData.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/UIMapData.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

class MapProgressTest : public testing_support::EngineTest {
 protected:
  // The singletons outlive a test, so a map name or weapon list left behind would leak into the
  // next one.
  void TearDown() override {
    UIMapData::Instance().currentMapName.clear();
    UIBattleData::Instance().equipmentWeaponNameList.clear();
    EngineTest::TearDown();
  }
  static const GameConst& consts() { return GameConst::GetInstance(); }
  static ArchiveData& archive() { return ArchiveData::Instance(); }
};

TEST_F(MapProgressTest, TheMapTableStartsAsShipped) {
  const auto& m = UIMapData::Instance();
  EXPECT_EQ(m.eachMapLevelCount, 12);
  EXPECT_EQ(m.mapHeadshots, 3);
  EXPECT_EQ(m.GuanKaCashReward, 2000);
  EXPECT_EQ(m.GuanKaGoldReward, 2);
  EXPECT_THAT(m.GoNameList(),
              ::testing::ElementsAre("ChooseMapBtn1", "ChooseMapBtn2", "ChooseMapBtn3", "ChooseMapBtn4"));
  EXPECT_THAT(m.m_mapNameList,
              ::testing::ElementsAre("Abandoned Town", "Military Area", "Enemy Barracks", "Biochemical Institute"));
}

TEST_F(MapProgressTest, EachMapHasItsScene) {
  auto& m = UIMapData::Instance();
  const std::pair<const char*, const char*> cases[] = {
      {"ChooseMapBtn1", "Scene12"},
      {"ChooseMapBtn2", "Scene23"},
      {"ChooseMapBtn3", "Scene42"},
      {"ChooseMapBtn4", "Scene44"},
      {"", "Scene1"},
      {"chooseMapBtn1", "Scene1"},
  };
  // The match is exact and case sensitive: an empty name and "chooseMapBtn1" both fall back to
  // "Scene1".
  for (auto [name, scene] : cases) {
    m.currentMapName = name;
    EXPECT_EQ(m.GetSceneName(), scene) << name;
  }
}

TEST_F(MapProgressTest, OnlyTheFirstMapIsOpenOnAFreshInstall) {
  // CheckIsLocked returns true for a map that is open, the reverse of what its name suggests.
  EXPECT_TRUE(consts().CheckIsLocked(0));
  EXPECT_FALSE(consts().CheckIsLocked(1));
  archive().SetIsUnLockedNum("ChooseMapBtn2", 2);  // any non-zero flag opens it
  EXPECT_TRUE(consts().CheckIsLocked(1));
  archive().SetIsUnLockedNum("ChooseMapBtn1", 0);
  EXPECT_FALSE(consts().CheckIsLocked(0));
  // With four maps, indexes 4 and -1 lie outside the table and are reported as not open.
  EXPECT_FALSE(consts().CheckIsLocked(4));
  EXPECT_FALSE(consts().CheckIsLocked(-1));
}

TEST_F(MapProgressTest, UnlockProgressCountsTheLevelsOfOpenMaps) {
  archive().SetMapLevel("ChooseMapBtn1", 7);
  EXPECT_EQ(consts().DownMapIndexUnlockLevelNum(0), 8);
  // A closed map ignores its stored level 7 and still adds 1.
  archive().SetIsUnLockedNum("ChooseMapBtn1", 0);
  EXPECT_EQ(consts().DownMapIndexUnlockLevelNum(0), 1);

  // Only a flag of exactly 1 counts the map's levels here.
  archive().SetIsUnLockedNum("ChooseMapBtn1", 1);
  archive().SetMapLevel("ChooseMapBtn2", 11);
  archive().SetIsUnLockedNum("ChooseMapBtn2", 2);
  archive().SetMapLevel("ChooseMapBtn3", 3);
  archive().SetIsUnLockedNum("ChooseMapBtn3", 1);
  // The first map gives 7 + 1 and the second only 1, because its flag is 2 and its level 11 is
  // ignored: 9 in all.
  EXPECT_EQ(consts().DownMapIndexUnlockLevelNum(1), 7 + 1 + 1);
  EXPECT_EQ(consts().DownMapIndexUnlockLevelNum(2), 7 + 1 + 1 + 3 + 1);
  EXPECT_EQ(consts().DownMapIndexUnlockLevelNum(-1), 0);
  // An index past the last map gives the same total as the last map, while a negative one gives 0.
  EXPECT_EQ(consts().DownMapIndexUnlockLevelNum(9), consts().DownMapIndexUnlockLevelNum(3));
}

TEST_F(MapProgressTest, TheEquippedWeaponListFollowsTheArchive) {
  auto& battle = UIBattleData::Instance();
  battle.equipmentWeaponNameList = {"stale"};
  battle.EquipmentWeaponList();
  EXPECT_THAT(battle.equipmentWeaponNameList, ::testing::ElementsAre("Desert", "MP5K"));
  // Slots count from 0, so slot 1 replaces "MP5K"; the list is then rebuilt to pick up the change.
  archive().SetEquipmentWeapons(1, "AWM");
  battle.EquipmentWeaponList();
  EXPECT_THAT(battle.equipmentWeaponNameList, ::testing::ElementsAre("Desert", "AWM"));
}

}  // namespace
}  // namespace game
