// Frame cost of the object model and the price of instantiating templates.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"

using namespace engine;

namespace {

// Measures three costs of the object model: ticking many components, reading world positions below
// moving parents, and building an object tree from a template. Spinner is the cheap component used
// as the load: its update is one multiply and add, so the engine's own dispatch weighs heavily in
// the result. Each benchmark creates its Engine first, because objects are created without naming
// one, and does its setup before the timed loop.
struct Spinner : MonoBehaviour {
  float speed = 90.0f;
  float angle = 0.0f;
  void Update() override { angle += speed * Time::deltaTime(); }
  void Serialize(Archive& ar) override { ar.Field("speed", speed); }
};

EngineConfig Config() {
  EngineConfig c;
  c.dataDir = std::filesystem::temp_directory_path() / "outbreak-bench";
  return c;
}

// One frame with 10,000 objects, each with an Update component.
void BM_FrameWith10kUpdaters(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine(Config());
  for (int i = 0; i < 10000; ++i) GameObject::Create("Obj")->AddComponent<Spinner>();
  engine.Tick(1.0f / 60.0f);  // Start pass
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  // Counts one item per object and frame, so the reported rate is component updates per second.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kUpdaters)->Unit(benchmark::kMicrosecond);

// The same 10,000 objects as children of 100 moving parents: world positions read each frame.
void BM_WorldPositionsOf10kChildren(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine(Config());
  std::vector<Transform*> parents, children;
  for (int p = 0; p < 100; ++p) {
    parents.push_back(GameObject::Create("P")->transform());
    for (int c = 0; c < 100; ++c) {
      Transform* t = GameObject::Create("C")->transform();
      t->SetParent(parents.back(), false);
      // Offsets run from 0 to 99 along z while the parents move only along x.
      t->SetLocalPosition({0, 0, float(c)});
      children.push_back(t);
    }
  }
  float x = 0;
  for (auto _ : state) {
    // A new x each pass gives the parents a position they did not have before, so the reads below
    // follow a real change.
    x += 0.01f;
    for (Transform* p : parents) p->SetPosition({x, 0, 0});
    float sum = 0;
    for (Transform* c : children) sum += c->position().z;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_WorldPositionsOf10kChildren)->Unit(benchmark::kMicrosecond);

// Instantiating (and destroying) a 50-object template with a component on each object.
void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
  Log::SetEcho(false);
  // The template names its component by the string "Spinner", so the type is registered under that
  // name before anything is instantiated.
  ComponentRegistry::Instance().Register<Spinner>("Spinner");
  Engine engine(Config());
  Template tmpl;
  tmpl.path = "bench/Zombie";
  Json root = {{"name", "Zombie"}, {"components", Json::array({{{"type", "Spinner"}, {"speed", 10}}})}};
  Json children = Json::array();
  // Parts carry only a name and a pose. Components sit on the root and on the 7 x 6 = 42 bones, 43
  // Spinners in all.
  for (int limb = 0; limb < 7; ++limb) {
    Json part = {{"name", "Part" + std::to_string(limb)}, {"position", {0, limb, 0}}, {"euler", {0, 0, 10}}};
    Json sub = Json::array();
    for (int k = 0; k < 6; ++k)
      sub.push_back({{"name", "Bone" + std::to_string(k)},
                     {"scale", {1, 1, 1}},
                     {"components", Json::array({{{"type", "Spinner"}, {"speed", k}}})}});
    part["children"] = sub;
    children.push_back(part);
  }
  root["children"] = children;  // 1 + 7 + 42 = 50 objects
  tmpl.root = root;
  for (auto _ : state) {
    GameObject* go = Instantiate(tmpl);
    benchmark::DoNotOptimize(go);
    // Destruction is kept out of the measured time, but it has to happen in each pass, or the
    // world would grow by 50 objects per iteration.
    state.PauseTiming();
    engine.world().DestroyImmediate(go);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
