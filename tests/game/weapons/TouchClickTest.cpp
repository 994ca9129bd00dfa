// The mission's touch buttons: grenades and medical kits with their counters and the on-the-spot
// gold purchase, the ammunition readout, the weapon switch and the sticks feeding the kit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/persistence/ArchiveData.h"
#include "game/weapons/InputController.h"
#include "game/weapons/LookController.h"
#include "game/weapons/TouchClick.h"
#include "kits/fps/PlayerController.h"
#include "tests/game/weapons/WeaponTestSupport.h"

namespace game::testing {
namespace {

// Presses the mission's touch buttons and checks what they do to the stored inventory, the widgets
// and the game. A test writes counts and gold to the archive, StartWithButtons installs the hooks,
// starts the mission and spawns the buttons, and the test then calls a click handler or raises an
// event. Results are read from the archive, from widgets found by name and from the HookRecorder,
// which notes the calls made to the HUD and the mission. What decides the starting state, such as
// the last used weapon, has to be stored before StartWithButtons.
class TouchClickTest : public MissionTest {
 protected:
  void TearDown() override {
    // The event manager is shared between tests, so handlers left in it could be called in the
    // next one.
    EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
    MissionTest::TearDown();
  }
  void StartWithButtons(bool withHud = true) {
    // Passing false leaves the HUD hooks out, for the case where a button has no HUD to work with.
    if (withHud) hooks.InstallHud();
    hooks.InstallMission();
    StartMission();
    buttons = Spawn("WeaponsTest/TouchButtons")->GetComponent<TouchClick>();
    // Gives the fresh buttons one frame before a test reads their counters.
    Step();
  }
  std::string TextOf(const char* name) {
    return GameUtility::FindDeepChild<engine::ui::Text>(buttons->transform(), name)->text();
  }
  bool Shown(const char* name) {
    // Looks at the node's own flag; a hidden parent does not count.
    return GameUtility::FindDeepChild(buttons->transform(), name)->gameObject()->activeSelf();
  }
  float TipsAlpha() { return buttons->trans_Tips->GetAlpha(); }

