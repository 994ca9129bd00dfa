// Ray casts and steps at mission scale: 2,000 static boxes, 100 dynamic bodies, a horde's hit boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine::physics;

void AddStatics(PhysicsWorld& world, int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-50.0f, 50.0f), size(0.3f, 2.0f);
  BodyDesc ground;
  ground.position = {0, -0.5f, 0};
  world.CreateBox({60, 0.5f, 60}, ground);
  for (int i = 0; i < count; ++i) {
    BodyDesc d;
    d.position = {pos(rng), size(rng), pos(rng)};
    d.layer = uint8_t(i % 8);
    world.CreateBox({size(rng), size(rng), size(rng)}, d);
  }
}

void BM_Raycast2000Statics(benchmark::State& state) {
  PhysicsWorld world;
  AddStatics(world, 2000);
  world.Step(1.0f / 60.0f);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-50.0f, 50.0f), dir(-1.0f, 1.0f);
  std::vector<std::pair<glm::vec3, glm::vec3>> rays(1024);
  for (auto& r : rays) r = {{pos(rng), 1.5f, pos(rng)}, {dir(rng), -0.1f, dir(rng)}};
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto& r = rays[i++ & 1023];
    hits += world.Raycast(r.first, r.second, 100.0f, 0xD0FFF3EB).has_value();
  }
  state.counters["hit_rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast2000Statics)->Unit(benchmark::kMicrosecond);

void BM_Step2000Statics100Dynamics(benchmark::State& state) {
  PhysicsWorld world;
  AddStatics(world, 2000);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-40.0f, 40.0f), height(3.0f, 10.0f);
  std::vector<BodyId> dynamics;
  for (int i = 0; i < 100; ++i) {
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.position = {pos(rng), height(rng), pos(rng)};
    dynamics.push_back(i % 2 ? world.CreateSphere(0.3f, d) : world.CreateCapsule(0.3f, 1.8f, d));
  }
  int frame = 0;
  for (auto _ : state) {
    // Keep the dynamics awake and falling so every step does real contact work.
    if (++frame % 120 == 0) {
      state.PauseTiming();
      for (BodyId id : dynamics) {
        world.SetTransform(id, {pos(rng), height(rng), pos(rng)}, glm::quat(1, 0, 0, 0));
        world.SetLinearVelocity(id, {0, 0, 0});
      }
      state.ResumeTiming();
    }
    world.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_Step2000Statics100Dynamics)->Unit(benchmark::kMicrosecond);

// A horde's hit boxes: 200 zombies of 11 boxes on one layer, walking in a ring and swaying with their
// limbs. queryOnly:0 keeps them in the simulation with an empty collision mask (out of contacts, but
// still in the simulation's broadphase); queryOnly:1 puts their layer in the query world.
constexpr uint8_t kHitBoxLayer = 10;
constexpr int kZombies = 200, kParts = 11;

struct HitBoxHorde {
  std::vector<BodyId> parts;
  explicit HitBoxHorde(PhysicsWorld& world) {
    for (int z = 0; z < kZombies; ++z) {
      for (int p = 0; p < kParts; ++p) {
        BodyDesc d;
        d.layer = kHitBoxLayer;
        d.collisionMask = 0;
        d.position = Place(z, p, 0.0f);
        parts.push_back(p % 3 == 0 ? world.CreateBox({0.15f, 0.2f, 0.1f}, d) : world.CreateCapsule(0.08f, 0.45f, d));
      }
    }
  }
  static glm::vec3 Place(int z, int p, float t) {
    const float a = float(z) * 6.2831853f / float(kZombies) + t * 0.08f;  // about 2 m/s on a 25 m ring
    const float r = 22.0f + float(z % 4);
    const float sway = 0.15f * std::sin(t * 6.0f + float(p));
    return {r * std::cos(a) + sway, 0.3f + 0.15f * float(p), r * std::sin(a) + sway * 0.5f};
  }
  void Move(PhysicsWorld& world, float t) {
    for (int z = 0; z < kZombies; ++z) {
      for (int p = 0; p < kParts; ++p) {
        const glm::quat q = glm::angleAxis(0.6f * std::sin(t * 6.0f + float(p)), glm::vec3(1, 0, 0));
        world.SetTransform(parts[size_t(z * kParts + p)], Place(z, p, t), q);
      }
    }
  }
};

void BM_HitBoxHordeFrame(benchmark::State& state) {
  PhysicsWorld world;
  AddStatics(world, 2000);
  if (state.range(0) != 0) world.SetLayerQueryOnly(kHitBoxLayer, true);
  HitBoxHorde horde(world);
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    horde.Move(world, t);
    world.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_HitBoxHordeFrame)->Arg(0)->Arg(1)->ArgName("queryOnly")->Unit(benchmark::kMicrosecond);

// Bullets into the horde: rays from the middle outwards at chest height, against level and hit boxes.
void BM_RaycastIntoHitBoxHorde(benchmark::State& state) {
  PhysicsWorld world;
  AddStatics(world, 2000);
  if (state.range(0) != 0) world.SetLayerQueryOnly(kHitBoxLayer, true);
  HitBoxHorde horde(world);
  for (int i = 1; i <= 30; ++i) horde.Move(world, float(i) / 60.0f);  // leaves grown as in play
  world.Step(1.0f / 60.0f);
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const float a = float(i++ & 1023) * 0.00614f;
    const auto hit = world.Raycast({0, 1.2f, 0}, {std::cos(a), 0.0f, std::sin(a)}, 60.0f, 1u << kHitBoxLayer | 1u);
    hits += hit && world.Layer(hit->body) == kHitBoxLayer;
  }
  state.counters["hitbox_rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastIntoHitBoxHorde)->Arg(0)->Arg(1)->ArgName("queryOnly")->Unit(benchmark::kMicrosecond);

void BM_CharacterMove(benchmark::State& state) {
  PhysicsWorld world;
  AddStatics(world, 2000);
  CharacterDesc d;
  d.position = {0, 1.0f, 0};
  auto c = CharacterController::Create(world, d);
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.01f;
    c->Move(glm::vec3(std::cos(angle), -0.3f, std::sin(angle)) * (5.0f / 60.0f));
  }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

}  // namespace
