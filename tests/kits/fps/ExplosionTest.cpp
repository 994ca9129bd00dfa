/*
 * Sets off explosions among box colliders and checks who is hurt, how much and how often. Target
 * records the damage that reaches it, and Blast builds an explosion with round numbers that waits
 * until the test calls Explode. The later tests load a grenade template instead, which explodes by
 * its own fuse, so they advance time and look at the outcome, once thrown by a player and once
 * spawned from a pool.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "kits/fps/Explosion.h"
#include "kits/fps/Register.h"
#include "kits/pool/SpawnPool.h"
#include "tests/kits/fps/FpsRig.h"

namespace fps_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using kits::fps::DamageInfo;
using kits::fps::Explosion;

/// A receiver that remembers what reached it.
class Target : public engine::Component, public kits::fps::IDamageReceiver {
 public:
  // Amounts add up over several hits, while last keeps only the newest one.
  void ApplyDamage(const DamageInfo& info) override {
    taken += info.amount;
    ++hits;
    last = info;
  }
  float taken = 0.0f;
  int hits = 0;
  DamageInfo last;
};

class ExplosionTest : public testing_support::EngineTest {
 protected:
  // The grenade template and its item types are loaded from this content folder.
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "fps" / "content"};
  }
  void SetUp() override {
    EngineTest::SetUp();
    engine::RegisterPhysicsComponents();
    kits::fps::RegisterFpsComponents();
  }
  // The size goes to the collider and the scale stays 1, so distances in the tests can be worked
  // out from the centre and half the size.
  static GameObject* Box(const char* name, Vector3 at, Vector3 size = Vector3(1.0f)) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->size = size;
    return go;
  }
  static Target* BoxTarget(const char* name, Vector3 at) { return Box(name, at)->AddComponent<Target>(); }
  // Damage falls linearly from 100 at the centre to 50 at the radius: 100 * (1 - 0.5 * distance /
  // 5).
  static Explosion* Blast(Vector3 at) {
    auto* e = GameObject::Create("Blast")->AddComponent<Explosion>();
    e->transform()->SetPosition(at);
    e->radius = 5.0f;
    e->damage = 100.0f;
    e->falloff = 0.5f;
    return e;
  }
};

// Distance is measured to the collider's nearest point, not its centre. Near has its centre at 2
// and its face at 1.5, so it takes 85; Edge at 4 takes 60. The floor is within reach but receives
// nothing, so Explode counts 2.
TEST_F(ExplosionTest, DamagesReceiversWithinTheRadiusLessTowardsTheEdge) {
  Target* near = BoxTarget("Near", {2, 0, 0});     // nearest face 1.5 m away
  Target* edge = BoxTarget("Edge", {0, 0, 4.5f});  // 4 m
  Target* far = BoxTarget("Far", {8, 0, 0});       // outside
  Box("Floor", {0, -3, 0}, {20, 1, 20});           // no receiver: ignored
  Explosion* e = Blast({0, 0, 0});
  EXPECT_EQ(e->Explode(), 2);
  EXPECT_TRUE(e->hasExploded());
  EXPECT_NEAR(near->taken, 100.0f * (1.0f - 0.5f * 1.5f / 5.0f), 0.05f);
  EXPECT_NEAR(edge->taken, 100.0f * (1.0f - 0.5f * 4.0f / 5.0f), 0.05f);
  EXPECT_EQ(far->hits, 0);
  EXPECT_NEAR(near->last.direction.x, 1.0f, 1e-3f);
  EXPECT_EQ(near->last.source, e->gameObject());
  EXPECT_EQ(near->last.bodyPart, DamageInfo::kNoBodyPart);
}

TEST_F(ExplosionTest, CoverShieldsOnlyWhenAllowed) {
  Target* hidden = BoxTarget("Hidden", {-4, 0, 0});
  Box("Wall", {-2, 0, 0}, {0.5f, 4, 4});
  Target* peeking = BoxTarget("Peeking", {0, 0, -4});
  // The low wall spans y -0.9 to 0.1. It cuts the straight line to the target's centre at y 0, but
  // a line to its upper edge at 0.5 passes the wall at about 0.25.
  Box("LowWall", {0, -0.4f, -2}, {4, 1.0f, 0.5f});  // hides the middle, not the top
  Explosion* e = Blast({0, 0, 0});
  e->allowCover = true;
  e->Explode();
  EXPECT_EQ(hidden->hits, 0);
  EXPECT_EQ(peeking->hits, 1);
  e->allowCover = false;
  e->Explode();
  EXPECT_EQ(hidden->hits, 1);
}

// The receiver sits on the parent and the colliders on its children, so both boxes lead to the
// same Target. The first blast hits it once; with multi damage the second adds one hit per
// collider, which makes three.
TEST_F(ExplosionTest, OneReceiverWithSeveralCollidersIsHitOnceUnlessMultiDamage) {
  auto* zombie = GameObject::Create("Zombie");
  auto* target = zombie->AddComponent<Target>();
  for (float z : {2.0f, 3.0f}) {
    GameObject* part = Box("Part", {0, 0, z}, Vector3(0.5f));
    part->transform()->SetParent(zombie->transform());
  }
  Explosion* e = Blast({0, 0, 0});
  e->Explode();
  EXPECT_EQ(target->hits, 1);
  e->allowMultiDamage = true;
  e->Explode();
  EXPECT_EQ(target->hits, 3);
}

TEST_F(ExplosionTest, PushesRigidBodiesAway) {
  GameObject* crate = Box("Crate", {2, 0, 0});
  auto* rb = crate->AddComponent<engine::Rigidbody>();
  // Without gravity the blast is the main thing left to move the crate. The steps around the
  // explosion let physics take in the body first and apply the push afterwards.
  rb->useGravity = false;
  Step();
  Blast({0, 0, 0})->Explode();
  Step();
  EXPECT_GT(rb->velocity().x, 0.1f);
}

TEST_F(ExplosionTest, ThrownGrenadeExplodesAfterItsFuseAndDamagesThePlayerToo) {
  Rig rig = BuildPlayer();
  auto grenadeUnit = engine::Resources::Load<kits::fps::ItemType>("Fps/Units/GrenadeUnit");
  auto grenadeType = engine::Resources::Load<kits::fps::ItemType>("Fps/Items/Grenade");
  ASSERT_TRUE(grenadeUnit && grenadeType);
  kits::fps::Weapon* hand = AddWeapon(rig.camera->transform(), grenadeType, 1.0f, 0.3f, 0.0f);
  hand->ammoCount = 1;
  auto* shooter = hand->shooter();
  shooter->projectile.ptr = engine::Resources::Load<engine::Template>("Fps/Grenade");
  shooter->launchSpeed = 10.0f;
  // The grenade hand was added after the player had woken, so the weapon handler has to look for
  // its weapons again before the item is given.
  rig.weapons->RefreshWeapons();
  ASSERT_TRUE(rig.events->AddItem.Try(grenadeType, 1));
  // At eye height, straight ahead and 7 m away, so that a level throw at 10 m/s gets close within
  // the half second before the blast.
  Target* zombie = BoxTarget("Zombie", {0, 1.6f, 7});

  Step();
  ASSERT_TRUE(rig.events->Attack.TryStart());
  Step();
  // The thrown one is named like its template, as the weapon in hand is: find it by its fuse.
  auto* fuse = engine::FindObjectOfType<kits::fps::Grenade>();
  ASSERT_NE(fuse, nullptr);
  GameObject* thrown = fuse->gameObject();
  rig.events->Attack.Stop();
  auto* rb = thrown->GetComponent<engine::Rigidbody>();
  EXPECT_NEAR(rb->velocity().z, 10.0f, 0.5f);
  EXPECT_EQ(rig.events->CurrentWeaponAmmoCount.Get(), 0);

  // The two runs bracket the fuse: nothing has happened after 0.45 s, and the blast has come 0.1 s
  // later.
  driver->RunFor(0.45f);
  EXPECT_EQ(zombie->hits, 0);
  driver->RunFor(0.1f);
  EXPECT_EQ(zombie->hits, 1);
  EXPECT_FLOAT_EQ(zombie->taken, 80.0f);
  EXPECT_EQ(zombie->last.source, rig.player);         // the thrower answers for it
  EXPECT_FLOAT_EQ(rig.events->Health.Get(), 100.0f);  // 5 m away: out of reach
  Step();
  EXPECT_EQ(engine::FindObjectOfType<kits::fps::Grenade>(), nullptr);

  // One at the player's feet hurts the player and shakes the camera. (The body goes in only now:
  // the first grenade left from inside it.)
  rig.player->AddComponent<engine::CapsuleCollider>()->center = Vector3(0, 1, 0);
  // Placed directly, with no thrower. It lies close enough to the new body for the full 80, which
  // takes the player from 100 to 20.
  GameObject* dropped = engine::Instantiate(*shooter->projectile.ptr, {0, 0.5f, 1.2f}, engine::Quat::identity);
  ASSERT_NE(dropped, nullptr);
  driver->RunFor(0.6f);
  EXPECT_FLOAT_EQ(rig.events->Health.Get(), 20.0f);
  // BuildPlayer adds no CameraShake, so finding one on the camera means it was put there along the
  // way.
  auto* shake = rig.camera->GetComponent<engine::CameraShake>();
  ASSERT_NE(shake, nullptr);
  EXPECT_TRUE(shake->isShaking());
}

TEST_F(ExplosionTest, PooledGrenadeGoesBackToItsPool) {
  auto* pool = GameObject::Create("Spawn Pool")->AddComponent<kits::SpawnPool>();
  auto grenade = engine::Resources::Load<engine::Template>("Fps/Grenade");
  ASSERT_TRUE(grenade);
  // The second round must reuse the first grenade: had the pool made another, two would lie
  // inactive at the end instead of one.
  for (int throwNo = 0; throwNo < 2; ++throwNo) {
    Target* t = BoxTarget("Zombie", {0, 0, 2});
    pool->Spawn(*grenade, {0, 0, 0}, engine::Quat::identity);
    driver->RunFor(0.6f);
    EXPECT_EQ(t->hits, 1) << throwNo;  // each activation arms the fuse again
    EXPECT_EQ(pool->ActiveCount(*grenade), 0);
    EXPECT_EQ(pool->InactiveCount(*grenade), 1);
    // Destroyed at once, so the next blast meets only its own target.
    engine::Component::DestroyImmediate(t->gameObject());
  }
}

}  // namespace
}  // namespace fps_test
