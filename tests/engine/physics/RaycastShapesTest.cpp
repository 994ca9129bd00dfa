// Nearest-hit rays solve boxes, spheres and capsules in closed form; RaycastAll still takes Bullet's
// general convex cast. The closed form must be exact, and agree with the general path where that is.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {
namespace {

TEST(RaycastShapes, ClosedFormIsExact) {
  PhysicsWorld world;
  BodyDesc d;
  d.position = {0, 0, 10};
  const BodyId sphere = world.CreateSphere(1.0f, d);
  d.position = {10, 0, 10};
  d.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  const BodyId box = world.CreateBox({1, 1, 1}, d);  // a corner faces -Z
  d.position = {20, 0, 10};
  d.rotation = glm::quat(1, 0, 0, 0);
  const BodyId capsule = world.CreateCapsule(0.5f, 3.0f, d);  // cylinder from y -1 to 1
  const float r2 = std::sqrt(2.0f);
  struct Case {
    const char* name;
    glm::vec3 origin, dir;
    BodyId body;  // empty: a miss
    float distance;
    glm::vec3 normal;
  };
  const Case cases[] = {
      {"sphere head-on", {0, 0, 0}, {0, 0, 1}, sphere, 9.0f, {0, 0, -1}},
      {"sphere off-centre", {0.6f, 0, 0}, {0, 0, 1}, sphere, 9.2f, {0.6f, 0, -0.8f}},
      {"sphere just past its edge", {1.001f, 0, 0}, {0, 0, 1}, {}, 0, {}},
      {"box corner", {10, 0, 0}, {0, 0, 1}, box, 10.0f - r2, {}},
      {"box face", {10.5f, 0, 0}, {0, 0, 1}, box, 10.0f - r2 + 0.5f, {std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
      {"box beside", {10 + r2 + 0.01f, 0, 0}, {0, 0, 1}, {}, 0, {}},
      {"box from above", {10, 5, 10}, {0, -1, 0}, box, 4.0f, {0, 1, 0}},
      {"capsule side", {20, 0.9f, 0}, {0, 0, 1}, capsule, 9.5f, {0, 0, -1}},
      {"capsule cap", {20, 1.3f, 0}, {0, 0, 1}, capsule, 10.0f - std::sqrt(0.25f - 0.09f), {}},
      {"capsule top", {20, 5, 10}, {0, -1, 0}, capsule, 3.5f, {0, 1, 0}},
      {"capsule above its tip", {20, 1.51f, 0}, {0, 0, 1}, {}, 0, {}},
  };
  for (const Case& c : cases) {
    const auto hit = world.Raycast(c.origin, c.dir, 50.0f);
    ASSERT_EQ(hit.has_value(), !c.body.IsNull()) << c.name;
    if (!hit) continue;
    EXPECT_EQ(hit->body, c.body) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(glm::length(hit->point - (c.origin + c.dir * c.distance)), 0.0f, 1e-4f) << c.name;
    if (c.normal != glm::vec3(0)) {
      EXPECT_GT(glm::dot(hit->normal, glm::normalize(c.normal)), 0.9999f) << c.name;
    }
  }
  // Starting inside a shape goes Bullet's way, as before.
  std::vector<RaycastHit> all;
  EXPECT_EQ(world.Raycast({0, 0, 10}, {0, 0, 1}, 50.0f).has_value(),
            world.RaycastAll({0, 0, 10}, {0, 0, 1}, 50.0f, all) > 0);
}

TEST(RaycastShapes, ClosedFormAgreesWithTheGeneralPath) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> pos(-4.0f, 4.0f), size(0.2f, 1.5f), spin(-1.0f, 1.0f);
  int rays = 0, disagree = 0, hits = 0;
  for (int round = 0; round < 40; ++round) {
    PhysicsWorld world;
    for (int i = 0; i < 6; ++i) {
      BodyDesc d;
      d.position = {pos(rng), pos(rng), pos(rng)};
      d.rotation = glm::normalize(glm::quat(spin(rng), spin(rng), spin(rng), spin(rng)) + glm::quat(0.1f, 0, 0, 0));
      if (i % 3 == 0) world.CreateBox({size(rng), size(rng), size(rng)}, d);
      if (i % 3 == 1) world.CreateSphere(size(rng), d);
      if (i % 3 == 2) {
        const float r = size(rng) * 0.5f;
        world.CreateCapsule(r, 2 * r + size(rng) * 2, d);
      }
    }
    std::vector<RaycastHit> all;
    for (int k = 0; k < 50; ++k, ++rays) {
      const glm::vec3 origin(pos(rng) * 3, pos(rng) * 3, pos(rng) * 3);
      const glm::vec3 dir = glm::vec3(pos(rng), pos(rng), pos(rng)) - origin;
      const auto nearest = world.Raycast(origin, dir, 40.0f);
      world.RaycastAll(origin, dir, 40.0f, all);
      // The general cast is rounded at box edges and stops a few centimetres early, so rays grazing an
      // edge or a silhouette may differ; anything else must match.
      if (nearest.has_value() != !all.empty() || (nearest && nearest->body != all.front().body)) {
        ++disagree;
        continue;
      }
      if (!nearest) continue;
      ++hits;
      EXPECT_NEAR(nearest->distance, all.front().distance, 0.05f) << "round " << round << " ray " << k;
      EXPECT_GE(nearest->distance, all.front().distance - 1e-3f) << "the general cast never hits later";
      EXPECT_LE(glm::dot(nearest->normal, dir), 0.0f) << "normals face the ray";
    }
  }
  EXPECT_GT(hits, rays / 8) << "the scenes must be hit often enough to mean something";
  EXPECT_LT(disagree, rays / 50) << "only grazing rays may differ";
}

}  // namespace
}  // namespace engine::physics
