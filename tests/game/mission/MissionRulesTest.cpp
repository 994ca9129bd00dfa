// The mission's rules on the fixture yard: waves, kills and slow motion, blasts and barrels, the end
// sequence, indicators and C4, each through the real controller, kits and physics.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/BezierScript.h"
#include "game/mission/BombExplosion.h"
#include "game/mission/BombHealth.h"
#include "game/mission/BulletTrack.h"
#include "game/mission/C4Manage.h"
#include "game/mission/EnemyInstructions.h"
#include "game/mission/GameManager.h"
#include "game/mission/PickUpWeaponItem.h"
#include "game/mission/PlayerBulletScript.h"
#include "game/persistence/ArchiveData.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/fps/PlayerController.h"
#include "kits/fps/PlayerDamageHandler.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/Weapon.h"
#include "kits/pool/SpawnPool.h"
#include "tests/game/mission/MissionFixture.h"

namespace {

using namespace engine;
using namespace game;
using namespace game::mission;

// Checks the controller's rules one at a time on the fixture yard, with the waves stopped unless a
// test asks for them. Begin comes first, because it fills gm and bullet, which the other helpers
// use. Zombie then places a still target and Shoot sends one bullet through the controller and
// runs the frame that resolves it. Neither helper writes enemyLiveCount, so a test sets it by hand
// where a kill must, or must not, count as the last one.
class MissionRules : public mission_test::MissionTest {
 protected:
  /// The yard with no bot and no waves running.
  GameManager* Begin(int map = 0, int level = 0, bool waves = false) {
    std::string err = BeginMission(Yard(map, level, false));
    EXPECT_EQ(err, "");
    // This frame has to run before the coroutines are stopped: the wave timer is set in Start, so
    // stopping earlier would leave a timer still to come.
    Step(1);  // Start: the wave timer is set
    gm = GameManager::Instance;
    if (!waves && gm) gm->StopAllCoroutines();
    bullet = Resources::Load<Template>("Game/Bullet");
    return gm;
  }
  /// A still zombie at `pos` with `hp`, known to the controller.
  AIPlayer* Zombie(Vector3 pos, int hp) {
    auto tpl = Resources::Load<Template>("Game/Zombies/ZombieWalker");
    GameObject* z = Instantiate(*tpl, pos, Quat::LookRotation(Vector3(0, 0, -1)));
    auto* ai = z->GetComponent<kits::ai::EnemyAI>();
    // With no detection radius and no chase on damage the zombie stays where it was put, even
    // after a hit that does not kill, so aimed shots and distances hold.
    ai->detectionRadius = 0.0f;
    ai->chaseWhenDamaged = false;
    auto* enemy = z->AddComponent<AIPlayer>();
    enemy->SetAIPlayerHp(hp);
    // The controller reaches its enemies through goList; without this entry the end sequence would
    // not hide the zombie.
    gm->goList.emplace_back(z);
    Step(2);  // the pose settles before anyone aims at a hit box
    return enemy;
  }
  // Centre of the collider's world bounds for the first hit box of that body part. If the zombie
  // has no such box the root position is returned, so a shot aimed with it would go to the feet
  // instead of failing.
  static Vector3 PartCenter(AIPlayer* enemy, int part) {
    for (auto* h : enemy->enemyAISystem()->hitboxes())
      if (h->bodyPart == part) return h->gameObject()->GetComponent<Collider>()->bounds().center;
    return enemy->transform()->position();
  }
  /// One shot from in front of the player at `at`, resolved at the end of the next frame.
  void Shoot(Vector3 at, float damage, Vector3 from = Vector3(0, 1.6f, 0.6f)) {
    kits::fps::ShotRequest r;
    // The request only borrows the template. The fixture's shared pointer keeps it alive until the
    // shot is resolved.
    r.projectile = bullet.get();
    r.position = from;
    // The direction is the difference of the two points, so they must not be equal.
    r.rotation = Quat::LookRotation(at - from);
    r.damage = damage;
    gm->CreateShootBullet(r);
    Step(1);
  }
  // Null until Begin has run. The fixture does not own it, and it belongs to the current mission
  // only.
  GameManager* gm = nullptr;
  std::shared_ptr<Template> bullet;
};

TEST_F(MissionRules, KillingTheLastEnemySlowsTimeAndAnotherKillDoesNot) {
  for (int live : {1, 2}) {
    SCOPED_TRACE(live);
    Begin();
    AIPlayer* z = Zombie({0, 0, 8}, 10);
    // With 1 left the kill is the last one and time slows to 0.2; with 2 left the speed stays at
    // 1.
    gm->enemyLiveCount = live;
    gm->enemiesWaveCount = 5;
    Shoot(PartCenter(z, kits::ai::kChest), 20.0f);
    EXPECT_TRUE(z->IsAIDead());
    EXPECT_EQ(gm->bulletTimeSpeed, live == 1 ? 0.2f : 1.0f);
    EXPECT_EQ(gm->isTimeScale, live == 1);
    EXPECT_EQ(gm->KillEnemyNum(), 1);
    // A fresh engine for the next pass, so its kill count and time scale start anew. The SetUp
    // after the last pass gives the framework's own TearDown an engine to take down.
    TearDown();
    SetUp();
  }
}

TEST_F(MissionRules, TimeScaleMovesThreePerSecondAndStopsExactly) {
  Begin();
  gm->SetTimeScale(0.2f);
  // RunUntil gives up after 600 frames and returns false, so a transition that never finishes
  // fails here rather than hanging.
  ASSERT_TRUE(driver->RunUntil([&] { return !gm->isTimeScale; }, 600));
  // An exact comparison on purpose: the last step must land on the target itself, as an overshoot
  // to 0.19 would fail.
  EXPECT_EQ(Time::timeScale(), 0.2f);
  gm->SetTimeScale(1.0f);
  // One frame into the way back the scale lies strictly between the ends. A transition that jumped
  // to its target, or first restarted from 1, would break one of the two bounds.
  Step(1);
  EXPECT_GT(Time::timeScale(), 0.2f);
  EXPECT_LT(Time::timeScale(), 1.0f) << "a new transition starts from the current scale";
  ASSERT_TRUE(driver->RunUntil([&] { return !gm->isTimeScale; }, 600));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MissionRules, HalfAHitPointLeftKillsAfterABlastButNotAfterABullet) {
  Begin();
  AIPlayer* blasted = Zombie({-3, 0, 8}, 100);
  // 100 - 99.5 leaves 0.5, which is below 1 and so deadly for a blast.
  blasted->ApplyDamageGrenade(Vector3(0, 0, 1), 99.5f);
  EXPECT_TRUE(blasted->IsAIDead()) << "blasts kill below 1";

  AIPlayer* shot = Zombie({3, 0, 8}, 100);
  const float factor = 1.0f;  // the chest box
  // A bullet takes twice its damage plus the box's factor. Solved for a loss of 99.5 that gives
  // (99.5 - 1) / 2 = 49.25, and 2 * 49.25 + 1 leaves the same 0.5 as the blast above.
  Shoot(PartCenter(shot, kits::ai::kChest), (99.5f - factor) / 2.0f);
  EXPECT_FLOAT_EQ(shot->enemyHealth, 0.5f);
  EXPECT_FALSE(shot->IsAIDead()) << "bullets kill at 0 or less";
  EXPECT_TRUE(shot->enemyAISystem()->healthBarVisible());
  // The one kill is the blasted zombie's; the shot one is still alive.
  EXPECT_EQ(gm->KillEnemyNum(), 1);
}

TEST_F(MissionRules, ThreeBlastsWithinTheBatchGiveOneRagdollDeath) {
  Begin();
  AIPlayer* z = Zombie({0, 0, 8}, 150);
  // 150 - 100 leaves 50, so this blast only wounds. The second, a frame later, kills, and the
  // third hits a body already dead in that same frame.
  z->ApplyDamageGrenade(Vector3(0, 0, 1), 100.0f);
  Step(1);
  z->ApplyDamageGrenade(Vector3(0, 0, 1), 100.0f);  // kills
  z->ApplyDamageGrenade(Vector3(0, 0, 1), 100.0f);
  // Reactions are played for a batch of hits and not at each hit, so the counters are read only
  // after the batch has closed.
  driver->RunFor(0.2f);
  EXPECT_EQ(z->deathReactions(), 1);
  EXPECT_EQ(z->hitReactions(), 0) << "the death reaction wins the batch";
  EXPECT_EQ(gm->KillEnemyNum(), 1);
  z->SetIsAIDead(true);
  EXPECT_EQ(gm->KillEnemyNum(), 1) << "a second death is not a second kill";
}

TEST_F(MissionRules, AZombieKilledInTheAirStaysDeadWhenItsLeapWouldHaveLanded) {
  Begin();
  // Killed before the leap, in the air, and while touching down (the landing is already timed).
  for (int when : {0, 1, 2}) {
    SCOPED_TRACE(when);
    AIPlayer* z = Zombie({0, 0, 10}, 100);
    auto* jump = z->gameObject()->AddComponent<BezierScript>();
    // The curve begins at the zombie's own position and ends 4 units nearer the player, with the
    // two middle points raised to 2 so that it leaves the ground.
    jump->controlPoints = {{0, 0, 10}, {0, 2, 9}, {0, 2, 7}, {0, 0, 6}};
    // The navigation agent is switched off so that the leap alone moves the zombie.
    if (auto* agent = z->enemyAISystem()->agent()) agent->SetEnabled(false);
    jump->Jump();
    auto* anim = z->GetComponent<Animator>();
    if (when == 1) {
      // The assertion proves that the leap is under way; otherwise the pass would silently repeat
      // the case of a kill before it.
      ASSERT_TRUE(driver->RunUntil([&] { return jump->moving(); }, 600));
    } else if (when == 2) {
      ASSERT_TRUE(driver->RunUntil([&] { return anim->GetBool("Jump03"); }, 600));
    }
    z->ApplyDamageGrenade(Vector3(0, 0, -1), 500.0f);
    ASSERT_TRUE(z->IsAIDead());
    // The timers of the leap get time to fire after the death. A landing that did not check for
    // death would bring the AI back during this stretch.
    driver->RunFor(6.0f);  // long past any landing
    EXPECT_TRUE(z->IsAIDead());
    EXPECT_TRUE(z->enemyAISystem()->isDead()) << "the landing must not reset a dead zombie's AI";
    EXPECT_LE(z->enemyAISystem()->health, 0.0f);
    EXPECT_FALSE(jump->landed());
  }
}

TEST_F(MissionRules, TheViewTurnsRoundToAZombieBitingFromBehind) {
  Begin();
  auto* look = GameObject::Find("Player")->GetComponent<kits::fps::PlayerLook>();
  ASSERT_NE(look, nullptr);
  // The limits still span 180 degrees, yet SetView below must be able to turn half a circle from
  // the start.
  EXPECT_FLOAT_EQ(gm->RotationYawLimit_y - gm->RotationYawLimit_x, 180.0f) << "the level's field of play is kept";
  const float start = look->yaw();
  look->SetView(start + 180.0f, 0.0f);
  // The absolute value accepts either sign: from a yaw of 0 the view may report 180 or -180.
  EXPECT_NEAR(std::fabs(look->yaw() - start), 180.0f, 1e-3f) << "the view is not held to the field of play";
}

TEST_F(MissionRules, ThePlayerWalksWithTheMoveStickAndStopsWhenItIsLetGo) {
  Begin();
  Transform* player = GameObject::Find("Player")->transform();
  const Vector3 start = player->position();
  // Read before walking, so the distance is measured along the direction the player faced at the
  // start.
  const Vector3 forward = player->forward();
  auto& keys = Input::State();
  // A key stays down until its release is sent, so one event is enough for the whole second of
  // walking.
  keys.KeyEvent(KeyCode::W, true);  // the desktop's W is the move stick pushed forward
  driver->RunFor(1.0f);
  keys.KeyEvent(KeyCode::W, false);
  const Vector3 moved = player->position() - start;
  // The dot product counts only the part of the move that goes forward; sliding sideways would not
  // satisfy it.
  EXPECT_GT(glm::dot(moved, forward), 2.5f) << "about the walk speed for a second";
  EXPECT_NEAR(moved.y, 0.0f, 0.1f) << "on the ground";
  // Two frames let the release take effect. From there, 30 more frames may shift the player by
  // less than 0.05.
  Step(2);
  const Vector3 stopped = player->position();
  Step(30);
  EXPECT_LT(Vec3::Distance(player->position(), stopped), 0.05f);
}

TEST_F(MissionRules, KillRewardIsOneFiftyForAHeadShotAndOneHundredOtherwise) {
  testing_support::RecordingHud hud;
  hud.Register();
  int headshotEvents = 0;
  auto token = EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      EventStringEnum::OnHeadshotEnemy, std::function<void()>([&] { ++headshotEvents; }));
  Begin();
  // With 5 enemies left neither kill is the last, so no slow motion or win comes between the two
  // shots.
  gm->enemyLiveCount = 5;
  AIPlayer* a = Zombie({-2, 0, 8}, 10);
  AIPlayer* b = Zombie({2, 0, 8}, 10);
  Shoot(PartCenter(a, kits::ai::kHead), 20.0f);
  Shoot(PartCenter(b, kits::ai::kChest), 20.0f);
  // The order matters too: the head shot was fired first.
  EXPECT_EQ(hud.killRewards, (std::vector<int>{150, 100}));
  EXPECT_EQ(gm->HeadShotEnemyNum(), 1);
  EXPECT_EQ(headshotEvents, 1);
  // The listener holds a reference to the local counter, so it has to go before the test returns.
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnHeadshotEnemy, token);
}

