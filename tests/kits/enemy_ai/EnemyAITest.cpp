// The enemy AI kit in a baked yard: patrols, noticing, chasing, attacks with their hit side,
// damage, the ragdoll death and the reset, plus the combat text and the health bar.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "kits/enemy_ai/CombatText.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/enemy_ai/Ragdoll.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using namespace kits::ai;

// Drives the enemy AI kit through an engine stepped by hand: a test loads the yard, spawns zombies
// from their templates and reads state back after a set number of steps. Most tests load the yard
// first, because the zombies walk on the mesh baked there; the combat text tests work on the
// service alone. Effects are read only after stepping, while damage, death and reset are checked
// right after the call. Distances between enemy and player are taken in the ground plane, so a
// difference in height does not count.
float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

class EnemyAiTest : public testing_support::EngineTest {
 protected:
  // The components are registered before a test can spawn anything, since the templates carry
  // them.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterEnemyAiComponents();
  }
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "enemy_ai", OUTBREAK_TEST_CONTENT_DIR,
            OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
  // A failed assertion leaves only this helper, so the calling test still runs on with the failure
  // recorded.
  void LoadYard() {
    engine->Service<NavSystem>();  // bakes when the scene has loaded
    ASSERT_TRUE(SceneManager::LoadScene("EnemyYard"));
    ASSERT_TRUE(engine->Service<NavSystem>().hasMesh());
  }
  // Gives null when the template does not load, cannot be built or has no EnemyAI on its root, so
  // callers assert on the result before using it. The yaw is in degrees.
  EnemyAI* Spawn(const std::string& name, const Vector3& at, float yaw = 0.0f) {
    auto tpl = Resources::Load<Template>("Game/Zombies/" + name);
    if (!tpl) return nullptr;
    GameObject* go = Instantiate(*tpl, at, Quat::Euler(0, yaw, 0));
    return go ? go->GetComponent<EnemyAI>() : nullptr;
  }
  // The player is a bare object with a tag, a layer and a pose. Its yaw matters to the attack
  // tests, because the side of a hit is judged from where the target faces.
  Transform* MakePlayer(const Vector3& at, float yaw) {
    GameObject* p = GameObject::Create("Player");
    p->tag = "Player";
    p->layer = 8;
    p->transform()->SetPositionAndRotation(at, Quat::Euler(0, yaw, 0));
    return p->transform();
  }
  // Runs until `done` or `seconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    // Seconds become a limit in steps at 60 a second, with the fraction cut off: 20 s is 1200
    // steps. The result tells whether the condition came true in time.
    return driver->RunUntil(done, static_cast<int>(seconds * 60.0f));
  }
};

TEST(EnemyAiSide, SideIsSeenFromTheTargetsFacing) {
  const struct {
    Vector3 attacker;
    float targetYaw;
    HitSide side;
  } cases[] = {
      {{0, 0, 2}, 0, HitSide::Front},  {{0, 0, -2}, 0, HitSide::Back},    {{2, 0, 0}, 0, HitSide::Right},
      {{-2, 0, 0}, 0, HitSide::Left},  {{1.9f, 0, 2}, 0, HitSide::Front}, {{2, 0, 1.9f}, 0, HitSide::Right},
      {{2, 0, 0}, 90, HitSide::Front}, {{0, 0, 2}, 90, HitSide::Left},    {{0, 0, 2}, 180, HitSide::Back},
      {{0, 5, 0}, 0, HitSide::Front},  // straight above: no side, counts as in front
  };
  for (const auto& c : cases) {
    const Vector3 forward = Quat::Euler(0, c.targetYaw, 0) * Vec3::forward;
    EXPECT_EQ(SideOf({0, 0, 0}, forward, c.attacker), c.side)
        << "attacker at (" << c.attacker.x << ", " << c.attacker.z << "), target yaw " << c.targetYaw;
  }
}

// The kit takes the hit-box layers out of the simulation when the first enemy appears, unless told not to.
class EnemyHitboxLayers : public EnemyAiTest, public testing::WithParamInterface<bool> {};

