// The local backend on loopback: logins and statistic writes from several client threads, and a
// 100-row leaderboard page over 100,000 players (through HTTP and straight from the store).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "app/backend/BackendServer.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// One server per process, made on first use and torn down at exit.
struct BenchServer {
  fs::path dir = fs::temp_directory_path() / ("outbreak-bench-backend-" + std::to_string(getpid()));
  std::unique_ptr<backend::BackendServer> server;
  BenchServer() {
    fs::remove_all(dir);
    backend::ServerConfig c;
    c.port = 0;
    c.dataDir = dir;
    c.threads = 16;
    c.limits.rateLimitPerSecond = 0;  // measuring the server, not the limiter
    server = std::make_unique<backend::BackendServer>(c);
    std::string error;
    if (!server->Start(&error)) throw std::runtime_error(error);
  }
  ~BenchServer() {
    server.reset();
    fs::remove_all(dir);
  }
  static BenchServer& Get() {
    static BenchServer s;
    return s;
  }
};

std::unique_ptr<httplib::Client> Connect() {
  auto c = std::make_unique<httplib::Client>(BenchServer::Get().server->baseUrl());
  c->set_tcp_nodelay(true);
  c->set_keep_alive(true);
  return c;
}

std::string Login(httplib::Client& c, const std::string& customId) {
  json body = {{"TitleId", "OUTBRK"}, {"CustomId", customId}, {"CreateAccount", true}};
  auto res = c.Post("/Client/LoginWithCustomID", body.dump(), "application/json");
  if (!res || res->status != 200) return {};
  return json::parse(res->body)["data"]["SessionTicket"];
}

std::atomic<int> g_loginSerial{0};

void BM_Login(benchmark::State& state) {
  BenchServer::Get();
  auto c = Connect();
  for (auto _ : state) {
    std::string ticket = Login(*c, "bench-login-" + std::to_string(g_loginSerial++));
    if (ticket.empty()) state.SkipWithError("login failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Login)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

void BM_UpdateStatistic(benchmark::State& state) {
  BenchServer::Get();
  auto c = Connect();
  std::string ticket = Login(*c, "bench-stat-" + std::to_string(state.thread_index()));
  httplib::Headers h = {{"X-Authorization", ticket}};
  std::mt19937 rng(static_cast<unsigned>(state.thread_index()));
  for (auto _ : state) {
    json body = {{"Statistics", {{{"StatisticName", "BenchKills"}, {"Value", static_cast<int>(rng() % 100000)}}}}};
    auto res = c->Post("/Client/UpdatePlayerStatistics", h, body.dump(), "application/json");
    if (!res || res->status != 200) state.SkipWithError("update failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateStatistic)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

// 100,000 players on one board, loaded once.
void Populate() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& store = BenchServer::Get().server->store();
    auto ids = store.InsertPlayersForBulk("BIG", 100000, 1700000000000);
    std::vector<std::pair<int64_t, int32_t>> rows;
    std::mt19937 rng(7);
    for (int64_t id : ids) rows.emplace_back(id, static_cast<int32_t>(rng() % 1000000));
    store.BulkInsertStatistics("BigBoard", rows, 1700000000000);
  });
}

void BM_GetLeaderboard100Http(benchmark::State& state) {
  Populate();
  auto c = Connect();
  std::string ticket = Login(*c, "bench-reader");
  httplib::Headers h = {{"X-Authorization", ticket}};
  json body = {{"StatisticName", "BigBoard"},
               {"StartPosition", state.range(0)},
               {"MaxResultsCount", 100},
               {"ProfileConstraints", {{"ShowDisplayName", true}}}};
  std::string text = body.dump();
  for (auto _ : state) {
    auto res = c->Post("/Client/GetLeaderboard", h, text, "application/json");
    if (!res || res->status != 200) state.SkipWithError("leaderboard failed");
    benchmark::DoNotOptimize(res->body.data());
  }
}
BENCHMARK(BM_GetLeaderboard100Http)->Arg(0)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_StoreLeaderboard100(benchmark::State& state) {
  Populate();
  auto& store = BenchServer::Get().server->store();
  for (auto _ : state) benchmark::DoNotOptimize(store.Leaderboard("BigBoard", state.range(0), 100));
}
BENCHMARK(BM_StoreLeaderboard100)->Arg(0)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_StoreLeaderboardAround100(benchmark::State& state) {
  Populate();
  auto& store = BenchServer::Get().server->store();
  auto mid = store.Leaderboard("BigBoard", 50000, 1);
  int64_t player = mid.empty() ? 0 : mid[0].player.id;
  for (auto _ : state) benchmark::DoNotOptimize(store.LeaderboardAround("BigBoard", player, 100));
}
BENCHMARK(BM_StoreLeaderboardAround100)->Unit(benchmark::kMillisecond);

}  // namespace