TEST_F(MissionRules, HeadShotStarLightsOnceAtGoalPlusLevel) {
  testing_support::RecordingHud hud;
  hud.Register();
  // Overrides the goal of 3 from SetUp, before the mission begins.
  UIMapData::Instance().mapHeadshots = 5;
  Begin(0, 2);
  gm->enemyLiveCount = 10;
  // The star needs 5 + 2 = 7 head shots. Starting from 5, the three kills make 6, 7 and 8, so the
  // star is counted 0, 1 and 1 times: it lights on the second kill and is not lit again on the
  // third.
  gm->SetHeadShotEnemyNum(5);
  for (int i = 0; i < 3; ++i) {
    AIPlayer* z = Zombie({0, 0, 8}, 10);
    Shoot(PartCenter(z, kits::ai::kHead), 20.0f);
    EXPECT_EQ(std::ranges::count(hud.stars, 0), i == 0 ? 0 : 1) << "head shot " << gm->HeadShotEnemyNum();
    // The body is removed, and a frame run, before the next zombie takes the same spot; otherwise
    // the next shot could hit the corpse.
    Component::Destroy(z->gameObject());
    Step(1);
  }
  EXPECT_EQ(gm->HeadShotEnemyNum(), 8);
}

TEST_F(MissionRules, ShotsAtDeadBodiesAndNullCollidersLeaveNoEffect) {
  Begin();
  gm->enemyLiveCount = 5;
  AIPlayer* z = Zombie({0, 0, 8}, 10);
  auto blood = ResourceManager::Instance().BloodEffect();
  auto ground = ResourceManager::Instance().GroundEffect();
  Shoot(PartCenter(z, kits::ai::kChest), 20.0f);
  ASSERT_TRUE(z->IsAIDead());
  EXPECT_EQ(gm->spawnPool->ActiveCount(*blood), 1);
  const int kills = gm->KillEnemyNum();
  // The box centre is looked up again because the body may have moved since it died.
  Shoot(PartCenter(z, kits::ai::kChest) + Vector3(0, 0.05f, 0), 20.0f);
  EXPECT_EQ(gm->spawnPool->ActiveCount(*blood), 1) << "no blood from a corpse";
  EXPECT_EQ(gm->KillEnemyNum(), kills);

  GameObject* wall = GameObject::Create("Blocker");
  wall->tag = "NullCollider";
  wall->transform()->SetPosition({6, 1.5f, 8});
  auto* box = wall->AddComponent<BoxCollider>();
  box->size = Vector3(1, 3, 1);
  box->Refresh();
  // The tracers of the two shots above must have expired, or the count of exactly one below would
  // include them.
  driver->RunFor(1.1f);  // earlier tracers are gone
  Shoot({6, 1.5f, 8}, 5.0f);
  EXPECT_EQ(gm->spawnPool->ActiveCount(*ground), 0) << "nothing on an invisible blocker";
  EXPECT_EQ(engine::FindObjectsOfType<BulletTrack>().size(), 1u) << "but the tracer is drawn";
}

