#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Renderer.h"
#include "kits/fps/Crosshair.h"
#include "kits/fps/Register.h"
#include "kits/touch/TouchControls.h"
#include "tests/kits/fps/FpsRig.h"

namespace fps_test {
namespace {

using engine::GameObject;

class PlayerTemplateTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "fps" / "content"};
  }
  void SetUp() override {
    EngineTest::SetUp();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    kits::fps::RegisterFpsComponents();
  }
};

TEST_F(PlayerTemplateTest, PlayerFromDataIsArmedAndPlayable) {
  auto player = engine::Resources::Load<engine::Template>("Fps/Player");
  ASSERT_TRUE(player);
  GameObject* go = engine::Instantiate(*player, {0, 1, 0}, engine::Quat::identity);
  ASSERT_NE(go, nullptr) << (engine::Log::Errors().empty() ? "" : engine::Log::Errors().back());
  auto* events = go->GetComponent<kits::fps::PlayerEventHandler>();
  ASSERT_NE(events, nullptr);
  Step();
  EXPECT_EQ(events->CurrentWeaponName.Get(), "Rifle");
  EXPECT_EQ(events->CurrentWeaponAmmoCount.Get(), 30);
  EXPECT_EQ(events->CurrentWeaponClipCount.Get(), 60);
  EXPECT_EQ(go->GetComponent<kits::fps::WeaponHandler>()->weapons().size(), 2u);

  // The item types are shared: the game's catalogue changes a magazine size through its record.
  auto rifle = engine::Resources::Load<kits::fps::ItemType>("Fps/Items/Rifle");
  ASSERT_TRUE(rifle);
  rifle->capacity = 40;
  EXPECT_EQ(events->CurrentWeaponMaxAmmoCount.Get(), 40);

  driver->RunFor(0.3f);  // the rifle's wield time
  // Desktop fire: the left mouse button drives "Attack", which the input turns into shots.
  int shots = 0;
  go->GetComponent<kits::fps::WeaponHandler>()->createShot = [&](const kits::fps::ShotRequest&) {
    ++shots;
    return static_cast<GameObject*>(nullptr);
  };
  engine::Input::State().KeyEvent(engine::KeyCode::Mouse0, true);
  driver->RunFor(0.5f);
  engine::Input::State().KeyEvent(engine::KeyCode::Mouse0, false);
  Step(2);
  EXPECT_FALSE(events->Attack.Active());
  EXPECT_EQ(shots, 4);  // 8 per second

  // W walks forward (+Z) on the character controller.
  float z = go->transform()->position().z;
  engine::Input::State().KeyEvent(engine::KeyCode::W, true);
  driver->RunFor(0.5f);
  engine::Input::State().KeyEvent(engine::KeyCode::W, false);
  EXPECT_NEAR(go->transform()->position().z - z, 2.0f, 0.2f);

  // Switching input off at the end of a mission: the button no longer fires.
  go->GetComponent<kits::fps::FirstPersonInput>()->allowGameplayInput = false;
  engine::Input::State().KeyEvent(engine::KeyCode::Mouse0, true);
  driver->RunFor(0.3f);
  EXPECT_FALSE(events->Attack.Active());
  EXPECT_EQ(shots, 4);
}

TEST_F(PlayerTemplateTest, BadItemTypesAreRefusedWithTheReason) {
  struct Case {
    const char* path;
    const char* reason;
  } cases[] = {
      {"Fps/Bad/UnknownKind", "kind: expected"},
      {"Fps/Bad/UnitNotAUnit", "is not a Unit type"},
      {"Fps/Bad/SelfUnit", "leads back to this item type"},
      {"Fps/Bad/NoName", "displayName: must not be empty"},
      {"Fps/Bad/NotJson", "invalid JSON"},
  };
  for (const auto& c : cases) {
    engine::Log::Clear();
    EXPECT_EQ(engine::Resources::Load<kits::fps::ItemType>(c.path), nullptr) << c.path;
    EXPECT_TRUE(engine::Log::Contains(c.reason, engine::LogLevel::Error)) << c.path;
  }
  // A bad field in a weapon names the field and builds nothing.
  engine::Log::Clear();
  auto bad = engine::Resources::Load<engine::Template>("Fps/BadWeapon");
  ASSERT_TRUE(bad);
  EXPECT_EQ(engine::Instantiate(*bad), nullptr);
  EXPECT_TRUE(engine::Log::Contains("fireRate", engine::LogLevel::Error));
}

}  // namespace
}  // namespace fps_test
