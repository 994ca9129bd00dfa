// The five table loaders over small fixture tables, good and broken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/GameConst.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/core/UIShopData.h"
#include "game/core/UIWeaponData.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Feeds the five loaders small tables from fixture folders and checks the values stored, the
// errors logged and what is left after a failed load. Every test starts on the "tables" folder
// with empty tables, and UseContent can switch to another folder by rebuilding the engine. The
// loaded tables sit in singletons outside the engine, so they survive that switch, which the test
// of broken tables depends on.
std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "game" / name;
}

class TableLoadingTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override { return {Fixture("tables")}; }
  void SetUp() override {
    EngineTest::SetUp();
    ClearTables();
  }
  void TearDown() override {
    ClearTables();
    EngineTest::TearDown();
  }
  // Runs both before and after a test, so rows left by any other test in the same process cannot
  // upset the counts here.
  static void ClearTables() {
    GameConst::GetInstance().listTips.clear();
    GameConst::GetInstance().weaponMessageDeci.clear();
    UIBattleData::Instance().enemyDic.clear();
    UIShopData::Instance().ShopItemDic.clear();
    UIWeaponData::Instance().weaponAttributeDic.clear();
  }
  /// Replaces the engine by one over other content (one engine exists at a time).
  void UseContent(const std::string& fixture) {
    // The driver goes first, then the old engine, and only then is the new one built. The driver
    // is not made again, so a test cannot step frames after this call.
    driver.reset();
    engine.reset();
    engine::EngineConfig config;
    config.contentRoots = {Fixture(fixture)};
    config.dataDir = dataDir;
    engine = std::make_unique<engine::Engine>(config);
  }
  static ResourceManager& rm() { return ResourceManager::Instance(); }
};