TEST_F(MissionRules, BarrelFusesByDamageAndTheBlastSparesWhoIsInCover) {
  Begin();
  // Builds an explosive barrel in code. It returns the BombHealth, which takes the hits and burns
  // the fuse; the blast reaches 6 units.
  auto barrel = [&](Vector3 at) {
    GameObject* b = GameObject::Create("Barrel");
    b->tag = "Barrel";
    b->layer = 14;
    b->transform()->SetPosition(at);
    auto* capsule = b->AddComponent<CapsuleCollider>();
    capsule->height = 1.2f;
    capsule->radius = 0.35f;
    capsule->Refresh();
    auto* blast = b->AddComponent<BombExplosion>();
    blast->settings.Radius = 6.0f;
    return b->AddComponent<BombHealth>();
  };
  gm->enemyLiveCount = 10;
  // Each barrel can reach only one zombie. This one stands 3 units from the small barrel and about
  // 8 from the big one.
  AIPlayer* exposed = Zombie({-6, 0, 12}, 500);
  // 5 units from the big barrel, so within its radius and spared only by the wall between them at
  // z 14. The small barrel is about 6.4 away, out of reach.
  AIPlayer* hidden = Zombie({2, 0, 16}, 500);
  GameObject* wall = GameObject::Create("Wall");
  wall->layer = 13;
  wall->transform()->SetPosition({2, 1.5f, 14});
  auto* wallBox = wall->AddComponent<BoxCollider>();
  wallBox->size = Vector3(12, 3, 0.5f);
  wallBox->Refresh();

  BombHealth* small = barrel({-3, 0.6f, 12});
  // A Ref turns false once its object is destroyed, while the raw component pointer may not be
  // used after the blast.
  Ref<GameObject> smallObject = small->gameObject();
  // Damage 0 still costs the barrel 2 * 0 + 1 = 1 a shot, and the fourth brings it to 0 and lights
  // the fuse.
  for (int i = 0; i < 4; ++i) Shoot({-3, 0.6f, 12}, 0.0f);  // bullets of damage 1
  EXPECT_EQ(small->maxHealth, 0);
  // 0.15 s is short of the 0.2 s fuse, and 0.25 s in all is past it.
  driver->RunFor(0.15f);
  EXPECT_TRUE(smallObject) << "the fuse of a small hit is 0.2 s";
  driver->RunFor(0.1f);
  EXPECT_FALSE(smallObject);
  // The blast overlaps several hit boxes of one zombie; counting each would take far more than
  // 100.
  EXPECT_FLOAT_EQ(exposed->enemyHealth, 400.0f) << "100 from the blast, once for all its hit boxes";

  BombHealth* big = barrel({2, 0.6f, 11});
  Ref<GameObject> bigObject = big->gameObject();
  big->Damage(Vector3(0), 10);
  // The same bracket round the longer fuse: still there at 0.75 s, gone at 0.85 s.
  driver->RunFor(0.75f);
  EXPECT_TRUE(bigObject);
  driver->RunFor(0.1f);
  EXPECT_FALSE(bigObject) << "a big hit burns 0.8 s";
  EXPECT_FLOAT_EQ(hidden->enemyHealth, 500.0f) << "behind the wall";
}