TEST_P(EnemyHitboxLayers, FirstEnemyMakesTheBodyLayersQueryOnlyUnlessTold) {
  const bool outOfSimulation = GetParam();
  // Set before the first spawn, because the layers change at that point: they still take part
  // after the yard has loaded and are switched only once an enemy exists.
  engine->Service<EnemyAiSystem>().hitboxesOutOfSimulation = outOfSimulation;
  LoadYard();
  EXPECT_FALSE(Physics::IsLayerQueryOnly(kBodyColliderLayer));
  EnemyAI* ai = Spawn("ZombieWalker", {0, 0, 0});
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(Physics::IsLayerQueryOnly(kBodyColliderLayer), outOfSimulation);
  EXPECT_EQ(Physics::IsLayerQueryOnly(kBodyColliderInactiveLayer), outOfSimulation);
  Step(10);
  // Either way bullets find every hit box where the animation has put it.
  ASSERT_FALSE(ai->hitboxes().empty());
  for (BodyPartHitbox* h : ai->hitboxes()) {
    // The ray starts 3 m in front of the box and runs 6 m, so it passes through the centre and as
    // far beyond. Another part of the same zombie may be struck first, which is why only the owner
    // is compared.
    const Vector3 at = h->GetComponent<Collider>()->bounds().center;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 0, -3), Vec3::forward, hit, 6.0f, 1u << kBodyColliderLayer));
    EXPECT_EQ(BodyPartHitbox::FromCollider(hit.collider)->Owner(), ai);
  }
}

INSTANTIATE_TEST_SUITE_P(Switch, EnemyHitboxLayers, testing::Bool(), [](const testing::TestParamInfo<bool>& p) {
  return p.param ? "OutOfSimulation" : "LeftAlone";
});

// With no player in the yard and a detection radius of 0, nothing can pull the runner off its
// patrol.
TEST_F(EnemyAiTest, PatrolsItsWaypointsInALoop) {
  LoadYard();
  EnemyAI* ai = Spawn("ZombieRunner", {-10, 0, -10});
  ASSERT_NE(ai, nullptr);
  ai->detectionRadius = 0.0f;
  ai->SetMovementState(MovementState::Run);
  ai->SetWaypoints({{-10, 0, 4}, {4, 0, 4}, {4, 0, -10}});
  ai->SetWanderMode(WanderMode::Patrol);
  // The birth point is where it was spawned; giving it waypoints does not move it.
  EXPECT_EQ(ai->birthPoint, Vector3(-10, 0, -10));

  std::vector<int> visited;
  RunUntil(
      [&] {
        // Notes the waypoint only when it changes, so the many steps spent walking to one point
        // leave a single entry. Five entries are enough to see the loop close: 0, 1, 2, then 0 and
        // 1 again.
        if (visited.empty() || visited.back() != ai->currentWaypoint()) visited.push_back(ai->currentWaypoint());
        return visited.size() >= 5;
      },
      60.0f);
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1})) << "three points, then the first again";
  EXPECT_EQ(ai->state(), AIState::Patrol);
  EXPECT_FLOAT_EQ(ai->agent()->speed, ai->runSpeed);
  auto* anim = ai->GetComponent<Animator>();
  EXPECT_TRUE(anim->GetBool("StraightRun")) << "the runner's template sprints with its arms out";
  EXPECT_FALSE(anim->GetBool("Walk"));
}

// Both zombies get the same 12 m radius, so distance alone separates them: one stands 10 m from
// the player, the other 25 m.
TEST_F(EnemyAiTest, NoticesThePlayerOnlyWithinItsRadius) {
  LoadYard();
  MakePlayer({0, 0, 10}, 180);
  EnemyAI* near = Spawn("ZombieWalker", {0, 0, 0});
  EnemyAI* far = Spawn("ZombieWalker", {0, 0, -15});
  ASSERT_TRUE(near && far);
  near->detectionRadius = far->detectionRadius = 12.0f;
  Step(30);
  EXPECT_NE(near->combatTarget(), nullptr);
  EXPECT_EQ(near->state(), AIState::Chase);
  EXPECT_EQ(far->combatTarget(), nullptr) << "25 m away";
  EXPECT_EQ(far->state(), AIState::Idle);

  // Hurt, it turns on the player from any distance.
  far->ApplyDamage(5.0f, {0, 0, 10});
  Step(2);
  EXPECT_EQ(far->combatTarget()->gameObject()->name, "Player");
  EXPECT_EQ(far->state(), AIState::Chase);
}

