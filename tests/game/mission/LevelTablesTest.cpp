// Enemy counts, wave sizes and enemy types for every map and level, against the shipped tables.
#include <gtest/gtest.h>

#include <numeric>

#include "game/core/GameConst.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/mission/LevelTables.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;
using namespace game::mission;

// Enemies per level (columns 0..11) of each map (rows 0..3).
constexpr int32_t kCounts[4][12] = {
    {26, 20, 36, 41, 46, 51, 56, 61, 66, 71, 76, 81},
    {36, 30, 46, 51, 56, 61, 66, 71, 76, 81, 86, 91},
    {46, 40, 56, 61, 66, 71, 76, 81, 86, 91, 96, 101},
    {56, 50, 66, 71, 76, 81, 86, 91, 96, 101, 106, 111},
};

TEST(LevelTables, EnemyCountsOfEveryMapAndLevel) {
  // The table follows 26 + 10 * map + 5 * level, apart from level 1, which is 20 + 10 * map. Map 3
  // level 11 gives 26 + 30 + 55 = 111, and map 1 level 1 gives 30.
  for (int m = 0; m < 4; ++m)
    for (int l = 0; l < 12; ++l) EXPECT_EQ(EnemyCountFor(m, l, 200), kCounts[m][l]) << "map " << m << " level " << l;
  EXPECT_EQ(EnemyCountFor(40, 30, 200), 200) << "capped";
  EXPECT_EQ(EnemyCountFor(100000000, 100000000, 200), 200) << "no overflow";
  // Negative map and level numbers are each read as 0, so the result is the first entry of the
  // table.
  EXPECT_EQ(EnemyCountFor(-1, -5, 200), 26) << "bad selection reads as map 0 level 0";
}

TEST(LevelTables, WaveSizes) {
  struct Case {
    int32_t count;
    std::vector<int32_t> sizes;
  };
  for (const Case& c :
       std::vector<Case>{{26, {6, 5, 5, 10}}, {20, {5, 3, 4, 8}}, {111, {27, 21, 21, 42}}, {200, {50, 37, 37, 76}}}) {
    // The second argument is the number of enemy types on offer, so the types in the plan are
    // indices 0 to 5.
    auto plan = PlanLevel(c.count, 6);
    // Must end the test on failure, since the waves are indexed right below.
    ASSERT_EQ(plan.size(), 4u) << c.count;
    for (size_t w = 0; w < 4; ++w) EXPECT_EQ(plan[w].size, c.sizes[w]) << c.count << " wave " << w;
  }
  // Every map and level: four waves that bring exactly the level's enemies, the boss last.
  for (int m = 0; m < 4; ++m)
    for (int l = 0; l < 12; ++l) {
      auto plan = PlanLevel(kCounts[m][l], 6);
      ASSERT_EQ(plan.size(), 4u);
      // The wave sizes are uneven parts of the count, so the sum shows that no enemy is lost or
      // added: 6 + 5 + 5 + 10 = 26.
      int32_t total = 0;
      for (auto& w : plan) {
        EXPECT_GT(w.size, 0);
        total += w.size;
      }
      EXPECT_EQ(total, kCounts[m][l]) << "map " << m << " level " << l;
      EXPECT_TRUE(plan[3].endsWithBoss);
      EXPECT_EQ(plan[3].types.back(), 5);
    }
}

TEST(LevelTables, EnemyTypeCursorFollowsTheWaveRules) {
  auto plan = PlanLevel(26, 6);
  // The first wave repeats types 0 to 2. The second starts at 3, 4, 2, and the third alternates 3
  // and 4. The last one repeats 0 to 3 for nine enemies and ends with the boss, which counts
  // towards its size of 10.
  EXPECT_EQ(plan[0].types, (std::vector<int32_t>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(plan[1].types, (std::vector<int32_t>{3, 4, 2, 3, 4}));
  EXPECT_EQ(plan[2].types, (std::vector<int32_t>{3, 4, 3, 4, 3}));
  EXPECT_EQ(plan[3].types, (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 3, 0, 5})) << "type 4 never, 5 only as boss";
  // Too few types for the rules shows up as -1 (the controller reports it).
  auto thin = PlanLevel(26, 3);
  // Three types give indices 0 to 2, but the second wave begins with type 3.
  EXPECT_EQ(thin[1].types.front(), -1);
}

TEST(LevelTables, SpawnPointNames) {
  EXPECT_EQ(SpawnKindOf("SpawnPos1"), SpawnKind::Patrol);
  EXPECT_EQ(SpawnKindOf("EnemySpawnJump2"), SpawnKind::Jump);
  // A name with neither "Pos" nor "Jump" in it falls to the chasing kind.
  EXPECT_EQ(SpawnKindOf("Spawn3"), SpawnKind::Chase);
  EXPECT_TRUE(IsWaypointName("waypoint_SpawnPos1"));
  EXPECT_FALSE(IsWaypointName("Waypoint1")) << "the name test is case-sensitive";
}

// Runs the engine on the shipped content directory, so the checks below read the real tables and
// templates.
class ShippedTables : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override { return {OUTBREAK_TEST_CONTENT_DIR}; }
};

TEST_F(ShippedTables, EveryLevelHasTheTypesItsWavesNeedAndTheirTemplates) {
  ASSERT_TRUE(ResourceManager::Instance().LoadEnemy());
  auto& dic = UIBattleData::Instance().enemyDic;
  // The sizes of the maps and levels are asserted before the entries are accessed, so a missing
  // one ends the test instead of being read.
  ASSERT_EQ(dic.size(), 4u);
  auto templates = ResourceManager::Instance().GetEnemyObjects();
  for (int m = 0; m < 4; ++m) {
    ASSERT_EQ(dic[m].size(), 12u) << "map " << m;
    for (int l = 0; l < 12; ++l) {
      const auto& items = dic[m][static_cast<size_t>(l)];
      EXPECT_GE(items.size(), 5u) << "map " << m << " level " << l << ": waves 1 and 2 need five types";
      for (const auto& item : items) {
        bool found = false;
        // A table entry names its enemy by the template root's "name". A template without that
        // field reads as an empty string.
        for (auto& t : templates) found = found || t->root.value("name", std::string()) == item.enemyStr;
        EXPECT_TRUE(found) << item.enemyStr;
      }
      // Each level is planned with its own number of types, so a -1 here means that its table is
      // too short for a wave.
      for (auto& w :
           PlanLevel(EnemyCountFor(m, l, GameConst::GetInstance().enemyMaxCount), static_cast<int32_t>(items.size())))
        for (int32_t t : w.types) EXPECT_GE(t, 0) << "map " << m << " level " << l << " wave " << w.wave;
    }
  }
}

}  // namespace