TEST_F(MissionRules, WavesSpawnOnTimeRoundRobinAndEndWithTheBoss) {
  Begin(0, 0, true);
  gm->vp_FPPlayer_damage->maxHealth = 1e9f;  // the test's zombies must not end the mission
  gm->vp_FPPlayer_damage->SetHealth(1e9f);
  ASSERT_EQ(gm->EnemiesCount(), 26);
  ASSERT_EQ(gm->enemiesWaveCount, 6);
  ASSERT_EQ(gm->enemiesPosition.size(), 3u);
  ASSERT_EQ(gm->waypointPosList.size(), 1u);
  // First frame was frame 1; the first spawn comes 1 s + 1.5 s later.
  driver->RunFor(2.4f);
  EXPECT_EQ(gm->spawnedCount(), 0);
  // 2.6 s in all, just past the first spawn at 2.5 s.
  driver->RunFor(0.2f);
  EXPECT_EQ(gm->spawnedCount(), 1);
  // Five more intervals of 1.5 s put the sixth spawn at 10 s, and the clock now stands at 10.1 s.
  driver->RunFor(1.5f * 5);
  ASSERT_EQ(gm->spawnedCount(), 6);
  // Three points in turn send index 3 back to point 0. The enemy appeared about 3 s ago and has
  // walked since, hence the tolerance of 3 units.
  EXPECT_EQ(Vec3::Distance(gm->goList[3]->transform()->position(), gm->enemiesPosition[0]->position()) < 3.0f, true)
      << "the fourth enemy uses the first point again";
  driver->RunFor(5.0f);
  EXPECT_EQ(gm->spawnedCount(), 6) << "no more until the wave is cleared";

  std::vector<int> waveSizes{6};
  for (int wave = 0; wave < 4; ++wave) {
    // Taken before the kills, so the growth of the list gives the next wave's size. Dead enemies
    // keep their entries, though the object behind one may be gone, which is why each is tested
    // for null.
    const size_t before = gm->goList.size();
    for (size_t i = 0; i < before; ++i)
      if (auto* e = gm->goList[i] ? gm->goList[i]->GetComponent<AIPlayer>() : nullptr) e->SetIsAIDead(true);
    // enemyLiveCount covers the whole mission and not just the wave: after the first 6 kills it is
    // not yet 0, and it reaches 0 only after 6 + 5 + 5 + 10 = 26.
    if (gm->enemyLiveCount == 0) break;
    // An idle spawner alone proves nothing, since it is also idle before the next wave starts; the
    // list must have grown as well.
    driver->RunUntil(
        [&] { return !gm->spawnerRunning() && static_cast<int>(gm->goList.size()) > static_cast<int>(before); },
        60 * 60);
    driver->RunUntil([&] { return !gm->spawnerRunning(); }, 60 * 60);
    waveSizes.push_back(static_cast<int>(gm->goList.size() - before));
  }
  EXPECT_EQ(waveSizes, (std::vector<int>{6, 5, 5, 10})) << testing::PrintToString(Log::Errors());
  EXPECT_EQ(gm->enemiesWave, 3);
  // The boss is the last enemy of the last wave, so it is the last entry.
  GameObject* boss = gm->goList.back().get();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->name, "BossButcher");
  EXPECT_EQ(gm->spawnedCount(), 26);
}

