// The catalogue against the packaged content: the resources that exist resolve, and the real
// tables load without an error and hold what the game expects of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Instantiate.h"
#include "engine/image/Texture.h"
#include "engine/render/Renderer.h"
#include "game/core/GameConst.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/core/UIShopData.h"
#include "game/core/UIWeaponData.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Checks the resource manager and its table loaders against the content under two roots, one of
// them generated. Set-up registers what the pictures and effects need and starts with an empty
// cache; tear-down empties the cache and the tables again, because both live in singletons that
// outlast a test. The tests go from single effects and pictures to a load of the five tables,
// which are then checked one by one and against each other.
class PackagedContentTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {OUTBREAK_TEST_CONTENT_DIR, OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
  void SetUp() override {
    EngineTest::SetUp();
    // The hit effects are particles and marks: building them needs the render components.
    engine::RegisterImageResources();
    engine::RegisterRenderComponents();
    rm().ClearCache();
  }
  void TearDown() override {
    rm().ClearCache();
    GameConst::GetInstance().listTips.clear();
    GameConst::GetInstance().weaponMessageDeci.clear();
    UIBattleData::Instance().enemyDic.clear();
    UIShopData::Instance().ShopItemDic.clear();
    UIWeaponData::Instance().weaponAttributeDic.clear();
    EngineTest::TearDown();
  }
  static ResourceManager& rm() { return ResourceManager::Instance(); }
};

TEST_F(PackagedContentTest, HitEffectsAreTemplatesKeptAfterTheFirstLoad) {
  // Each row pairs a getter, held as a pointer to member function, with the template name it must
  // load.
  std::vector<std::pair<std::shared_ptr<engine::Template> (ResourceManager::*)(), std::string>> effects = {
      {&ResourceManager::BloodEffect, "Effect_Blood"},
      {&ResourceManager::WoodEffect, "Effect_Wood"},
      {&ResourceManager::IronEffect, "Effect_Iron"},
      {&ResourceManager::GroundEffect, "Effect_Ground"},
  };
  for (auto& [get, name] : effects) {
    auto effect = (rm().*get)();
    ASSERT_TRUE(effect) << name;
    // The name doubles as the file name, so BloodEffect must come from "Game/Effect/Effect_Blood".
    EXPECT_EQ(effect->path, "Game/Effect/" + name);
    // This compares pointers, not contents: a second load giving an equal but separate template
    // would fail.
    EXPECT_EQ((rm().*get)(), effect) << name;
    engine::GameObject* instance = engine::Instantiate(*effect);
    ASSERT_NE(instance, nullptr) << name;
    EXPECT_NE(instance->transform()->Find("Particles"), nullptr);
  }
}

TEST_F(PackagedContentTest, PicturesResolve) {
  for (auto type : {SignInGiftType::Coin, SignInGiftType::Grenade, SignInGiftType::MedicalBag, SignInGiftType::Gun}) {
    auto icon = rm().GetSignInRewardIcon(type);
    ASSERT_TRUE(icon) << ToString(type);
    EXPECT_GT(icon->texture->width(), 0);
  }
  // A number without a reward picture gives null, not a placeholder as GetHeadSprite does for 0.
  EXPECT_EQ(rm().GetSignInRewardIcon(static_cast<SignInGiftType>(9)), nullptr);

  auto heads = rm().GetHeadSprites();
  ASSERT_EQ(heads.size(), 12u);
  // The order must be numeric. Sorted as text, HeadSprite10 would follow HeadSprite1 and fail at k
  // = 1, where HeadSprite2 is expected.
  for (size_t k = 0; k < heads.size(); ++k) {
    EXPECT_EQ(heads[k]->name, "HeadSprite" + std::to_string(k + 1));  // picture k is head index k + 1
    EXPECT_EQ(rm().GetHeadSprite(static_cast<int>(k + 1)), heads[k]);
  }
  // The two ends differ: 0 and below share one placeholder picture, while 13, one past the twelve,
  // gives null.
  auto unknown = rm().GetHeadSprite(0);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->path, "HeadSprite/UnKnown/Unknown");
  EXPECT_EQ(rm().GetHeadSprite(-1), unknown);
  EXPECT_EQ(rm().GetHeadSprite(13), nullptr);
}

