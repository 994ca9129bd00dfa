// What a shot shows on the fixture yard: the tracer leaves the held gun's barrel tip while the hit
// ray leaves the camera, and pooled impact effects burst again each time they come back out.
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Effects.h"
#include "game/mission/BulletTrack.h"
#include "game/mission/GameManager.h"
#include "game/mission/PlayerBulletScript.h"
#include "kits/fps/PlayerController.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"
#include "kits/pool/SpawnPool.h"
#include "tests/game/mission/MissionFixture.h"

namespace {

using namespace engine;
using namespace game;
using namespace game::mission;

class WeaponEffects : public mission_test::MissionTest {
 protected:
  void Begin() {
    ASSERT_EQ(BeginMission(Yard(0, 0, false)), "");
    Step(1);
    gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    gm->StopAllCoroutines();  // no waves
    events = gm->vp_FPPlayer_event.get();
    camera = GameObject::Find("Player/Main Camera")->transform();
  }
  /// Wields `weapon`; with `tipAhead` > 0 its model gets a barrel tip marker that far ahead of the
  /// eye, low and to the right as a held gun's is.
  kits::fps::ProjectileShooter* Wield(const char* weapon, float tipAhead) {
    Transform* gun = camera->Find(weapon);
    EXPECT_NE(gun, nullptr);
    if (tipAhead > 0.0f) {
      GameObject* model = GameObject::Create("Model");
      model->transform()->SetParent(gun, false);
      GameObject* tip = GameObject::Create("Muzzle");
      tip->transform()->SetParent(model->transform(), false);
      tip->transform()->SetLocalPosition({0.1f, -0.1f, tipAhead});
    }
    EXPECT_TRUE(events->SetWeaponByName.Try(weapon));
    auto* shooter = gun->gameObject()->GetComponent<kits::fps::ProjectileShooter>();
    shooter->RefreshMuzzle();
    driver->RunFor(0.3f);  // past the wield time
    return shooter;
  }
  /// A wall across the view, `distance` ahead of the eye.
  void Wall(float distance, const char* tag = "Untagged") {
    GameObject* wall = GameObject::Create("Wall");
    wall->tag = tag;
    wall->transform()->SetPositionAndRotation(camera->position() + camera->forward() * (distance + 0.25f),
                                              Quat::LookRotation(camera->forward()));
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = Vector3(6, 6, 0.5f);
    box->Refresh();
  }
  /// One shot of the held weapon; returns the tracer it made.
  BulletTrack* FireOnce() {
    const size_t before = FindObjectsOfType<BulletTrack>().size();
    EXPECT_TRUE(events->Attack.TryStart());
    Step(1);
    events->Attack.Stop();
    auto tracks = FindObjectsOfType<BulletTrack>();
    EXPECT_EQ(tracks.size(), before + 1);
    return tracks.empty() ? nullptr : tracks.back();
  }
  /// The pooled bullet that was placed last.
  PlayerBulletScript* LastBullet() {
    PlayerBulletScript* last = nullptr;
    for (auto* b : FindObjectsOfType<PlayerBulletScript>())
      if (!last || b->gameObject()->GetInstanceID() > last->gameObject()->GetInstanceID()) last = b;
    return last;
  }

  GameManager* gm = nullptr;
  kits::fps::PlayerEventHandler* events = nullptr;
  Transform* camera = nullptr;
};

TEST_F(WeaponEffects, TracerStartsAtTheBarrelTipAndTheRayAtTheCamera) {
  struct Case {
    const char* weapon;
    float tipAhead;   ///< 0: the gun's model has no marker
    float wallAhead;  ///< [m]
    bool fromTip;
  } cases[] = {
      {"Desert", 0.6f, 8.0f, true},
      {"MP5K", 0.0f, 8.0f, false},     // no marker: from the bullet
      {"Desert", 0.6f, 0.45f, false},  // the barrel reaches past the wall it is pushed into
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.weapon) + " wall " + std::to_string(c.wallAhead));
    Begin();
    kits::fps::ProjectileShooter* gun = Wield(c.weapon, c.tipAhead);
    Wall(c.wallAhead);
    Step(1);
    const Vector3 eye = camera->position();
    BulletTrack* track = FireOnce();
    ASSERT_NE(track, nullptr);
    PlayerBulletScript* bullet = LastBullet();
    ASSERT_NE(bullet, nullptr);
    EXPECT_LT(Vec3::Distance(bullet->transform()->position(), eye), 1e-4f) << "the ray leaves the camera";
    // The hit is where the crosshair points, up to the weapon's spread.
    const Vector3 toHit = track->_endPosition - eye;
    EXPECT_NEAR(glm::dot(toHit, camera->forward()), c.wallAhead, 0.05f);
    EXPECT_LT(glm::length(toHit - camera->forward() * glm::dot(toHit, camera->forward())), c.wallAhead * 0.02f + 0.01f);
    const Vector3 expected = c.fromTip ? gun->muzzlePoint()->position() : eye;
    EXPECT_LT(Vec3::Distance(track->_startPositon, expected), 1e-4f);
    TearDown();
    SetUp();
  }
}