TEST_F(MissionRules, RunSpeedOfExactlyOnePointThreeRuns) {
  Begin();
  struct Case {
    float runSpeed;
    bool runs;
  };
  // The two cases sit on either side of the limit: 1.3 itself runs and 1.29 walks.
  for (Case c : {Case{1.3f, true}, Case{1.29f, false}}) {
    // Changed before CreateEnemy, which reads this entry, index 0, to set up the new zombie.
    gm->enemyDataItemList[0].runSpeed = c.runSpeed;
    GameObject* z = gm->CreateEnemy(gm->enemiesPosition[1].get(), 0);  // the chase point
    ASSERT_NE(z, nullptr);
    auto* ai = z->GetComponent<kits::ai::EnemyAI>();
    EXPECT_EQ(ai->useStraightRun, c.runs) << c.runSpeed;
    EXPECT_EQ(ai->movementState == kits::ai::MovementState::Run, c.runs) << c.runSpeed;
    EXPECT_EQ(ai->combatTarget(), gm->playerObject->transform()) << "a plain spawn point chases the player";
    EXPECT_EQ(z->GetComponent<AIPlayer>()->maxAIHp, static_cast<float>(gm->enemyDataItemList[0].health));
  }
}

TEST_F(MissionRules, EndSequenceRunsOnceWithTheLastResultAndSavesAmmunition) {
  testing_support::RecordingHud hud;
  hud.Register();
  int gameEnds = 0;
  auto token = EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      EventStringEnum::OnGameEnd, std::function<void()>([&] { ++gameEnds; }));
  Begin();
  // A draw is stored but does not start the end sequence.
  gm->SetCurrentGameResult(GameResult::Draw);
  EXPECT_EQ(gm->gameResult, GameResult::Draw);
  EXPECT_FALSE(gm->isGameEnd);
  AIPlayer* z = Zombie({0, 0, 8}, 10);
  // The win starts the sequence. The loss stored 0.5 s later comes before it settles, so the HUD
  // is told false, and the second call starts no sequence of its own.
  gm->SetCurrentGameResult(GameResult::Win);
  driver->RunFor(0.5f);
  gm->SetCurrentGameResult(GameResult::Fail);
  driver->RunFor(0.6f);
  EXPECT_TRUE(gm->endSequenceDone());
  EXPECT_EQ(hud.settlements, (std::vector<bool>{false})) << "the result stored when the sequence runs";
  EXPECT_EQ(gameEnds, 1);
  EXPECT_FALSE(z->gameObject()->activeSelf()) << "enemies vanish at the end";
  EXPECT_FALSE(gm->Vp_FPPlayer->allowGameplayInput);
  // Nobody fired, so both weapons are saved with their full totals.
  EXPECT_EQ(ArchiveData::Instance().GetWeaponBulletCount("MP5K"), 630);
  EXPECT_EQ(ArchiveData::Instance().GetWeaponBulletCount("Desert"), 77);
  // Time enough for a second settlement, should the later result have started one.
  driver->RunFor(2.0f);
  EXPECT_EQ(hud.settlements.size(), 1u);
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnGameEnd, token);
}

