// The battle HUD as it ships in the mission scenes: what it shows, what the mission, the weapons and
// the player's kit tell it, and its buttons, pressed through the real input.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/audio/AudioManager.h"
#include "game/battle_ui/KillRewardItem.h"
#include "game/battle_ui/UIBattle.h"
#include "game/core/BattleHud.h"
#include "game/core/GameUtility.h"
#include "game/core/UIBattleData.h"
#include "game/mission/GameManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/UIAutomation.h"
#include "game/ui/UIGameController.h"
#include "kits/fps/PlayerDamageHandler.h"
#include "kits/fps/PlayerEventHandler.h"
#include "tests/game/battle_ui/BattleUiFixture.h"

namespace {

using namespace battle_ui_test;
using BattleHudTest = BattleUiTest;

TEST_F(BattleHudTest, EveryMissionSceneCarriesTheHudRegisteredWithItsControls) {
  for (int map = 0; map < 4; ++map) {
    SCOPED_TRACE("map " + std::to_string(map));
    Start(map);
    EXPECT_EQ(BattleHud::Current(), hud);
    EXPECT_EQ(Script("expect-interactable Button_Pause true\nexpect-interactable btn_ChangeWeapon true\n"
                     "expect-visible Image_HPSlider true\nexpect-visible Bar_EnemyCount true\n"
                     "expect-visible RevivalPlane false\nexpect-visible Image_Hurt false\n"),
              "");
    EXPECT_EQ(Text("Text_WeaponName"), player().CurrentWeaponName.Get()) << "the held weapon's name";
    EXPECT_TRUE(hud->img_weaponIcon && hud->img_weaponIcon->sprite()) << "and its picture";
  }
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
}

// The headshot goal is the map's base (3) plus the level; the count turns green once it is reached.
TEST_F(BattleHudTest, TheStarConditionsReadTheGoalAndTurnGreenWhenMet) {
  Start(0, 2);
  EXPECT_EQ(Text("tx_ShowHeadshots"), "Headshots x 5");
  EXPECT_EQ(Text("tx_CurrHeadshots"), "(0/5)");
  EXPECT_EQ(Text("tx_CurrGrenade"), "(0/1)");
  const engine::Color green{124 / 255.0f, 179 / 255.0f, 66 / 255.0f, 1.0f};
  struct Case {
    int heads, grenades;
    const char* headsText;
    const char* grenadeText;
    bool headsGreen, grenadeGreen;
  };
  for (const Case c : {Case{4, 0, "(4/5)", "(0/1)", false, false}, Case{5, 0, "(5/5)", "(0/1)", true, false},
                       Case{6, 1, "(6/5)", "(1/1)", true, true}}) {
    SCOPED_TRACE(c.headsText);
    gm->SetHeadShotEnemyNum(c.heads);
    hud->int_firstGrenade = c.grenades;
    hud->ShowCurrStarCondition();
    EXPECT_EQ(Text("tx_CurrHeadshots"), c.headsText);
    EXPECT_EQ(Text("tx_CurrGrenade"), c.grenadeText);
    EXPECT_EQ(hud->tx_CurrHeadshots->color == green, c.headsGreen);
    EXPECT_EQ(hud->tx_CurrGrenade->color == green, c.grenadeGreen);
  }
  // A lit star takes the gold picture and the mission-wide flag.
  hud->UpdateBattleStar(2);
  EXPECT_EQ(UIBattleData::Instance().isStarLight, (std::array<bool, 3>{false, false, true}));
  auto* star = hud->trans_ShowStar->GetChild(2)->gameObject()->GetComponent<engine::ui::Image>();
  EXPECT_EQ(star->sprite(), hud->huangStarSprite.ptr);
}

TEST(BattleHudLanguages, TheHeadshotLabelSpeaksThePlayersLanguage) {
  EXPECT_EQ(UIBattle::AllLanguageHeadshots(GameLanguage::English), "Headshots x ");
  EXPECT_EQ(UIBattle::AllLanguageHeadshots(GameLanguage::Portuguese), "Headshots x ");
  EXPECT_EQ(UIBattle::AllLanguageHeadshots(GameLanguage::ChineseSimplified), "爆头数 x ");
  EXPECT_EQ(UIBattle::AllLanguageHeadshots(GameLanguage::ChineseTraditional), "爆頭數 x ");
  EXPECT_EQ(UIBattle::AllLanguageHeadshots(GameLanguage::Japanese), "ヘッドショット x ");
}

// Blows and blasts reach the HUD through the player's kit: the flash, the side and the bar.
TEST_F(BattleHudTest, DamageFlashesShowsTheSideAndMovesTheBar) {
  Start();
  Transform* player = gm->vp_FPPlayer_damage->transform();
  const engine::Vector3 left = player->position() - player->right() * 3.0f;
  damage().Damage(30.0f, left);
  EXPECT_TRUE(hud->img_hurt->activeSelf());
  EXPECT_TRUE(hud->img_HurtLeft->activeSelf());
  EXPECT_FALSE(hud->img_HurtRight->activeSelf());
  EXPECT_NEAR(hud->hpSliderImg->fillAmount(), 0.7f, 1e-4f);
  driver->RunFor(0.35f);
  EXPECT_FALSE(hud->img_hurt->activeSelf()) << "the flash lasts 0.3 s";

  damage().Damage(10.0f);  // no known source: no side
  EXPECT_FALSE(hud->img_HurtLeft->activeSelf());
  EXPECT_FALSE(hud->img_HurtRight->activeSelf());
  EXPECT_NEAR(hud->hpSliderImg->fillAmount(), 0.6f, 1e-4f);
}

TEST_F(BattleHudTest, TheHeartbeatStartsOnceAtFifteenAndAgainOnlyAfterARevival) {
  Start();
  damage().Damage(80.0f);  // 20 left
  EXPECT_EQ(sounds->Count("XinTiao"), 0);
  damage().Damage(10.0f);  // 10 left
  EXPECT_EQ(sounds->Count("XinTiao"), 1);
  EXPECT_TRUE(hud->hpPulse->activeSelf()) << "the bar pulses red";
  damage().Damage(4.0f);
  driver->Step(2);
  EXPECT_EQ(sounds->Count("XinTiao"), 1) << "once";
  // After a revival the flag is cleared, so the next fall to 15 beats again.
  gm->PlayerRevival();
  hud->isXinTiao = false;
  hud->UpdatePlayerInfoUI(true);
  EXPECT_FALSE(hud->hpPulse->activeSelf());
  driver->RunFor(0.6f);  // past the sound's repeat guard
  damage().Damage(90.0f);
  EXPECT_EQ(sounds->Count("XinTiao"), 2);
}

// Without a rewarded video the death stands at once and the mission is lost.
TEST_F(BattleHudTest, WithoutAVideoTheDeathStandsAtOnce) {
  Start();
  damage().Damage(200.0f);
  EXPECT_FALSE(hud->revivalPlayPlane->gameObject()->activeSelf());
  EXPECT_TRUE(player().Dead.Active());
  driver->RunFor(1.5f);
  EXPECT_EQ(gm->gameResult, GameResult::Fail);
}

// With a video to offer: the ring runs five seconds and the death stands, answered once; a watched
// video brings the player back at full health, and a second death gets no offer.
TEST_F(BattleHudTest, TheRevivalOfferRunsFiveSecondsAndIsGrantedOncePerMission) {
  UseAds(kits::ads::FillMode::Fill);
  Start();
  driver->RunFor(0.5f);  // the video has loaded
  std::vector<bool> answers;
  hud->RevivalPlaying([&answers](bool revived) { answers.push_back(revived); });
  EXPECT_TRUE(hud->revivalPlayPlane->gameObject()->activeSelf());
  driver->RunFor(2.5f);
  EXPECT_NEAR(hud->revivalPlayFillImg->fillAmount(), 0.5f, 0.05f) << "the ring runs down";
  driver->RunFor(2.7f);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "the countdown ran out";
  EXPECT_FALSE(hud->revivalPlayPlane->gameObject()->activeSelf());
  driver->RunFor(1.0f);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "once";

  damage().Damage(200.0f);
  ASSERT_TRUE(hud->revivalPlayPlane->gameObject()->activeSelf()) << "the offer, not the death";
  EXPECT_EQ(Script("click Button_Revival\nwait 7"), "");
  EXPECT_TRUE(hud->isRevivalPlaying);
  EXPECT_EQ(gm->GetPlayerHealth(), gm->MaxPlayerHealth) << "back at full health";
  EXPECT_FALSE(player().Dead.Active());
  EXPECT_NEAR(hud->hpSliderImg->fillAmount(), 1.0f, 1e-4f);

  damage().Damage(200.0f);
  EXPECT_FALSE(hud->revivalPlayPlane->gameObject()->activeSelf()) << "one revival a mission";
  EXPECT_TRUE(player().Dead.Active());
}

TEST_F(BattleHudTest, PauseStopsTimeAndOpensTheSettingsOnTheMissionStack) {
  Start();
  EXPECT_EQ(Script("click Button_Pause"), "");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The settings window is the menus' (it brings time back); once its layout ships it is on top.
  if (engine::Resources::Load<engine::Template>("UIInterface/Setting")) {
    EXPECT_EQ(UIGameController::Instance->GetCurrentUIType(), UIType::Setting);
  }
}

TEST_F(BattleHudTest, TheWeaponToggleSwitchesToTheOtherSlotAndKeepsASingleWeapon) {
  auto& archive = ArchiveData::Instance();
  struct Case {
    const char* slot0;
    const char* slot1;
    const char* after;
  };
  for (const Case c : {Case{"Desert", "MP5K", "Desert"}, Case{"MP5K", "MP5K", "MP5K"}}) {
    SCOPED_TRACE(std::string(c.slot0) + "/" + c.slot1);
    archive.SetEquipmentWeapons(0, c.slot0);
    archive.SetEquipmentWeapons(1, c.slot1);
    archive.SetPlayerLastUsedWeaponName("MP5K");
    Start();
    ASSERT_EQ(player().CurrentWeaponName.Get(), "MP5K");
    EXPECT_EQ(Script("click btn_ChangeWeapon\nwait 1"), "");
    EXPECT_EQ(player().CurrentWeaponName.Get(), c.after);
    EXPECT_EQ(archive.GetPlayerLastUsedWeaponName(), c.after);
  }
}

// The wave alert scrolls its tape for three seconds; kill rewards and magazine prices rise and go.
TEST_F(BattleHudTest, AlertRewardsAndPricesComeAndGo) {
  Start();
  ASSERT_FALSE(hud->alertImageList.empty());
  hud->SetShowAlert();
  EXPECT_EQ(sounds->Count("Alert"), 1);
  EXPECT_TRUE(hud->trans_Alert->gameObject()->activeSelf());
  driver->RunFor(0.5f);
  EXPECT_GT(hud->alertImageList[0]->uvRect.x, 0.0f) << "the tape moves";
  EXPECT_LE(hud->alertImageList[0]->uvRect.x + hud->alertImageList[0]->uvRect.width, 1.0f) << "within its picture";
  driver->RunFor(2.6f);
  EXPECT_FALSE(hud->trans_Alert->gameObject()->activeSelf());
  EXPECT_FALSE(hud->isShowAlert);

  Transform* rewards = hud->killRewardItem->transform()->parent();
  const int before = rewards->childCount();
  hud->ShowKillReward(150);
  ASSERT_EQ(rewards->childCount(), before + 1);
  auto* copy = rewards->GetChild(before);
  EXPECT_TRUE(copy->gameObject()->activeSelf());
  EXPECT_EQ(GameUtility::FindDeepChild<engine::ui::Text>(copy, "Text_KillRewardNum")->text(), "+150");
  hud->BuyBulletShowUI("-60");
  ASSERT_EQ(hud->trans_ShowBullet->childCount(), 1);
  EXPECT_EQ(GameUtility::FindDeepChild<engine::ui::Text>(hud->trans_ShowBullet->GetChild(0), "Text")->text(), "-60");
  driver->RunFor(3.2f);
  EXPECT_EQ(rewards->childCount(), before) << "the reward rose off the screen and went";
  EXPECT_EQ(hud->trans_ShowBullet->childCount(), 0);
}

}  // namespace
