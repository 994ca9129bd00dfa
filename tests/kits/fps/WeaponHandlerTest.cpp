#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/kits/fps/FpsRig.h"

namespace fps_test {
namespace {

using kits::fps::ShotRequest;
using kits::fps::Weapon;

class WeaponHandlerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rig = BuildPlayer();
    rig.weapons->createShot = [this](const ShotRequest& shot) -> engine::GameObject* {
      shots.push_back(shot);
      return nullptr;
    };
  }
  /// Gives the rifle with `spare` spare rounds and wields it.
  void GiveRifle(int spare) {
    ASSERT_TRUE(rig.events->AddItem.Try(rig.rifle, 1));
    rig.inventory->SetUnitCount(rig.rifleAmmo, spare);
    ASSERT_EQ(rig.events->CurrentWeaponName.Get(), "Rifle");
  }

  Rig rig;
  std::vector<ShotRequest> shots;
};

TEST_F(WeaponHandlerTest, WieldsOnlyOwnedWeaponsByName) {
  ASSERT_TRUE(rig.events->AddItem.Try(rig.rifle, 1));
  ASSERT_TRUE(rig.events->AddItem.Try(rig.sniper, 1));
  // The first weapon added is wielded while the player holds nothing.
  EXPECT_EQ(rig.events->CurrentWeaponName.Get(), "Rifle");

  struct Case {
    const char* name;
    bool accepted;
    const char* heldAfter;
  } cases[] = {
      {"Sniper", true, "Sniper"},   {"Pistol", false, "Sniper"},  // below the player but not owned
      {"Minigun", false, "Sniper"},                               // no such weapon
      {"", false, "Sniper"},        {"Rifle", true, "Rifle"},    {"Rifle", true, "Rifle"},  // already held
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rig.events->SetWeaponByName.Try(c.name), c.accepted) << c.name;
    EXPECT_EQ(rig.events->CurrentWeaponName.Get(), c.heldAfter) << c.name;
  }
  // Only the held weapon's object is out.
  EXPECT_TRUE(rig.Weapon("Rifle")->gameObject()->activeSelf());
  EXPECT_FALSE(rig.Weapon("Sniper")->gameObject()->activeSelf());
  EXPECT_EQ(rig.events->CurrentWeaponMaxAmmoCount.Get(), 5);

  rig.damage->Damage(1000.0f);
  ASSERT_TRUE(rig.events->Dead.Active());
  EXPECT_FALSE(rig.events->SetWeaponByName.Try("Sniper"));
  EXPECT_EQ(rig.events->CurrentWeaponName.Get(), "Rifle");
}

TEST_F(WeaponHandlerTest, FiresThroughTheCallbackAtTheFireRate) {
  GiveRifle(0);
  rig.Weapon("Rifle")->itemType->capacity = 100;
  rig.events->CurrentWeaponAmmoCount.Set(100);
  Step();
  ASSERT_TRUE(rig.events->Attack.TryStart());
  Step();
  ASSERT_EQ(shots.size(), 1u);  // the first shot goes at once
  driver->RunFor(0.95f);
  EXPECT_EQ(shots.size(), 10u);  // 10 shots per second
  EXPECT_EQ(rig.events->CurrentWeaponAmmoCount.Get(), 90);

  const ShotRequest& s = shots.front();
  EXPECT_EQ(s.weapon, rig.Weapon("Rifle"));
  EXPECT_EQ(s.shooter, rig.player);
  EXPECT_FLOAT_EQ(s.damage, 12.0f);
  EXPECT_NEAR(s.position.y, 1.6f, 1e-4f);  // from the eye
  EXPECT_NEAR(glm::dot(s.rotation * engine::Vec3::forward, engine::Vec3::forward), 1.0f, 1e-4f);

  rig.events->Attack.Stop();
  driver->RunFor(0.5f);
  EXPECT_EQ(shots.size(), 10u);
}