TEST_F(MissionRules, WinOnTheLastLevelStoresTheLastLevelAndTheLastKillBeatsDeath) {
  // Level 11 is the last. A win normally opens the next level, but here the stored value stays 11
  // and does not become 12.
  Begin(0, 11);
  gm->enemyLiveCount = 1;
  gm->enemiesWaveCount = 1;
  AIPlayer* z = Zombie({0, 0, 8}, 10);
  // The player dies first and the last enemy after, with no frame between, so the controller sees
  // both at once in the next Step and has to choose.
  gm->vp_FPPlayer_event->Dead.Start();
  z->SetIsAIDead(true);
  Step(1);
  EXPECT_EQ(gm->gameResult, GameResult::Win) << "the enemy count is tested first";
  EXPECT_EQ(ArchiveData::Instance().GetMapLevel("ChooseMapBtn1"), 11);
}

TEST_F(MissionRules, IndicatorAnglesAndColourBands) {
  struct Case {
    float x, y, angle;
  };
  // Up is 0 and the angle grows towards negative x, through 90 on that side to 180 below. The
  // lower right goes on to 225 instead of wrapping to -135, while the upper right is -45.
  for (Case c : {Case{-1, 0, 90}, Case{0, 1, 0}, Case{-1, 1, 45}, Case{-1, -1, 135}, Case{1, 1, -45}, Case{1, -1, 225},
                 Case{0, -1, 180}})
    EXPECT_NEAR(IndicatorAngle(c.x, c.y), c.angle, 1e-3f) << c.x << "," << c.y;
  // The green and blue parts fall with the share of health left: 70, 50 and 33 percent give three
  // reds, the last one pure.
  EXPECT_EQ(IndicatorColor(70, 100), (Color{1, 0.42352942f, 0.42352942f, 1}));
  EXPECT_EQ(IndicatorColor(50, 100), (Color{1, 0.18431373f, 0.18431373f, 1}));
  EXPECT_EQ(IndicatorColor(33, 100), (Color{1, 0, 0, 1}));
}

