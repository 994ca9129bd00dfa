// The local backend on loopback: logins and statistic writes from several client threads, and
// 100-row leaderboard pages at the top, middle and end of boards of 100,000 and 1,000,000 players
// (through HTTP and straight from the store).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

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

// Boards of 100,000 and 1,000,000 players, each loaded once, in the same store.
constexpr int kSmallBoard = 100000;
constexpr int kLargeBoard = 1000000;

std::string BoardName(int players) { return "Board" + std::to_string(players); }

void Populate(int players) {
  static std::mutex m;
  static std::set<int> done;
  std::lock_guard lock(m);
  if (!done.insert(players).second) return;
  auto& store = BenchServer::Get().server->store();
  auto ids = store.InsertPlayersForBulk("P" + std::to_string(players) + "-", players, 1700000000000);
  std::vector<std::pair<int64_t, int32_t>> rows;
  std::mt19937 rng(7);
  // Fewer distinct values than players, so ties are common as on a real board.
  for (int64_t id : ids) rows.emplace_back(id, static_cast<int32_t>(rng() % (players / 4)));
  store.BulkInsertStatistics(BoardName(players), rows, 1700000000000);
  store.Leaderboard(BoardName(players), 0, 1);  // whatever an index needs is built here, not timed
}

// Top, middle and last page of each board: the page's cost must not grow with its offset.
void PageArgs(benchmark::internal::Benchmark* b) {
  for (int players : {kSmallBoard, kLargeBoard})
    for (int start : {0, players / 2, players - 100}) b->Args({players, start});
}

void BM_GetLeaderboard100Http(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  Populate(players);
  auto c = Connect();
  std::string ticket = Login(*c, "bench-reader");
  httplib::Headers h = {{"X-Authorization", ticket}};
  json body = {{"StatisticName", BoardName(players)},
               {"StartPosition", state.range(1)},
               {"MaxResultsCount", 100},
               {"ProfileConstraints", {{"ShowDisplayName", true}}}};
  std::string text = body.dump();
  for (auto _ : state) {
    auto res = c->Post("/Client/GetLeaderboard", h, text, "application/json");
    if (!res || res->status != 200) state.SkipWithError("leaderboard failed");
    benchmark::DoNotOptimize(res->body.data());
  }
}
BENCHMARK(BM_GetLeaderboard100Http)->Apply(PageArgs)->Unit(benchmark::kMillisecond);

void BM_StoreLeaderboard100(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  Populate(players);
  auto& store = BenchServer::Get().server->store();
  for (auto _ : state) benchmark::DoNotOptimize(store.Leaderboard(BoardName(players), state.range(1), 100));
}
BENCHMARK(BM_StoreLeaderboard100)->Apply(PageArgs)->Unit(benchmark::kMillisecond);

// Around a player at the top, the middle and the bottom.
void BM_StoreLeaderboardAround100(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  Populate(players);
  auto& store = BenchServer::Get().server->store();
  auto at = store.Leaderboard(BoardName(players), state.range(1), 1);
  int64_t player = at.empty() ? 0 : at[0].player.id;
  for (auto _ : state) benchmark::DoNotOptimize(store.LeaderboardAround(BoardName(players), player, 100));
}
BENCHMARK(BM_StoreLeaderboardAround100)->Apply(PageArgs)->Unit(benchmark::kMillisecond);

// A score written on a full board, which has to keep any rank index up to date.
void BM_StoreUpdateStatisticOnLargeBoard(benchmark::State& state) {
  Populate(kLargeBoard);
  auto& store = BenchServer::Get().server->store();
  auto row = store.Leaderboard(BoardName(kLargeBoard), kLargeBoard / 2, 1);
  int64_t player = row.empty() ? 0 : row[0].player.id;
  std::mt19937 rng(3);
  for (auto _ : state)
    store.UpdateStatistics(player, {{BoardName(kLargeBoard), static_cast<int32_t>(rng() % (kLargeBoard / 4))}},
                           1700000000000);
}
BENCHMARK(BM_StoreUpdateStatisticOnLargeBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