TEST_F(EnemyAiTest, ChasesAndAttacksAtItsIntervalReportingTheSide) {
  LoadYard();
  Transform* player = MakePlayer({0, 0, 8}, 180);  // facing the zombie coming from -Z
  EnemyAI* ai = Spawn("ZombiePolice", {0, 0, -8});
  ASSERT_NE(ai, nullptr);
  ai->SetMovementState(MovementState::Run);
  ai->SetDestination(player->position());
  ai->SetCombatTarget(player);
  std::vector<AttackHit> hits;
  std::vector<double> times;
  // Game time is stored beside each hit, so the gaps between blows can be checked against the
  // attack interval.
  ai->onAttackPlayer = [&](const AttackHit& h) {
    hits.push_back(h);
    times.push_back(Time::time());
  };

  ASSERT_TRUE(RunUntil([&] { return ai->state() == AIState::Attack; }, 20.0f));
  // The zombie halts once it is in range; the 5 cm allow for where the last step happens to put
  // it.
  EXPECT_LE(Flat(ai->transform()->position(), player->position()), ai->attackRange + 0.05f);
  EXPECT_TRUE(ai->agent()->isStopped());
  ASSERT_TRUE(RunUntil([&] { return hits.size() >= 3; }, 10.0f));
  for (const AttackHit& h : hits) {
    EXPECT_EQ(h.attacker, ai);
    EXPECT_EQ(h.target, player);
    EXPECT_EQ(h.side, HitSide::Front);
    EXPECT_FLOAT_EQ(h.damage, ai->attackDamage);
  }
  // The slack of 0.05 s is three steps at 60 a second, as a blow can only fall on a step.
  EXPECT_NEAR(times[1] - times[0], ai->attackInterval, 0.05);
  EXPECT_NEAR(times[2] - times[1], ai->attackInterval, 0.05);

  // The player turns its back: the next blow comes from behind; turned sideways, from the side.
  player->SetRotation(Quat::Euler(0, 0, 0));
  ASSERT_TRUE(RunUntil([&] { return hits.size() >= 4; }, 3.0f));
  EXPECT_EQ(hits.back().side, HitSide::Back);
  player->SetRotation(Quat::Euler(0, 90, 0));
  ASSERT_TRUE(RunUntil([&] { return hits.size() >= 5; }, 3.0f));
  EXPECT_EQ(hits.back().side, HitSide::Right) << "facing +X, the zombie at -Z is on its right";

  // The player steps away mid-fight: the zombie runs after it, no blow lands out of reach.
  const size_t before = hits.size();
  player->SetPosition({10, 0, 8});
  Step(10);
  EXPECT_EQ(ai->state(), AIState::Chase);
  EXPECT_LE(hits.size(), before + 1) << "at most the swing already under way";
}

