// Kills a real writer process at random moments and checks that every write it had finished is in
// the file afterwards, and that the file is intact.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using Value = std::variant<int, float, std::string>;

constexpr uint32_t kReady = UINT32_MAX;
constexpr int kKeys = 24;  // Few keys, so most writes overwrite an earlier one.

struct Op {
  std::string key;
  std::optional<Value> value;  // Empty: delete the key.
};

// Op `index` of a run, the same in the writer and the checker without sharing memory.
Op MakeOp(uint32_t seed, uint32_t index) {
  std::mt19937 rng(seed * 1'000'003u + index);
  static const char* const kOdd[] = {"it's", "僵尸 score", ""};
  const uint32_t k = rng() % (kKeys + 3);
  Op op{k < kKeys ? "key" + std::to_string(k) : kOdd[k - kKeys], std::nullopt};
  const uint32_t kind = rng() % 20;
  if (kind < 7) {
    op.value = static_cast<int>(rng() % 2'000'000) - 1'000'000;
  } else if (kind < 12) {
    op.value = static_cast<float>(rng() % 100'000) / 7.0f;
  } else if (kind < 19) {
    // Mostly short, now and then long enough to need overflow pages.
    const size_t length = rng() % 8 == 0 ? 4000 + rng() % 30'000 : rng() % 64;
    op.value = "v" + std::to_string(index) + "-" + std::string(length, static_cast<char>('a' + index % 26));
  }
  return op;
}

void Apply(PreferenceStore& store, const Op& op) {
  if (!op.value) return store.DeleteKey(op.key);
  if (auto* i = std::get_if<int>(&*op.value)) return store.SetInt(op.key, *i);
  if (auto* f = std::get_if<float>(&*op.value)) return store.SetFloat(op.key, *f);
  store.SetString(op.key, std::get<std::string>(*op.value));
}

// Getters are called with a default that differs from the wanted value, so a miss or a wrong type shows.
bool Holds(const PreferenceStore& store, const std::string& key, const std::optional<Value>& want) {
  if (!want) return !store.HasKey(key);
  if (auto* i = std::get_if<int>(&*want)) return store.GetInt(key, *i + 1) == *i;
  if (auto* f = std::get_if<float>(&*want)) return store.GetFloat(key, *f + 1.0f) == *f;
  const auto& s = std::get<std::string>(*want);
  return store.GetString(key, s + "#") == s;
}

[[noreturn]] void RunWriter(const fs::path& file, uint32_t seed, int ackFd) {
  PreferenceStore store(file);
  if (write(ackFd, &kReady, sizeof kReady) != sizeof kReady) _exit(3);
  for (uint32_t i = 0; i < kReady; ++i) {
    Apply(store, MakeOp(seed, i));
    // Sent only after the Set returned: from here the write must be durable.
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(3);
  }
  _exit(0);
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  std::string result;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result;
}

struct RoundResult {
  int64_t lastAck = -1;  // Index of the last write the writer reported finished.
  bool gotReady = false;
};

using Writer = void (*)(const fs::path& file, uint32_t seed, int ackFd);

// Forks a writer, kills it `killAfter` after it is ready (or after fork when `early`), collects acks.
RoundResult RunRound(const fs::path& file, uint32_t seed, std::chrono::microseconds killAfter, bool early,
                     Writer writer = RunWriter) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    writer(file, seed, fds[1]);
    _exit(0);
  }
  close(fds[1]);
  if (pid < 0) {
    ADD_FAILURE() << "fork";
    close(fds[0]);
    return {};
  }

  RoundResult result;
  std::string pending;
  auto readSome = [&]() {
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
    while (pending.size() >= sizeof(uint32_t)) {
      uint32_t record;
      std::memcpy(&record, pending.data(), sizeof record);
      pending.erase(0, sizeof record);
      if (record == kReady)
        result.gotReady = true;
      else
        result.lastAck = record;
    }
    return true;
  };

  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  while (!early && !result.gotReady && Clock::now() - started < std::chrono::seconds(10)) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) > 0 && !readSome()) break;
  }
  // Keep draining while waiting, so the writer never blocks on a full pipe.
  const auto deadline = Clock::now() + killAfter;
  for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
    pollfd p{fds[0], POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    if (poll(&p, 1, static_cast<int>(left) + 1) > 0 && !readSome()) break;
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  while (readSome()) {
  }
  close(fds[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself, status " << status;
  return result;
}

TEST(PreferenceStoreCrashTest, EveryFinishedWriteSurvivesAKilledProcess) {
  prefs_test::TempDir dir;
  engine::Log::SetEcho(false);
  std::mt19937 rng(20240611);
  int64_t totalAcks = 0;
  for (uint32_t round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path file = dir / ("round" + std::to_string(round) + ".db");
    // Every tenth round the kill may land while the first open is still making the file.
    const bool early = round % 10 == 0;
    const auto killAfter = std::chrono::microseconds(early ? rng() % 2000 : 2000 + rng() % 98'000);
    const RoundResult r = RunRound(file, round, killAfter, early);
    if (!early) {
      ASSERT_TRUE(r.gotReady);
    }
    totalAcks += r.lastAck + 1;

    if (!fs::exists(file)) {
      ASSERT_EQ(r.lastAck, -1);
      continue;
    }
    EXPECT_EQ(IntegrityCheck(file), "ok");

    // The state after the last finished write; the one after it may or may not have landed.
    std::map<std::string, std::optional<Value>> finished;
    for (int64_t i = 0; i <= r.lastAck; ++i) {
      Op op = MakeOp(round, static_cast<uint32_t>(i));
      finished[op.key] = std::move(op.value);
    }
    const Op inFlight = MakeOp(round, static_cast<uint32_t>(r.lastAck + 1));

    engine::Log::Clear();
    PreferenceStore store(file);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    std::vector<std::string> keys = {"it's", "僵尸 score", ""};
    for (int k = 0; k < kKeys; ++k) keys.push_back("key" + std::to_string(k));
    for (const auto& key : keys) {
      const auto it = finished.find(key);
      const std::optional<Value> last = it == finished.end() ? std::nullopt : it->second;
      const bool ok = Holds(store, key, last) || (inFlight.key == key && Holds(store, key, inFlight.value));
      EXPECT_TRUE(ok) << "key '" << key << "' after " << r.lastAck + 1 << " finished writes";
    }
  }
  engine::Log::SetEcho(true);
  RecordProperty("finished_writes", static_cast<int>(totalAcks));
  // Without real traffic the test would prove nothing.
  EXPECT_GT(totalAcks, 1000);
}

constexpr int kStartCash = 1'000'000;
constexpr int kReceipts = 8;

// A shop that never stops selling: each purchase takes the price and gives the goods in one batch,
// the goods in a batch of their own inside it, with a receipt that is now and then long.
[[noreturn]] void RunBuyer(const fs::path& file, uint32_t seed, int ackFd) {
  PreferenceStore store(file);
  if (write(ackFd, &kReady, sizeof kReady) != sizeof kReady) _exit(3);
  std::mt19937 rng(seed);
  for (uint32_t i = 0; i < kReady; ++i) {
    PreferenceStore::Batch purchase(store);
    const int price = 1 + static_cast<int>(rng() % 50);
    store.SetInt("cash", store.GetInt("cash", kStartCash) - price);
    store.SetInt("spent", store.GetInt("spent") + price);
    {
      PreferenceStore::Batch goods(store);
      const int owned = store.GetInt("goods") + 1;
      store.SetInt("goods", owned);
      const size_t length = rng() % 8 == 0 ? 5000 + rng() % 20'000 : rng() % 32;
      store.SetString("receipt" + std::to_string(owned % kReceipts), std::string(length, 'r') + std::to_string(owned));
      if (!goods.Commit()) _exit(4);
    }
    if (!purchase.Commit()) _exit(4);
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(3);
  }
  _exit(0);
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Nothing paid without its goods, nothing granted without its price, and every finished purchase there.
TEST(PreferenceStoreCrashTest, AKilledProcessLeavesEachBatchWholeOrAbsent) {
  prefs_test::TempDir dir;
  engine::Log::SetEcho(false);
  std::mt19937 rng(7031);
  int64_t totalAcks = 0;
  for (uint32_t round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path file = dir / ("shop" + std::to_string(round) + ".db");
    const auto killAfter = std::chrono::microseconds(1000 + rng() % 80'000);
    const RoundResult r = RunRound(file, round, killAfter, false, RunBuyer);
    ASSERT_TRUE(r.gotReady);
    totalAcks += r.lastAck + 1;
    EXPECT_EQ(IntegrityCheck(file), "ok");

    engine::Log::Clear();
    PreferenceStore store(file);
    const int goods = store.GetInt("goods");
    EXPECT_EQ(store.GetInt("cash", kStartCash) + store.GetInt("spent"), kStartCash);
    EXPECT_TRUE(goods == r.lastAck + 1 || goods == r.lastAck + 2) << goods << " goods after " << r.lastAck + 1;
    if (goods > 0) {
      EXPECT_GT(store.GetInt("spent"), 0);
      EXPECT_TRUE(EndsWith(store.GetString("receipt" + std::to_string(goods % kReceipts)), std::to_string(goods)));
    } else {
      EXPECT_EQ(store.GetInt("spent"), 0);
    }
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
  }
  engine::Log::SetEcho(true);
  EXPECT_GT(totalAcks, 500);
}

}  // namespace
