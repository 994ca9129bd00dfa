// The physics and navigation components at mission scale: bullet rays into a horde's hit boxes, one crowd
// update with 200 zombies chasing the player, and navmesh bakes of a 100 x 100 m level.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;

struct World {
  std::unique_ptr<Engine> engine;
  std::vector<GameObject*> zombies;
  std::vector<NavMeshAgent*> agents;

  World() {
    Log::SetEcho(false);
    EngineConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "outbreak-bench-world";
    engine = std::make_unique<Engine>(config);
    RegisterPhysicsComponents();
    RegisterNavComponents();
  }
  ~World() {
    engine.reset();
    Log::SetEcho(true);
  }

  static BoxCollider* Box(const std::string& name, Vector3 at, Vector3 size, int layer, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->Refresh();
    return box;
  }

  // A level of `side` metres: floor, border walls and `obstacles` crates/walls scattered on it.
  void Level(float side, int obstacles, std::mt19937& rng) {
    Box("Floor", {0, -0.5f, 0}, {side, 1, side}, 12);
    for (int s = -1; s <= 1; s += 2) {
      Box("WallX", {side * 0.5f * float(s), 1.5f, 0}, {1, 3, side}, 13);
      Box("WallZ", {0, 1.5f, side * 0.5f * float(s)}, {side, 3, 1}, 13);
    }
    std::uniform_real_distribution<float> pos(-side * 0.45f, side * 0.45f), size(0.5f, 2.5f);
    for (int i = 0; i < obstacles; ++i) {
      const float w = size(rng), d = size(rng), h = size(rng);
      Box("Crate", {pos(rng), h * 0.5f, pos(rng)}, {w, h, d}, 14);
    }
  }

  // A zombie: root with ten body-part hit boxes (boxes and capsules) on the BodyCollider layer.
  void Zombie(Vector3 at) {
    GameObject* root = GameObject::Create("Zombie");
    root->layer = 9;
    root->tag = "Enemy";
    root->transform()->SetPosition(at);
    const struct {
      Vector3 at, size;
      bool capsule;
    } parts[] = {{{0, 1.65f, 0}, {0.25f, 0.3f, 0.25f}, false}, {{0, 1.25f, 0}, {0.45f, 0.5f, 0.25f}, false},
                 {{0, 0.9f, 0}, {0.4f, 0.25f, 0.25f}, false},  {{-0.3f, 1.3f, 0}, {0.12f, 0.6f, 0}, true},
                 {{0.3f, 1.3f, 0}, {0.12f, 0.6f, 0}, true},    {{-0.3f, 0.9f, 0.1f}, {0.1f, 0.5f, 0}, true},
                 {{0.3f, 0.9f, 0.1f}, {0.1f, 0.5f, 0}, true},  {{-0.12f, 0.6f, 0}, {0.14f, 0.6f, 0}, true},
                 {{0.12f, 0.6f, 0}, {0.14f, 0.6f, 0}, true},   {{0, 0.2f, 0}, {0.12f, 0.4f, 0}, true}};
    for (const auto& p : parts) {
      if (!p.capsule) {
        Box("Part", p.at, p.size, 10, root->transform());
        continue;
      }
      GameObject* go = GameObject::Create("Limb");
      go->layer = 10;
      go->transform()->SetParent(root->transform(), false);
      go->transform()->SetLocalPosition(p.at);
      auto* c = go->AddComponent<CapsuleCollider>();
      c->radius = p.size.x;
      c->height = p.size.y;
      c->Refresh();
    }
    zombies.push_back(root);
  }
};

