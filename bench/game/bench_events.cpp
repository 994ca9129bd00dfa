// The event bus on its hot path: one raise with a few listeners, as a shot or a kill does.
#include <benchmark/benchmark.h>

#include "game/core/EventManager.h"

namespace {

struct Hud {
  long total = 0;
  void OnMoney(int oldMoney) { total += oldMoney; }
};

void BM_TriggerEventOneArgument(benchmark::State& state) {
  auto& bus = game::EventDispatcher::GetInstance().GetEventManagerInstance();
  bus.Clear();
  std::vector<Hud> listeners(static_cast<size_t>(state.range(0)));
  for (auto& hud : listeners) bus.AddEventListener("ON_MONEYNUM_CHANGED", &hud, &Hud::OnMoney);
  for (auto _ : state) bus.TriggerEvent("ON_MONEYNUM_CHANGED", 5);
  benchmark::DoNotOptimize(listeners.front().total);
  bus.Clear();
}
BENCHMARK(BM_TriggerEventOneArgument)->Arg(1)->Arg(8);

void BM_TriggerEventWithoutListeners(benchmark::State& state) {
  auto& bus = game::EventDispatcher::GetInstance().GetEventManagerInstance();
  bus.Clear();
  for (auto _ : state) bus.TriggerEvent("On_Weapon_Fired");
}
BENCHMARK(BM_TriggerEventWithoutListeners);

}  // namespace