TEST_F(WeaponEffects, TheGameTracerIsAShortStreakFromTheTipIntoTheHit) {
  Begin();
  kits::fps::ProjectileShooter* gun = Wield("Desert", 0.6f);
  gun->projectile.ptr = Resources::Load<Template>("Game/Bullet/Bullet");  // the game's bullet and tracer
  ASSERT_TRUE(gun->projectile);
  Wall(20.0f);
  Step(1);
  const Vector3 eye = camera->position();
  const Vector3 tip = gun->muzzlePoint()->position();
  BulletTrack* track = FireOnce();
  ASSERT_NE(track, nullptr);
  auto* line = track->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->positions.size(), 2u);
  EXPECT_LT(Vec3::Distance(line->positions[0], tip), 1e-4f) << "the shot's frame shows it leaving the barrel";
  const float streak = Vec3::Distance(line->positions[0], line->positions[1]);
  EXPECT_GT(streak, 0.5f);
  EXPECT_LT(streak, 6.0f) << "a streak, not a beam to the wall";
  int frames = 0;
  float longest = streak;
  while (track->gameObject()->activeInHierarchy() && frames < 120) {
    Step(1);
    ++frames;
    longest = std::max(longest, Vec3::Distance(line->positions[0], line->positions[1]));
    EXPECT_LE(glm::dot(line->positions[1] - eye, camera->forward()), 20.0f + 0.05f) << "never past the hit";
  }
  EXPECT_LT(frames, 30) << "gone in half a second of game time";
  EXPECT_LT(longest, 6.0f);
  EXPECT_LT(Vec3::Distance(line->positions[1], track->_endPosition), 0.05f) << "it ran into the hit";
}

TEST_F(WeaponEffects, APooledImpactBurstsAgainWhereItIsSpawnedNext) {
  Begin();
  Wield("MP5K", 0.0f);
  Wall(6.0f);
  Step(1);
  auto ground = ResourceManager::Instance().GroundEffect();
  ASSERT_TRUE(ground);
  const Vector3 firstHit = FireOnce()->_endPosition;
  ASSERT_EQ(gm->spawnPool->ActiveCount(*ground), 1);
  ParticleSystem* first = nullptr;
  for (auto* ps : FindObjectsOfType<ParticleSystem>())
    if (Vec3::Distance(ps->transform()->position(), firstHit) < 0.01f) first = ps;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->particleCount(), first->burst);
  driver->RunFor(1.1f);  // back in the pool
  ASSERT_EQ(gm->spawnPool->ActiveCount(*ground), 0);

  // The next impact, somewhere else, takes the same instance out again.
  GameObject* player = GameObject::Find("Player");
  auto* look = player->GetComponent<kits::fps::PlayerLook>();
  look->SetView(look->yaw() + 12.0f, 0.0f);
  Step(1);
  const Vector3 secondHit = FireOnce()->_endPosition;
  ASSERT_GT(Vec3::Distance(firstHit, secondHit), 0.5f);
  ASSERT_TRUE(first->isActiveAndEnabled()) << "the pool handed out the same effect";
  EXPECT_LT(Vec3::Distance(first->transform()->position(), secondHit), 0.01f);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_EQ(first->particleCount(), first->burst) << "a full new burst, nothing left from the last one";
  for (int i = 0; i < first->particleCount(); ++i)
    EXPECT_LT(Vec3::Distance(first->particles()[i].position, secondHit), 0.01f);
}

}  // namespace
