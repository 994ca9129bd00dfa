/*
 * Drives a capsule character through small box scenes and checks where it ends up and which
 * contacts it reports. Each Move takes a displacement for one frame, resolves it against the world
 * at once and updates the position, flags and grounded state, while vertical speed is left to the
 * caller and supplied by Walk. The world itself is stepped only where trigger events are wanted.
 * Positions are capsule centres, which Feet turns into foot height, and box sizes are half
 * extents.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine::physics {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// Spawn leaves the height at its default, so this has to stay half of that default.
constexpr float kHalfHeight = 0.9f;  // default 1.8 m capsule

BodyDesc At(glm::vec3 position, uint8_t layer = 0) {
  BodyDesc d;
  d.position = position;
  d.layer = layer;
  return d;
}

class CharacterControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Log::SetEcho(false);
    ground = world.CreateBox({50, 0.5f, 50}, At({0, -0.5f, 0}));  // top at y = 0
  }
  void TearDown() override { Log::SetEcho(true); }

  std::unique_ptr<CharacterController> Spawn(glm::vec3 feet) {
    CharacterDesc d;
    // The extra 2 cm keeps the capsule from starting in contact with the floor.
    d.position = feet + glm::vec3(0, kHalfHeight + 0.02f, 0);
    auto c = CharacterController::Create(world, d);
    EXPECT_NE(c, nullptr);
    return c;
  }

  // Walks with gravity as a game would: the caller owns vertical speed.
  void Walk(CharacterController& c, glm::vec3 velocity, int frames, const std::function<void()>& each = {}) {
    float vy = 0.0f;
    for (int i = 0; i < frames; ++i) {
      // On the ground a small downward speed keeps the capsule pressed to the floor, so it stays
      // grounded and no fall speed builds up. In the air each frame adds about 0.16 m/s.
      vy = c.IsGrounded() ? -1.0f : vy - 9.81f * kDt;
      c.Move(glm::vec3(velocity.x, vy, velocity.z) * kDt);
      if (each) each();
    }
  }

  static float Feet(const CharacterController& c) { return c.Position().y - kHalfHeight; }

  // Controllers are locals of the tests, so they are gone, and have removed their bodies, before
  // the world is destroyed.
  PhysicsWorld world;
  BodyId ground;
};

TEST_F(CharacterControllerTest, FallsAndLandsGrounded) {
  auto c = Spawn({0, 3, 0});
  EXPECT_FALSE(c->IsGrounded());
  // 1.5 s is ample: falling 3 m takes about 0.8 s.
  Walk(*c, {0, 0, 0}, 90);
  EXPECT_TRUE(c->IsGrounded());
  EXPECT_TRUE(c->Flags() & kCollidedBelow);
  EXPECT_NEAR(Feet(*c), 0.0f, 0.05f);
  EXPECT_GT(c->GroundNormal().y, 0.99f);

  // A huge downward move in one frame still stops on the floor.
  c->SetPosition({0, 5, 0});
  c->Move({0, -100, 0});
  EXPECT_TRUE(c->IsGrounded());
  EXPECT_NEAR(Feet(*c), 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallHitAt45Degrees) {
  world.CreateBox({0.5f, 2, 20}, At({2.5f, 2, 0}));  // face at x = 2
  auto c = Spawn({0, 0, 0});
  // The centre can come no closer to the face than the radius.
  const float limit = 2.0f - c->Desc().radius;
  bool touched = false;
  Walk(*c, {4, 0, 4}, 90, [&] {
    EXPECT_LE(c->Position().x, limit + 1e-3f) << "inside the wall";
    touched |= (c->Flags() & kCollidedSides) != 0;
  });
  EXPECT_TRUE(touched);
  EXPECT_GT(c->Position().x, limit - 0.05f) << "stayed against the wall";
  EXPECT_GT(c->Position().z, 5.5f) << "kept sliding along it";  // 6 m of z at 4 m/s over 1.5 s
  EXPECT_TRUE(c->IsGrounded());
}

TEST_F(CharacterControllerTest, ClimbsLowStepsAndIsBlockedByHighOnes) {
  struct Case {
    float height;
    bool climbs;
  };
  for (const Case& s : {Case{0.25f, true}, Case{0.34f, true}, Case{1.0f, false}, Case{0.6f, false}}) {
    SCOPED_TRACE(::testing::Message() << "step " << s.height);
    // A world of its own for each case, so the box of the previous one is not in the way.
    PhysicsWorld w;
    w.CreateBox({50, 0.5f, 50}, At({0, -0.5f, 0}));
    // Half height and centre height are equal, so the box stands on the floor with its top at
    // s.height.
    w.CreateBox({5, s.height / 2, 5}, At({6, s.height / 2, 0}));  // face at x = 1
    CharacterDesc d;
    d.position = {0, kHalfHeight + 0.02f, 0};
    auto c = CharacterController::Create(w, d);
    ASSERT_NE(c, nullptr);
    float vy = 0;
    for (int i = 0; i < 90; ++i) {
      vy = c->IsGrounded() ? -1.0f : vy - 9.81f * kDt;
      c->Move(glm::vec3(2, vy, 0) * kDt);
    }
    EXPECT_TRUE(c->IsGrounded());
    if (s.climbs) {
      // 90 frames at 2 m/s cover 3 m, well past the face at x = 1.
      EXPECT_GT(c->Position().x, 2.0f);
      EXPECT_NEAR(Feet(*c), s.height, 0.05f);
    } else {
      EXPECT_LE(c->Position().x, 1.0f - d.radius + 1e-3f);
      EXPECT_NEAR(Feet(*c), 0.0f, 0.05f);
      EXPECT_TRUE(c->Flags() & kCollidedSides);
    }
  }
}

TEST_F(CharacterControllerTest, FastMoveDoesNotTunnelThroughThinWall) {
  world.CreateBox({0.05f, 2, 5}, At({3, 2, 0}));
  auto c = Spawn({0, 0, 0});
  Walk(*c, {0, 0, 0}, 2);
  // The wall is 0.1 m thick and the target lies far behind it, so testing only the end position
  // would miss it.
  c->Move({50, 0, 0});
  EXPECT_LT(c->Position().x, 2.95f - c->Desc().radius + 1e-3f);
  EXPECT_TRUE(c->Flags() & kCollidedSides);
}

TEST_F(CharacterControllerTest, CeilingStopsAJump) {
  world.CreateBox({5, 0.5f, 5}, At({0, 2.5f, 0}));  // underside at y = 2
  auto c = Spawn({0, 0, 0});
  Walk(*c, {0, 0, 0}, 5);
  // The head is near 1.8, so a free move would take it to about 2.8.
  const uint8_t flags = c->Move({0, 1.0f, 0});
  EXPECT_TRUE(flags & kCollidedAbove);
  EXPECT_LE(c->Position().y + kHalfHeight, 2.0f + 1e-3f);
}

TEST_F(CharacterControllerTest, TriggersAndQueriesSeeTheCapsule) {
  BodyDesc t = At({3, 1, 0});
  t.isTrigger = true;
  const BodyId zone = world.CreateBox({1, 1, 1}, t);
  auto c = Spawn({0, 0, 0});
  bool entered = false;
  Walk(*c, {4, 0, 0}, 90, [&] {
    // Trigger events come from the world's step, so each move is followed by one before they are
    // read.
    world.Step(kDt);
    for (const TriggerEvent& e : world.TriggerEvents()) {
      entered |= e.kind == TriggerEvent::Kind::Enter && e.trigger == zone && e.other == c->Body();
    }
  });
  EXPECT_TRUE(entered);
  EXPECT_GT(c->Position().x, 4.0f) << "a trigger does not block";
  const auto hit = world.Raycast(c->Position() + glm::vec3(0, 5, 0), {0, -1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, c->Body());
}

TEST_F(CharacterControllerTest, QueryOnlyBodiesNeverBlock) {
  world.SetLayerQueryOnly(10, true);
  world.CreateBox({0.2f, 2, 3}, At({2, 2, 0}, 10));  // a wall of hit boxes
  BodyDesc crate = At({4, 0.5f, 0}, 10);
  crate.type = BodyType::Dynamic;  // simulated, but still on the query-only layer
  world.CreateBox({0.5f, 0.5f, 0.5f}, crate);
  world.CreateBox({0.2f, 2, 3}, At({8, 2, 0}));  // a real wall
  auto c = Spawn({0, 0, 0});
  Walk(*c, {4, 0, 0}, 150);
  // The real wall's face is at 7.8; less the radius of 0.4 that gives 7.4. Unhindered, 150 frames
  // would cover 10 m.
  EXPECT_NEAR(c->Position().x, 8.0f - 0.2f - 0.4f, 0.1f) << "walked through both, stopped by the real wall";
  EXPECT_NEAR(Feet(*c), 0.0f, 0.05f) << "never stood on anything of the query-only layer";
}

TEST_F(CharacterControllerTest, BadInputIsRefused) {
  struct Case {
    const char* name;
    CharacterDesc desc;
  };
  // Each case breaks one field of an otherwise default description, so the refusal can only come
  // from that field.
  std::vector<Case> cases(6);
  cases[0] = {"zero radius", {}};
  cases[0].desc.radius = 0;
  cases[1] = {"short", {}};
  cases[1].desc.height = 0.5f;
  cases[2] = {"step too tall", {}};
  cases[2].desc.stepOffset = 1.5f;
  cases[3] = {"slope 90", {}};
  cases[3].desc.slopeLimit = 90;
  cases[4] = {"NaN position", {}};
  cases[4].desc.position.x = std::nanf("");
  cases[5] = {"layer 40", {}};
  cases[5].desc.layer = 40;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Log::Clear();
    EXPECT_EQ(CharacterController::Create(world, k.desc), nullptr);
    EXPECT_FALSE(Log::Errors().empty());
  }
  // Only the ground is left: a refused Create must not leave a body behind.
  EXPECT_EQ(world.BodyCount(), 1u);

  auto c = Spawn({0, 0, 0});
  const glm::vec3 before = c->Position();
  c->Move({std::nanf(""), 0, 0});
  // Compared exactly, because the whole move is dropped.
  EXPECT_EQ(c->Position(), before);
  EXPECT_TRUE(Log::Contains("not finite", LogLevel::Error));
  c.reset();
  EXPECT_EQ(world.BodyCount(), 1u) << "the controller removes its body";
}

}  // namespace
}  // namespace engine::physics
