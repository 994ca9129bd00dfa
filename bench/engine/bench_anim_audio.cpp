// Per-frame cost of 200 animated zombies (the mission budget's crowd) and of the voice pool.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Times engine ticks under two loads: 200 animated rigs sharing one controller, and a sound source
// fired again on each tick. Each benchmark builds its own Engine from the shared configuration
// before creating objects, since object creation is handed no engine. Setup stays outside the
// timed loops, which advance the engine by a fixed 1/60 s, so the simulated work does not depend
// on the speed of the machine.
EngineConfig Config() {
  EngineConfig c;
  c.dataDir = std::filesystem::temp_directory_path() / "outbreak-bench";
  return c;
}

// Pass out only for a bone that gets children of its own; leaf bones such as Head leave it null.
void AddBone(Transform* parent, const char* name, Transform** out = nullptr) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  if (out) *out = go->transform();
}

void BM_Frame200Animators(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine(Config());
  auto controller = AnimatorController::Parse(nlohmann::json::parse(R"({
    "parameters": [{"name": "Walk", "type": "Bool"}],
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "StraightRun"}],
    "transitions": [{"from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [{"param": "Walk", "mode": "If"}]},
                    {"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [{"param": "Walk", "mode": "IfNot"}]}]})"),
                                              "bench");
  std::vector<Animator*> animators;
  for (int i = 0; i < 200; ++i) {
    GameObject* root = GameObject::Create("Zombie");
    Transform *hips, *spine, *legL, *legR, *armL, *armR;
    // Eleven bones under the root make 12 objects per rig, 2,400 for the crowd.
    AddBone(root->transform(), "Hips", &hips);
    AddBone(hips, "Spine", &spine);
    AddBone(spine, "Head");
    AddBone(spine, "ArmL", &armL);
    AddBone(armL, "ForearmL");
    AddBone(spine, "ArmR", &armR);
    AddBone(armR, "ForearmR");
    AddBone(hips, "LegL", &legL);
    AddBone(legL, "ShinL");
    AddBone(hips, "LegR", &legR);
    AddBone(legR, "ShinR");
    auto* a = root->AddComponent<Animator>();
    a->SetController(controller);
    // Even indices start with Walk set, so the crowd begins split 100 to 100 between the two
    // conditions.
    a->SetBool("Walk", i % 2 == 0);
    animators.push_back(a);
  }
  int frame = 0;
  for (auto _ : state) {
    // Every 30th tick flips indices 0, 7, ... 196, which is 29 of the 200 animators.
    if (++frame % 30 == 0)  // keep some crossfades going
      for (size_t i = 0; i < animators.size(); i += 7) animators[i]->SetBool("Walk", !animators[i]->GetBool("Walk"));
    engine.Tick(1.0f / 60.0f);
  }
}
BENCHMARK(BM_Frame200Animators)->Unit(benchmark::kMicrosecond);

void BM_OneShotsOnAFullPool(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine(Config());
  // 110,250 mono samples at 22,050 Hz last 5 s, or 300 ticks, so shots started one per tick
  // overlap and keep the pool full.
  auto clip = AudioClip::Create("shot", 1, 22050, std::vector<int16_t>(110250, 100));
  auto* source = GameObject::Create("Gun")->AddComponent<AudioSource>();
  for (auto _ : state) {
    source->PlayOneShot(clip);  // past 32 voices each one takes the oldest slot
    engine.Tick(1.0f / 60.0f);
  }
}
BENCHMARK(BM_OneShotsOnAFullPool)->Unit(benchmark::kMicrosecond);

}  // namespace
