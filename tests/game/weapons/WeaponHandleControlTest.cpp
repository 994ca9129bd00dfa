// The mission's weapon bridge against the real kit: weapons and grenades handed out at mission
// start, the ammunition split, switching, throwing, and the two ammunition purchases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/persistence/ArchiveData.h"
#include "game/weapons/GrenadeNumDeal.h"
#include "tests/game/weapons/WeaponTestSupport.h"

namespace game::testing {
namespace {

// Each test stores values in ArchiveData, calls StartMission, then acts through the weapon bridge
// or the kit and compares the kit's rounds, the current item and the save. The order matters:
// hand-out, ammunition split and first weapon come from what is stored when the mission starts, so
// a value written later shows only through a call that reads it again. Loops over cases destroy
// player, bridge and catalogue at the end of each pass. The event bus and UIBattleData are shared
// singletons that outlive a mission, so tests reset what they leave there.
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

class WeaponHandleControlTest : public MissionTest {
 protected:
  // Listeners capture locals of the test body by reference. Those are gone by now, so the bus is
  // emptied before the base tear-down can raise an event.
  void TearDown() override {
    Bus().Clear();
    MissionTest::TearDown();
  }
  ArchiveData& archive = ArchiveData::Instance();
  // Looked up on each call instead of kept, because the looping tests destroy the player and a
  // stored pointer would dangle.
  kits::fps::Weapon* Grenade() const { return KitWeapon("Grenade"); }
  // Dereferences the lookup unchecked, so the name must be a weapon the test player carries. Being
  // carried is not being owned: AWM hangs below the camera and is still absent from the inventory.
  bool Owns(std::string_view name) const { return inventory->HaveItem(KitWeapon(name)->itemType.get()); }
};

// Stored grenades -> the one in the hand and the spare ones the kit gets.
TEST_F(WeaponHandleControlTest, GrenadeCountsAtMissionStart) {
  struct Case {
    int stored, inHand, spare;
  };
  // One grenade goes to the hand and the rest are spare: 10 gives 1 + 9, while 0 gives 0 + 0 and
  // not a spare count of -1.
  for (Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{10, 1, 9}}) {
    SCOPED_TRACE(c.stored);
    archive.SetGrenadeNum(c.stored);
    StartMission();
    EXPECT_TRUE(Owns("Grenade"));  // added even when empty
    EXPECT_EQ(Grenade()->ammoCount, c.inHand);
    EXPECT_EQ(Spare("Grenade"), c.spare);
    EXPECT_TRUE(engine::Log::Contains("Grenade Unit   grenade Num " + std::to_string(c.spare)));
    EXPECT_EQ(archive.GetGrenadeNum(), c.stored);  // the save is not touched by handing out
    // The hand is taken off only once a mission: a later hand-out gives every stored grenade.
    if (c.stored > 0) {
      // With 10 stored the spare count goes from 9 to 9 + 10 = 19; with 1 stored it goes from 0 to
      // 1.
      control->DealGrenadeState();
      EXPECT_EQ(Spare("Grenade"), c.spare + c.stored);
    }
    // Destroyed at once, so that the next pass starts with a single player, bridge and catalogue.
    Component::DestroyImmediate(playerObject);
    Component::DestroyImmediate(control->gameObject());
    Component::DestroyImmediate(catalogue->gameObject());
  }
}

// Stored total -> loaded and spare rounds at mission start (MP5K: magazine of 30).
TEST_F(WeaponHandleControlTest, AmmunitionSplitAtStartUp) {
  struct Case {
    std::optional<int> stored;
    int loaded, spare;
  };
  // The magazine is filled first and the remainder is spare: 31 gives 30 + 1, and the default of
  // 180 gives 30 + 150.
  for (Case c : {Case{25, 25, 0}, Case{30, 30, 0}, Case{31, 30, 1}, Case{100, 30, 70}, Case{0, 0, 0},
                 Case{std::nullopt, 30, 150} /* the record's 180 */}) {
    SCOPED_TRACE(c.stored.value_or(-1));
    // The case without a value must delete the key, since the pass before it left 0 stored, and a
    // stored 0 counts as a real total that hides the default.
    if (c.stored)
      archive.SetWeaponBulletCount("MP5K", *c.stored);
    else
      engine::PlayerPrefs::DeleteKey("WeaponBullet_MP5K");
    StartMission();
    EXPECT_EQ(KitWeapon("MP5K")->ammoCount, c.loaded);
    EXPECT_EQ(Spare("MP5K"), c.spare);
    Component::DestroyImmediate(playerObject);
    Component::DestroyImmediate(control->gameObject());
    Component::DestroyImmediate(catalogue->gameObject());
  }
}

TEST_F(WeaponHandleControlTest, LastUsedWeaponDecidesWhatIsHeldFirst) {
  struct Case {
    const char* slot0;
    const char* slot1;
    const char* last;
    int grenades;
    // Kept apart from the held weapon because the two can differ: in the last case the kit wields
    // the grenade while the HUD data has no current item.
    const char* current;  ///< CurrentWeaponItem's name, "" = none
    const char* held;     ///< what the kit wields
  };
  const Case cases[] = {
      {"Desert", "MP5K", "MP5K", 10, "MP5K", "MP5K"},
      {"Desert", "MP5K", "AWM", 10, "Desert", "Desert"},  // not equipped: slot 0
      {"M4A1", "MP5K", "", 10, "M4A1", "M4A1"},
      // Grenade last with none left: no extra request and nothing current.
      {"Grenade", "MP5K", "Grenade", 0, "", "Grenade"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    archive.SetEquipmentWeapons(0, c.slot0);
    archive.SetEquipmentWeapons(1, c.slot1);
    archive.SetPlayerLastUsedWeaponName(c.last);
    archive.SetGrenadeNum(c.grenades);
    StartMission();
    WeaponItem* current = UIBattleData::Instance().CurrentWeaponItem;
    EXPECT_EQ(current ? current->WeaponName() : std::string(), c.current);
    EXPECT_EQ(player->CurrentWeaponName.Get(), c.held);
    EXPECT_FALSE(Owns("AWM"));  // only the equipped weapons and the grenade are given
    // The item belongs to the catalogue destroyed below. Left set, the pointer would dangle, and
    // the last case, which expects none, would read it.
    UIBattleData::Instance().CurrentWeaponItem = nullptr;
    Component::DestroyImmediate(playerObject);
    Component::DestroyImmediate(control->gameObject());
    Component::DestroyImmediate(catalogue->gameObject());
  }
}

TEST_F(WeaponHandleControlTest, SwitchingIsRefusedForUnownedWeaponsAndWhileDead) {
  StartMission();
  EXPECT_TRUE(control->SetWeaponByName("MP5K"));
  EXPECT_EQ(UIBattleData::Instance().CurrentWeaponItem->WeaponName(), "MP5K");
  EXPECT_FALSE(control->SetWeaponByName("AWM"));  // not owned
  EXPECT_FALSE(control->SetWeaponByName("Nope"));
  EXPECT_EQ(UIBattleData::Instance().CurrentWeaponItem->WeaponName(), "MP5K");
  // Hands the weapon to the running mission, after which the call refused above succeeds.
  control->UpdateWeaponItemState(*catalogue->GetWeaponItemByName("AWM"));  // bought during the mission
  EXPECT_TRUE(control->SetWeaponByName("AWM"));

  player->Dead.Start();
  EXPECT_FALSE(control->SetWeaponByName("Desert"));
  EXPECT_EQ(control->GetCurrentWeaponName(), "");
  EXPECT_EQ(control->GetCurrentWeaponItemAmmoClipCount(), 0);
  control->UseGrenadeWeaponItem();
  EXPECT_FALSE(control->isUseGrenade);
  // Death blanks the getters but not the stored item, so the refused switch and the refused throw
  // both leave AWM here.
  EXPECT_EQ(UIBattleData::Instance().CurrentWeaponItem->WeaponName(), "AWM");
}

TEST_F(WeaponHandleControlTest, AThrowSwitchesBackAfterItsTimerOnce) {
  StartMission();
  int changed = 0;
  auto token = Bus().AddEventListener(EventStringEnum::OnGrenadeNumChanged, [&changed] { ++changed; });
  // Copied before the throw, as the name the kit has to return to.
  std::string gun = UIBattleData::Instance().CurrentWeaponItem->WeaponName();
  control->UseGrenadeWeaponItem();
  EXPECT_TRUE(control->isUseGrenade);
  Step();
  EXPECT_EQ(player->CurrentWeaponName.Get(), "Grenade");
  EXPECT_TRUE(control->isFirstGrenade);
  EXPECT_TRUE(player->Attack.Active());
  driver->RunFor(0.5f);
  // This press comes about 0.5 s after the first. Some 0.7 s later the gun is back and the event
  // has come once, so the press neither queued a second throw nor held up the return.
  control->UseGrenadeWeaponItem();  // pressed again while the timer runs
  driver->RunFor(0.7f);
  EXPECT_EQ(player->CurrentWeaponName.Get(), gun);
  EXPECT_FALSE(control->isFirstGrenade);
  EXPECT_FALSE(control->isUseGrenade);
  EXPECT_EQ(changed, 1);
  Bus().RemoveEventListener(EventStringEnum::OnGrenadeNumChanged, token);
}

TEST_F(WeaponHandleControlTest, EveryActivationOfTheThrownGrenadeCountsAThrow) {
  archive.SetGrenadeNum(3);
  StartMission();
  // Read after the mission has started, so that only the throws below add to the difference.
  int version = archive.GetLocalSavedVersion();
  GameObject* thrown = GameObject::Create("ThrownGrenade");
  auto* deal = thrown->AddComponent<GrenadeNumDeal>();  // the first throw
  EXPECT_EQ(deal->i, 1);
  EXPECT_EQ(archive.GetGrenadeNum(), 2);
  // Together with the first throw the count runs 3, 2, 1, 0, 0.
  for (int expected : {1, 0, 0}) {
    thrown->SetActive(false);
    thrown->SetActive(true);
    EXPECT_EQ(archive.GetGrenadeNum(), expected);  // never below 0
  }
  // One step for adding the component and three for the re-activations; the last one counts too,
  // although the number was already 0.
  EXPECT_EQ(archive.GetLocalSavedVersion(), version + 4);
  EXPECT_FALSE(player->Attack.TryStart());  // no shot or throw for 2 s
  driver->RunFor(2.05f);
  EXPECT_TRUE(player->Attack.TryStart());
}

// Magazine purchase: price = 2 x magazine size, bought only with strictly more cash.
TEST_F(WeaponHandleControlTest, BuyBulletNeedsMoreCashThanThePrice) {
  archive.SetPlayerLastUsedWeaponName("MP5K");
  archive.SetWeaponBulletCount("MP5K", 40);  // 30 loaded, 10 spare
  StartMission();
  ASSERT_EQ(player->CurrentWeaponName.Get(), "MP5K");
  int moneyEvents = 0;
  auto token = Bus().AddEventListener(EventStringEnum::OnMoneyNumChanged, [&moneyEvents](int) { ++moneyEvents; });
  archive.SetPlayerCash(60);
  EXPECT_FALSE(UIBattleAmmo::BuyBullet());
  EXPECT_EQ(archive.GetPlayerCash(), 60);
  EXPECT_EQ(Spare("MP5K"), 10);
  // One above the price of 2 x 30 = 60, which leaves 1.
  archive.SetPlayerCash(61);
  EXPECT_TRUE(UIBattleAmmo::BuyBullet());
  EXPECT_EQ(archive.GetPlayerCash(), 1);
  EXPECT_EQ(Spare("MP5K"), 40);
  // The stored total covers loaded and spare rounds: 30 + 40.
  EXPECT_EQ(archive.GetWeaponBulletCount("MP5K"), 70);
  // The listener was there for both SetPlayerCash calls and the refused purchase, so only a
  // completed purchase raises the event.
  EXPECT_EQ(moneyEvents, 1);
  // In battle only when the weapon is out of rounds altogether.
  archive.SetPlayerCash(1000);
  // Cash is ample here, so the refusal comes from the rounds left, 30 loaded and 40 spare.
  EXPECT_FALSE(UIBattleAmmo::BuyBulletInBattle());
  KitWeapon("MP5K")->ammoCount = 0;
  // Spare rounds must go as well as loaded ones. The purchase then adds one magazine to nothing,
  // hence 30.
  player->CurrentWeaponClipCount.Set(0);
  EXPECT_TRUE(UIBattleAmmo::BuyBulletInBattle());
  EXPECT_EQ(Spare("MP5K"), 30);
  Bus().RemoveEventListener(EventStringEnum::OnMoneyNumChanged, token);
}

TEST_F(WeaponHandleControlTest, GrenadesAreNotBoughtAsMagazines) {
  archive.SetGrenadeNum(0);
  StartMission();
  ASSERT_TRUE(control->SetWeaponByName("Grenade"));
  // No grenades are left and cash would suffice, so only the kind of weapon can cause the refusal.
  EXPECT_FALSE(UIBattleAmmo::BuyBulletInBattle());
  EXPECT_EQ(archive.GetPlayerCash(), 1000);
  EXPECT_EQ(Spare("Grenade"), 0);
}

TEST_F(WeaponHandleControlTest, AnEmptyMagazineBuysOneBeforeTheAutomaticReload) {
  archive.SetPlayerLastUsedWeaponName("Desert");
  archive.SetWeaponBulletCount("Desert", 0);
  StartMission();
  ASSERT_EQ(player->CurrentWeaponName.Get(), "Desert");
  Step(20);  // past the wield time
  EXPECT_TRUE(player->AutoReload.Try());
  // Twice the Desert's magazine of 7.
  EXPECT_EQ(archive.GetPlayerCash(), 1000 - 14);
  EXPECT_TRUE(player->Reload.Active());
  // Reload start stores loaded + spare.
  EXPECT_EQ(archive.GetWeaponBulletCount("Desert"), 7);
}

TEST_F(WeaponHandleControlTest, EachShotAsksTheMissionForAReload) {
  HookRecorder hooks;
  hooks.InstallMission();
  StartMission();
  Step(20);
  player->Attack.TryStart();
  Step();
  player->Attack.Stop();
  // A lower bound, because the attack may fire more than once before it is stopped.
  EXPECT_GE(hooks.tryReloads, 1);
}

TEST_F(WeaponHandleControlTest, IconIsCachedPerHeldWeapon) {
  StartMission();
  auto icon = control->GetWeaponItemSprite();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon, UIBattleData::Instance().CurrentWeaponItem->whiteGunSprite);
  ASSERT_TRUE(control->SetWeaponByName("MP5K"));
  EXPECT_EQ(control->GetWeaponItemSprite(), catalogue->GetWeaponItemByName("MP5K")->whiteGunSprite);
  // The name the cached icon belongs to; it has to move with the weapon or the old picture would
  // be returned.
  EXPECT_EQ(control->_currentWeaponName, "MP5K");
}

TEST_F(WeaponHandleControlTest, SetCurrentWeaponClipCountUsesTheStoredTotal) {
  archive.SetPlayerLastUsedWeaponName("MP5K");
  StartMission();
  archive.SetWeaponBulletCount("MP5K", 45);
  control->SetCurrentWeaponClipCount();
  // The 30 loaded rounds are taken off the total: 45 - 30 = 15. A total of 10, below one magazine,
  // gives 0 and not -20.
  EXPECT_EQ(Spare("MP5K"), 15);
  archive.SetWeaponBulletCount("MP5K", 10);
  control->SetCurrentWeaponClipCount();
  EXPECT_EQ(Spare("MP5K"), 0);
}

TEST_F(WeaponHandleControlTest, ZoomActivityIsAnnouncedOnTheBus) {
  // The last used weapon is held first only if it is equipped; without this slot the mission would
  // start with slot 0.
  archive.SetEquipmentWeapons(1, "AWM");
  archive.SetPlayerLastUsedWeaponName("AWM");
  StartMission();
  std::vector<bool> seen;
  auto token = Bus().AddEventListener(EventStringEnum::OnAWMZoomSelected, [&seen](bool z) { seen.push_back(z); });
  Step(30);
  control->OnAWMZoom();
  control->OnAWMZoom();
  // The same call toggles: the first starts the zoom and the second ends it, each with one event.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  Bus().RemoveEventListener(EventStringEnum::OnAWMZoomSelected, token);
}

}  // namespace
}  // namespace game::testing