// Each call returns the health left, so the chain of expected values follows one enemy from 100
// down to its death.
TEST_F(EnemyAiTest, DamageCountsDownAndBadAmountsChangeNothing) {
  LoadYard();
  EnemyAI* ai = Spawn("ZombieWalker", {0, 0, 0});
  ASSERT_NE(ai, nullptr);
  ai->SetStartHealth(100.0f);
  std::vector<DamageEvent> events;
  ai->onDamaged = [&](const DamageEvent& e) { events.push_back(e); };

  // 100 less 25 leaves 75, and every refused amount below must return that same 75.
  EXPECT_FLOAT_EQ(ai->ApplyDamage(25.0f, {0, 0, 5}, 400.0f), 75.0f);
  EXPECT_FLOAT_EQ(ai->ApplyDamage(0.0f, {0, 0, 5}), 75.0f) << "a hit that costs nothing";
  for (float bad : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    EXPECT_FLOAT_EQ(ai->ApplyDamage(bad, {0, 0, 5}), 75.0f);
  EXPECT_TRUE(Log::Contains("damage must be a finite number", LogLevel::Warning));
  // The two events are the hit for 25 and the one for 0: a zero hit is valid and is reported,
  // unlike a negative or non-finite one.
  ASSERT_EQ(events.size(), 2u) << "refused amounts are not reported";
  EXPECT_FLOAT_EQ(events[0].healthBefore, 100.0f);
  EXPECT_FLOAT_EQ(events[0].healthAfter, 75.0f);
  EXPECT_FALSE(events[0].killed);
  EXPECT_FLOAT_EQ(ai->healthFraction(), 0.75f);

  // A refused start health leaves both the maximum and the current health as they were.
  ai->SetStartHealth(-1.0f);
  EXPECT_FLOAT_EQ(ai->startHealth, 100.0f);
  EXPECT_FLOAT_EQ(ai->health, 75.0f);

  // 0.5 left is alive; the kill is at 0 or below.
  EXPECT_FLOAT_EQ(ai->ApplyDamage(74.5f, {0, 0, 5}), 0.5f);
  EXPECT_FALSE(ai->isDead());
  // 0.5 less 3 would be -2.5; the health stops at 0, so a bar or a fraction never sees a negative
  // value.
  EXPECT_FLOAT_EQ(ai->ApplyDamage(3.0f, {0, 0, 5}), 0.0f);
  EXPECT_TRUE(ai->isDead());
}

// The second zombie is the yardstick: both are spawned together from one template and stepped
// alike, so any difference between their heads comes from the blow.
TEST_F(EnemyAiTest, HitReactionFlinchesTheHitBoneThenLetsTheAnimationBack) {
  LoadYard();
  EnemyAI* hit = Spawn("ZombieWalker", {-3, 0, 0});
  EnemyAI* calm = Spawn("ZombieWalker", {3, 0, 0});
  ASSERT_TRUE(hit && calm);
  // Without this the struck zombie could start a chase, and the change of animation would be
  // measured as part of the flinch.
  hit->chaseWhenDamaged = calm->chaseWhenDamaged = false;
  Step(5);
  auto* ragdoll = hit->GetComponent<Ragdoll>();
  int head = -1;
  // The blow names the parts it struck by their index in the ragdoll's own list, so the head has
  // to be looked up there first.
  for (size_t i = 0; i < ragdoll->parts().size(); ++i)
    if (ragdoll->parts()[i]->IsHead()) head = static_cast<int>(i);
  ASSERT_GE(head, 0);
  const int parts[] = {head};
  hit->ApplyDamage(10.0f, hit->transform()->position() + Vector3(0, 0, 3), 400.0f, parts);
  // The flinch is measured early, after 4 steps, and its end after 40 more; by then the two heads
  // must agree to within half a degree.
  Step(4);
  auto headOf = [](EnemyAI* ai) { return ai->GetComponent<Ragdoll>()->bone(Bone::Head)->localRotation(); };
  EXPECT_GT(Quat::Angle(headOf(hit), headOf(calm)), 8.0f) << "the head snaps back from the blow";
  Step(40);
  EXPECT_LT(Quat::Angle(headOf(hit), headOf(calm)), 0.5f) << "and the animation has it again";
}

// The zombie faces +X and the shot comes from behind it, so the fall along +X is also a fall
// forward.
TEST_F(EnemyAiTest, DiesIntoARagdollThatFallsAlongThePushAndComesBackOnReset) {
  LoadYard();
  Transform* player = MakePlayer({0, 0, 12}, 180);
  EnemyAI* ai = Spawn("ZombieSoldier", {0, 0, 0}, 90);
  ASSERT_NE(ai, nullptr);
  ai->SetCombatTarget(player);
  Step(20);
  int deaths = 0;
  ai->onDeath = [&](EnemyAI& dead) {
    EXPECT_EQ(&dead, ai);
    ++deaths;
  };
  auto* anim = ai->GetComponent<Animator>();
  auto* ragdoll = ai->GetComponent<Ragdoll>();

  // Shot from -X: it goes over toward +X.
  EXPECT_FLOAT_EQ(ai->ApplyDamage(1000.0f, ai->transform()->position() + Vector3(-4, 0, 0), 400.0f), 0.0f);
  EXPECT_TRUE(ai->isDead());
  EXPECT_EQ(ai->state(), AIState::Dead);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(anim->enabled());
  EXPECT_FALSE(ai->agent()->enabled());
  EXPECT_TRUE(ragdoll->isRagdoll());
  for (BodyPartHitbox* h : ai->hitboxes()) EXPECT_EQ(h->gameObject()->layer, kBodyColliderInactiveLayer);

  // Pose and position are read only once the body has come to rest; before that they would depend
  // on the moment of the fall.
  ASSERT_TRUE(RunUntil([&] { return ragdoll->isSettled(); }, 5.0f));
  const Vector3 feet = ai->transform()->position();
  const Vector3 head = ragdoll->bone(Bone::Head)->position();
  EXPECT_LT(head.y, 0.6f) << "lying on the floor";
  EXPECT_GT(head.x - feet.x, 1.0f) << "fallen along the push";
  // The root itself lies down with the body: its up axis ends level with the floor, so its dot
  // product with the world's up is near 0.
  EXPECT_NEAR(glm::dot(ai->transform()->up(), Vec3::up), 0.0f, 0.05f);
  EXPECT_NEAR(ragdoll->groundHeight(), 0.0f, 0.05f);
  EXPECT_GT(feet.x, 0.05f) << "the push slid it a little";

  // A bullet now finds the corpse on the inactive layer, never on the live one.
  const Vector3 from = head + Vector3(0, 2, 0);
  EXPECT_FALSE(Physics::Raycast(from, Vec3::down, 3.0f, 1u << kBodyColliderLayer));
  RaycastHit corpse;
  ASSERT_TRUE(Physics::Raycast(from, Vec3::down, corpse, 3.0f, 1u << kBodyColliderInactiveLayer));
  EXPECT_EQ(BodyPartHitbox::FromCollider(corpse.collider)->Owner(), ai);

  // The dead take no more damage and die only once.
  EXPECT_FLOAT_EQ(ai->ApplyDamage(50.0f, feet), 0.0f);
  EXPECT_EQ(deaths, 1);

  // The reset must undo each change death made: health, ragdoll, animator, agent, the upright pose
  // and the layer of the hit boxes.
  ai->ResetAI();
  EXPECT_FALSE(ai->isDead());
  EXPECT_FLOAT_EQ(ai->health, ai->startHealth);
  EXPECT_FALSE(ragdoll->isRagdoll());
  EXPECT_TRUE(anim->enabled());
  EXPECT_TRUE(ai->agent()->enabled());
  EXPECT_NEAR(glm::dot(ai->transform()->up(), Vec3::up), 1.0f, 1e-3f);
  for (BodyPartHitbox* h : ai->hitboxes()) EXPECT_EQ(h->gameObject()->layer, kBodyColliderLayer);
  EXPECT_EQ(ai->combatTarget(), player) << "orders survive a reset";
  ASSERT_TRUE(RunUntil([&] { return ai->state() == AIState::Chase; }, 1.0f));
  const float start = Flat(ai->transform()->position(), player->position());
  // Standing up is not enough: within 60 steps it must close more than half a metre, which proves
  // that agent and target work together again.
  Step(60);
  EXPECT_LT(Flat(ai->transform()->position(), player->position()), start - 0.5f) << "back on the hunt";
}

// The stun and the health bar run on separate clocks: the stun ends first and the bar must outlast
// it.
TEST_F(EnemyAiTest, AHurtEnemyHaltsForAMomentThenCarriesOn) {
  LoadYard();
  Transform* player = MakePlayer({0, 0, 12}, 180);
  EnemyAI* ai = Spawn("ZombieWalker", {0, 0, -8});
  ASSERT_NE(ai, nullptr);
  ai->SetCombatTarget(player);
  Step(30);
  ASSERT_EQ(ai->state(), AIState::Chase);
  ai->ShowHealthBar(1.5f);
  ai->StopMovement();
  EXPECT_TRUE(ai->isStunned());
  EXPECT_TRUE(ai->healthBarVisible());
  Step(3);
  EXPECT_TRUE(ai->agent()->isStopped());
  RunUntil([&] { return !ai->isStunned(); }, 1.0f);
  Step(2);
  EXPECT_FALSE(ai->agent()->isStopped());
  EXPECT_TRUE(ai->healthBarVisible());
  // The bar's 1.5 s began before the stun. These 1.3 s and the 2 steps above leave about 0.17 s,
  // which the stun itself has to fill for the bar to be gone here.
  driver->RunFor(1.3f);
  EXPECT_FALSE(ai->healthBarVisible()) << "shown for 1.5 s";
}

TEST_F(EnemyAiTest, WithItsAgentSwitchedOffTheAiKeepsOutOfTheWay) {
  LoadYard();
  Transform* player = MakePlayer({0, 0, 12}, 180);
  EnemyAI* ai = Spawn("ZombieRunner", {0, 0, -8});
  ASSERT_NE(ai, nullptr);
  ai->SetCombatTarget(player);
  ai->SetMovementState(MovementState::Run);
  Step(20);
  auto* anim = ai->GetComponent<Animator>();
  ai->agent()->SetEnabled(false);  // a scripted jump takes over
  anim->speed = 0.5f;
  anim->SetBool("Jump01", true);
  // 2 m above the floor, where an AI that still moved its zombie would be noticed at once.
  const Vector3 at(3, 2, -3);
  ai->transform()->SetPosition(at);
  Step(20);
  // While the agent is off, the AI may touch neither the position nor the animation speed, as both
  // belong to the script that runs the jump; it reports Idle although it still has a target.
  EXPECT_EQ(ai->transform()->position(), at);
  EXPECT_FLOAT_EQ(anim->speed, 0.5f);
  EXPECT_EQ(ai->state(), AIState::Idle);

  ai->agent()->SetEnabled(true);
  // The agent is switched on and put back on the floor before the reset, so the AI starts again
  // from a place on the mesh.
  ai->agent()->Warp({3, 0, -3});
  ai->ResetAI();
  EXPECT_FALSE(anim->GetBool("Jump01")) << "the reset clears the jump flags";
  Step(30);
  EXPECT_EQ(ai->state(), AIState::Chase);
  EXPECT_NE(anim->speed, 0.5f);
}

TEST_F(EnemyAiTest, CombatTextRisesFadesAndKeepsOnlyTheNewest) {
  auto& system = engine->Service<EnemyAiSystem>();
  // 24.6 is rounded to 25. The next four calls add nothing: one rounds to 0, one is negative, one
  // is not a number and one has no finite place.
  CombatText::Show({1, 0, 1}, 24.6f);
  CombatText::Show({1, 0, 1}, 0.2f);  // rounds to nothing
  CombatText::Show({1, 0, 1}, -3.0f);
  CombatText::Show({1, 0, 1}, std::numeric_limits<float>::quiet_NaN());
  CombatText::Show({std::numeric_limits<float>::infinity(), 0, 0}, 10.0f);
  ASSERT_EQ(system.textCount(), 1);
  // A copy, so the starting height is still there to compare with after the text has risen.
  const CombatTextEntry first = system.texts()[0];
  EXPECT_EQ(first.value, 25);
  EXPECT_FLOAT_EQ(first.position.y, system.textHeightOffset);

  driver->RunFor(0.5f);
  const CombatTextEntry later = system.texts()[0];
  EXPECT_GT(later.CurrentPosition(system.textRise).y, first.position.y);
  EXPECT_FLOAT_EQ(later.Alpha(), 1.0f);
  // At 60 steps a second this is about 0.83 s into the text's life, when it is fading; the 0.3 s
  // that follow take it past its end.
  Step(20);
  EXPECT_LT(system.texts()[0].Alpha(), 1.0f);
  driver->RunFor(0.3f);
  EXPECT_EQ(system.textCount(), 0);

  // One number per enemy, each enemy a few metres apart, so nothing merges.
  for (int i = 1; i <= CombatText::kMaxTexts + 5; ++i) CombatText::Show({3.0f * float(i), 0, 0}, float(i));
  ASSERT_EQ(system.textCount(), CombatText::kMaxTexts);
  EXPECT_EQ(system.texts().front().value, 6) << "the five oldest made room";
  EXPECT_EQ(system.texts().back().value, CombatText::kMaxTexts + 5);
}

TEST_F(EnemyAiTest, RapidHitsOnOneEnemyMergeIntoOneNumberAndStayCapped) {
  auto& system = engine->Service<EnemyAiSystem>();
  // The capped case alone takes 1.05 s, and its first number must still be there at the end, so
  // that only the cap can remove one.
  system.textLifetime = 2.0f;  // the capped case outlives the usual life
  struct Hit {
    float wait;  // [s] before this hit
    Vector3 at;
  };
  struct Case {
    const char* name;
    std::vector<Hit> hits;
    std::vector<int> values;  // live numbers afterwards, oldest first
  };
  // nearA is a hit elsewhere on the same body, a little aside and 1.1 m up, and must still merge
  // with a; b stands 4 m away, as another enemy would.
  const Vector3 a(0, 0, 0), nearA(0.2f, 1.1f, -0.2f), b(4, 0, 0);
  // Each hit is worth 10, so a value counts the hits merged into it. In the third case the last
  // hit joins a's earlier number across b's, giving 20 and 10. In the last one a is hit four
  // times, too far apart to merge; one number is dropped and three stay beside b's. That case must
  // remain last, because the checks after the loop read what it leaves.
  const std::vector<Case> cases = {
      {"a burst inside the window is one number", {{0, a}, {0.1f, a}, {0.1f, nearA}}, {30}},
      {"a hit after the window starts a new one", {{0, a}, {0.35f, a}}, {10, 10}},
      {"another enemy keeps its own number", {{0, a}, {0.05f, b}, {0.05f, a}}, {20, 10}},
      {"over the cap the enemy's oldest goes", {{0, b}, {0, a}, {0.35f, a}, {0.35f, a}, {0.35f, a}}, {10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the numbers of the case before, which would otherwise live on into this one.
    system.OnSceneUnloading();
    for (const Hit& h : c.hits) {
      if (h.wait > 0) driver->RunFor(h.wait);
      CombatText::Show(h.at, 10.0f);
    }
    std::vector<int> values;
    for (const CombatTextEntry& t : system.texts()) values.push_back(t.value);
    EXPECT_EQ(values, c.values);
  }
  // The capped case: b's number survived, a keeps kMaxPerSpot, and those sit side by side.
  const auto texts = system.texts();
  ASSERT_EQ(texts.size(), size_t(CombatText::kMaxPerSpot + 1));
  EXPECT_EQ(texts.front().origin, b);
  // Compares every pair of a's numbers: two with the same drift would be drawn over each other.
  for (size_t i = 1; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) EXPECT_NE(texts[i].drift, texts[j].drift);
}

TEST_F(EnemyAiTest, OverlayDrawsNumbersAndBarsForTheMainCamera) {
  LoadYard();
  EnemyAI* ai = Spawn("ZombieWalker", {0, 0, 6});
  ASSERT_NE(ai, nullptr);
  auto& system = engine->Service<EnemyAiSystem>();
  // The overlay is looked at only after a step, here and after every change below.
  Step(1);
  EXPECT_TRUE(system.overlay().vertices.empty()) << "no camera, nothing drawn";

  GameObject* cam = GameObject::Create("Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 1.7f, -2});
  cam->AddComponent<Camera>();
  // Fixes the screen so that pixel positions can be checked: the zombie stands straight ahead of
  // the camera, so its bar belongs around x = 400.
  engine->Service<Renderer>().SetScreenSize(800, 600);
  Step(1);
  EXPECT_TRUE(system.overlay().vertices.empty()) << "nothing to show yet";
  ai->ShowHealthBar(2.0f);
  Step(1);
  // Kept as a base line: the number shown next must add vertices to those of the bar.
  const size_t barOnly = system.overlay().vertices.size();
  EXPECT_GT(barOnly, 0u);
  for (const auto& v : system.overlay().vertices) {
    EXPECT_NEAR(v.position.x, 400.0f, 80.0f) << "above the zombie, in the middle of the screen";
    EXPECT_GT(v.position.y, 300.0f);
  }
  CombatText::Show(ai->transform()->position(), 88.0f);
  Step(1);
  EXPECT_GT(system.overlay().vertices.size(), barOnly);
  const auto& lists = engine->Service<render::Frame2D>().lists();
  // Compares addresses, so it is this very overlay that has to be handed over for drawing, not a
  // copy with the same content.
  EXPECT_NE(std::find(lists.begin(), lists.end(), &system.overlay()), lists.end());
}

}  // namespace