TEST_F(PackagedContentTest, CountryCodesAreThePictureNames) {
  const auto& codes = rm().GetCountryCodeList();
  EXPECT_GE(codes.size(), 40u);
  // A set drops repeats, so equal sizes mean that no code is listed twice.
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
  EXPECT_NE(std::find(codes.begin(), codes.end(), "US"), codes.end());
  // Comparing addresses shows that both calls return the same list object.
  EXPECT_EQ(&rm().GetCountryCodeList(), &codes);
  EXPECT_TRUE(rm().GetPlayerCountryImg("JP"));
  // Codes come from the network: anything but a plain name is refused before it reaches a path.
  for (const char* bad : {"", "../HeadSprite/UnKnown/Unknown", "US/../US", "X"})
    EXPECT_EQ(rm().GetPlayerCountryImg(bad), nullptr) << bad;
}

TEST_F(PackagedContentTest, TheRealTablesLoadCleanly) {
  ASSERT_TRUE(rm().LoadWeaponMessageThings());
  ASSERT_TRUE(rm().LoadTipesMessage());
  ASSERT_TRUE(rm().LoadEnemy());
  ASSERT_TRUE(rm().LoadShopText());
  ASSERT_TRUE(rm().LoadWeaponAttributes());
  // A loader could log an error and still return true, so the log is checked as well as the
  // results.
  EXPECT_TRUE(engine::Log::Errors().empty()) << ::testing::PrintToString(engine::Log::Errors());

  const auto& enemies = UIBattleData::Instance().enemyDic;
  ASSERT_EQ(enemies.size(), 4u);
  for (const auto& [map, levels] : enemies) {
    ASSERT_EQ(levels.size(), 12u) << "map " << map;
    for (size_t level = 0; level < levels.size(); ++level) {
      // Four maps of twelve levels with six enemy types each; the last type of a level is its boss
      // and the five before it are not.
      ASSERT_EQ(levels[level].size(), 6u) << "map " << map << " level " << level;
      EXPECT_THAT(levels[level].back().enemyStr, StartsWith("Boss")) << "map " << map << " level " << level;
      for (size_t j = 0; j + 1 < levels[level].size(); ++j)
        EXPECT_THAT(levels[level][j].enemyStr, ::testing::Not(StartsWith("Boss")));
    }
  }

  const auto& shop = UIShopData::Instance().ShopItemDic;
  ASSERT_EQ(shop.size(), 3u);
  for (const auto& [tab, items] : shop) EXPECT_FALSE(items.empty()) << "tab " << tab;

  const auto& weapons = UIWeaponData::Instance().weaponAttributeDic;
  EXPECT_EQ(weapons.size(), 11u);
  for (const char* required : {"Desert", "MP5K", "Grenade"}) EXPECT_TRUE(weapons.count(required)) << required;
  // Attributes and descriptions come from separate tables joined by weapon name. A weapon added to
  // the first needs a row in the second; descriptions without a weapon are not looked for.
  const auto& descriptions = GameConst::GetInstance().WeaponMessageDeci();
  for (const auto& [name, row] : weapons) {
    // The five lists run in parallel, one value per weapon level, so each must have six.
    for (const auto* list : {&row.weaponAttackList, &row.weaponPreciseList, &row.weaponRateList, &row.weaponClipList,
                             &row.weaponUpgradePriceList})
      EXPECT_EQ(list->size(), 6u) << name;
    EXPECT_TRUE(descriptions.count(name)) << name << " has no description";
  }
  EXPECT_FALSE(GameConst::GetInstance().listTips.empty());
}

}  // namespace
}  // namespace game
