/*
 * Runs gtest cases against PhysicsWorld that pin down what callers may rely on: exact ray, sweep
 * and overlap results, layer masks, stale ids, refused input, rigid-body motion, trigger events
 * and layers that answer queries without being simulated. Scenes are built from small BodyDesc
 * helpers, changed through the public calls, advanced with fixed steps where time matters, then
 * checked through queries or getters. Some table-driven tests build a new world per row so that
 * rows cannot affect each other; the rest use the fixture's world. The log is shared state, so it
 * is emptied before each test and again wherever a check depends on which call wrote a message.
 * Trigger events have to be read after a Step and before the next one.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"

namespace engine::physics {
namespace {

// Step counts in the loops below translate to time through this value: 60 steps are one second,
// 120 are two.
constexpr float kDt = 1.0f / 60.0f;

// Leaves the body type at the BodyDesc default, which the tests below rely on being static:
// impulses and kinematic moves on such a body are expected to fail.
BodyDesc At(glm::vec3 position, uint8_t layer = 0) {
  BodyDesc d;
  d.position = position;
  d.layer = layer;
  return d;
}

// Mass is passed through unchecked, so a test can ask for a massless dynamic body and see the
// world refuse it.
BodyDesc Dynamic(glm::vec3 position, float mass = 1.0f) {
  BodyDesc d = At(position);
  d.type = BodyType::Dynamic;
  d.mass = mass;
  return d;
}

// A closed axis-aligned box as a triangle mesh, so mesh paths get real two-sided geometry.
void AppendBoxMesh(glm::vec3 lo, glm::vec3 hi, std::vector<glm::vec3>& v, std::vector<uint32_t>& idx) {
  // Indices are offset by the vertices already present, so several boxes can be appended to the
  // same pair of arrays.
  const uint32_t base = uint32_t(v.size());
  // The corner number is a bit pattern: bit 0 picks x, bit 1 picks y, bit 2 picks z. Corner 5
  // (binary 101) is therefore (hi.x, lo.y, hi.z).
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
  // Each row walks one face so that its normal points out of the box. Row {0, 2, 3, 1} goes first
  // along +y and then +x, and their cross product is -z, outward for the lo.z face. Reordering a
  // row would flip that face.
  const uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    // Splits the quad along the diagonal from its first to its third corner; both triangles keep
    // the winding of the row.
    idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
  }
}

// gtest builds a new fixture object for each test, so `world` starts empty every time. The log
// does not: it is reached through static calls and would carry messages over, hence the clearing
// in SetUp.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Log::SetEcho(false);
  }
  // Echo is a global switch too, so it is turned back on for whatever runs after this test.
  void TearDown() override { Log::SetEcho(true); }
  PhysicsWorld world;
};

// --- Ray casts --------------------------------------------------------------------------------------------

struct RayCase {
  const char* name;
  // Takes the world as an argument, so that the row describes a body without being tied to one
  // world.
  std::function<BodyId(PhysicsWorld&)> make;
  // `direction` need not have unit length; one row passes a vector of length 3.
  glm::vec3 origin, direction;
  glm::vec3 point, normal;
  // Measured in world units along the ray, not in multiples of `direction`.
  float distance;
};

// The expected values are worked out by hand from the shape sizes, so they check the backend's
// geometry instead of echoing it. Every row uses its own local world; the fixture's world stays
// unused here.
TEST_F(PhysicsWorldTest, RayHitsEachShapeWithPointNormalAndDistance) {
  const auto quad = [](PhysicsWorld& w) {
    // Both triangles wind so that their normal is +Y. The row that shoots from below expects -Y,
    // which shows that the reported normal is turned towards the ray and not simply taken from the
    // winding.
    return w.CreateMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}, At({0, 0, 0}));
  };
  const auto tallBox = [](PhysicsWorld& w) {  // (2, .5, .5) turned 90 degrees about Z stands 2 m tall
    BodyDesc d = At({0, 0, 0});
    // The quarter turn swaps the x and y half extents, putting the top at y = 2. A ray from y = 5
    // then travels 3; an ignored rotation would give 4.5.
    d.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
    return w.CreateBox({2, 0.5f, 0.5f}, d);
  };
  const std::vector<RayCase> cases = {
      {"box top",
       [](PhysicsWorld& w) {
         return w.CreateBox({1, 1, 1}, At({0, 0, 0}));
       },
       {0, 5, 0},
       {0, -1, 0},
       {0, 1, 0},
       {0, 1, 0},
       4.0f},
      {"box side, unnormalised dir",
       [](PhysicsWorld& w) {
         // The face is at x = -1 and the ray starts at x = -5, so the distance is 4 even though
         // the direction has length 3. Without normalising it would come out as 4/3.
         return w.CreateBox({1, 1, 1}, At({0, 0, 0}));
       },
       {-5, 0.3f, 0.2f},
       {3, 0, 0},
       {-1, 0.3f, 0.2f},
       {-1, 0, 0},
       4.0f},
      {"rotated box", tallBox, {0, 5, 0}, {0, -1, 0}, {0, 2, 0}, {0, 1, 0}, 3.0f},
      {"sphere front",
       [](PhysicsWorld& w) {
         return w.CreateSphere(1, At({0, 0, 0}));
       },
       {0, 0, -5},
       {0, 0, 1},
       {0, 0, -1},
       {0, 0, -1},
       4.0f},
      {"sphere off-centre",
       [](PhysicsWorld& w) {
         // At x = 0.6 the unit sphere's surface lies at z = -sqrt(1 - 0.36) = -0.8, so the ray
         // from z = -5 travels 4.2. On a unit sphere at the origin the normal equals the hit
         // point.
         return w.CreateSphere(1, At({0, 0, 0}));
       },
       {0.6f, 0, -5},
       {0, 0, 1},
       {0.6f, 0, -0.8f},
       {0.6f, 0, -0.8f},
       4.2f},
      {"capsule tip",
       [](PhysicsWorld& w) {
         // The second argument is the full height including both round caps: height 2 puts the tip
         // at y = 1. If it were only the straight part, the tip would be at 1.5 and the distance
         // 3.5.
         return w.CreateCapsule(0.5f, 2, At({0, 0, 0}));
       },
       {0, 5, 0},
       {0, -1, 0},
       {0, 1, 0},
       {0, 1, 0},
       4.0f},
      {"capsule side",
       [](PhysicsWorld& w) {
         // With radius 0.5 and height 2 the straight part spans y from -0.5 to 0.5, so a ray at y
         // = 0.2 meets the cylinder wall and not a cap.
         return w.CreateCapsule(0.5f, 2, At({0, 0, 0}));
       },
       {-5, 0.2f, 0},
       {1, 0, 0},
       {-0.5f, 0.2f, 0},
       {-1, 0, 0},
       4.5f},
      {"mesh from above", quad, {1, 3, 2}, {0, -1, 0}, {1, 0, 2}, {0, 1, 0}, 3.0f},
      {"mesh from below faces the ray", quad, {1, -3, 2}, {0, 1, 0}, {1, 0, 2}, {0, -1, 0}, 3.0f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    const BodyId id = c.make(w);
    ASSERT_FALSE(id.IsNull());
    // Set after creation, so the hit below has to carry the body's current user value.
    ASSERT_TRUE(w.SetUserValue(id, 77));
    const auto hit = w.Raycast(c.origin, c.direction, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    EXPECT_NEAR(glm::distance(hit->point, c.point), 0.0f, 2e-3f);
    // Bullet's fast convex ray cast trades about a degree of normal accuracy on curved shapes.
    EXPECT_NEAR(glm::distance(hit->normal, glm::normalize(c.normal)), 0.0f, 0.03f);
    EXPECT_EQ(hit->body, id);
    EXPECT_EQ(hit->userValue, 77u);
    // The same ray, cut 0.05 short of the surface. That is well above the 2e-3 tolerance, so a hit
    // here means the length limit is not respected.
    EXPECT_FALSE(w.Raycast(c.origin, c.direction, c.distance - 0.05f).has_value()) << "hit beyond maxDistance";
  }
}

// The farthest body is created first, so neither creation order nor id order could produce the
// expected sequence by accident.
TEST_F(PhysicsWorldTest, RaycastAllIsSortedWithOneHitPerBody) {
  std::vector<glm::vec3> v;
  std::vector<uint32_t> idx;
  AppendBoxMesh({9, -1, -1}, {11, 1, 1}, v, idx);  // ray crosses two of its triangles
  const BodyId mesh = world.CreateMesh(v, idx, At({0, 0, 0}));
  const BodyId near = world.CreateBox({0.5f, 0.5f, 0.5f}, At({2, 0, 0}));
  const BodyId mid = world.CreateSphere(0.5f, At({5, 0, 0}));
  world.CreateBox({0.5f, 0.5f, 0.5f}, At({30, 0, 0}));  // past maxDistance

  std::vector<RaycastHit> hits;
  ASSERT_EQ(world.RaycastAll({0, 0, 0}, {1, 0, 0}, 20.0f, hits), 3u);
  EXPECT_EQ(hits[0].body, near);
  EXPECT_EQ(hits[1].body, mid);
  EXPECT_EQ(hits[2].body, mesh);
  EXPECT_NEAR(hits[0].distance, 1.5f, 2e-3f);
  EXPECT_NEAR(hits[1].distance, 4.5f, 2e-3f);
  // The ray enters the mesh at x = 9 and leaves at x = 11; the single hit kept for the body has to
  // be the entry.
  EXPECT_NEAR(hits[2].distance, 9.0f, 2e-3f);
  EXPECT_NEAR(hits[2].point.x, 9.0f, 2e-3f);
}

// The box lies straight below the start point, so a well-formed version of the ray would hit it.
// Each miss is therefore caused by the one bad argument in that call.
TEST_F(PhysicsWorldTest, DegenerateRaysHitNothing) {
  world.CreateBox({1, 1, 1}, At({0, 0, 0}));
  const float nan = std::nanf("");
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, 0, 0}, 10).has_value());
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 0).has_value());
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, nan).has_value());
  EXPECT_FALSE(world.Raycast({nan, 5, 0}, {0, -1, 0}, 10).has_value());
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, nan, 0}, 10).has_value());
  // An infinite length is refused, not read as "no limit"; callers must pass a finite distance.
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, INFINITY).has_value());
}

// The distance is how far the sphere's centre travels, while the point lies on the surface that
// was touched. The centre stops at x = -1.5, which is 3.5 from the start, and the contact is on
// the face at x = -1.
TEST_F(PhysicsWorldTest, SphereCastReportsFirstContact) {
  const BodyId box = world.CreateBox({1, 1, 1}, At({0, 0, 0}));
  const auto hit = world.SphereCast({-5, 0, 0}, 0.5f, {1, 0, 0}, 10.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, box);
  EXPECT_NEAR(hit->distance, 3.5f, 5e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit->point.x, -1.0f, 5e-3f);
  // With its centre at y = 1.6 the sphere reaches down to 1.1, clearing the box top at y = 1 by
  // 0.1.
  EXPECT_FALSE(world.SphereCast({-5, 1.6f, 0}, 0.5f, {1, 0, 0}, 10.0f).has_value()) << "passes above";
}

// --- Layers and triggers ----------------------------------------------------------------------------------

struct MaskCase {
  // Bit n selects layer n.
  uint32_t mask;
  std::vector<int> hitLayers;  // written out by hand from the hex digits
};

TEST_F(PhysicsWorldTest, QueryMaskSelectsLayersAndIgnoresBodyMask) {
  // One box per layer along +x; each body's own mask is empty, which must not hide it from queries.
  std::vector<BodyId> boxes;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    // Layer n sits at x = 2 + 2n, so sorting hits by distance also sorts them by layer. That is
    // what allows a plain comparison with the ascending lists below.
    BodyDesc d = At({2.0f + 2.0f * float(layer), 0, 0}, uint8_t(layer));
    d.collisionMask = 0;
    boxes.push_back(world.CreateBox({0.5f, 0.5f, 0.5f}, d));
  }
  const std::vector<MaskCase> cases = {
      {0xD0FFF3EB, {0, 1, 3, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 28, 30, 31}},
      {0x953FFFEB, {0, 1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 26, 28, 31}},
      {kAllLayers,
       [] {
         std::vector<int> all(32);
         for (int i = 0; i < 32; ++i) all[size_t(i)] = i;
         return all;
       }()},
      {1u << 31, {31}},
      {0, {}},
  };
  // Both vectors are reused across the rows, so the checks also require each query to replace old
  // contents. Appending would make every row after the first fail.
  std::vector<RaycastHit> hits;
  std::vector<BodyId> overlap;
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask 0x" << std::hex << c.mask);
    // The last box is centred at x = 64, well inside the 100 limit, so only the mask can remove a
    // box from the result.
    world.RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, hits, c.mask);
    std::vector<int> layers;
    for (const RaycastHit& h : hits) layers.push_back(*world.Layer(h.body));
    EXPECT_EQ(layers, c.hitLayers);

    // First hit of a single ray is the lowest layer in the mask; overlap agrees with the ray.
    const auto first = world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, c.mask);
    // Mask 0 selects no layer, and the ray then has to report nothing.
    EXPECT_EQ(first.has_value(), !c.hitLayers.empty());
    if (first) {
      EXPECT_EQ(*world.Layer(first->body), c.hitLayers.front());
    }
    // The sphere covers x from -7 to 73 and the boxes span 1.5 to 64.5, so all of them overlap and
    // the count depends on the mask alone.
    world.SphereOverlap({33, 0, 0}, 40.0f, overlap, c.mask);
    EXPECT_EQ(overlap.size(), c.hitLayers.size());
  }
}

// The trigger stands in front of the wall, so the nearest hit reveals whether triggers were
// considered.
TEST_F(PhysicsWorldTest, TriggersAreSkippedUnlessAsked) {
  BodyDesc t = At({2, 0, 0});
  t.isTrigger = true;
  const BodyId trigger = world.CreateBox({0.5f, 0.5f, 0.5f}, t);
  const BodyId wall = world.CreateBox({0.5f, 0.5f, 0.5f}, At({5, 0, 0}));
  struct Case {
    QueryTriggers triggers;
    BodyId firstRay;
    size_t overlaps;
  };
  for (const Case& c : {Case{QueryTriggers::Ignore, wall, 1}, Case{QueryTriggers::Collide, trigger, 2}}) {
    const auto hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 10.0f, kAllLayers, c.triggers);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, c.firstRay);
    std::vector<BodyId> out;
    // The probe spans x from 1.5 to 5.5 and touches both bodies: one is counted when triggers are
    // ignored, two when they are included.
    EXPECT_EQ(world.SphereOverlap({3.5f, 0, 0}, 2.0f, out, kAllLayers, c.triggers), c.overlaps);
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, 10.0f, kAllLayers, c.triggers)->body, c.firstRay);
  }
  EXPECT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 10.0f)->body == wall) << "default ignores triggers";
}

// No Step is run here, so layer and enabled changes have to be visible to the very next query.
TEST_F(PhysicsWorldTest, LayerAndEnabledChangesReachQueries) {
  const BodyId box = world.CreateBox({1, 1, 1}, At({0, 0, 0}, 3));
  EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 3).has_value());
  ASSERT_TRUE(world.SetLayer(box, 4));
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 3).has_value());
  EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 4).has_value());
  ASSERT_TRUE(world.SetEnabled(box, false));
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10).has_value());
  ASSERT_TRUE(world.SetEnabled(box, true));
  EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10).has_value());
  // Layers are bits of a 32-bit mask, so 31 is the highest valid one.
  EXPECT_FALSE(world.SetLayer(box, 32));
}

TEST_F(PhysicsWorldTest, MovedStaticBodyIsFoundAtItsNewPlace) {
  // Statics sleep and their bounds are not refreshed by Step(); SetTransform must refresh them.
  const BodyId box = world.CreateBox({1, 1, 1}, At({0, 0, 0}));
  world.Step(kDt);
  // Checked at both ends below: a stale bound would still hit at the old place or miss at the new
  // one.
  ASSERT_TRUE(world.SetTransform(box, {20, 0, 0}, glm::quat(1, 0, 0, 0)));
  world.Step(kDt);
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10).has_value());
  EXPECT_TRUE(world.Raycast({20, 5, 0}, {0, -1, 0}, 10).has_value());
  const Aabb b = *world.Bounds(box);
  EXPECT_NEAR(b.min.x, 19.0f, 0.05f);
  EXPECT_NEAR(b.max.x, 21.0f, 0.05f);
  EXPECT_NEAR(b.max.y, 1.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, SphereOverlapFindsTouchingBodiesOnce) {
  std::vector<glm::vec3> v;
  std::vector<uint32_t> idx;
  AppendBoxMesh({-1, -1, 3}, {1, 1, 5}, v, idx);
  const BodyId mesh = world.CreateMesh(v, idx, At({0, 0, 0}));
  const BodyId a = world.CreateSphere(0.5f, At({1, 0, 0}));
  const BodyId b = world.CreateBox({0.5f, 0.5f, 0.5f}, At({-1.2f, 0, 0}));
  world.CreateSphere(0.5f, At({0, 3, 0}));  // 2.5 m away from the probe surface
  std::vector<BodyId> out;
  world.SphereOverlap({0, 0, 0}, 1.0f, out);
  // The order of overlap results is not part of what is tested, so both lists are sorted by id
  // value before comparing.
  std::sort(out.begin(), out.end(), [](BodyId x, BodyId y) { return x.value < y.value; });
  std::vector<BodyId> expected{a, b};
  std::sort(expected.begin(), expected.end(), [](BodyId x, BodyId y) { return x.value < y.value; });
  EXPECT_EQ(out, expected);
  // The probe reaches z = 3.1 and so cuts the mesh face at z = 3. That face is two triangles
  // meeting in front of the probe, yet the body must be listed once.
  EXPECT_EQ(world.SphereOverlap({0, 0, 2.5f}, 0.6f, out), 1u);
  EXPECT_EQ(out.front(), mesh);
}

// --- Ids and bad input ------------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, StaleIdNeverReachesTheBodyInItsSlot) {
  const BodyId old = world.CreateSphere(1, At({0, 0, 0}));
  ASSERT_TRUE(world.Remove(old));
  const BodyId fresh = world.CreateSphere(1, At({5, 0, 0}));  // reuses the slot
  // The slot is shared but the ids differ, so an id has to hold more than a slot number. This
  // difference is what lets old handles be recognised.
  EXPECT_NE(old, fresh);
  EXPECT_FALSE(world.IsValid(old));
  EXPECT_TRUE(world.IsValid(fresh));
  EXPECT_TRUE(Log::Errors().empty()) << "IsValid is a quiet check";

  // From here on, each use of the dead id must fail through its return value and also log an
  // error, unlike the silent IsValid above.
  EXPECT_FALSE(world.Remove(old));
  EXPECT_FALSE(world.SetTransform(old, {1, 1, 1}, glm::quat(1, 0, 0, 0)));
  EXPECT_FALSE(world.GetTransform(old).has_value());
  // A default-constructed id was never issued, and it is reported with a different message from a
  // stale one.
  EXPECT_FALSE(world.UserValue(BodyId{}).has_value());
  EXPECT_TRUE(Log::Contains("stale", LogLevel::Error));
  EXPECT_TRUE(Log::Contains("empty BodyId", LogLevel::Error));
  // Compared exactly: the SetTransform through the old id must not have touched the new occupant
  // of the slot.
  EXPECT_EQ(world.GetTransform(fresh)->position, glm::vec3(5, 0, 0));
  EXPECT_EQ(world.BodyCount(), 1u);
}

// Each row breaks a rule of body creation and names a fragment of the error it should log, so a
// refusal for the wrong reason also fails.
TEST_F(PhysicsWorldTest, BadShapesAreRefusedWithAnError) {
  const float nan = std::nanf("");
  BodyDesc badLayer = At({0, 0, 0});
  badLayer.layer = 32;
  BodyDesc nanPos = At({nan, 0, 0});
  BodyDesc zeroRot = At({0, 0, 0});
  // A quaternion of length zero cannot be normalised into a rotation.
  zeroRot.rotation = glm::quat(0, 0, 0, 0);
  BodyDesc noMass = Dynamic({0, 0, 0}, 0.0f);
  // Points on one line: any triangle made from them has no area.
  const std::vector<glm::vec3> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  struct Case {
    const char* name;
    std::function<BodyId(PhysicsWorld&)> make;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"negative extents",
       [](PhysicsWorld& w) {
         return w.CreateBox({1, -1, 1}, {});
       },
       "half extents"},
      {"NaN radius", [nan](PhysicsWorld& w) { return w.CreateSphere(nan, {}); }, "radius"},
      {"short capsule", [](PhysicsWorld& w) { return w.CreateCapsule(1, 1.5f, {}); }, "height"},
      {"layer 32",
       [badLayer](PhysicsWorld& w) {
         return w.CreateBox({1, 1, 1}, badLayer);
       },
       "layer"},
      {"NaN position", [nanPos](PhysicsWorld& w) { return w.CreateSphere(1, nanPos); }, "position"},
      {"zero rotation", [zeroRot](PhysicsWorld& w) { return w.CreateSphere(1, zeroRot); }, "rotation"},
      {"massless dynamic", [noMass](PhysicsWorld& w) { return w.CreateSphere(1, noMass); }, "mass"},
      {"mesh index out of range",
       [](PhysicsWorld& w) {
         // Three indices make a valid count, so the row reaches the range check: index 2 does not
         // exist among two vertices.
         return w.CreateMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}, {});
       },
       "indexes past"},
      {"mesh index count",
       [](PhysicsWorld& w) {
         // Both indices are in range, leaving the count as the thing to object to.
         return w.CreateMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}, {});
       },
       "multiple of 3"},
      {"degenerate mesh",
       [line](PhysicsWorld& w) {
         // Covers two ways of having no area: three distinct points on a line, and a triangle that
         // repeats a vertex.
         return w.CreateMesh(line, {0, 1, 2, 0, 0, 1}, {});
       },
       "non-zero area"},
      {"empty mesh", [](PhysicsWorld& w) { return w.CreateMesh({}, {}, {}); }, "non-zero area"},
      {"dynamic mesh",
       [](PhysicsWorld& w) {
         // The triangle itself is fine, with area 0.5, so the refusal has to come from the body
         // type.
         BodyDesc d;
         d.type = BodyType::Dynamic;
         return w.CreateMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, d);
       },
       "cannot be dynamic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a message left by an earlier row could satisfy the check of a later one.
    Log::Clear();
    PhysicsWorld w;
    EXPECT_TRUE(c.make(w).IsNull());
    EXPECT_TRUE(Log::Contains(c.message, LogLevel::Error)) << "errors: " << ::testing::PrintToString(Log::Errors());
    // A refused creation must not leave a half-made body behind.
    EXPECT_EQ(w.BodyCount(), 0u);
  }
}

// The ids are valid here; what is wrong is the body type or the values passed.
TEST_F(PhysicsWorldTest, MisuseOfAValidBodyIsReported) {
  const BodyId wall = world.CreateBox({1, 1, 1}, At({0, 0, 0}));
  const BodyId ball = world.CreateSphere(0.5f, Dynamic({5, 0, 0}));
  EXPECT_FALSE(world.ApplyImpulse(wall, {1, 0, 0}));
  EXPECT_FALSE(world.MoveKinematic(wall, {1, 0, 0}, glm::quat(1, 0, 0, 0)));
  EXPECT_FALSE(world.ApplyImpulse(ball, {std::nanf(""), 0, 0}));
  EXPECT_FALSE(world.SetTransform(ball, {0, 0, 0}, glm::quat(0, 0, 0, 0)));
  world.Step(std::nanf(""));
  world.Step(-1.0f);
  // Six bad calls were made above, four on bodies and two to Step, and each has to log at least
  // one error.
  EXPECT_GE(Log::Errors().size(), 6u);
  // Exact equality also shows that the refused steps did not let gravity act on the ball.
  EXPECT_EQ(world.GetTransform(ball)->position, glm::vec3(5, 0, 0));
}

// --- Simulation -------------------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, ImpulsesMoveAndSpinADynamicBody) {
  world.SetGravity({0, 0, 0});
  const BodyId ball = world.CreateSphere(0.5f, Dynamic({0, 0, 0}, 2.0f));
  ASSERT_TRUE(world.ApplyImpulse(ball, {4, 0, 0}));  // 4 N*s on 2 kg: 2 m/s
  // One second at 2 m/s, hence the 2 m expected below.
  for (int i = 0; i < 60; ++i) world.Step(kDt);
  EXPECT_NEAR(world.GetTransform(ball)->position.x, 2.0f, 0.05f);
  EXPECT_NEAR(world.LinearVelocity(ball)->x, 2.0f, 0.01f);

  const BodyId box = world.CreateBox({0.5f, 0.5f, 0.5f}, Dynamic({0, 5, 0}));
  // The last argument is a world-space point, half a metre along +x from the centre at (0, 5, 0).
  // The lever (0.5, 0, 0) crossed with the impulse (0, 0, 1) gives an angular impulse of (0, -0.5,
  // 0).
  ASSERT_TRUE(world.ApplyImpulse(box, {0, 0, 1}, glm::vec3(0.5f, 5, 0)));  // off-centre: turns about -Y
  for (int i = 0; i < 10; ++i) world.Step(kDt);
  const glm::quat q = world.GetTransform(box)->rotation;
  // A 1 kg unit cube has inertia 1/6, so the spin is about 3 rad/s and ten steps turn it by
  // roughly 0.5 rad. The bound is loose on purpose: it asks only for a clear rotation.
  EXPECT_GT(std::abs(glm::angle(q)), 0.1f);
  EXPECT_GT(world.GetTransform(box)->position.z, 0.05f);

  // Replaces the velocity instead of adding to it; the ball was moving along +x until now.
  ASSERT_TRUE(world.SetLinearVelocity(ball, {0, -3, 0}));
  world.Step(kDt);
  EXPECT_NEAR(world.LinearVelocity(ball)->y, -3.0f, 1e-3f);
}

// The ground's top face is at y = 0, so a ball of radius 0.5 should settle with its centre at 0.5.
// Three seconds leave time for the fall and the settling.
TEST_F(PhysicsWorldTest, DynamicBodyComesToRestOnStaticGround) {
  world.CreateBox({10, 0.5f, 10}, At({0, -0.5f, 0}));
  const BodyId ball = world.CreateSphere(0.5f, Dynamic({0, 3, 0}));
  for (int i = 0; i < 180; ++i) world.Step(kDt);
  EXPECT_NEAR(world.GetTransform(ball)->position.y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, CollisionMaskLetsBodiesPassThrough) {
  world.CreateBox({10, 0.5f, 10}, At({0, -0.5f, 0}, 1));
  BodyDesc d = Dynamic({0, 3, 0});
  // Clears only the bit of the ground's layer. The ground keeps its default mask, so one side
  // refusing the pair is enough to stop the contact.
  d.collisionMask = ~(1u << 1);
  const BodyId ghost = world.CreateSphere(0.5f, d);
  for (int i = 0; i < 120; ++i) world.Step(kDt);
  // The ground ends at y = -1, so this is below it and not merely sunk into it.
  EXPECT_LT(world.GetTransform(ghost)->position.y, -2.0f);
}

// --- Trigger events ---------------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, TriggerEnterOnEntryAndExitOnLeaving) {
  world.SetGravity({0, 0, 0});
  BodyDesc t = At({0, 0, 0});
  t.isTrigger = true;
  const BodyId zone = world.CreateBox({1, 1, 1}, t);
  const BodyId ball = world.CreateSphere(0.25f, Dynamic({-3, 0, 0}));
  world.SetLinearVelocity(ball, {3, 0, 0});

  int enters = 0, exits = 0, enterStep = -1, exitStep = -1;
  for (int step = 0; step < 120; ++step) {
    world.Step(kDt);
    // The list is read inside the loop because it describes the latest step only; reading it once
    // at the end would miss both events.
    for (const TriggerEvent& e : world.TriggerEvents()) {
      EXPECT_EQ(e.trigger, zone);
      EXPECT_EQ(e.other, ball);
      if (e.kind == TriggerEvent::Kind::Enter) ++enters, enterStep = step;
      if (e.kind == TriggerEvent::Kind::Exit) ++exits, exitStep = step;
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  // Enters near x = -1.25 (t = 0.58 s), leaves near x = 1.25 (t = 1.42 s); the trigger never pushed it.
  EXPECT_NEAR(enterStep, 35, 3);
  // The centre has 4.25 m to go before the ball clears the far side: 4.25 / 3 * 60 = 85 steps.
  EXPECT_NEAR(exitStep, 85, 3);
  EXPECT_NEAR(world.LinearVelocity(ball)->x, 3.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, KinematicBodyMovedIntoStaticTriggerIsReported) {
  BodyDesc t = At({0, 0, 0});
  t.isTrigger = true;
  const BodyId zone = world.CreateBox({1, 1, 1}, t);
  BodyDesc k = At({-4, 0, 0});
  k.type = BodyType::Kinematic;
  const BodyId player = world.CreateCapsule(0.4f, 1.8f, k);
  world.Step(kDt);
  EXPECT_TRUE(world.TriggerEvents().empty());
  // The move is followed by a Step before the events are read, since overlaps with triggers are
  // worked out while stepping.
  world.MoveKinematic(player, {0.5f, 0, 0}, glm::quat(1, 0, 0, 0));
  world.Step(kDt);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  EXPECT_EQ(world.TriggerEvents()[0].kind, TriggerEvent::Kind::Enter);
  EXPECT_EQ(world.TriggerEvents()[0].trigger, zone);
  world.Step(kDt);
  EXPECT_TRUE(world.TriggerEvents().empty()) << "enter fires once";

  // Disabling drops the pair without an exit; enabling again is a fresh entry.
  world.SetEnabled(player, false);
  world.Step(kDt);
  EXPECT_TRUE(world.TriggerEvents().empty());
  world.SetEnabled(player, true);
  world.Step(kDt);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  EXPECT_EQ(world.TriggerEvents()[0].kind, TriggerEvent::Kind::Enter);
  // Removed while still inside the zone. As with disabling, no exit follows, so no event names a
  // body that is gone.
  ASSERT_TRUE(world.Remove(player));
  world.Step(kDt);
  EXPECT_TRUE(world.TriggerEvents().empty());
}

// --- Query-only layers ------------------------------------------------------------------------------------

constexpr uint8_t kQueryLayer = 10, kOtherQueryLayer = 11;

// The same scene in two worlds, made in the same order so ids match; `queryOnly` switches layers 10 and 11.
// Along +x: normal and query-only bodies interleaved, a query-only trigger first, and a mesh at the end.
void BuildMixedScene(PhysicsWorld& w, bool queryOnly) {
  // The layers are switched before any body exists, so bodies are created directly as query-only.
  // Switching a layer that already has bodies is covered by a later test.
  if (queryOnly) {
    w.SetLayerQueryOnly(kQueryLayer, true);
    w.SetLayerQueryOnly(kOtherQueryLayer, true);
  }
  BodyDesc trigger = At({1.5f, 0, 0}, kQueryLayer);
  trigger.isTrigger = true;
  w.CreateBox({0.25f, 0.5f, 0.5f}, trigger);
  w.CreateSphere(0.5f, At({3, 0, 0}, kQueryLayer));
  w.CreateBox({0.5f, 0.5f, 0.5f}, At({5, 0.2f, 0}));
  BodyDesc kinematic = At({7, 0, 0}, kOtherQueryLayer);
  kinematic.type = BodyType::Kinematic;
  kinematic.rotation = glm::angleAxis(0.4f, glm::vec3(0, 1, 0));
  w.CreateCapsule(0.4f, 2.0f, kinematic);
  w.CreateCapsule(0.3f, 1.5f, At({9, 0, 0}, 3));
  std::vector<glm::vec3> v;
  std::vector<uint32_t> idx;
  // The mesh is placed through its vertices while its body stays at the origin, so position and
  // geometry differ for this one.
  AppendBoxMesh({11, -1, -1}, {12, 1, 1}, v, idx);
  w.CreateMesh(v, idx, At({0, 0, 0}, kQueryLayer));
}

struct QueryCase {
  const char* name;
  glm::vec3 origin;
  // May include both kinds of layer at once, in which case the world has to merge two sets of
  // results.
  uint32_t mask;
  QueryTriggers triggers;
};

// Everything a query reports, flattened, so two worlds can be compared exactly.
std::vector<RaycastHit> RunQuery(PhysicsWorld& w, int kind, const QueryCase& c) {
  const glm::vec3 dir{1, 0, 0};
  std::vector<RaycastHit> out;
  // The numbers match the order of the `kinds` names in the test that calls this.
  if (kind == 0) {
    if (auto h = w.Raycast(c.origin, dir, 20.0f, c.mask, c.triggers)) out.push_back(*h);
  } else if (kind == 1) {
    w.RaycastAll(c.origin, dir, 20.0f, out, c.mask, c.triggers);
  } else if (kind == 2) {
    if (auto h = w.SphereCast(c.origin, 0.2f, dir, 20.0f, c.mask, c.triggers)) out.push_back(*h);
  } else {
    std::vector<BodyId> bodies;
    // With the origin at x = 0 the probe spans 0.5 to 11.5, from before the trigger to just inside
    // the mesh.
    w.SphereOverlap(c.origin + glm::vec3(6, 0, 0), 5.5f, bodies, c.mask, c.triggers);
    std::sort(bodies.begin(), bodies.end(), [](BodyId a, BodyId b) { return a.value < b.value; });
    // An overlap yields ids only; the other fields are filled with fixed zeros so that the shared
    // comparison still works.
    for (BodyId id : bodies) out.push_back(RaycastHit{{}, {}, 0.0f, id, 0});
  }
  return out;
}

// Runs the same queries on a world without query-only layers and on one with them, and demands the
// same answers. Comparing bodies by id works only because BuildMixedScene creates them in the same
// order in both.
TEST_F(PhysicsWorldTest, QueryOnlyBodiesAnswerEveryQueryAsNormalOnes) {
  PhysicsWorld reference, split;
  BuildMixedScene(reference, false);
  BuildMixedScene(split, true);
  ASSERT_EQ(split.QueryOnlyLayers(), (1u << kQueryLayer) | (1u << kOtherQueryLayer));

  const uint32_t queryLayers = (1u << kQueryLayer) | (1u << kOtherQueryLayer);
  const std::vector<QueryCase> cases = {
      {"everything", {0, 0, 0}, kAllLayers, QueryTriggers::Ignore},
      {"everything with triggers", {0, 0, 0}, kAllLayers, QueryTriggers::Collide},
      {"query-only layers alone", {0, 0, 0}, queryLayers, QueryTriggers::Collide},
      {"without the query-only layers", {0, 0, 0}, ~queryLayers, QueryTriggers::Collide},
      {"one query-only layer", {0, 0, 0}, 1u << kOtherQueryLayer, QueryTriggers::Ignore},
      {"from between the bodies", {4, 0, 0}, kAllLayers, QueryTriggers::Ignore},
      {"off to the side", {0, 0.6f, 0}, kAllLayers, QueryTriggers::Collide},
      {"nothing", {0, 0, 0}, 0, QueryTriggers::Collide},
  };
  const char* kinds[] = {"Raycast", "RaycastAll", "SphereCast", "SphereOverlap"};
  for (int kind = 0; kind < 4; ++kind) {
    for (const QueryCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << kinds[kind] << ", " << c.name);
      const auto want = RunQuery(reference, kind, c);
      const auto got = RunQuery(split, kind, c);
      // Has to stop the test on a mismatch, since the loop below indexes both vectors up to the
      // expected size.
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].body, want[i].body) << "hit " << i;
        EXPECT_NEAR(got[i].distance, want[i].distance, 1e-5f);
        EXPECT_NEAR(glm::distance(got[i].point, want[i].point), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(got[i].normal, want[i].normal), 0.0f, 1e-5f);
      }
    }
  }

  // The table is not vacuous: nearest and ordered across both worlds.
  const auto first = split.Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, kAllLayers, QueryTriggers::Collide);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*split.Layer(first->body), kQueryLayer) << "the query-only trigger is nearest";
  // Starting at x = 4, the normal box at 5 must win over the query-only capsule at 7: the nearest
  // hit counts, whichever side it came from.
  EXPECT_EQ(*split.Layer(split.Raycast({4, 0, 0}, {1, 0, 0}, 20.0f)->body), 0) << "a normal body nearer";
  std::vector<RaycastHit> all;
  // Six bodies lie on the ray, and the trigger is ignored by default, leaving five.
  ASSERT_EQ(split.RaycastAll({0, 0, 0}, {1, 0, 0}, 20.0f, all), 5u);
  std::vector<int> layers;
  for (const RaycastHit& h : all) layers.push_back(*split.Layer(h.body));
  EXPECT_EQ(layers, (std::vector<int>{kQueryLayer, 0, kOtherQueryLayer, 3, kQueryLayer}));
}

TEST_F(PhysicsWorldTest, QueryOnlyBodiesTakeNoPartInSimulation) {
  world.SetLayerQueryOnly(kQueryLayer, true);
  // A query-only floor under a ball, a normal trigger the query-only bodies pass through, a query-only
  // trigger a normal ball rolls through, and a dynamic body on the query-only layer.
  world.CreateBox({3, 0.5f, 3}, At({0, -0.5f, 0}, kQueryLayer));
  const BodyId ball = world.CreateSphere(0.25f, Dynamic({0, 2, 0}));
  BodyDesc zone = At({10, 0, 0});
  zone.isTrigger = true;
  world.CreateBox({1, 1, 1}, zone);
  BodyDesc k = At({6, 0, 0}, kQueryLayer);
  k.type = BodyType::Kinematic;
  // Starts outside the normal trigger, which spans x from 9 to 11, and is driven past x = 13 by
  // the loop, so it crosses the zone completely.
  const BodyId mover = world.CreateBox({0.3f, 0.3f, 0.3f}, k);
  BodyDesc qt = At({20, 0, 0}, kQueryLayer);
  qt.isTrigger = true;
  world.CreateBox({1, 1, 1}, qt);
  world.CreateBox({6, 0.25f, 2}, At({20, -0.5f, 0}));  // the roller's track
  // The track's top is at y = -0.25, so a ball of radius 0.25 starts just resting on it.
  const BodyId rolling = world.CreateSphere(0.25f, Dynamic({17, 0, 0}));
  world.CreateBox({50, 0.5f, 50}, At({0, -10.5f, 0}));  // a normal floor far below
  BodyDesc heavy = Dynamic({-20, 0, 0});
  heavy.layer = kQueryLayer;
  // Its x of -20 is still above the wide normal floor, so falling below that floor shows that it
  // collides with nothing there.
  const BodyId ghost = world.CreateSphere(0.5f, heavy);

  size_t events = 0;
  for (int step = 0; step < 120; ++step) {
    world.MoveKinematic(mover, {6.0f + 8.0f * float(step) / 120.0f, 0, 0}, glm::quat(1, 0, 0, 0));
    if (step == 0) world.SetLinearVelocity(rolling, {4, 0, 0});
    world.Step(kDt);
    events += world.TriggerEvents().size();
  }
  EXPECT_EQ(events, 0u) << "no trigger sees a query-only body, and a query-only trigger sees nothing";
  // The query-only trigger ends at x = 21; with a radius of 0.25 the ball is completely clear of
  // it past 21.25.
  EXPECT_GT(world.GetTransform(rolling)->position.x, 21.5f) << "the roller went right through";
  EXPECT_LT(world.GetTransform(ball)->position.y, -9.0f) << "fell through the query-only floor onto the real one";
  // The far floor's top is at y = -10, so the ball should lie near -9.75. The two bounds together
  // exclude both stopping early and falling through.
  EXPECT_GT(world.GetTransform(ball)->position.y, -10.5f);
  EXPECT_LT(world.GetTransform(ghost)->position.y, -15.0f) << "a dynamic body there still falls, touching nothing";
  // The ray starts 5 m above wherever the simulation has taken the body, so queries have to follow
  // its simulated position.
  const auto hit = world.Raycast(world.GetTransform(ghost)->position + glm::vec3(0, 5, 0), {0, -1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, ghost) << "and queries still see it";
}

TEST_F(PhysicsWorldTest, QueryOnlyBodyFollowsEveryMoveAtOnce) {
  world.SetLayerQueryOnly(kQueryLayer, true);
  const BodyId box = world.CreateBox({0.5f, 0.5f, 0.5f}, At({0, 0, 0}, kQueryLayer));
  BodyDesc k = At({0, 0, 10}, kQueryLayer);
  k.type = BodyType::Kinematic;
  const BodyId capsule = world.CreateCapsule(0.3f, 1.8f, k);
  // Probes a column at (x, z) from y = 5 down to y = -5, which crosses the bodies of this test.
  const auto down = [this](float x, float z) { return world.Raycast({x, 5, z}, {0, -1, 0}, 10); };
  world.Step(kDt);

  // Small moves stay inside the tree's padded leaf: the exact shape must still answer.
  ASSERT_TRUE(world.SetTransform(box, {0.1f, 0, 0}, glm::quat(1, 0, 0, 0)));
  // After the move the box spans x from -0.4 to 0.6. A probe at 0.58 hits only the new place and
  // one at -0.45 only the old, so either shows up a position that was not updated.
  EXPECT_TRUE(down(0.58f, 0).has_value());
  EXPECT_FALSE(down(-0.45f, 0).has_value());
  // A walk, one small step at a time with no Step() between, then a teleport.
  for (int i = 1; i <= 200; ++i) {
    // Each target is 0.03 further and is queried at once, so an update postponed to the next Step
    // would soon be noticed; the walk ends at x = 6.
    ASSERT_TRUE(world.MoveKinematic(capsule, {0.03f * float(i), 0, 10}, glm::quat(1, 0, 0, 0)));
    const auto hit = down(0.03f * float(i), 10);
    ASSERT_TRUE(hit.has_value()) << "step " << i;
    EXPECT_EQ(hit->body, capsule);
  }
  EXPECT_FALSE(down(0, 10).has_value());
  ASSERT_TRUE(world.SetTransform(box, {-40, 0, 0}, glm::quat(1, 0, 0, 0)));
  EXPECT_FALSE(down(0.1f, 0).has_value());
  EXPECT_EQ(down(-40, 0)->body, box);
  std::vector<BodyId> near;
  // The probe's lowest point is y = 0.4, just inside the box, whose top is at 0.5.
  EXPECT_EQ(world.SphereOverlap({-40, 1, 0}, 0.6f, near), 1u);
  EXPECT_NEAR(world.Bounds(box)->min.x, -40.5f, 0.05f);
  EXPECT_EQ(world.SphereCast({-45, 0, 0}, 0.2f, {1, 0, 0}, 10)->body, box);
}

TEST_F(PhysicsWorldTest, BodiesMoveBetweenWorldsWithTheirLayer) {
  world.SetGravity({0, 0, 0});
  BodyDesc zone = At({0, 0, 0});
  zone.isTrigger = true;
  const BodyId trigger = world.CreateBox({1, 1, 1}, zone);
  BodyDesc ball = At({0, 0, 0}, 5);
  ball.type = BodyType::Kinematic;  // two statics never pair
  const BodyId inside = world.CreateSphere(0.3f, ball);
  // Reduces the latest step's events to their kinds, so one comparison checks both how many there
  // were and which.
  const auto kinds = [this] {
    std::vector<TriggerEvent::Kind> out;
    for (const TriggerEvent& e : world.TriggerEvents()) out.push_back(e.kind);
    return out;
  };
  using K = TriggerEvent::Kind;
  world.Step(kDt);
  ASSERT_EQ(kinds(), std::vector<K>{K::Enter});

  // The whole layer goes query-only: the pair ends as if the body had left; queries still find it.
  world.SetLayerQueryOnly(5, true);
  // Unlike SetEnabled(false), which drops the pair silently, going query-only is reported as an
  // exit, and only once: the following Step has no events.
  world.Step(kDt);
  EXPECT_EQ(kinds(), std::vector<K>{K::Exit});
  EXPECT_EQ(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 5)->body, inside);
  world.Step(kDt);
  EXPECT_TRUE(world.TriggerEvents().empty());
  // Back: a fresh entry.
  world.SetLayerQueryOnly(5, false);
  world.Step(kDt);
  EXPECT_EQ(kinds(), std::vector<K>{K::Enter});

  // One body changes layer: out of the simulation and back.
  ASSERT_TRUE(world.SetLayer(inside, kQueryLayer));
  // The body is moved to layer 10 while that layer is still normal, and the switch follows with no
  // Step between, so the two changes together yield one exit.
  world.SetLayerQueryOnly(kQueryLayer, true);
  world.Step(kDt);
  EXPECT_EQ(kinds(), std::vector<K>{K::Exit});
  ASSERT_TRUE(world.SetLayer(inside, kOtherQueryLayer));  // not query-only: back in
  world.Step(kDt);
  EXPECT_EQ(kinds(), std::vector<K>{K::Enter});
  EXPECT_EQ(world.TriggerEvents()[0].trigger, trigger);

  // A kinematic body moved while query-only does not come back with a push built from that move.
  BodyDesc k = At({0, 0, 20}, kQueryLayer);
  k.type = BodyType::Kinematic;
  const BodyId lift = world.CreateBox({0.5f, 0.5f, 0.5f}, k);
  // If this 5 m move were later turned into a velocity over one step of 1/60 s, it would be 300
  // m/s. The near-zero speed expected below rules that out.
  world.MoveKinematic(lift, {0, 0, 25}, glm::quat(1, 0, 0, 0));
  world.Step(kDt);
  world.SetLayerQueryOnly(kQueryLayer, false);
  world.Step(kDt);
  EXPECT_NEAR(glm::length(*world.LinearVelocity(lift)), 0.0f, 1e-4f);
  EXPECT_EQ(world.Raycast({0, 5, 25}, {0, -1, 0}, 10)->body, lift);

  Log::Clear();
  world.SetLayerQueryOnly(32, true);
  EXPECT_TRUE(Log::Contains("out of range", LogLevel::Error));
  // An invalid layer reads as not query-only, and the refused call above must not have changed
  // that.
  EXPECT_FALSE(world.IsLayerQueryOnly(32));
}

TEST_F(PhysicsWorldTest, StaleQueryOnlyIdsStaySafe) {
  world.SetLayerQueryOnly(kQueryLayer, true);
  const BodyId old = world.CreateBox({0.5f, 0.5f, 0.5f}, At({0, 0, 0}, kQueryLayer));
  const BodyId hidden = world.CreateBox({0.5f, 0.5f, 0.5f}, At({3, 0, 0}, kQueryLayer));
  ASSERT_TRUE(world.SetEnabled(hidden, false));
  // While disabled the body answers no query, but its transform still has to be stored for when it
  // is enabled again.
  ASSERT_TRUE(world.SetTransform(hidden, {6, 0, 0}, glm::quat(1, 0, 0, 0)));  // moved while out
  ASSERT_TRUE(world.Remove(old));
  const BodyId fresh = world.CreateBox({0.5f, 0.5f, 0.5f}, At({0, 0, 9}));  // takes the slot, normal layer
  EXPECT_FALSE(world.IsValid(old));
  EXPECT_FALSE(world.SetTransform(old, {1, 0, 0}, glm::quat(1, 0, 0, 0)));
  EXPECT_FALSE(world.SetLayer(old, 0));
  // The body now in the slot stands at z = 9, away from this ray, so a hit here could only come
  // from the removed one.
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10).has_value()) << "the removed body left the query world";
  EXPECT_FALSE(world.Raycast({6, 5, 0}, {0, -1, 0}, 10).has_value()) << "disabled";
  world.SetLayerQueryOnly(kQueryLayer, false);  // walks the slots: the dead one and the disabled one stay out
  world.SetLayerQueryOnly(kQueryLayer, true);
  ASSERT_TRUE(world.SetEnabled(hidden, true));
  // The new position has survived being disabled as well as two switches of its layer.
  EXPECT_EQ(world.Raycast({6, 5, 0}, {0, -1, 0}, 10)->body, hidden) << "found where it was moved to";
  EXPECT_EQ(world.Raycast({0, 5, 9}, {0, -1, 0}, 10)->body, fresh);
  world.Step(kDt);
  // Only `hidden` and `fresh` remain; switching layers and disabling must not alter the count.
  EXPECT_EQ(world.BodyCount(), 2u);
}

}  // namespace
}  // namespace engine::physics
