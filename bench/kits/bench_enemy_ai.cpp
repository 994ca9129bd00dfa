// A mission frame with the horde: 200 zombies from the real templates chasing a player who runs
// in circles, the nearest ones attacking. Measured per frame (Engine::Tick at 60 fps):
//   animated:0/hitboxes:0  the AI and the navigation crowd alone (animators and hit boxes off)
//   animated:0/hitboxes:1  plus the physics keeping 2,200 moving hit boxes in step
//   animated:1/hitboxes:1  the whole frame: also the animation of every bone
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/Physics.h"
#include "kits/enemy_ai/EnemyAI.h"

namespace {

using namespace engine;
using namespace kits::ai;

struct Horde {
  std::unique_ptr<Engine> engine;
  std::vector<EnemyAI*> zombies;
  Transform* player = nullptr;
  int attacks = 0;

  Horde(int count, bool animated, bool hitboxes) {
    Log::SetEcho(false);
    EngineConfig config;
    config.contentRoots = {OUTBREAK_BENCH_CONTENT_DIR, OUTBREAK_BENCH_GENERATED_CONTENT_DIR};
    config.dataDir = std::filesystem::temp_directory_path() / "outbreak-bench-enemy-ai";
    engine = std::make_unique<Engine>(config);
    RegisterEnemyAiComponents();
    Box({0, -0.5f, 0}, {60, 1, 60}, 12);
    for (int s = -1; s <= 1; s += 2) {
      Box({30.0f * float(s), 1.5f, 0}, {1, 3, 60}, 13);
      Box({0, 1.5f, 30.0f * float(s)}, {60, 3, 1}, 13);
    }
    for (int i = 0; i < 8; ++i) {  // cars and crates to steer around
      const float a = float(i) * 0.785f;
      Box({18 * std::cos(a), 0.75f, 18 * std::sin(a)}, {2, 1.5f, 4}, 14);
    }
    NavSystem& nav = engine->Service<NavSystem>();
    nav.useCache = false;
    nav.Bake();

    GameObject* p = GameObject::Create("Player");
    p->tag = "Player";
    p->layer = 8;
    player = p->transform();

    auto walker = Resources::Load<Template>("Game/Zombies/ZombieWalker");
    auto runner = Resources::Load<Template>("Game/Zombies/ZombieRunner");
    for (int i = 0; i < count; ++i) {
      const float a = float(i) * 6.2831853f / float(count);
      const float r = 22.0f + float(i % 4);
      const bool fast = i % 2 == 1;
      GameObject* z =
          Instantiate(fast ? *runner : *walker, Vector3(r * std::cos(a), 0, r * std::sin(a)), Quat::identity);
      auto* ai = z->GetComponent<EnemyAI>();
      ai->SetMovementState(fast ? MovementState::Run : MovementState::Walk);
      ai->SetCombatTarget(player);
      ai->onAttackPlayer = [this](const AttackHit&) { ++attacks; };
      if (!animated) z->GetComponent<Animator>()->SetEnabled(false);
      if (!hitboxes)
        for (Collider* c : z->GetComponentsInChildren<Collider>()) c->SetEnabled(false);
      zombies.push_back(ai);
    }
  }
  ~Horde() {
    engine.reset();
    Log::SetEcho(true);
  }
  static void Box(Vector3 at, Vector3 size, int layer) {
    GameObject* go = GameObject::Create("Level");
    go->layer = layer;
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->size = size;
  }
  // The player circles the middle at a jog; a frame is one engine tick.
  void Frame(float& angle) {
    angle += 0.004f;
    player->SetPositionAndRotation({6 * std::cos(angle), 0, 6 * std::sin(angle)}, Quat::Euler(0, -angle * 57.3f, 0));
    engine->Tick(1.0f / 60.0f);
  }
};

void BM_HordeFrame(benchmark::State& state) {
  Horde h(200, state.range(0) != 0, state.range(1) != 0);
  float angle = 0.0f;
  for (int i = 0; i < 900; ++i) h.Frame(angle);  // 15 s: the horde has closed in and is fighting
  const int attacksBefore = h.attacks;
  int64_t frames = 0;
  for (auto _ : state) {
    h.Frame(angle);
    ++frames;
  }
  int chasing = 0, attacking = 0;
  for (EnemyAI* ai : h.zombies) {
    chasing += ai->state() == AIState::Chase;
    attacking += ai->state() == AIState::Attack;
  }
  state.counters["chasing"] = chasing;
  state.counters["attacking"] = attacking;
  state.counters["blowsPerSec"] = double(h.attacks - attacksBefore) / (double(frames) / 60.0);
  state.counters["agents"] = h.engine->Service<NavSystem>().crowdAgentCount();
}
BENCHMARK(BM_HordeFrame)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"animated", "hitboxes"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
