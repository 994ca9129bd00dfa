// The gun's muzzle: its marker gives shots a tracer start while the shot itself leaves the aim,
// and its flash shows for a moment on every shot, one object reused for the weapon's life.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "kits/fps/Register.h"
#include "kits/fps/Weapon.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using kits::fps::MuzzleFlash;
using kits::fps::ProjectileShooter;
using kits::fps::ShotRequest;

// Two crossed glow cards, as the game's flash is built.
constexpr const char* kFlash = R"({"name": "Flash", "active": false,
  "components": [{"type": "MuzzleFlash", "duration": 0.05}],
  "children": [
    {"name": "Star", "components": [{"type": "MeshRenderer", "mesh": "Quad",
                                     "material": {"shading": "unlit", "additive": true}}]},
    {"name": "Side", "euler": [0, -90, 0], "components": [{"type": "MeshRenderer", "mesh": "Quad",
                                     "material": {"shading": "unlit", "additive": true}}]}]})";

class MuzzleFlashTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::RegisterRenderComponents();
    kits::fps::RegisterFpsComponents();
    eye = GameObject::Create("Eye")->transform();
    eye->SetPosition({0, 1.6f, 0});
    flash = std::make_shared<engine::Template>();
    flash->root = engine::Json::parse(kFlash);
  }

  /// A gun under the eye whose model has a barrel tip marker (and a decoy named like it), built
  /// inactive so it wakes as a wielded weapon does. Without `withMuzzle`, a grenade-like hand.
  ProjectileShooter* MakeGun(bool withMuzzle, bool withFlash) {
    GameObject* gun = GameObject::Create("Gun");
    gun->SetActive(false);
    gun->transform()->SetParent(eye, false);
    gun->AddComponent<kits::fps::Weapon>();
    auto* shooter = gun->AddComponent<ProjectileShooter>();
    if (withFlash) shooter->muzzleFlash = {"Test/Flash", flash};
    GameObject* model = Child(gun->transform(), "Model", {0.12f, -0.1f, 0.4f});
    Child(model->transform(), "Receiver", {0, 0, 0})->AddComponent<engine::MeshRenderer>()->SetMesh("Cube");
    Child(model->transform(), "MuzzleBrake", {0, 0, 0.45f});
    // A weapon held inside this one keeps its own marker to itself.
    GameObject* inner = Child(model->transform(), "Underbarrel", {0, -0.05f, 0.2f});
    inner->AddComponent<kits::fps::Weapon>();
    Child(inner->transform(), "Muzzle", {0, 0, 0.1f});
    if (withMuzzle) muzzle = Child(model->transform(), "Muzzle", {0, 0, 0.5f})->transform();
    gun->SetActive(true);
    return shooter;
  }
  static GameObject* Child(Transform* parent, const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    return go;
  }
  ShotRequest Fire(ProjectileShooter* shooter) {
    ShotRequest got;
    shooter->Fire(*eye, 0.0f, [&got](const ShotRequest& shot) -> GameObject* {
      got = shot;
      return nullptr;
    });
    return got;
  }

  Transform* eye = nullptr;
  Transform* muzzle = nullptr;
  std::shared_ptr<engine::Template> flash;
};

TEST_F(MuzzleFlashTest, ShotsLeaveTheAimAndCarryTheBarrelTip) {
  ProjectileShooter* gun = MakeGun(true, false);
  ASSERT_EQ(gun->muzzlePoint(), muzzle) << "the marker by its exact name, not inside another weapon";
  eye->SetEulerAngles({-10, 30, 0});  // the marker follows the view; the request reads it at the shot
  ShotRequest shot = Fire(gun);
  EXPECT_EQ(shot.position, eye->position()) << "the ray still starts at the aim";
  ASSERT_TRUE(shot.muzzlePoint.has_value());
  EXPECT_LT(glm::distance(*shot.muzzlePoint, muzzle->position()), 1e-5f);
  EXPECT_GT(glm::distance(*shot.muzzlePoint, eye->position()), 0.5f);

  ProjectileShooter* hand = MakeGun(false, false);
  EXPECT_EQ(hand->muzzlePoint(), nullptr);
  EXPECT_FALSE(Fire(hand).muzzlePoint.has_value());
  EXPECT_EQ(hand->flash(), nullptr);
}