TEST_F(MissionRules, MarkersForEnemiesOffScreenCloneWhenShortAndGoWhenThePlayerDies) {
  Begin();
  auto* ui = gm->enemyInstructions.get();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->indicatorList.size(), 2u);
  gm->enemyLiveCount = 10;
  std::vector<AIPlayer*> behind;
  // Three zombies at x -4, 0 and 4, all behind the player: one more than the two markers the scene
  // starts with.
  for (int i = 0; i < 3; ++i) {
    AIPlayer* z = Zombie({-4.0f + 4.0f * i, 0, -10}, 100);
    // Zombie does not enter its target here, so the test lists it by hand for the markers to
    // follow.
    ui->enemyInstructionList.emplace_back(z->transform());
    behind.push_back(z);
  }
  AIPlayer* ahead = Zombie({0, 0, 10}, 100);
  ui->enemyInstructionList.emplace_back(ahead->transform());
  driver->RunFor(0.25f);
  EXPECT_EQ(ui->outScreenMonsters.size(), 3u) << "the one in view has none";
  EXPECT_EQ(ui->indicatorList.size(), 3u) << "a third marker was cloned";
  EXPECT_EQ(ui->outScreenMonsters.count(ahead->transform()->GetInstanceID()), 0u);
  // The marker goes within the call itself; no frame is run before the count is read.
  gm->RemoveInstruction(behind[0]->transform());
  EXPECT_EQ(ui->outScreenMonsters.size(), 2u);
  gm->vp_FPPlayer_event->Dead.Start();
  driver->RunFor(0.15f);
  EXPECT_TRUE(ui->outScreenMonsters.empty());
  EXPECT_EQ(ui->indicatorList.size(), 3u) << "the clone stays in the pool";
  // The name -1 marks a marker as free for use again.
  for (auto& m : ui->indicatorList) EXPECT_EQ(m->gameObject()->name, "-1");
}

