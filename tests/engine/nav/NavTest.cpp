/*
 * Exercises the baked navigation mesh on its own and then the crowd that walks on it. The fixture
 * bakes a fresh mesh from a few boxes before each test; the mesh tests query, save, damage and
 * rebuild it, and the crowd tests hand it to a Crowd, add agents, set destinations and step them
 * with Update at 60 Hz. A Crowd stays tied to the mesh it was made with, so rebuilding that mesh
 * makes the crowd unusable. Refusals are checked through return values and through the text left
 * in the error string or the shared Log, which the fixture clears and mutes first.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavMesh.h"

namespace engine::nav {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Geometry {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> triangles;

  // Axis-aligned box; faces counter-clockwise seen from outside, so tops are walkable.
  Geometry& Box(glm::vec3 lo, glm::vec3 hi) {
    // Taken before the corners are pushed, so the face indices below are relative to this box and
    // several boxes can share one vertex list.
    const uint32_t b = uint32_t(vertices.size());
    // Bit 0 of i picks x, bit 1 y and bit 2 z: i = 5 gives (hi.x, lo.y, hi.z). The face table
    // relies on this numbering.
    for (int i = 0; i < 8; ++i) vertices.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    // The fourth face is the top: corners 2, 6, 7, 3 all have bit 1 set, and their winding gives a
    // normal of +y. Reversing a row would turn that face inward.
    const uint32_t f[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Each quad is cut along its q[0]-q[2] diagonal, so a box adds 12 triangles, or 36 indices.
    for (const auto& q : f)
      triangles.insert(triangles.end(), {b + q[0], b + q[1], b + q[2], b + q[0], b + q[2], b + q[3]});
    return *this;
  }
};

// 40 m floor; a 20 m wall across the middle (x -1..1, z -10..10) and two pillars.
Geometry Arena() {
  // The floor's top is at y = 0 and the other boxes stand on it. The wall ends at z = -10 and 10
  // while the floor runs to 20, which leaves a way round at both ends.
  Geometry g;
  g.Box({-20, -0.5f, -20}, {20, 0, 20});
  g.Box({-1, 0, -10}, {1, 2, 10});
  g.Box({8, 0, 8}, {10, 2, 10});
  g.Box({-10, 0, -14}, {-8, 2, -12});
  return g;
}

// Starts at the second point, so an empty path or a single point has length 0.
float PathLength(const std::vector<glm::vec3>& path) {
  float d = 0;
  for (size_t i = 1; i < path.size(); ++i) d += glm::distance(path[i - 1], path[i]);
  return d;
}

// Leaves height out, because the mesh may lie a little above or below the true floor; the tests
// allow 0.3 for that.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Log::SetEcho(false);
    const Geometry g = Arena();
    std::string error;
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can take a built mesh
    // for granted.
    ASSERT_TRUE(mesh.Build(g.vertices, g.triangles, NavBuildSettings{}, &error)) << error;
  }
  // Runs even when the test failed, so the muted echo does not carry over into other tests.
  void TearDown() override { Log::SetEcho(true); }

  // Runs until pred holds or seconds run out; returns the frames used.
  template <typename Pred>
  int RunUntil(Crowd& crowd, float seconds, Pred pred) {
    // The cast rounds down, so a run can be a frame shorter than the seconds asked for.
    const int frames = int(seconds / kDt);
    for (int i = 0; i < frames; ++i) {
      // The predicate is first asked after an update, so a condition that already holds still
      // costs one frame.
      crowd.Update(kDt);
      if (pred()) return i + 1;
    }
    // The same number comes back when pred first holds on the last frame, so callers that care
    // check the condition again afterwards.
    return frames;
  }

  // A member rather than a local, so it outlives the crowds that the test bodies build on it.
  NavMesh mesh;
};

// --- NavMesh ----------------------------------------------------------------------------------------------

TEST_F(NavTest, PathGoesAroundTheWall) {
  ASSERT_TRUE(mesh.IsReady());
  EXPECT_GT(mesh.PolygonCount(), 4);
  std::vector<glm::vec3> path;
  ASSERT_EQ(mesh.FindPath({-5, 0, 0}, {5, 0, 0}, path), PathResult::Complete);
  ASSERT_GE(path.size(), 3u) << "a straight line would cross the wall";
  EXPECT_LT(Flat(path.front(), {-5, 0, 0}), 0.05f);
  EXPECT_LT(Flat(path.back(), {5, 0, 0}), 0.05f);
  // Around an end of the wall: at least 2 * hypot(5, 10), and each corner clears the wall by the radius.
  EXPECT_GT(PathLength(path), 22.0f);
  for (const glm::vec3& c : path) {
    // The wall's half extents, 1 and 10, grown by 0.3. Both conditions must hold to fail, so a
    // corner at small x is fine once it lies beyond the wall's end.
    EXPECT_FALSE(std::abs(c.x) < 1.3f && std::abs(c.z) < 10.3f) << c.x << ", " << c.z;
    EXPECT_NEAR(c.y, 0.0f, 0.3f) << "stays on the floor";
  }
}

TEST_F(NavTest, NearestPointAndMeshRaycast) {
  const auto onFloor = mesh.NearestPoint({3, 0.5f, 3});
  ASSERT_TRUE(onFloor.has_value());
  EXPECT_NEAR(onFloor->y, 0.0f, 0.3f);
  // The floor ends at 20, so nothing is near enough; the result is empty rather than clamped to
  // the edge.
  EXPECT_FALSE(mesh.NearestPoint({100, 0, 100}).has_value());
  EXPECT_FALSE(mesh.NearestPoint({std::nanf(""), 0, 0}).has_value());
  // Inside the wall footprint, looking only at floor level: snapped out beside it.
  const auto beside = mesh.NearestPoint({0, 0, 0}, {2, 0.5f, 2});
  ASSERT_TRUE(beside.has_value());
  EXPECT_GE(std::abs(beside->x), 1.3f);

  const auto wall = mesh.Raycast({-5, 0, 0}, {5, 0, 0});
  ASSERT_TRUE(wall.has_value());
  // The ray stops at the mesh border, which keeps a clearance from the wall's face at x = -1, and
  // not at the face itself.
  EXPECT_NEAR(wall->x, -1.4f, 0.3f);
  EXPECT_FALSE(mesh.Raycast({-5, 0, -16}, {5, 0, -16}).has_value()) << "past the wall's end";
}

TEST_F(NavTest, SaveLoadRoundTripGivesTheSamePath) {
  const std::vector<uint8_t> bytes = mesh.Save();
  ASSERT_FALSE(bytes.empty());
  NavMesh loaded;
  std::string error;
  ASSERT_TRUE(loaded.Load(bytes, &error)) << error;
  std::vector<glm::vec3> a, b;
  // The straight line between these corners passes through the wall at the origin, so the compared
  // paths have bends in them.
  ASSERT_EQ(mesh.FindPath({-15, 0, -15}, {15, 0, 15}, a), PathResult::Complete);
  ASSERT_EQ(loaded.FindPath({-15, 0, -15}, {15, 0, 15}, b), PathResult::Complete);
  // Compared without a tolerance: the loaded mesh has to give the very same floats.
  EXPECT_EQ(a, b);
  EXPECT_EQ(loaded.Save(), bytes);
}

TEST_F(NavTest, DamagedBytesAreRefusedAndTheMeshKept) {
  const std::vector<uint8_t> good = mesh.Save();
  std::vector<uint8_t> flipped = good;
  // Changes one bit but not the size, so the length still fits and only the checksum can tell.
  flipped[good.size() / 2] ^= 0x40;
  std::vector<uint8_t> truncated(good.begin(), good.end() - 10);
  std::vector<uint8_t> foreign = good;
  foreign[0] = 'X';
  std::vector<uint8_t> future = good;
  // This case must be reported as a version problem, so the version has to be looked at before a
  // checksum failure could hide it.
  future[4] = 99;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {{"empty", {}, "not a baked"},
                                   {"foreign", foreign, "not a baked"},
                                   {"version", future, "version"},
                                   {"truncated", truncated, "truncated"},
                                   {"bit flip", flipped, "checksum"}};
  // Read before the loop, because none of the refused loads may count as a change of mesh.
  const uint32_t revision = mesh.Revision();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(mesh.Load(c.bytes, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(mesh.Revision(), revision);
  std::vector<glm::vec3> path;
  EXPECT_EQ(mesh.FindPath({-5, 0, 0}, {5, 0, 0}, path), PathResult::Complete) << "old mesh still serves";
  EXPECT_FALSE(Log::Errors().empty());
}

TEST_F(NavTest, BadGeometryIsRefusedWithAReason) {
  Geometry floor;
  floor.Box({-5, -0.5f, -5}, {5, 0, 5});
  Geometry upsideDown;  // a floor quad wound clockwise seen from above faces down
  upsideDown.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  upsideDown.triangles = {0, 1, 2, 0, 2, 3};
  Geometry nan = floor;
  nan.vertices[3].y = std::nanf("");
  Geometry wall;  // vertical only: nothing to stand on
  wall.vertices = {{0, 0, 0}, {0, 3, 0}, {0, 3, 5}, {0, 0, 5}};
  wall.triangles = {0, 1, 2, 0, 2, 3};
  Geometry line;
  line.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  line.triangles = {0, 1, 2};
  Geometry huge;
  huge.Box({-1000, -1, -1000}, {1000, 0, 1000});
  NavBuildSettings tiny;
  tiny.cellSize = 0.0f;
  struct Case {
    const char* name;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles;
    NavBuildSettings settings;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}, {}, "no triangles"},
      {"index count", floor.vertices, {0, 1}, {}, "multiple of 3"},
      {"index range", floor.vertices, {0, 1, 99}, {}, "past"},
      {"NaN vertex", nan.vertices, nan.triangles, {}, "not finite"},
      {"zero cell size", floor.vertices, floor.triangles, tiny, "cellSize"},
      {"collinear", line.vertices, line.triangles, {}, "no horizontal extent"},
      {"wall only", wall.vertices, wall.triangles, {}, ""},
      {"upside down", upsideDown.vertices, upsideDown.triangles, {}, "no walkable area"},
      {"too large for a tile", huge.vertices, huge.triangles, {}, "single-tile limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new mesh for each case, so that IsReady can't be true because of an earlier build.
    NavMesh m;
    std::string error;
    EXPECT_FALSE(m.Build(c.vertices, c.triangles, c.settings, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(m.IsReady());
  }
}

// --- Crowd ------------------------------------------------------------------------------------------------

TEST_F(NavTest, AgentWalksAroundTheWallAndArrives) {
  Crowd crowd(mesh);
  ASSERT_TRUE(crowd.IsReady());
  const AgentId a = crowd.AddAgent({-5, 0, 0}, AgentParams{});
  ASSERT_FALSE(a.IsNull());
  EXPECT_FALSE(crowd.HasPath(a));
  EXPECT_FALSE(crowd.IsArrived(a));
  // The target is half a metre above the floor and is still accepted, so destinations need not lie
  // exactly on the mesh.
  ASSERT_TRUE(crowd.SetDestination(a, {5, 0.5f, 0}));
  EXPECT_TRUE(crowd.HasPath(a));
  crowd.Update(kDt);
  // Measured along the route round the wall; the straight distance would be only 10 m.
  EXPECT_GT(crowd.RemainingDistance(a), 20.0f);

  float closestToWall = 100.0f;
  const int frames = RunUntil(crowd, 20.0f, [&] {
    const glm::vec3 p = *crowd.Position(a);
    // Tracked only while the agent is level with the wall. Beyond its ends x rightly passes
    // through 0, which would spoil the minimum.
    if (std::abs(p.z) < 10.0f) closestToWall = std::min(closestToWall, std::abs(p.x));
    return crowd.IsArrived(a);
  });
  EXPECT_TRUE(crowd.IsArrived(a)) << "after " << frames << " frames at " << crowd.Position(a)->x;
  EXPECT_LT(Flat(*crowd.Position(a), {5, 0, 0}), 0.25f);
  EXPECT_GT(closestToWall, 1.2f) << "walked through the wall";
  // At 3.5 m/s a 22 m route takes at least 6.28 s, so an earlier arrival means the speed limit was
  // broken.
  EXPECT_GT(frames * kDt, 22.0f / 3.5f) << "faster than maxSpeed";
  EXPECT_LE(crowd.RemainingDistance(a), 0.2f + 1e-3f);
}

TEST_F(NavTest, StopResetWarpAndSpeed) {
  Crowd crowd(mesh);
  const AgentId a = crowd.AddAgent({-15, 0, -18}, AgentParams{});
  ASSERT_TRUE(crowd.SetDestination(a, {15, 0, -18}));
  // A predicate that is never true simply runs the whole time. The lane at z = -18 is free of
  // obstacles, so the agent can get up to speed.
  RunUntil(crowd, 1.0f, [] { return false; });
  ASSERT_GT(glm::length(*crowd.Velocity(a)), 2.0f);

  // Stop: dead still at once, and stays put.
  ASSERT_TRUE(crowd.Stop(a));
  EXPECT_EQ(*crowd.Velocity(a), glm::vec3(0));
  EXPECT_FALSE(crowd.HasPath(a));
  const glm::vec3 stopped = *crowd.Position(a);
  RunUntil(crowd, 0.5f, [] { return false; });
  EXPECT_LT(glm::distance(*crowd.Position(a), stopped), 1e-3f);

  // ResetPath: brakes at its acceleration rather than at once.
  crowd.SetDestination(a, {15, 0, -18});
  RunUntil(crowd, 1.0f, [] { return false; });
  ASSERT_TRUE(crowd.ResetPath(a));
  EXPECT_FALSE(crowd.HasPath(a));
  crowd.Update(kDt);
  const float braking = glm::length(*crowd.Velocity(a));
  // Still moving one frame after ResetPath, where Stop had already brought the velocity to exactly
  // zero.
  EXPECT_GT(braking, 1.0f);
  RunUntil(crowd, 1.0f, [] { return false; });
  EXPECT_LT(glm::length(*crowd.Velocity(a)), 0.05f);

  // Warp: there at once, no path, no velocity; then it plans from the new place.
  ASSERT_TRUE(crowd.Warp(a, {15, 0, 15}));
  EXPECT_LT(Flat(*crowd.Position(a), {15, 0, 15}), 1e-3f);
  EXPECT_FALSE(crowd.HasPath(a));
  EXPECT_EQ(*crowd.Velocity(a), glm::vec3(0));
  ASSERT_TRUE(crowd.SetDestination(a, {15, 0, 5}));
  RunUntil(crowd, 6.0f, [&] { return crowd.IsArrived(a); });
  EXPECT_TRUE(crowd.IsArrived(a));
  EXPECT_FALSE(crowd.Warp(a, {200, 0, 200}));

  // Speed 0 holds it (after braking off what it had); off-mesh destinations are refused.
  ASSERT_TRUE(crowd.SetSpeed(a, 0.0f));
  ASSERT_TRUE(crowd.SetDestination(a, {15, 0, 15}));
  RunUntil(crowd, 1.0f, [] { return false; });
  // Taken after a second at speed 0, so that leftover motion from braking is not counted as drift.
  const glm::vec3 held = *crowd.Position(a);
  RunUntil(crowd, 1.0f, [] { return false; });
  EXPECT_LT(Flat(*crowd.Position(a), held), 1e-3f);
  // The agent was within reach of z = 5 and the new goal is at z = 15, so over 9 m left means it
  // hardly moved.
  EXPECT_GT(Flat(held, {15, 0, 15}), 9.0f);
  EXPECT_FALSE(crowd.SetDestination(a, {100, 0, 100}));
  EXPECT_FALSE(crowd.SetSpeed(a, -1.0f));
}

TEST_F(NavTest, TwoHundredAgentsAllProgressAndStayOnTheMesh) {
  Crowd crowd(mesh, 256);
  std::vector<AgentId> agents;
  std::vector<float> startDistance;
  const glm::vec3 goal(15, 0, 15);
  for (int i = 0; i < 200; ++i) {
    // A grid of 20 columns and 10 rows: i = 45 is column 5, row 2, at x = -10.5, z = -16.7.
    const glm::vec3 p(-18.0f + float(i % 20) * 1.5f, 0.0f, -18.5f + float(i / 20) * 0.9f);
    agents.push_back(crowd.AddAgent(p, AgentParams{}));
    ASSERT_FALSE(agents.back().IsNull()) << i;
    // Uses the position the crowd reports, since some grid points fall inside the pillar's
    // footprint and the agent can't stand exactly there.
    startDistance.push_back(Flat(*crowd.Position(agents.back()), goal));
    ASSERT_TRUE(crowd.SetDestination(agents.back(), goal));
  }
  EXPECT_EQ(crowd.AgentCount(), 200);
  for (int f = 0; f < 600; ++f) {
    crowd.Update(kDt);
    // Looks at the agents once per 60 frames, at f = 59, 119 and so on, which makes ten checks.
    if (f % 60 != 59) continue;
    for (AgentId a : agents) {
      const glm::vec3 p = *crowd.Position(a);
      // Searches only 5 cm sideways, so an agent that has strayed from the mesh finds nothing.
      const auto on = mesh.NearestPoint(p, {0.05f, 0.5f, 0.05f});
      ASSERT_TRUE(on.has_value()) << "left the mesh at " << p.x << ", " << p.z;
      ASSERT_LT(Flat(*on, p), 0.01f);
    }
  }
  for (size_t i = 0; i < agents.size(); ++i) {
    // Asks for 3 m of progress and not for arrival, because 200 agents can't all stand on one
    // goal.
    EXPECT_LT(Flat(*crowd.Position(agents[i]), goal), startDistance[i] - 3.0f) << "agent " << i << " made no progress";
  }
}

TEST_F(NavTest, StaleIdsAndBadAgentsAreRefused) {
  Crowd crowd(mesh, 2, 1.0f);
  const AgentId old = crowd.AddAgent({0, 0, -15}, AgentParams{});
  ASSERT_TRUE(crowd.RemoveAgent(old));
  const AgentId fresh = crowd.AddAgent({0, 0, -15}, AgentParams{});  // same slot
  // The id must carry more than the slot, or the old handle would now steer the new agent.
  EXPECT_NE(old, fresh);
  EXPECT_FALSE(crowd.IsValid(old));
  // Must come before the calls below: asking IsValid about a stale id is silent, whereas using one
  // logs an error.
  EXPECT_TRUE(Log::Errors().empty());
  EXPECT_FALSE(crowd.SetDestination(old, {5, 0, -15}));
  EXPECT_FALSE(crowd.Position(old).has_value());
  EXPECT_FALSE(crowd.RemoveAgent(old));
  EXPECT_FALSE(crowd.Stop(AgentId{}));
  EXPECT_TRUE(Log::Contains("stale AgentId", LogLevel::Error));

  AgentParams big;
  big.radius = 2.0f;
  AgentParams nanSpeed;
  nanSpeed.maxSpeed = std::nanf("");
  AgentParams flat;
  flat.height = 0.0f;
  for (const AgentParams& p : {big, nanSpeed, flat}) EXPECT_TRUE(crowd.AddAgent({0, 0, 15}, p).IsNull());
  EXPECT_TRUE(crowd.AddAgent({100, 0, 100}, AgentParams{}).IsNull()) << "off the mesh";
  // Takes the second and last slot, which shows that the refused agents above did not use one up.
  EXPECT_FALSE(crowd.AddAgent({5, 0, 15}, AgentParams{}).IsNull());
  EXPECT_TRUE(crowd.AddAgent({6, 0, 15}, AgentParams{}).IsNull()) << "full";
  EXPECT_TRUE(Log::Contains("full", LogLevel::Error));
  crowd.Update(std::nanf(""));
  EXPECT_TRUE(Log::Contains("dt must be", LogLevel::Error));
}

TEST_F(NavTest, CrowdRefusesAMissingOrRebuiltMesh) {
  NavMesh empty;
  Crowd none(empty);
  EXPECT_FALSE(none.IsReady());
  EXPECT_TRUE(none.AddAgent({0, 0, 0}, AgentParams{}).IsNull());
  // Updating a crowd that has no usable mesh has to be harmless.
  none.Update(kDt);

  Crowd crowd(mesh);
  const AgentId a = crowd.AddAgent({-5, 0, 0}, AgentParams{});
  ASSERT_TRUE(crowd.IsValid(a));
  const Geometry g = Arena();
  // The geometry is the same as before, yet the rebuild still invalidates the crowd: what counts
  // is that the mesh was replaced, not whether it looks different.
  ASSERT_TRUE(mesh.Build(g.vertices, g.triangles, NavBuildSettings{}));
  EXPECT_FALSE(crowd.IsReady());
  EXPECT_FALSE(crowd.IsValid(a));
  crowd.Update(kDt);  // must not touch the freed Detour mesh
  EXPECT_TRUE(Log::Contains("recreate the crowd", LogLevel::Error));
}

}  // namespace
}  // namespace engine::nav
