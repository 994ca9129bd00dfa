// Navmesh bake of each mission scene: what a mission pays at load when the navmesh cache is cold.
// The scenes load as a mission loads them: every component type registered, the generated content
// (sprites, sounds) beside the authored one; a scene that logs an error is not measured.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/runtime/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavComponents.h"
#include "game/mission/bot/MissionRun.h"

namespace {

using namespace engine;

// The map a mission scene belongs to (the map table's order).
int MapOf(const std::string& scene) {
  const char* scenes[] = {"Scene12", "Scene23", "Scene42", "Scene44"};
  for (int i = 0; i < 4; ++i)
    if (scene == scenes[i]) return i;
  return -1;
}

struct Loaded {
  std::unique_ptr<Engine> engine;
  bool ok = false;

  std::string error;

  explicit Loaded(const std::string& scene) {
    Log::SetEcho(false);
    Log::Clear();                     // each scene is judged by its own errors only
    outbreak::RegisterGameRuntime();  // the mission scenes carry the HUD and the window layer too
    EngineConfig config;
    config.contentRoots = {OUTBREAK_BENCH_CONTENT_DIR, OUTBREAK_BENCH_GENERATED_CONTENT_DIR};
    config.dataDir = std::filesystem::temp_directory_path() / "outbreak-bench-scenes";
    config.headless = true;
    engine = std::make_unique<Engine>(config);
    engine->Service<NavSystem>().useCache = false;
    // As the game opens a mission: its map's tables first, then the scene, the controller set up.
    game::mission::MissionOptions mission;
    mission.map = MapOf(scene);
    mission.bot = false;
    mission.scene = scene;
    const std::string why = game::mission::BeginMission(mission);
    ok = why.empty() && Log::Errors().empty();
    if (!ok) error = scene + " did not load: " + (!why.empty() ? why : Log::Errors().front());
  }
  ~Loaded() {
    engine.reset();
    Log::SetEcho(true);
  }
};

void BM_NavMeshBake(benchmark::State& state, const char* scene) {
  Loaded loaded(scene);
  if (!loaded.ok) {
    state.SkipWithError(loaded.error.c_str());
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
    state.SkipWithError(loaded.error.c_str());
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
