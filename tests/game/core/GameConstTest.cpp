/*
 * Checks the gameplay constants and the shared tables of tips and weapon descriptions. The tables
 * and the language source belong to one shared object, so the fixture empties them before and
 * after each test. A test adds entries and then reads them back through the language lookup or the
 * table itself.
 */
#include "game/core/GameConst.h"

#include <gtest/gtest.h>

#include "game/core/GameConfig.h"

namespace game {
namespace {

class GameConstTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    GameConst::GetInstance().listTips.clear();
    GameConst::GetInstance().weaponMessageDeci.clear();
    // A null source puts the language back to the English default.
    GameConst::SetLanguageSource(nullptr);
  }
  // Five different texts, so the result shows which field was picked.
  static TipsMessage Tip() { return {"简", "繁", "English", "日本語", "Português"}; }
};

TEST_F(GameConstTest, StartsWithTheGameplayConstants) {
  const auto& c = GameConst::GetInstance();
  EXPECT_EQ(c.enemyMaxCount, 200);
  EXPECT_EQ(c.killPerEnemyReward, 100);
  EXPECT_EQ(c.headShotPerEnemyReward, 150);
  EXPECT_FLOAT_EQ(GameConfig::standard_aspect, 1.7786666f);
  EXPECT_EQ(GameConfig::targetFrameRate, 60);
  EXPECT_EQ(GameConfig::watchVideoRewardNum, 1000);
  EXPECT_EQ(GameConfig::totalMapNum, 4);
  EXPECT_FALSE(GameConfig::isShowFps);
}

TEST_F(GameConstTest, NoTipsGiveAnEmptyText) { EXPECT_EQ(GameConst::GetInstance().GetTipMessage(), ""); }

TEST_F(GameConstTest, TipsFollowTheLanguageWithEnglishAsFallback) {
  auto& c = GameConst::GetInstance();
  c.AddTipsMessage(Tip());
  // 0 and 42 have no text of their own and fall back to English.
  const std::pair<int, const char*> cases[] = {
      {1, "English"}, {2, "简"}, {3, "繁"}, {4, "日本語"}, {5, "Português"}, {0, "English"}, {42, "English"},
  };
  for (auto [language, text] : cases) {
    EXPECT_EQ(c.GetTipMessage(static_cast<GameLanguage>(language)), text) << "language " << language;
  }
  // Without a source the game language is English; the boot object installs its own.
  EXPECT_EQ(c.GetTipMessage(), "English");
  // The source is a function, so the language can change without adding the tips again.
  GameConst::SetLanguageSource([] { return GameLanguage::Japanese; });
  EXPECT_EQ(c.GetTipMessage(), "日本語");
}

TEST_F(GameConstTest, TheFirstDescriptionOfAWeaponWins) {
  auto& c = GameConst::GetInstance();
  c.AddWeaponMessageDeci({"AK47", "一", "", "first", "", ""});
  c.AddWeaponMessageDeci({"AK47", "二", "", "second", "", ""});
  ASSERT_EQ(c.WeaponMessageDeci().size(), 1u);
  EXPECT_EQ(c.WeaponMessageDeci().at("AK47").english_Des, "first");
}

TEST_F(GameConstTest, AnEqualTipIsNotAddedTwice) {
  auto& c = GameConst::GetInstance();
  c.AddTipsMessage(Tip());
  c.AddTipsMessage(Tip());
  TipsMessage other = Tip();
  // One differing field is enough to make a new tip: three additions leave two entries.
  other.english_Des = "Other";
  c.AddTipsMessage(other);
  EXPECT_EQ(c.listTips.size(), 2u);
}

}  // namespace
}  // namespace game
