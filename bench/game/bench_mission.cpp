// Missions on map 3 ("Biochemical Institute", Scene44), headless at the fixed frame time.
//
// BM_WholeMission_Map3Level11: level 11 (111 zombies) from its first frame to the end sequence, played
// by the bot: simulated frames per second of wall time, the cost of a frame at the peak number of live
// zombies, heap calls per frame in steady play (operator new, malloc and the rest of the C allocator
// alike), and peak memory.
//
// BM_MissionHorde/zombies:N: the mission as the game plays it (its rules and waves, the player's kit,
// the bot shooting) with a horde of N of the map's zombies brought in through the mission's own enemy
// factory. The player and the horde are kept alive, so every measured frame has them all. The null
// render backend is installed, so a frame includes the renderer's culling and batching. Counters:
//   frame_us_median/mean  one Engine::Tick [us]; `live` the mean number of live zombies
//   allocs_per_frame      heap calls per frame, mean over the measured frames
//   visible, vertices, drawCalls  what the renderer would draw from the player's camera
// For instruction counts that the machine's load cannot disturb, run one size under callgrind and
// count only the measured frames:
//   valgrind --tool=callgrind --toggle-collect='*MeasureHordeFrames*'
//     build/bench/bench/game/bench_game_mission --benchmark_filter='Horde/zombies:200/'
// (one command line).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <vector>

#include "app/Showcase.h"
#include "app/runtime/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/core/ResourceManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/bot/MissionRun.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/fps/PlayerDamageHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"
#include "support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh install in `data` (emptied first) over the shipped and generated content, log echo off.
engine::EngineConfig FreshInstall(const fs::path& data) {
  engine::Log::SetEcho(false);
  fs::remove_all(data);
  engine::EngineConfig config;
  config.contentRoots = {OUTBREAK_BENCH_CONTENT_DIR, OUTBREAK_BENCH_GENERATED_CONTENT_DIR};
  config.dataDir = data;
  return config;
}

