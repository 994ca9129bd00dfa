// NavMeshAgent and NavSystem in engine scenes: bake on load, the cache, crowds chasing, and agent control.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// Distance on the ground plane; height is left out because a position on the mesh may lie a little
// above or below the floor.
float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

class NavAgents : public testing_support::EngineTest {
 protected:
  // The physics and nav component types must be known before a scene or template that names them
  // is loaded.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPhysicsComponents();
    RegisterNavComponents();
  }
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "world"};
  }
  NavSystem& Nav() { return engine->Service<NavSystem>(); }

  // The arena scene: 40 x 40 m floor, a 24 m wall across the middle (z = 0), walls north and south.
  void LoadArena() {
    ASSERT_TRUE(SceneManager::LoadScene("NavArena"));
    ASSERT_TRUE(Nav().hasMesh());
  }

  // The position is set before the component is added, so the agent starts out at the right place
  // and not at the origin. It may still need a Step before it counts in the crowd.
  NavMeshAgent* Spawn(const Vector3& at, const std::string& name = "Zombie") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }
};

TEST_F(NavAgents, SceneBakesOnLoadThenComesFromTheCache) {
  LoadArena();
  // Held as a copy, because each later load replaces the report and the test compares against this
  // first one.
  const NavSystem::BakeReport first = Nav().lastBake();
  EXPECT_TRUE(first.ok);
  EXPECT_FALSE(first.fromCache);
  EXPECT_GT(first.polygons, 0);
  // A box has 12 triangles, two on each face, so six boxes give 72; more than that means other
  // shapes were gathered too.
  EXPECT_GT(first.triangles, 6u * 12u) << "boxes, the pillar and the ramp, not the trigger or the crate";
  ASSERT_TRUE(std::filesystem::exists(first.cacheFile));
  EXPECT_EQ(std::filesystem::path(first.cacheFile).parent_path(), Application::persistentDataPath() / "navcache");

  // The wall across the middle: a path from south to north goes around its end.
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Two corners would be a straight line through the wall; a third means the path bends.
  EXPECT_GE(path.corners.size(), 3u);
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) length += glm::length(path.corners[i] - path.corners[i - 1]);
  // The straight line is 10 m. Round the end of a 24 m wall centred on x = 0, each half is at
  // least sqrt(12 * 12 + 5 * 5) = 13 m, so about 26 m in all.
  EXPECT_GT(length, 24.0f) << "around the 24 m wall, not through it";
  NavMeshHit hit;
  // The point is 1 m above the floor and within the 2 m search distance, so the hit drops to floor
  // height.
  EXPECT_TRUE(NavMesh::SamplePosition({3, 1, -3}, hit, 2.0f));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
  EXPECT_FALSE(NavMesh::SamplePosition({100, 0, 100}, hit, 2.0f));
  EXPECT_FALSE(NavMesh::SamplePosition({-10, 0, -10}, hit, 0.5f)) << "inside the pillar";

  ASSERT_TRUE(SceneManager::LoadScene("NavArena"));
  EXPECT_TRUE(Nav().lastBake().fromCache);
  EXPECT_EQ(Nav().lastBake().polygons, first.polygons);

  // A damaged cache file is baked again and replaced.
  { std::ofstream(first.cacheFile, std::ios::binary | std::ios::trunc) << "not a navmesh"; }
  ASSERT_TRUE(SceneManager::LoadScene("NavArena"));
  EXPECT_TRUE(Nav().lastBake().ok);
  EXPECT_FALSE(Nav().lastBake().fromCache);
  EXPECT_TRUE(Log::Contains("unusable", LogLevel::Warning));
  // One more load shows that the damaged file was replaced by a usable one, not just passed over.
  ASSERT_TRUE(SceneManager::LoadScene("NavArena"));
  EXPECT_TRUE(Nav().lastBake().fromCache);
}

TEST_F(NavAgents, SceneAgentWalksToItsDestinationAndStopsShort) {
  LoadArena();
  auto* walker = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
  ASSERT_NE(walker, nullptr);
  EXPECT_TRUE(walker->isOnNavMesh());
  ASSERT_TRUE(walker->SetDestination({0, 0, 15}));  // behind the middle wall
  // The path is there as soon as SetDestination returns: nothing is pending and no Step is needed.
  EXPECT_TRUE(walker->hasPath());
  EXPECT_FALSE(walker->pathPending());
  driver->RunFor(20.0f);
  const Vector3 p = walker->transform()->position();
  // The limit is 0.5 + 0.3 = 0.8 m, the same as for remainingDistance below.
  EXPECT_LT(Flat(p, {0, 0, 15}), 0.5f + 0.3f) << "within stoppingDistance (and a little braking)";
  EXPECT_LE(walker->remainingDistance(), 0.8f);
  EXPECT_TRUE(walker->hasPath()) << "arrived, the destination is kept";
  EXPECT_NEAR(p.y, 0.0f, 0.3f) << "on the floor";
  EXPECT_LT(glm::length(walker->velocity()), 0.2f);
  // The collider rides along: rays find the zombie where it walked to.
  RaycastHit hit;
  // The ray starts 5 m above the agent and looks at the Enemy layer alone, so the floor cannot be
  // the hit.
  ASSERT_TRUE(Physics::Raycast(p + Vector3(0, 5, 0), Vec3::down, hit, 10.0f, LayerMask::GetMask("Enemy")));
  EXPECT_EQ(hit.collider->gameObject(), walker->gameObject());
}