TEST_F(TableLoadingTest, EnemyTablesBecomeOneListOfTypesPerLevel) {
  ASSERT_TRUE(rm().LoadEnemy());
  const auto& dic = UIBattleData::Instance().enemyDic;
  ASSERT_EQ(dic.size(), 2u);
  ASSERT_EQ(dic.at(0).size(), 2u);
  // Each enemy takes the values at its own place in the level's lists: B is second and gets 1.5,
  // 2.5 and 300.
  EXPECT_THAT(dic.at(0)[0], ElementsAre(EnemyItem{"A", "1", "2", "100"}, EnemyItem{"B", "1.5", "2.5", "300"}));
  // Lists longer than enemyStr are fine; values stay text until a mission converts them.
  EXPECT_THAT(dic.at(0)[1], ElementsAre(EnemyItem{"C", "0.5", "1", "90"}));
  // The "x" passes through the loader unchanged, since nothing is parsed as a number at this
  // stage.
  EXPECT_THAT(dic.at(1)[0], ElementsAre(EnemyItem{"D", "1", "2", "x"}));
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(TableLoadingTest, AMissingEnemyTableIsReportedWhenAMissionAsksForIt) {
  ASSERT_TRUE(rm().LoadEnemy());
  const auto& battle = UIBattleData::Instance();
  // The fixture has maps 0 and 1 only. Asking for map 3 gives null and logs the index at the end
  // of the message.
  EXPECT_EQ(battle.GetLevelEnemyItems(3, 0), nullptr);
  EXPECT_THAT(engine::Log::Errors(), ElementsAre("无关卡数据，请检查关卡索引3"));
  // Map 0 has levels 0 and 1, so level 2 is one past the end and gives null as well.
  EXPECT_EQ(battle.GetLevelEnemyItems(0, 2), nullptr);
  ASSERT_NE(battle.GetLevelEnemyItems(0, 1), nullptr);
  EXPECT_EQ(battle.GetLevelEnemyItems(0, 1)->front().enemyStr, "C");
}

TEST_F(TableLoadingTest, ShopTypesThatAreNotIntegersBecomeZero) {
  ASSERT_TRUE(rm().LoadShopText());
  const auto& tabs = UIShopData::Instance().ShopItemDic;
  ASSERT_EQ(tabs.size(), 2u);
  // A type that does not parse falls back to 0 and the load goes on, while Gold1 keeps its 2.
  // Prices are stricter: "ten" in the bad_shop case below fails the whole load.
  EXPECT_THAT(tabs.at(0), ElementsAre(ShopDataItem{"Cash1", 0, 10.0f, 2000, "id.cash1"},
                                      ShopDataItem{"Cash2", 0, 2.5f, 7, "id.cash2"}));
  EXPECT_THAT(tabs.at(1), ElementsAre(ShopDataItem{"Gold1", 2, 0.99f, 50, "id.gold1"}));
}

TEST_F(TableLoadingTest, WeaponAttributesReadSixLevelsAndTheLastRowOfANameWins) {
  ASSERT_TRUE(rm().LoadWeaponAttributes());
  const auto& dic = UIWeaponData::Instance().weaponAttributeDic;
  // A repeated name replaces the earlier row instead of adding one, so the size counts distinct
  // names.
  ASSERT_EQ(dic.size(), 2u);
  const auto& desert = dic.at("Desert");
  EXPECT_THAT(desert.weaponAttackList, ElementsAre(1, 2, 3, 4, 5, 6));  // the seventh value is not read
  EXPECT_THAT(desert.weaponClipList, ElementsAre(7, 8, 9, 10, 11, 12));
  EXPECT_THAT(desert.weaponUpgradePriceList, ElementsAre(0, 100, 200, 300, 400, 500));
  EXPECT_EQ(dic.at("MP5K").weaponIndex, 1);
  EXPECT_THAT(dic.at("MP5K").weaponAttackList, ElementsAre(8, 9, 10, 12, 13, 15));
}

TEST_F(TableLoadingTest, UnknownWeaponsGiveAnEmptyRecordAndAnError) {
  ASSERT_TRUE(rm().LoadWeaponAttributes());
  auto record = UIWeaponData::Instance().GetWeaponAttributeDicIndex("Nope");
  // The caller gets a default record, not null or an exception, so only the log tells that the
  // name was unknown.
  EXPECT_EQ(record, WeaponDataAttributes{});
  // The two adjacent literals join into one string, the message followed directly by the name.
  EXPECT_THAT(engine::Log::Errors(), ElementsAre("不存在此key"
                                                 "Nope"));
}

// The rule is the reverse of the weapon attributes: here the first entry stays, there the last one
// wins.
TEST_F(TableLoadingTest, DescriptionsAndTipsKeepTheirFirstEntries) {
  ASSERT_TRUE(rm().LoadWeaponMessageThings());
  ASSERT_TRUE(rm().LoadTipesMessage());
  ASSERT_TRUE(rm().LoadTipesMessage());  // a second boot pass adds nothing
  const auto& c = GameConst::GetInstance();
  ASSERT_EQ(c.WeaponMessageDeci().size(), 1u);
  EXPECT_EQ(c.WeaponMessageDeci().at("Desert").english_Des, "A heavy pistol.");
  EXPECT_EQ(c.WeaponMessageDeci().at("Desert").chinese_Des_Tra, "沙鷹");
  ASSERT_EQ(c.listTips.size(), 1u);
  EXPECT_EQ(c.GetTipMessage(GameLanguage::Portuguese), "Mire na cabeça.");
  EXPECT_TRUE(engine::Log::Contains("Desert", engine::LogLevel::Info));
}

TEST_F(TableLoadingTest, BrokenTablesStopTheirLoaderNameTheFieldAndKeepTheTable) {
  // Good tables first, so a broken pass has something to lose.
  ASSERT_TRUE(rm().LoadEnemy());
  ASSERT_TRUE(rm().LoadShopText());
  ASSERT_TRUE(rm().LoadWeaponAttributes());
  ASSERT_TRUE(rm().LoadWeaponMessageThings());
  // Plain auto makes copies, so these three keep the state before the broken passes and do not
  // follow the live tables.
  auto enemies = UIBattleData::Instance().enemyDic;
  auto shop = UIShopData::Instance().ShopItemDic;
  auto weapons = UIWeaponData::Instance().weaponAttributeDic;

  struct Case {
    std::string fixture;
    std::function<bool()> load;
    // Texts the single error must contain: the asset path, mostly followed by the field and what
    // is wrong with it.
    std::vector<std::string> fragments;
  };
  // The bad_tips folder serves three loaders: its tips table has no "tips" field, and the enemy
  // loader finds no text asset there at all.
  std::vector<Case> cases = {
      {"bad_weapon_short",
       [] { return rm().LoadWeaponAttributes(); },
       {"TextWeapon/textWeapon", "items[0].weaponClip", "at least 6 values, has 5"}},
      {"bad_types",
       [] { return rm().LoadWeaponAttributes(); },
       {"TextWeapon/textWeapon", "items[0].weaponIndex", "must be a string"}},
      {"bad_enemy_short",
       [] { return rm().LoadEnemy(); },
       {"TextEnemy/TextEnemy1", "items[1].runSpeed", "at least 3 values, has 2"}},
      {"bad_shop", [] { return rm().LoadShopText(); }, {"TextShop/TextShop", "items[0].shopPrice[0]", "ten"}},
      {"bad_description_key",
       [] { return rm().LoadWeaponMessageThings(); },
       {"WeaponDescription/WeaponDescription", "weapons[1].japanese_Des", "missing"}},
      {"bad_tips", [] { return rm().LoadTipesMessage(); }, {"Tips/Tips", "tips: missing"}},
      {"bad_tips", [] { return rm().LoadEnemy(); }, {"TextEnemy/", "no text asset"}},
      {"bad_tips", [] { return rm().LoadWeaponAttributes(); }, {"TextWeapon/textWeapon", "missing"}},
  };
  for (const auto& c : cases) {
    UseContent(c.fixture);
    // Cleared after the switch, so that the count below covers the loader alone and not the
    // engine's start.
    engine::Log::Clear();
    EXPECT_FALSE(c.load()) << c.fixture;
    auto errors = engine::Log::Errors();
    // Exactly one error means the loader stopped at the first problem instead of reporting every
    // bad row.
    ASSERT_EQ(errors.size(), 1u) << c.fixture;
    for (const auto& fragment : c.fragments) EXPECT_THAT(errors[0], HasSubstr(fragment)) << c.fixture;
  }
  // Compared once after all eight cases, so a loader that emptied or half filled its table in any
  // of them is caught here.
  EXPECT_EQ(UIBattleData::Instance().enemyDic, enemies);
  EXPECT_EQ(UIShopData::Instance().ShopItemDic, shop);
  EXPECT_EQ(UIWeaponData::Instance().weaponAttributeDic, weapons);
  EXPECT_EQ(GameConst::GetInstance().WeaponMessageDeci().size(), 1u);  // the MP5K row of the broken file was not added
}

}  // namespace
}  // namespace game