void BM_WholeMission_Map3Level11(benchmark::State& state) {
  for (auto _ : state) {
    const fs::path data = fs::temp_directory_path() / "outbreak-bench-mission";
    engine::Engine engine(FreshInstall(data));
    engine::HeadlessDriver driver(engine, 1.0f / 60.0f);
    game::ResourceManager::Instance().ClearCache();
    outbreak::RegisterGameRuntime();

    game::mission::MissionOptions o;
    o.map = 3;
    o.level = 11;  // no scene: the map table's, Scene44
    const auto begin = Clock::now();
    if (std::string err = game::mission::BeginMission(o); !err.empty()) {
      state.SkipWithError(err.c_str());
      return;
    }
    // Enough health and rounds for a long level: the benchmark measures the mission, not the bot.
    // The rounds are topped up as it goes (the weapon handler hands out the stored ammunition
    // after the first frame, so a grant made now would be replaced).
    auto* gm = game::mission::GameManager::Instance;
    gm->vp_FPPlayer_damage->maxHealth = 1e6f;
    gm->vp_FPPlayer_damage->SetHealth(1e6f);
    const auto topUp = [](game::mission::GameManager* m) {
      for (kits::fps::Weapon* w : m->WeaponHandler->weapons())
        if (w->unitType() && w->weaponName() != "Grenade" && m->playerInventory->HaveItem(w->itemType.get()) &&
            m->playerInventory->GetUnitCount(w->unitType().get()) < 500)
          m->playerInventory->TryGiveUnits(w->unitType(), 500);
    };

    std::vector<double> frameMicros;
    std::vector<int> live;
    std::vector<long long> allocations;
    frameMicros.reserve(200000);
    live.reserve(200000);
    allocations.reserve(200000);
    while (!gm->endSequenceDone() && frameMicros.size() < 60 * 60 * 30) {
      const long long a0 = testing_support::HeapCallCount();
      const auto t0 = Clock::now();
      driver.Step(1);
      const auto t1 = Clock::now();
      allocations.push_back(testing_support::HeapCallCount() - a0);
      frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      live.push_back(game::mission::LiveEnemyCount());
      gm = game::mission::GameManager::Instance;
      if (!gm) break;
      if (frameMicros.size() % 60 == 1) topUp(gm);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    const size_t frames = frameMicros.size();
    const int peak = live.empty() ? 0 : *std::max_element(live.begin(), live.end());
    double atPeak = 0.0;
    int atPeakFrames = 0;
    for (size_t i = 0; i < frames; ++i)
      if (live[i] == peak) {
        atPeak += frameMicros[i];
        ++atPeakFrames;
      }
    // Steady play: after the first ten seconds (pools and lists have grown), before the end.
    std::vector<long long> steady(allocations.begin() + std::min<size_t>(600, frames), allocations.end());
    long long steadyTotal = 0, framesWithout = 0;
    for (long long n : steady) {
      steadyTotal += n;
      framesWithout += n == 0;
    }
    std::vector<long long> sorted = steady;
    std::sort(sorted.begin(), sorted.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    state.counters["frames"] = static_cast<double>(frames);
    state.counters["won"] = gm && gm->gameResult == game::GameResult::Win ? 1 : 0;
    state.counters["kills"] = gm ? gm->KillEnemyNum() : 0;
    state.counters["sim_fps"] = static_cast<double>(frames) / wall;
    state.counters["peak_live"] = peak;
    state.counters["frame_us_at_peak"] = atPeakFrames ? atPeak / atPeakFrames : 0.0;
    state.counters["frame_us_mean"] =
        frames ? std::accumulate(frameMicros.begin(), frameMicros.end(), 0.0) / frames : 0;
    state.counters["allocs_per_frame_mean"] = steady.empty() ? 0 : static_cast<double>(steadyTotal) / steady.size();
    state.counters["allocs_per_frame_median"] = sorted.empty() ? 0 : static_cast<double>(sorted[sorted.size() / 2]);
    state.counters["frames_without_alloc_pct"] = steady.empty() ? 0 : 100.0 * framesWithout / steady.size();
    state.counters["peak_rss_mb"] = usage.ru_maxrss / 1024.0;
    fs::remove_all(data);
  }
}
BENCHMARK(BM_WholeMission_Map3Level11)->Iterations(1)->Unit(benchmark::kSecond);

struct HordeFrames {
  std::vector<double> micros;
  long long allocations = 0;
  double live = 0, visible = 0, vertices = 0, drawCalls = 0;
};

// The measured frames, apart so that callgrind can count them alone (--toggle-collect).
__attribute__((noinline)) void MeasureHordeFrames(engine::HeadlessDriver& driver, int frames, HordeFrames& out) {
  const auto& stats = engine::Engine::Current().Service<engine::Renderer>().stats();
  for (int i = 0; i < frames; ++i) {
    const long long a0 = testing_support::HeapCallCount();
    const auto t0 = Clock::now();
    driver.Step(1);
    const auto t1 = Clock::now();
    out.allocations += testing_support::HeapCallCount() - a0;
    out.micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    out.live += game::mission::LiveEnemyCount();
    out.visible += stats.visible;
    out.vertices += stats.vertices;
    out.drawCalls += stats.drawCalls;
  }
}

void BM_MissionHorde(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const fs::path data = fs::temp_directory_path() / "outbreak-bench-mission-horde";
    engine::Engine engine(FreshInstall(data));
    engine::HeadlessDriver driver(engine, 1.0f / 60.0f);
    auto& renderer = engine.Service<engine::Renderer>();
    renderer.SetBackend(std::make_unique<engine::render::NullRenderBackend>());
    renderer.SetScreenSize(1280, 720);
    game::ResourceManager::Instance().ClearCache();

    outbreak::ShowcaseOptions horde;
    horde.count = count;
    horde.level = 0;
    horde.nearest = 6.0f;
    horde.farthest = 34.0f;
    horde.arcDegrees = 200.0f;
    auto placed = outbreak::StartShowcaseMission("Scene44", horde, true);
    if (!placed.error.empty()) {
      state.SkipWithError(placed.error.c_str());
      return;
    }
    auto* gm = game::mission::GameManager::Instance;
    gm->vp_FPPlayer_damage->maxHealth = 1e9f;
    gm->vp_FPPlayer_damage->SetHealth(1e9f);
    // The horde takes the bot's hits (reactions, health bars, damage numbers) without falling.
    for (kits::ai::EnemyAI* ai : placed.zombies) ai->SetStartHealth(1e9f);
    const auto keepGoing = [gm] {
      gm->vp_FPPlayer_damage->SetHealth(1e9f);
      for (kits::fps::Weapon* w : gm->WeaponHandler->weapons())
        if (w->unitType() && w->weaponName() != "Grenade" && gm->playerInventory->HaveItem(w->itemType.get()) &&
            gm->playerInventory->GetUnitCount(w->unitType().get()) < 500)
          gm->playerInventory->TryGiveUnits(w->unitType(), 500);
    };
    // Four seconds in: the horde is on its feet and coming, the first wave of the level has begun.
    for (int i = 0; i < 240; ++i) {
      driver.Step(1);
      if (i % 60 == 0) keepGoing();
    }
    keepGoing();
    HordeFrames frames;
    frames.micros.reserve(600);
    MeasureHordeFrames(driver, 300, frames);
    std::vector<double> sorted = frames.micros;
    std::sort(sorted.begin(), sorted.end());
    const double n = static_cast<double>(frames.micros.size());
    state.counters["frame_us_median"] = sorted[sorted.size() / 2];
    state.counters["frame_us_mean"] = std::accumulate(sorted.begin(), sorted.end(), 0.0) / n;
    state.counters["live"] = frames.live / n;
    state.counters["allocs_per_frame"] = static_cast<double>(frames.allocations) / n;
    state.counters["visible"] = frames.visible / n;
    state.counters["vertices"] = frames.vertices / n;
    state.counters["drawCalls"] = frames.drawCalls / n;
    state.counters["alive"] = gm->vp_FPPlayer_damage->alive() ? 1 : 0;
    fs::remove_all(data);
  }
}
BENCHMARK(BM_MissionHorde)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->ArgName("zombies")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
