/*
 * Drives a SpawnPool through spawn, despawn and spawn again, and checks that instances are reused
 * rather than rebuilt. PoolProbe sits on the test templates and counts its lifecycle calls, while
 * the pool's own counts and the world's object count show whether something was reused or built.
 * Where destruction or a delayed despawn is involved, the tests must call Step before looking at
 * the result, because both take effect as frames pass. The last two tests build pools from JSON,
 * covering preloading and error reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "kits/pool/SpawnPool.h"
#include "tests/support/EngineFixture.h"

namespace kits {
namespace {

using engine::Component;
using engine::GameObject;
using engine::Json;
using engine::LogLevel;
using engine::Quaternion;
using engine::Template;
using engine::Vector3;
namespace Quat = engine::Quat;

/// Counts its lifecycle calls and resets its state on enable, as pooled behaviours do.
class PoolProbe : public Component {
 public:
  void Awake() override { ++awakes; }
  // Both values are taken at enable time on purpose: health shows that a reused instance was
  // reset, and spawnedAt shows which position was already in place when OnEnable ran.
  void OnEnable() override {
    ++enables;
    health = 100;
    spawnedAt = transform()->position();
  }
  void OnDisable() override { ++disables; }
  int awakes = 0, enables = 0, disables = 0;
  // Starts at 0 rather than 100, so a reading of 100 proves that OnEnable ran.
  int health = 0;
  Vector3 spawnedAt{0};
};

class SpawnPoolTest : public testing_support::EngineTest {
 protected:
  // Template paths such as "Game/Bullet" are looked up in the pool fixture folder.
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "pool"};
  }
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPoolComponents();
    RegisterPoolComponents();  // idempotent
    auto& registry = engine::ComponentRegistry::Instance();
    // The registry is a singleton and SetUp runs before each test, so the type may already be
    // there from an earlier one.
    if (!registry.Has("PoolProbe")) registry.Register<PoolProbe>("PoolProbe");
    pool = GameObject::Create("Spawn Pool")->AddComponent<SpawnPool>();
    bullet = engine::Resources::Load<Template>("Game/Bullet");
    zombie = engine::Resources::Load<Template>("Game/Zombie");
    // The tests dereference both templates without checking; a fatal failure here keeps the test
    // body from running.
    ASSERT_TRUE(bullet && zombie);
  }
  static PoolProbe* Probe(GameObject* go) { return go->GetComponent<PoolProbe>(); }

  // Not owned: the component belongs to the "Spawn Pool" object created in SetUp.
  SpawnPool* pool = nullptr;
  std::shared_ptr<Template> bullet, zombie;
};

TEST_F(SpawnPoolTest, DespawnedInstanceComesBackResetByOnEnable) {
  EXPECT_EQ(SpawnPool::Find(), pool);
  const Quaternion turned = Quat::Euler(0, 90, 0);
  GameObject* first = pool->Spawn(*bullet, {1, 2, 3}, turned);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform()->parent(), pool->transform());
  EXPECT_EQ(Probe(first)->spawnedAt, Vector3(1, 2, 3));  // posed before OnEnable ran
  EXPECT_TRUE(pool->IsSpawned(first));
  // Spoils the state, so that the 100 read after the second spawn can only come from OnEnable.
  Probe(first)->health = 5;

  pool->Despawn(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(pool->IsSpawned(first));
  EXPECT_EQ(Probe(first)->disables, 1);
  EXPECT_EQ(pool->ActiveCount(*bullet), 0);
  EXPECT_EQ(pool->InactiveCount(*bullet), 1);

  // Counted while the bullet is asleep in the pool, so an equal count after the next spawn means
  // reuse.
  const size_t objects = engine->world().objectCount();
  // Spawning by path must draw on the same instances as spawning by template, which is why the
  // bullet made from *bullet is expected back.
  GameObject* again = pool->Spawn("Game/Bullet", {4, 5, 6}, Quat::identity);
  EXPECT_EQ(again, first);
  EXPECT_EQ(engine->world().objectCount(), objects);  // nothing new was built
  PoolProbe* probe = Probe(again);
  EXPECT_EQ(probe->awakes, 1);
  EXPECT_EQ(probe->enables, 2);
  EXPECT_EQ(probe->health, 100);
  EXPECT_EQ(probe->spawnedAt, Vector3(4, 5, 6));
  // The first spawn was turned 90 degrees, so a rotation left over from it would be far outside
  // this tolerance.
  EXPECT_LT(Quat::Angle(again->transform()->rotation(), Quat::identity), 0.01f);
  EXPECT_EQ(pool->ActiveCount(*bullet), 1);
  EXPECT_EQ(pool->InactiveCount(*bullet), 0);
}

TEST_F(SpawnPoolTest, TemplatesKeepTheirOwnInstances) {
  GameObject* b = pool->Spawn(*bullet, {}, Quat::identity);
  pool->Despawn(b);
  GameObject* z = pool->Spawn(*zombie, {}, Quat::identity);
  EXPECT_NE(z, b);
  EXPECT_EQ(z->name, "Zombie");
  EXPECT_EQ(pool->InactiveCount(*bullet), 1);
  EXPECT_EQ(pool->ActiveCount(*zombie), 1);
  // The sleeping zombie count does not matter here: a bullet request gets the bullet back.
  EXPECT_EQ(pool->Spawn(*bullet, {}, Quat::identity), b);

  engine::Asset<Template> asset{"Game/Zombie", zombie};
  pool->Despawn(z);
  EXPECT_EQ(pool->Spawn(asset, {}, Quat::identity), z);
  pool->DespawnAll();
  EXPECT_EQ(pool->ActiveCount(*bullet) + pool->ActiveCount(*zombie), 0);
  // One bullet and one zombie were ever built, and after DespawnAll both are asleep.
  EXPECT_EQ(pool->InactiveCount(*bullet) + pool->InactiveCount(*zombie), 2);
}

TEST_F(SpawnPoolTest, DespawnTwiceIsHarmlessAndForeignObjectsAreDestroyedLoudly) {
  GameObject* b = pool->Spawn(*bullet, {}, Quat::identity);
  pool->Despawn(b);
  // If this were counted again, the idle count would be 2 for one object and two later spawns
  // could share it.
  pool->Despawn(b);
  EXPECT_EQ(Probe(b)->disables, 1);
  EXPECT_EQ(pool->InactiveCount(*bullet), 1);
  EXPECT_TRUE(engine::Log::Errors().empty());

  // A Ref reads as false once its object is destroyed, so it can be tested after the Step where a
  // raw pointer would dangle.
  engine::Ref<GameObject> stray = GameObject::Create("Stray");
  pool->Despawn(stray.get());
  EXPECT_TRUE(engine::Log::Contains("'Stray' was not spawned by the pool", LogLevel::Error));
  Step();
  EXPECT_FALSE(stray);
  // Nothing is expected afterwards; the call only has to return.
  pool->Despawn(nullptr);
}

TEST_F(SpawnPoolTest, InstancesDestroyedBySomeoneElseAreDropped) {
  GameObject* parentObject = GameObject::Create("Level");
  // Three zombies meet different ends: live is destroyed while spawned, idle while asleep, and
  // elsewhere survives the loss of the parent it was spawned under.
  engine::Ref<GameObject> live = pool->Spawn(*zombie, {}, Quat::identity);
  engine::Ref<GameObject> idle = pool->Spawn(*zombie, {}, Quat::identity);
  engine::Ref<GameObject> elsewhere = pool->Spawn(*zombie, {}, Quat::identity, parentObject->transform());
  EXPECT_EQ(elsewhere->transform()->parent(), parentObject->transform());
  pool->Despawn(idle);
  pool->Despawn(elsewhere);  // back under the pool: the level going away must not take it
  EXPECT_EQ(elsewhere->transform()->parent(), pool->transform());
  Component::Destroy(parentObject);
  // Destroy is queued until the Step, while DestroyImmediate acts at once, so the pool is tried
  // with both kinds of loss.
  Component::Destroy(live.get());
  Component::DestroyImmediate(idle.get());
  EXPECT_FALSE(pool->IsSpawned(live));  // queued for destruction already reads as gone
  Step();
  EXPECT_FALSE(live);
  EXPECT_TRUE(elsewhere);
  EXPECT_EQ(pool->ActiveCount(*zombie), 0);
  // Only elsewhere is left: live and idle must both have dropped out of the counts.
  EXPECT_EQ(pool->InactiveCount(*zombie), 1);
  EXPECT_EQ(pool->Spawn(*zombie, {}, Quat::identity), elsewhere.get());
  GameObject* fresh = pool->Spawn(*zombie, {}, Quat::identity);  // the idle one died: built anew
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Probe(fresh)->awakes, 1);
  EXPECT_EQ(pool->ActiveCount(*zombie), 2);
}

TEST_F(SpawnPoolTest, DelayedDespawnFollowsScaledTimeAndMissesALaterSpawn) {
  GameObject* b = pool->Spawn(*bullet, {}, Quat::identity);
  pool->Despawn(b, 0.5f);
  // The 0.5 second delay ends on the 30th step, so a step is 1/60 of a second: still spawned after
  // 29, gone after one more.
  Step(29);
  EXPECT_TRUE(pool->IsSpawned(b));
  Step(1);
  EXPECT_FALSE(pool->IsSpawned(b));

  // Despawned and spawned again before the delay ran out: the old request must not take the new spawn.
  GameObject* again = pool->Spawn(*bullet, {}, Quat::identity);
  ASSERT_EQ(again, b);
  pool->Despawn(again, 0.25f);
  pool->Despawn(again);
  pool->Spawn(*bullet, {}, Quat::identity);
  // The 0.25 second request would have fallen due after 15 steps, so 30 is well past it.
  Step(30);
  EXPECT_TRUE(pool->IsSpawned(b));

  engine::Time::SetTimeScale(0.0f);
  pool->Despawn(b, 0.1f);
  // At time scale 0 these 30 steps use up none of the 0.1 second delay; the 6 steps after the
  // scale returns to 1 use up all of it.
  Step(30);
  EXPECT_TRUE(pool->IsSpawned(b));
  engine::Time::SetTimeScale(1.0f);
  Step(6);
  EXPECT_FALSE(pool->IsSpawned(b));
}

TEST_F(SpawnPoolTest, PreloadFromDataLeavesInstancesAsleepUntilSpawned) {
  Template scene;
  scene.root =
      Json{{"name", "Spawn Pool"},
           {"components", {{{"type", "SpawnPool"}, {"preload", {{{"template", "Game/Bullet"}, {"count", 3}}}}}}}};
  GameObject* poolObject = engine::Instantiate(scene);
  ASSERT_NE(poolObject, nullptr);
  auto* loaded = poolObject->GetComponent<SpawnPool>();
  EXPECT_EQ(loaded->InactiveCount(*bullet), 3);
  int asleep = 0;
  for (engine::Transform* child : poolObject->transform()->children()) {
    if (PoolProbe* probe = Probe(child->gameObject())) {
      // Preloaded instances exist as children of the pool, but Awake waits for their first spawn.
      EXPECT_EQ(probe->awakes, 0);
      ++asleep;
    }
  }
  EXPECT_EQ(asleep, 3);
  // The count is a total to reach, not a number to add: 3 are asleep and 2 are wanted, so none are
  // built.
  EXPECT_EQ(loaded->Preload(*bullet, 2), 0);  // already enough

  const size_t objects = engine->world().objectCount();
  GameObject* spawned[3];
  // Uses up exactly the 3 preloaded bullets; the fourth spawn below finds none idle and has to
  // build one.
  for (auto& s : spawned) s = loaded->Spawn(*bullet, {}, Quat::identity);
  EXPECT_EQ(engine->world().objectCount(), objects);
  EXPECT_EQ(Probe(spawned[0])->awakes, 1);
  EXPECT_EQ(Probe(spawned[0])->enables, 1);
  loaded->Spawn(*bullet, {}, Quat::identity);
  EXPECT_GT(engine->world().objectCount(), objects);
  EXPECT_EQ(loaded->ActiveCount(*bullet), 4);
}

TEST_F(SpawnPoolTest, MissingOrBrokenTemplatesAreReported) {
  EXPECT_EQ(pool->Spawn("Game/Nothing", {}, Quat::identity), nullptr);
  EXPECT_TRUE(engine::Log::Contains("no template at \"Game/Nothing\"", LogLevel::Error));
  EXPECT_EQ(pool->Spawn("Game/Broken", {}, Quat::identity), nullptr);
  EXPECT_TRUE(engine::Log::Contains("could not build \"Game/Broken\"", LogLevel::Error));

  Template scene;
  scene.root =
      Json{{"name", "Other Pool"},
           {"components", {{{"type", "SpawnPool"}, {"preload", {{{"template", "Game/Gone"}, {"count", 1}}}}}}}};
  engine::Log::Clear();
  // A preload entry whose template is missing is logged, but the pool object is still built. A
  // negative count, tried next, makes the whole instantiation fail.
  EXPECT_NE(engine::Instantiate(scene), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Game/Gone", LogLevel::Error));
  scene.root["components"][0]["preload"][0]["count"] = -1;
  EXPECT_EQ(engine::Instantiate(scene), nullptr);
  EXPECT_TRUE(engine::Log::Contains(".count: expected 0 or more", LogLevel::Error));
}

}  // namespace
}  // namespace kits