TEST_F(NavAgents, TwoHundredAgentsChasingAMovingTargetAllMakeProgress) {
  LoadArena();
  std::vector<NavMeshAgent*> agents;
  std::vector<Vector3> starts;
  for (int i = 0; i < 200; ++i) {
    // 20 columns 1.4 m apart and 10 rows 0.6 m apart: x runs from -16 to 10.6 and z from -18.5 to
    // -13.1, so all of them start south of the wall.
    const Vector3 at(-16.0f + float(i % 20) * 1.4f, 0, -18.5f + float(i / 20) * 0.6f);  // clear of pillar and ramp
    agents.push_back(Spawn(at));
    starts.push_back(at);
  }
  Step();
  EXPECT_EQ(Nav().crowdAgentCount(), 201) << "the scene's walker and ours";
  // The player runs circles north-east of the wall; every zombie re-targets every frame, as game AI does.
  float angle = 0;
  Vector3 target;
  // 1200 frames at 0.01 radians each turn the target by 12 radians, nearly two rounds of a circle
  // with a 4 m radius.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    angle += 0.01f;
    target = Vector3(10 + 4 * std::cos(angle), 0, 12 + 4 * std::sin(angle));
    for (auto* a : agents) a->SetDestination(target);
    Step();
  }
  // Progress along the mesh, not as the crow flies: the way round the wall is long.
  auto along = [](const Vector3& from, const Vector3& to) {
    NavMeshPath path;
    // No path counts as a huge distance, so an agent that ended up cut off from the target fails
    // the check for progress.
    if (!NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path)) return 1e9f;
    float d = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) d += glm::length(path.corners[i] - path.corners[i - 1]);
    return d;
  };
  int near = 0;
  for (size_t i = 0; i < agents.size(); ++i) {
    const Vector3 p = agents[i]->transform()->position();
    // Both distances go to the target's final position; measuring the start against an earlier one
    // would mix in the target's own movement.
    const float before = along(starts[i], target), now = along(p, target);
    EXPECT_GT(Flat(p, starts[i]), 3.0f) << "agent " << i << " barely moved";
    // An agent passes by gaining more than 5 m or by being within 8 m. From 40 m away, 34 m left
    // is enough and 36 m is not.
    EXPECT_TRUE(now < before - 5.0f || now < 8.0f)
        << "agent " << i << ": " << before << " m to go at the start, " << now << " now";
    if (now < 8.0f) ++near;
  }
  EXPECT_GT(near, 150) << "most of the horde has come round the wall";
}

TEST_F(NavAgents, DisablingTakesTheAgentOffTheCrowdAndEnablingPutsItBack) {
  LoadArena();
  // The scene brings its own walker, so the counts below are relative to this number.
  const int base = Nav().crowdAgentCount();
  auto* a = Spawn({-5, 0, -10});
  Step();
  EXPECT_EQ(Nav().crowdAgentCount(), base + 1);
  a->SetEnabled(false);
  // Disabling acts at once, with no Step between the call and the count.
  EXPECT_EQ(Nav().crowdAgentCount(), base);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({0, 0, -15}));
  EXPECT_TRUE(Log::Contains("not active", LogLevel::Error));
  // The agent is moved while it is off the crowd; enabling must use this position and not the one
  // it left from.
  a->transform()->SetPosition({8, 0, -12});
  a->SetEnabled(true);
  Step();
  EXPECT_EQ(Nav().crowdAgentCount(), base + 1);
  EXPECT_LT(Flat(a->transform()->position(), {8, 0, -12}), 0.1f) << "re-added where its transform is";
  a->gameObject()->SetActive(false);
  EXPECT_EQ(Nav().crowdAgentCount(), base);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(Nav().crowdAgentCount(), base + 1);
  Component::Destroy(a->gameObject());
  // Unlike disabling, destroying is followed by a Step before the count is read.
  Step();
  EXPECT_EQ(Nav().crowdAgentCount(), base);
}