TEST_F(MissionRules, ChargeDroppedBeforeTheEndNeverBlowsAndTiesGoToTheEarlierPoint) {
  Begin();
  // Both points lie 5 units from the middle, so neither is nearer. They are created before
  // C4Manage, whose list is already filled when the component has been added.
  for (Vector3 p : {Vector3(5, 0, 0), Vector3(-5, 0, 0)}) {
    GameObject* point = GameObject::Create("C4Point");
    point->tag = "C4Point";
    point->transform()->SetPosition(p);
  }
  GameObject* holder = GameObject::Create("C4");
  auto* manage = holder->AddComponent<C4Manage>();
  ASSERT_EQ(manage->listParent.size(), 2u);
  EXPECT_FALSE(manage->cycleRunning()) << "no charges on the standard levels";
  EXPECT_EQ(manage->NearestPoint(), manage->listParent[0].get());

  gm->enemyLiveCount = 10;
  // 2 units from the charge, so an explosion would show in its health.
  AIPlayer* z = Zombie({5, 0, 2}, 500);
  ASSERT_TRUE(manage->charge);
  Ref<GameObject> c4 = Instantiate(*manage->charge, manage->NearestPoint()->transform());
  driver->RunFor(1.0f);
  // The mission ends 1 s after the charge was set. The 6 s that follow give it time to go off if
  // the end did not hold it back.
  gm->SetCurrentGameState(GameState::GameEnd);
  driver->RunFor(6.0f);
  EXPECT_TRUE(c4) << "the charge stays, unexploded";
  EXPECT_FLOAT_EQ(z->enemyHealth, 500.0f);
}

TEST_F(MissionRules, PickUpTouchedWhileReloadingStaysAndStillVanishes) {
  Begin();
  int picked = 0;
  auto token = EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      EventStringEnum::OnPickUpWeaponItem, std::function<void(GameObject*, const std::string&, int)>(
                                               [&](GameObject*, const std::string&, int) { ++picked; }));
  GameObject* item = GameObject::Create("PickUp");
  // Kept inactive until the weapon name is set, so the component does not come to life without it.
  item->SetActive(false);
  auto* pick = item->AddComponent<PickUpWeaponItem>();
  pick->weaponName = "MP5K";
  item->SetActive(true);
  auto* playerCollider = gm->playerObject->GetComponent<Collider>();
  driver->RunFor(0.3f);  // the gun is out
  // An empty magazine makes the reload possible; TryStart has to succeed or the first touch would
  // not test anything.
  gm->vp_FPPlayer_event->CurrentWeaponAmmoCount.Set(0);
  ASSERT_TRUE(gm->vp_FPPlayer_event->Reload.TryStart());
  // The touch is called directly, so it can be repeated with the same collider and needs no
  // physics contact. The first must leave the item in place for the second to pick up.
  pick->OnTriggerEnter(playerCollider);
  EXPECT_EQ(picked, 0);
  gm->vp_FPPlayer_event->Reload.Stop();
  pick->OnTriggerEnter(playerCollider);
  EXPECT_EQ(picked, 1);
  Ref<GameObject> kept(item);
  // Longer than the latest moment of 5 s, so the item must be gone whatever lifetime it drew.
  driver->RunFor(5.1f);
  EXPECT_FALSE(kept) << "gone 3 to 5 s after it appeared";
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnPickUpWeaponItem,
                                                                               token);
}

}  // namespace