TEST_F(MuzzleFlashTest, FlashShowsBrieflyOnEveryShotAndIsReused) {
  ProjectileShooter* gun = MakeGun(true, true);
  MuzzleFlash* fx = gun->flash();
  ASSERT_NE(fx, nullptr);
  GameObject* flashObject = fx->gameObject();
  EXPECT_EQ(flashObject->transform()->parent(), muzzle) << "built at the barrel tip";
  EXPECT_FALSE(flashObject->activeSelf()) << "hidden until the first shot";
  for (auto* r : flashObject->GetComponentsInChildren<engine::MeshRenderer>(true))
    EXPECT_TRUE(r->viewModel) << "drawn over the world with the gun";

  std::vector<float> rolls;
  for (int shot = 0; shot < 3; ++shot) {
    SCOPED_TRACE(shot);
    Fire(gun);
    EXPECT_EQ(gun->flash(), fx) << "the same flash each shot";
    EXPECT_TRUE(flashObject->activeInHierarchy());
    EXPECT_TRUE(fx->showing());
    rolls.push_back(fx->roll());
    Step(2);  // 33 ms: still out
    EXPECT_TRUE(flashObject->activeInHierarchy());
    Step(2);  // past 50 ms: gone
    EXPECT_FALSE(flashObject->activeInHierarchy());
    EXPECT_FALSE(fx->showing());
  }
  EXPECT_NE(rolls[0], rolls[1]);
  EXPECT_NE(rolls[1], rolls[2]);
  EXPECT_EQ(muzzle->childCount(), 1) << "no flash made per shot";

  // Put away mid-flash, the gun comes back out without the old flash.
  Fire(gun);
  gun->gameObject()->SetActive(false);
  driver->RunFor(0.02f);
  gun->gameObject()->SetActive(true);
  EXPECT_FALSE(flashObject->activeInHierarchy());
  EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST_F(MuzzleFlashTest, AFlashAlreadyBelowTheWeaponIsUsedNotDoubled) {
  ProjectileShooter* gun = MakeGun(true, true);
  // A copy of the armed gun carries the flash along; it must not build a second one.
  GameObject* copy = engine::Instantiate(gun->gameObject(), eye);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<ProjectileShooter>();
  ASSERT_NE(copied->muzzlePoint(), nullptr);
  EXPECT_EQ(copied->muzzlePoint()->childCount(), 1);
  ASSERT_NE(copied->flash(), nullptr);
  EXPECT_EQ(copied->flash()->transform()->parent(), copied->muzzlePoint());
  EXPECT_NE(copied->flash(), gun->flash());
  Fire(copied);
  EXPECT_TRUE(copied->flash()->showing());
  EXPECT_FALSE(gun->flash()->showing());
}

TEST_F(MuzzleFlashTest, HeldWeaponsDrawAsViewModelAndOthersDoNot) {
  for (bool held : {true, false}) {
    SCOPED_TRACE(held);
    GameObject* gun = GameObject::Create("Gun");
    gun->SetActive(false);
    auto* weapon = gun->AddComponent<kits::fps::Weapon>();
    weapon->viewModel = held;
    GameObject* part = Child(gun->transform(), "Barrel", {0, 0, 0.3f});
    auto* barrel = part->AddComponent<engine::MeshRenderer>();
    barrel->viewModel = !held;  // the weapon's word wins over the part's
    GameObject* hand = Child(part->transform(), "Hand", {0, -0.05f, 0});
    auto* glove = hand->AddComponent<engine::MeshRenderer>();
    gun->SetActive(true);
    EXPECT_EQ(barrel->viewModel, held);
    EXPECT_EQ(glove->viewModel, held);
  }
}

TEST_F(MuzzleFlashTest, FlashWithoutItsComponentIsReportedAndSkipped) {
  flash->root = engine::Json::parse(R"({"name": "NotAFlash"})");
  ProjectileShooter* gun = MakeGun(true, true);
  EXPECT_EQ(gun->flash(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("has no MuzzleFlash", engine::LogLevel::Error));
  Fire(gun);  // fires as before
}

}  // namespace