TEST_F(WeaponHandlerTest, EmptyMagazineReloadsFromTheBankAfterTheReloadDuration) {
  GiveRifle(7);
  int removed = 0, reloadsStarted = 0, autoReloadHooks = 0;
  rig.inventory->onUnitsRemoved = [&](Weapon& w, int amount) {
    EXPECT_EQ(&w, rig.Weapon("Rifle"));
    removed += amount;
  };
  rig.weapons->onReloadStarted = [&](Weapon&) {
    ++reloadsStarted;
    // The kit's own start has happened: the reload is running when the game hears of it.
    EXPECT_TRUE(rig.events->Reload.Active());
  };
  rig.weapons->beforeAutoReload = [&](Weapon&) { ++autoReloadHooks; };

  rig.events->Attack.TryStart();
  driver->RunFor(0.55f);  // five shots empty the magazine
  EXPECT_EQ(shots.size(), 5u);
  EXPECT_EQ(removed, 5);
  EXPECT_EQ(rig.events->CurrentWeaponAmmoCount.Get(), 0);
  EXPECT_TRUE(rig.events->Reload.Active());  // the dry trigger tried the automatic reload
  EXPECT_EQ(reloadsStarted, 1);
  EXPECT_EQ(autoReloadHooks, 1);
  EXPECT_EQ(rig.events->CurrentWeaponClipCount.Get(), 7);  // nothing moves before the end

  driver->RunFor(0.8f);
  EXPECT_TRUE(rig.events->Reload.Active());
  driver->RunFor(0.25f);
  EXPECT_FALSE(rig.events->Reload.Active());
  EXPECT_EQ(rig.events->CurrentWeaponClipCount.Get(), 2);
  // The held trigger fires again from the new magazine; no round is lost or made up.
  EXPECT_GT(shots.size(), 5u);
  EXPECT_EQ(shots.size() + rig.events->CurrentWeaponAmmoCount.Get(), 10u);
}

TEST_F(WeaponHandlerTest, ReloadStartsOnlyWithRoomAndSpareRounds) {
  GiveRifle(0);
  Step();
  struct Case {
    const char* what;
    int loaded, spare;
    bool manual, automatic;
  } cases[] = {
      {"empty bank", 0, 0, false, false},
      {"full magazine", 5, 4, false, false},
      {"part-used magazine", 3, 4, true, false},  // automatic reloads wait for an empty magazine
      {"empty magazine", 0, 4, true, true},
  };
  for (const auto& c : cases) {
    rig.events->CurrentWeaponAmmoCount.Set(c.loaded);
    rig.events->CurrentWeaponClipCount.Set(c.spare);
    EXPECT_EQ(rig.events->AutoReload.Try(), c.automatic) << c.what;
    rig.events->Reload.Stop();
    EXPECT_EQ(rig.events->Reload.TryStart(), c.manual) << c.what;
    rig.events->Reload.Stop();
  }
  rig.weapons->autoReload = false;
  EXPECT_FALSE(rig.events->AutoReload.Try());
}

TEST_F(WeaponHandlerTest, ReloadCutShortMovesNothing) {
  GiveRifle(9);
  rig.events->AddItem.Try(rig.sniper, 1);
  rig.events->CurrentWeaponAmmoCount.Set(1);
  Step();
  ASSERT_TRUE(rig.events->Reload.TryStart());
  driver->RunFor(0.5f);
  ASSERT_TRUE(rig.events->SetWeaponByName.Try("Sniper"));
  EXPECT_FALSE(rig.events->Reload.Active());
  driver->RunFor(1.0f);
  rig.events->SetWeaponByName.Try("Rifle");
  EXPECT_EQ(rig.events->CurrentWeaponAmmoCount.Get(), 1);
  EXPECT_EQ(rig.events->CurrentWeaponClipCount.Get(), 9);
}

