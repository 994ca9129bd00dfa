// Navmesh bake of each mission scene: what a mission pays at load when the navmesh cache is cold.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/image/Texture.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Renderer.h"
#include "kits/pool/SpawnPool.h"

namespace {

using namespace engine;

struct Loaded {
  std::unique_ptr<Engine> engine;
  bool ok = false;

  explicit Loaded(const std::string& scene) {
    Log::SetEcho(false);
    RegisterImageResources();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterNavComponents();
    kits::RegisterPoolComponents();
    EngineConfig config;
    config.contentRoots = {OUTBREAK_BENCH_CONTENT_DIR};
    config.dataDir = std::filesystem::temp_directory_path() / "outbreak-bench-scenes";
    config.headless = true;
    engine = std::make_unique<Engine>(config);
    engine->Service<NavSystem>().useCache = false;
    ok = engine->scenes().LoadScene(scene) && Log::Errors().empty();
  }
  ~Loaded() {
    engine.reset();
    Log::SetEcho(true);
  }
};

void BM_NavMeshBake(benchmark::State& state, const char* scene) {
  Loaded loaded(scene);
  if (!loaded.ok) {
    state.SkipWithError("the scene did not load");
    return;
  }
  NavSystem& nav = loaded.engine->Service<NavSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
  state.counters["triangles"] = double(nav.lastBake().triangles);
  state.counters["polygons"] = nav.lastBake().polygons;
}

// Loading the whole scene (building every object, bodies, bake), for scale.
void BM_SceneLoad(benchmark::State& state, const char* scene) {
  Loaded loaded(scene);
  if (!loaded.ok) {
    state.SkipWithError("the scene did not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(loaded.engine->scenes().LoadScene(scene));
}

BENCHMARK_CAPTURE(BM_NavMeshBake, Scene12, "Scene12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavMeshBake, Scene23, "Scene23")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavMeshBake, Scene42, "Scene42")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavMeshBake, Scene44, "Scene44")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, Scene12, "Scene12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, Scene44, "Scene44")->Unit(benchmark::kMillisecond);

}  // namespace
