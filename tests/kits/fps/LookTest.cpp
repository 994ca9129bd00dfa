#include <gtest/gtest.h>

#include <cmath>

#include "kits/fps/Crosshair.h"
#include "tests/kits/fps/FpsRig.h"

namespace fps_test {
namespace {

class LookTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rig = BuildPlayer();
    input = rig.player->AddComponent<kits::fps::FirstPersonInput>();
    // The game's look callback stands in for the touch pad.
    input->lookAxisSource = [this](std::string_view axis) {
      return axis == "Mouse X" ? lookX : axis == "Mouse Y" ? lookY : 0.0f;
    };
  }
  Rig rig;
  kits::fps::FirstPersonInput* input = nullptr;
  float lookX = 0.0f, lookY = 0.0f;
};

TEST_F(LookTest, TurnsBySensitivityWithinTheLimits) {
  // Placed by the level at yaw 270: the game allows 90 degrees either way.
  rig.player->transform()->SetEulerAngles({0, 270, 0});
  Step();
  rig.look->sensitivity = {3, 3};  // as the settings' sensitivity slider sets it
  lookX = 2.0f;
  Step();
  EXPECT_NEAR(rig.look->yaw(), 276.0f, 1e-3f);  // picked up the level's turn, then 2 x 3 degrees

  rig.look->SetYawLimits(270.0f - 90.0f, 270.0f + 90.0f);
  lookX = 10.0f;
  Step(10);
  EXPECT_NEAR(rig.look->yaw(), 360.0f, 1e-3f);
  lookX = -10.0f;
  Step(20);
  EXPECT_NEAR(rig.look->yaw(), 180.0f, 1e-3f);

  lookX = 0.0f;
  lookY = 10.0f;
  Step(10);
  EXPECT_NEAR(rig.look->pitch(), 80.0f, 1e-3f);           // pitch limit
  EXPECT_GT(rig.camera->transform()->forward().y, 0.9f);  // looking up

  input->allowGameplayInput = false;
  lookY = -10.0f;
  Step();
  EXPECT_NEAR(rig.look->pitch(), 80.0f, 1e-3f);
}

TEST_F(LookTest, LimitsSetRightAfterPlacingThePlayerKeepThePlacement) {
  // The level turns the player to -10 degrees (read back as 350) and allows 90 either way.
  rig.player->transform()->SetEulerAngles({0, -10, 0});
  rig.look->SetYawLimits(-100.0f, 80.0f);
  EXPECT_NEAR(rig.look->yaw(), -10.0f, 1e-3f);
  EXPECT_NEAR(rig.player->transform()->forward().x, -std::sin(10.0f * engine::Mathf::Deg2Rad), 1e-4f);
  lookX = -100.0f;
  Step();
  EXPECT_NEAR(rig.look->yaw(), -100.0f, 1e-3f);
}

TEST_F(LookTest, WithoutLimitsYawWrapsAround) {
  lookX = 50.0f;
  Step(3);
  EXPECT_NEAR(rig.look->yaw(), 30.0f, 1e-3f);  // 3 x 250 degrees = 750 = 30
}

TEST_F(LookTest, CrosshairBloomsWithShotsAndHidesWhileReloading) {
  auto* crosshair = rig.player->AddComponent<kits::fps::Crosshair>();
  crosshair->recovery = 1.0f;
  rig.weapons->RefreshWeapons();
  rig.events->AddItem.Try(rig.rifle, 1);
  rig.weapons->createShot = [](const kits::fps::ShotRequest&) { return static_cast<engine::GameObject*>(nullptr); };
  Step();
  EXPECT_FLOAT_EQ(crosshair->spread(), 0.0f);
  rig.events->Attack.TryStart();
  driver->RunFor(0.3f);
  rig.events->Attack.Stop();
  float bloomed = crosshair->spread();
  EXPECT_GT(bloomed, 2.0f);
  driver->RunFor(1.0f);
  EXPECT_LT(crosshair->spread(), bloomed);

  EXPECT_TRUE(crosshair->visible());
  rig.inventory->SetUnitCount(rig.rifleAmmo, 5);
  ASSERT_TRUE(rig.events->Reload.TryStart());
  EXPECT_FALSE(crosshair->visible());
}

}  // namespace
}  // namespace fps_test