TEST_F(NavAgents, WarpStopResumeAndReset) {
  LoadArena();
  auto* a = Spawn({-5, 0, -10});
  Step();
  ASSERT_TRUE(a->Warp({10, 0, -15}));
  EXPECT_LT(Flat(a->transform()->position(), {10, 0, -15}), 0.05f) << "at once";
  ASSERT_TRUE(a->SetDestination({-10, 0, -15}));
  driver->RunFor(1.0f);
  EXPECT_GT(glm::length(a->velocity()), 1.0f);
  a->SetIsStopped(true);
  // One frame passes before the position is noted, so the frame in which the stop takes hold is
  // not measured as drift.
  Step();
  const Vector3 held = a->transform()->position();
  driver->RunFor(1.0f);
  EXPECT_LT(Flat(a->transform()->position(), held), 0.01f) << "stopped stays put";
  // Stopping holds the agent but keeps its path and destination, which is what lets it resume
  // without a new SetDestination.
  EXPECT_TRUE(a->hasPath());
  EXPECT_EQ(a->destination(), Vector3(-10, 0, -15));
  EXPECT_GT(a->remainingDistance(), 5.0f);
  a->SetIsStopped(false);
  driver->RunFor(1.0f);
  EXPECT_GT(Flat(a->transform()->position(), held), 1.0f) << "resumed toward the kept destination";
  // ResetPath forgets the destination, and remainingDistance then reads 0. The agent still has
  // speed at this point, so it is given 2 s to brake.
  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  driver->RunFor(2.0f);
  EXPECT_LT(glm::length(a->velocity()), 0.05f) << "braked to a halt";
  // Moving the transform by hand teleports the agent.
  a->transform()->SetPosition({0, 0, -15});
  Step();
  EXPECT_LT(Flat(a->transform()->position(), {0, 0, -15}), 0.05f);
  a->speed = 0.0f;  // fields reach the crowd before its next update
  a->SetDestination({5, 0, -15});
  driver->RunFor(1.0f);
  EXPECT_LT(Flat(a->transform()->position(), {0, 0, -15}), 0.05f);
}

TEST_F(NavAgents, AgentsOffTheMeshOrWithoutOneStayStillAndSaySo) {
  LoadArena();
  // The arena floor is 40 x 40 m, so this point is far outside it and there is no mesh near enough
  // to join.
  auto* lost = Spawn({100, 0, 100}, "Lost");
  Step();
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_TRUE(Log::Contains("not close enough", LogLevel::Warning));
  EXPECT_FALSE(lost->SetDestination({0, 0, -10}));
  // A lost agent is not lost for good: a warp to a point on the mesh puts it back.
  ASSERT_TRUE(lost->Warp({3, 0, -12}));
  EXPECT_TRUE(lost->isOnNavMesh());

  // Cleared so that the warning count and the check for no errors cover the Empty scene alone.
  Log::Clear();
  ASSERT_TRUE(SceneManager::LoadScene("Empty"));
  auto* walker = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
  EXPECT_FALSE(Nav().hasMesh());
  EXPECT_FALSE(walker->SetDestination({5, 0, 5}));
  driver->RunFor(1.0f);
  EXPECT_EQ(walker->transform()->position(), Vector3(0, 0, 0));
  size_t warnings = 0;
  for (const auto& e : Log::Entries())
    if (e.level == LogLevel::Warning && e.message.find("no navmesh") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u) << "said once, not every frame";
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5.0f));
  NavMeshPath path;
  // A failed query also sets the status to PathInvalid, so a caller can look at either one.
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();

  auto bad = Resources::Load<Template>("Game/Nav/BadAgent");
  ASSERT_NE(bad, nullptr);
  // The template itself loads; the agent's radius is rejected when it is instantiated. This stands
  // last because it logs an error, and the check above expects none.
  EXPECT_EQ(Instantiate(*bad), nullptr);
  EXPECT_TRUE(Log::Contains("radius", LogLevel::Error));
}

TEST_F(NavAgents, LevelsBuiltInCodeBakeOnFirstUse) {
  // No scene load: static colliders made by code, then agents; the bake happens when first needed.
  GameObject* floor = GameObject::Create("Floor");
  // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0, where the agent
  // stands.
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
  // The size was changed after the collider was added; Refresh makes the collider take it up
  // before the mesh is baked from it.
  floor->GetComponent<BoxCollider>()->Refresh();
  auto* a = Spawn({-5, 0, 0});
  // No Step has run yet, so this call itself has to bring about the bake and then find the path.
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  EXPECT_TRUE(Nav().hasMesh());
  driver->RunFor(5.0f);
  EXPECT_LT(Flat(a->transform()->position(), {5, 0, 0}), 0.3f);
}

}  // namespace
