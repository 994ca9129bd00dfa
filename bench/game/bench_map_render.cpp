// Map 3 ("Biochemical Institute", Scene44) in play: the level as its mission sets it up (the
// player's first-person kit, weapon in hand) with 200 zombies of the map's own types walking at the
// player from the level-0 start, drawn from the player's camera in a real 1280x720 window. Run it
// under Xvfb, or with SDL_VIDEODRIVER=offscreen where there is no display:
//   xvfb-run -s "-screen 0 1280x720x24" build/<dir>/bench/game/bench_map_render
//   SDL_VIDEODRIVER=offscreen build/<dir>/bench/game/bench_map_render
// One iteration is one frame (Engine::Tick at 1/60 s of game time, glFinish, swap), so the
// reported time is the frame and `fps` its rate. Per frame, on the main thread:
//   simMs     the tick without the renderer: AI, crowd, physics, animation, the player's kit, overlays
//   renderMs  the renderer's Render hook: culling, batching and issuing GL (RenderStats)
//   gpuMs     glFinish + swap: waiting for the rasteriser (Mesa's llvmpipe threads on a CPU)
//   mainCpuMs CPU of the main thread alone, the whole frame: the game, the renderer and what the
//             driver does on the calling thread (llvmpipe's vertex front end runs there)
//   waitMs    the frame's wall time less mainCpuMs: the main thread waiting on the rasteriser's
//             threads (or for a core, on a loaded machine)
//   cpuMs     CPU of the whole process, every thread, per frame (llvmpipe included)
//   vertices  mesh vertices sent through the vertex stage, all instances, per frame
// The zero-zombie case is the level alone, for what the horde adds; gles:0 swaps in the null backend
// (no window), so renderMs there is the engine's own culling and batching without the driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/Showcase.h"
#include "app/runtime/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "game/mission/GameManager.h"
#include "game/mission/bot/MissionRun.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr const char* kScene = "Scene44";  // map 3
constexpr float kFrame = 1.0f / 60.0f;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }

struct Session {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Window> window;
  int zombies = 0;
  std::string error;

  Session(int count, bool gles) {
    Log::SetEcho(false);
    outbreak::RegisterGameRuntime();
    if (!std::getenv("SDL_VIDEODRIVER") && !Platform::HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineConfig config;
    config.contentRoots = {OUTBREAK_BENCH_CONTENT_DIR, OUTBREAK_BENCH_GENERATED_CONTENT_DIR};
    config.dataDir = std::filesystem::temp_directory_path() / "outbreak-bench-map-render";
    config.headless = false;
    engine = std::make_unique<Engine>(config);
    if (gles) {
      window = std::make_unique<Window>(*engine);
      WindowOptions o;
      o.width = 1280;
      o.height = 720;
      o.resizable = false;
      if (!window->Open(o, &error)) {
        error = "no GLES window: " + error;
        return;
      }
    } else {
      auto& r = engine->Service<Renderer>();
      r.SetBackend(std::make_unique<render::NullRenderBackend>());
      r.SetScreenSize(1280, 720);
    }
    // The level as a mission sets it up (player kit and weapon, tables), then the controller is
    // switched off before its first frame: no waves of its own and no end, so every frame has the horde.
    game::mission::MissionOptions mission;
    mission.map = 3;
    mission.level = 0;
    mission.bot = false;
    mission.scene = kScene;
    if (std::string why = game::mission::BeginMission(mission); !why.empty()) {
      error = std::string("the mission in ") + kScene + " did not start: " + why;
      return;
    }
    game::mission::GameManager::Instance->SetEnabled(false);
    if (count > 0) {
      outbreak::ShowcaseOptions horde;
      horde.count = count;
      horde.level = 0;
      horde.nearest = 6.0f;
      horde.farthest = 34.0f;
      auto placed = outbreak::SpawnShowcase(horde);
      if (!placed.error.empty()) {
        error = placed.error;
        return;
      }
      zombies = static_cast<int>(placed.zombies.size());
    }
    // Faults in the content would make the figures meaningless; show them.
    for (const std::string& e : Log::Errors()) std::fprintf(stderr, "bench_map_render: %s\n", e.c_str());
  }
  ~Session() {
    window.reset();
    engine.reset();
    Log::SetEcho(true);
  }

  void Frame() {
    if (window) window->PumpEvents();
    engine->Tick(kFrame);
    engine->Service<Renderer>().Finish();
    if (window) window->Present();
  }
};

void BM_MapRender(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)), state.range(1) != 0);
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  Renderer& renderer = s.engine->Service<Renderer>();
  // Two seconds of play first: uploads done, the horde on its feet and coming.
  for (int i = 0; i < 120; ++i) s.Frame();

  double sim = 0, render = 0, gpu = 0, visible = 0, drawCalls = 0, vertices = 0, mainCpu = 0, wait = 0;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    const double c0 = ThreadCpuMs();
    const auto w0 = Clock::now();
    if (s.window) s.window->PumpEvents();
    const auto t0 = Clock::now();
    s.engine->Tick(kFrame);
    const auto t1 = Clock::now();
    renderer.Finish();
    if (s.window) s.window->Present();
    const auto t2 = Clock::now();
    const double frameCpu = ThreadCpuMs() - c0;
    mainCpu += frameCpu;
    wait += std::max(0.0, Ms(t2 - w0) - frameCpu);
    const RenderStats& st = renderer.stats();
    render += st.cpuMilliseconds;
    sim += Ms(t1 - t0) - st.cpuMilliseconds;
    gpu += Ms(t2 - t1);
    visible += st.visible;
    drawCalls += st.drawCalls;
    vertices += double(st.vertices);
  }
  const double cpu = ProcessCpuMs() - cpuStart;
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["simMs"] = benchmark::Counter(sim, avg);
  state.counters["renderMs"] = benchmark::Counter(render, avg);
  state.counters["gpuMs"] = benchmark::Counter(gpu, avg);
  state.counters["cpuMs"] = benchmark::Counter(cpu, avg);
  state.counters["mainCpuMs"] = benchmark::Counter(mainCpu, avg);
  state.counters["waitMs"] = benchmark::Counter(wait, avg);
  state.counters["visible"] = benchmark::Counter(visible, avg);
  state.counters["drawCalls"] = benchmark::Counter(drawCalls, avg);
  state.counters["vertices"] = benchmark::Counter(vertices, avg);
  state.counters["zombies"] = s.zombies;
  state.counters["cores"] = std::thread::hardware_concurrency();
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (s.window) state.SetLabel(std::string(driver && *driver ? driver : "x11") + ", " + renderer.backend()->name());
}

// 600 frames: ten seconds of game time, from the horde's approach to the first of it at the player.
BENCHMARK(BM_MapRender)
    ->Args({200, 1})
    ->Args({0, 1})
    ->Args({200, 0})
    ->ArgNames({"zombies", "gles"})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
