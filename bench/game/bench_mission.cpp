// A whole mission of map 3 level 11 (111 zombies) on its real scene, played by the bot headless at the fixed frame
// time: simulated frames per second of wall time, the cost of a frame at the peak number of live
// zombies, heap allocations per frame in steady play, and peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <vector>

#include "app/runtime/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "game/core/ResourceManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/bot/MissionRun.h"
#include "kits/fps/PlayerDamageHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"
#include "support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_WholeMission_Map3Level11(benchmark::State& state) {
  for (auto _ : state) {
    engine::Log::SetEcho(false);
    const fs::path data = fs::temp_directory_path() / "outbreak-bench-mission";
    fs::remove_all(data);
    engine::EngineConfig config;
    config.contentRoots = {OUTBREAK_BENCH_CONTENT_DIR, OUTBREAK_BENCH_GENERATED_CONTENT_DIR};
    config.dataDir = data;
    engine::Engine engine(config);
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
      const long long a0 = testing_support::AllocationCount();
      const auto t0 = Clock::now();
      driver.Step(1);
      const auto t1 = Clock::now();
      allocations.push_back(testing_support::AllocationCount() - a0);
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

}  // namespace