  ArchiveData& archive = ArchiveData::Instance();
  HookRecorder hooks;
  TouchClick* buttons = nullptr;
};

TEST_F(TouchClickTest, CountersShowTheStoredNumbersOrTheBuyMarker) {
  archive.SetGrenadeNum(0);
  archive.SetCureNum(3);
  StartWithButtons();
  EXPECT_FALSE(Shown("tx_GrenadeNum"));
  EXPECT_TRUE(Shown("img_GrenadeBuy"));
  EXPECT_EQ(TextOf("tx_CureCount"), "3");
  EXPECT_FALSE(Shown("img_CureBuy"));
}

TEST_F(TouchClickTest, NoGrenadeAndFiveGoldBuysOneAndThrowsAtOnce) {
  archive.SetGrenadeNum(0);
  archive.SetPlayerGold(5);
  StartWithButtons();
  // Goes through onClick, so the wiring from button to handler is covered too.
  buttons->btn_Grenade->onClick.Invoke();
  EXPECT_EQ(archive.GetPlayerGold(), 0);
  // Five gold became one grenade. It is still in the count right after the click, since the throw
  // is only requested here and plays out in the steps below.
  EXPECT_EQ(archive.GetGrenadeNum(), 1);
  EXPECT_EQ(TextOf("tx_GrenadeNum"), "1");
  EXPECT_FALSE(Shown("img_GrenadeBuy"));
  EXPECT_TRUE(control->isUseGrenade);
  Step(2);
  EXPECT_EQ(player->CurrentWeaponName.Get(), "Grenade");
  EXPECT_EQ(KitWeapon("Grenade")->ammoCount, 0);  // thrown: the bought grenade was in the hand
}

TEST_F(TouchClickTest, NoGrenadeAndTooLittleGoldShowsTheHint) {
  archive.SetGrenadeNum(0);
  archive.SetPlayerGold(4);
  StartWithButtons();
  buttons->OnGrenadeClick();
  EXPECT_EQ(archive.GetPlayerGold(), 4);
  EXPECT_EQ(archive.GetGrenadeNum(), 0);
  EXPECT_FALSE(control->isUseGrenade);
  driver->RunFor(0.45f);
  EXPECT_FLOAT_EQ(TipsAlpha(), 1.0f);  // in over 0.3 s, held 0.3 s
  // 0.45 + 0.5 = 0.95 s, past the end of the hold at 0.6 s and the fade that follows.
  driver->RunFor(0.5f);
  EXPECT_FLOAT_EQ(TipsAlpha(), 0.0f);
}

TEST_F(TouchClickTest, GrenadeButtonWithoutBridgeOrHudDoesNothing) {
  archive.SetGrenadeNum(0);
  // 50 gold would pay for a grenade, so an unchanged purse shows that the button gave up before
  // buying and was not short of money.
  archive.SetPlayerGold(50);
  StartWithButtons(false);
  Component::DestroyImmediate(control->gameObject());
  buttons->OnGrenadeClick();
  EXPECT_EQ(archive.GetPlayerGold(), 50);
}

TEST_F(TouchClickTest, EveryThrowCountsForTheStarWhichLightsOnce) {
  archive.SetGrenadeNum(5);
  StartWithButtons();
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  // The event carries no number, so the new count is stored before it is raised.
  archive.SetGrenadeNum(4);
  bus.TriggerEvent(EventStringEnum::OnGrenadeNumChanged);
  archive.SetGrenadeNum(0);
  bus.TriggerEvent(EventStringEnum::OnGrenadeNumChanged);
  // Star 1 lights once although two throws are reported. The second event takes the count from 4
  // to 0 and still adds just one: events are counted, not missing grenades.
  EXPECT_EQ(hooks.stars, std::vector<int>{1});
  EXPECT_EQ(hooks.firstGrenade, 2);
  EXPECT_EQ(hooks.starConditions, 2);
  EXPECT_TRUE(Shown("img_GrenadeBuy"));
}

TEST_F(TouchClickTest, MedicalKitHealsToFullAndTheBarClimbsInSteps) {
  struct Case {
    const char* label;
    int health, kits, gold;
    int kitsAfter, goldAfter;
    size_t steps;
  };
  // 70 to 100 takes 3 steps and 55 to 100 takes 5, which fits steps of ten with a shorter last
  // one. In the third case the kit is bought for 5 gold and used at once, so both numbers end at
  // 0.
  const Case cases[] = {
      {"Wounded", 70, 2, 0, 1, 0, 3},
      {"FullHealthStillUsesAKit", 100, 2, 0, 1, 0, 0},
      {"NoneLeftBoughtForGold", 55, 0, 5, 0, 0, 5},
  };
  StartWithButtons();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    hooks.health = c.health;
    // The cases share one mission, so the per-case records are emptied first. healthEffects is
    // left to add up, and the 3 checked after the loop means one effect per case, full health
    // included.
    hooks.healthSteps.clear();
    hooks.infoRefreshes.clear();
    archive.SetCureNum(c.kits);
    archive.SetPlayerGold(c.gold);
    buttons->OnCureClick();
    // Time for the bar to finish climbing before the steps are counted.
    driver->RunFor(1.0f);
    EXPECT_EQ(hooks.health, 100);
    EXPECT_EQ(archive.GetCureNum(), c.kitsAfter);
    EXPECT_EQ(archive.GetPlayerGold(), c.goldAfter);
    EXPECT_EQ(hooks.healthSteps.size(), c.steps);
    EXPECT_EQ(hooks.infoRefreshes, std::vector<bool>{false});
    EXPECT_EQ(TextOf("tx_CureCount"), std::to_string(c.kitsAfter));
  }
  EXPECT_EQ(hooks.healthEffects, 3);
}

TEST_F(TouchClickTest, NoMedicalKitAndTooLittleGoldOnlyShowsTheHint) {
  StartWithButtons();
  // Stored after the start this time: the button must go by the archive as it is at the click.
  archive.SetCureNum(0);
  archive.SetPlayerGold(4);
  hooks.health = 40;
  buttons->OnCureClick();
  EXPECT_EQ(hooks.health, 40);
  EXPECT_EQ(archive.GetCureNum(), 0);
  EXPECT_EQ(hooks.healthEffects, 0);
  driver->RunFor(0.8f);
  EXPECT_FLOAT_EQ(TipsAlpha(), 1.0f);  // this hint stays 1 s
  // 1.8 s in all, enough for the longer hold and the fade.
  driver->RunFor(1.0f);
  EXPECT_FLOAT_EQ(TipsAlpha(), 0.0f);
}

TEST_F(TouchClickTest, WeaponSwitchGoesToTheOtherEquippedWeapon) {
  archive.SetPlayerLastUsedWeaponName("Desert");
  StartWithButtons();
  ASSERT_EQ(UIBattleData::Instance().CurrentWeaponItem->WeaponName(), "Desert");
  buttons->OnChangeWeaponClick();
  EXPECT_EQ(UIBattleData::Instance().CurrentWeaponItem->WeaponName(), "MP5K");
  EXPECT_EQ(player->CurrentWeaponName.Get(), "MP5K");
  // The switch is also written to the archive, which is where the starting weapon is taken from.
  EXPECT_EQ(archive.GetPlayerLastUsedWeaponName(), "MP5K");
  buttons->OnChangeWeaponClick();
  EXPECT_EQ(player->CurrentWeaponName.Get(), "Desert");
}

TEST_F(TouchClickTest, AmmunitionReadoutFollowsTheHeldWeapon) {
  archive.SetPlayerLastUsedWeaponName("MP5K");
  // Of the 75 stored bullets 30 are in the clip, so the readout splits them into 30 and 45.
  archive.SetWeaponBulletCount("MP5K", 75);
  StartWithButtons();
  EXPECT_EQ(TextOf("tx_Ammo"), "30");
  EXPECT_EQ(TextOf("tx_Clip"), "45");
  // Set behind the UI's back with no event raised, so the readout has to pick it up in the next
  // step.
  KitWeapon("MP5K")->ammoCount = 12;
  Step();
  EXPECT_EQ(TextOf("tx_Ammo"), "12");
}

TEST_F(TouchClickTest, SticksFeedTheKitWhileActive) {
  StartWithButtons();
  // Added before the sticks, so that they have an input to connect to. The checks follow without a
  // step, so the connection is made as the components are added.
  auto* input = playerObject->AddComponent<kits::fps::FirstPersonInput>();
  GameObject* sticks = GameObject::Create("Sticks");
  sticks->AddComponent<LookController>();
  sticks->AddComponent<InputController>();
  EXPECT_TRUE(input->lookAxisSource);
  EXPECT_TRUE(input->moveAxisSource);
  EXPECT_FLOAT_EQ(input->moveAxisSource("Horizontal"), 0.0f);
  sticks->SetActive(false);
  // Both sources are cleared again, so the kit does not keep asking sticks that are switched off.
  EXPECT_FALSE(input->lookAxisSource);
  EXPECT_FALSE(input->moveAxisSource);
}

}  // namespace
}  // namespace game::testing