TEST_F(WeaponHandlerTest, ZoomMovesTheCameraFieldOfViewAndBack) {
  rig.camera->fieldOfView = 60.0f;
  GiveRifle(3);
  rig.events->AddItem.Try(rig.sniper, 1);
  Step();
  EXPECT_FALSE(rig.events->Zoom.TryStart());  // the rifle has no zoom

  rig.events->SetWeaponByName.Try("Sniper");
  rig.inventory->SetUnitCount(rig.sniperAmmo, 6);
  int zoomStarts = 0, zoomStops = 0;
  rig.events->Zoom.AddStartListener([&] { ++zoomStarts; });
  rig.events->Zoom.AddStopListener([&] { ++zoomStops; });
  ASSERT_TRUE(rig.events->Zoom.TryStart());
  driver->RunFor(0.1f);
  EXPECT_GT(rig.camera->fieldOfView, 20.0f);  // on its way
  EXPECT_LT(rig.camera->fieldOfView, 60.0f);
  driver->RunFor(0.2f);
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 20.0f);

  // A reload drops the scope, and no zoom while it runs.
  rig.events->CurrentWeaponAmmoCount.Set(0);
  ASSERT_TRUE(rig.events->Reload.TryStart());
  EXPECT_FALSE(rig.events->Zoom.Active());
  EXPECT_FALSE(rig.events->Zoom.TryStart());
  driver->RunFor(0.3f);
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 60.0f);
  EXPECT_EQ(zoomStarts, 1);
  EXPECT_EQ(zoomStops, 1);
}

TEST_F(WeaponHandlerTest, StartedCallbackSeesTheWeaponsOnceAndLateRegistrationRunsAtOnce) {
  // The game's start-up hand-out: a stored total of 25 for a magazine of 30 loads 25, spare 0.
  rig.rifle->capacity = 30;
  int calls = 0;
  rig.weapons->SetStartedCallback([&](kits::fps::WeaponHandler& h) {
    ++calls;
    Weapon* w = h.FindWeapon("Rifle");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ammoCount, 5);  // full as built (capacity 5 when it woke)
    w->ammoCount = 25;
    rig.inventory->SetUnitCount(w->unitType(), 0);
  });
  EXPECT_EQ(calls, 0);
  Step();
  EXPECT_EQ(calls, 1);
  Step(3);
  EXPECT_EQ(calls, 1);
  GiveRifle(0);
  EXPECT_EQ(rig.events->CurrentWeaponAmmoCount.Get(), 25);

  int late = 0;
  rig.weapons->SetStartedCallback([&](kits::fps::WeaponHandler&) { ++late; });
  EXPECT_EQ(late, 1);
}

TEST_F(WeaponHandlerTest, BlockedAttackWaitsForItsNextAllowedStartTime) {
  GiveRifle(0);
  Step();
  ASSERT_TRUE(rig.events->Attack.TryStart());
  Step();
  ASSERT_EQ(shots.size(), 1u);
  rig.events->Attack.Stop(2.0f);  // as after a grenade throw
  EXPECT_NEAR(rig.events->Attack.NextAllowedStartTime(), engine::Time::time() + 2.0, 1e-4);
  EXPECT_FALSE(rig.events->Attack.TryStart());
  driver->RunFor(1.9f);
  EXPECT_FALSE(rig.events->Attack.TryStart());
  driver->RunFor(0.2f);
  EXPECT_TRUE(rig.events->Attack.TryStart());
}

TEST_F(WeaponHandlerTest, ValuesReadZeroWithoutAWeaponAndClampWhenSet) {
  EXPECT_EQ(rig.events->CurrentWeaponName.Get(), "");
  EXPECT_EQ(rig.events->CurrentWeaponAmmoCount.Get(), 0);
  EXPECT_FALSE(rig.events->Attack.TryStart());  // nothing to fire
  GiveRifle(4);
  int heard = -1;
  rig.events->CurrentWeaponAmmoCount.AddListener([&](const int& v) { heard = v; });
  rig.events->CurrentWeaponAmmoCount.Set(99);
  EXPECT_EQ(heard, 5);  // listeners hear what the value reads as
  rig.events->CurrentWeaponClipCount.Set(-3);
  EXPECT_EQ(rig.events->CurrentWeaponClipCount.Get(), 0);
  EXPECT_FLOAT_EQ(rig.events->CurrentWeaponReloadDuration.Get(), 1.0f);
}

TEST_F(WeaponHandlerTest, WieldTimeHoldsTheFirstShot) {
  rig.Weapon("Rifle")->wieldDuration = 0.5f;
  GiveRifle(0);
  rig.events->Attack.TryStart();
  driver->RunFor(0.4f);
  EXPECT_TRUE(shots.empty());
  EXPECT_FALSE(rig.events->CurrentWeaponWielded.Get());
  driver->RunFor(0.15f);
  EXPECT_EQ(shots.size(), 1u);
}

}  // namespace
}  // namespace fps_test