void BM_Raycasts10k(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  World w;
  std::mt19937 rng(7);
  w.Level(100.0f, 2000, rng);
  std::uniform_real_distribution<float> spot(-20.0f, 20.0f), spread(-0.4f, 0.4f);
  for (int i = 0; i < 200; ++i) w.Zombie({spot(rng), 0, spot(rng)});
  for (int i = 0; i < 60; ++i) w.engine->Tick(1.0f / 60.0f);  // a second of play settles the broadphase
  constexpr uint32_t kBulletMask = 0x953FFFEBu;
  std::vector<Vector3> origins(10000), dirs(10000);
  for (size_t i = 0; i < origins.size(); ++i) {
    origins[i] = {spot(rng), 1.5f, spot(rng)};
    const Vector3 aim =
        w.zombies[i % w.zombies.size()]->transform()->position() + Vector3(spread(rng), 1.2f, spread(rng));
    dirs[i] = aim - origins[i];
  }
  int frame = 0, hits = 0;
  for (auto _ : state) {
    if (moving) {
      // Every zombie walked a little this frame, as the crowd moves them before the bullets fly.
      const float step = (frame++ & 1) ? 0.05f : -0.05f;
      for (GameObject* z : w.zombies) z->transform()->Translate({step, 0, 0}, true);
    }
    RaycastHit hit;
    for (size_t i = 0; i < origins.size(); ++i)
      hits += Physics::Raycast(origins[i], dirs[i], hit, 100.0f, kBulletMask) ? 1 : 0;
  }
  state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations() * 10000);
  state.counters["perRay"] =
      benchmark::Counter(double(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycasts10k)->Arg(0)->Arg(1)->ArgName("zombiesMoved")->Unit(benchmark::kMillisecond);

// One frame of the horde: every zombie re-targets the player (as game AI does each frame), then the
// navigation system steps the crowd and writes the agents' transforms.
void BM_CrowdChase(benchmark::State& state) {
  World w;
  std::mt19937 rng(3);
  w.Level(40.0f, 12, rng);
  NavSystem& nav = w.engine->Service<NavSystem>();
  nav.useCache = false;
  if (state.range(1) == 0) nav.replanDistance = 0.0f;  // every re-target a full path request
  nav.Bake();
  std::vector<Vector3> starts;
  for (int i = 0; i < int(state.range(0)); ++i) {
    GameObject* go = GameObject::Create("Zombie");
    starts.push_back({-18.0f + float(i % 20) * 1.8f, 0, -18.5f + float(i / 20) * 0.9f});
    go->transform()->SetPosition(starts.back());
    w.agents.push_back(go->AddComponent<NavMeshAgent>());
  }
  w.engine->Tick(1.0f / 60.0f);
  float angle = 0.0f;
  auto frame = [&] {
    angle += 0.01f;
    const Vector3 player(12 * std::cos(angle), 0, 12 * std::sin(angle));
    for (NavMeshAgent* a : w.agents) a->SetDestination(player);
    nav.AfterUpdate();
  };
  // Each cycle replays the same 10 s of a wave: the horde sets off, crosses the arena and closes in.
  constexpr int kCycle = 600, kLeadIn = 60;
  int n = 0;
  // Per frame at 60 fps (the crowd ticks on every other frame), or per crowd tick.
  if (state.range(2) != 0) w.engine->time().deltaTime = nav.tickSeconds;
  for (auto _ : state) {
    if (n % (kCycle - kLeadIn) == 0) {
      state.PauseTiming();
      angle = 0.0f;
      for (size_t i = 0; i < w.agents.size(); ++i) w.agents[i]->Warp(starts[i]);
      for (int i = 0; i < kLeadIn; ++i) frame();
      state.ResumeTiming();
    }
    ++n;
    frame();
  }
  state.counters["agents"] = double(nav.crowdAgentCount());
}
BENCHMARK(BM_CrowdChase)
    ->Args({200, 0, 0})
    ->Args({200, 1, 0})
    ->Args({200, 1, 1})
    ->ArgNames({"agents", "slide", "perTick"})
    ->Unit(benchmark::kMicrosecond);

void BM_BakeLevel100m(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  World w;
  std::mt19937 rng(11);
  w.Level(100.0f, 400, rng);
  NavSystem& nav = w.engine->Service<NavSystem>();
  nav.useCache = cached;
  std::filesystem::remove_all(nav.CacheFolder());
  nav.Bake();  // writes the cache when asked to
  for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
  state.counters["polys"] = nav.lastBake().polygons;
  state.counters["tris"] = double(nav.lastBake().triangles);
  state.counters["fromCache"] = nav.lastBake().fromCache;
  std::filesystem::remove_all(nav.CacheFolder());
}
BENCHMARK(BM_BakeLevel100m)->Arg(0)->Arg(1)->ArgName("cached")->Unit(benchmark::kMillisecond);

}  // namespace
