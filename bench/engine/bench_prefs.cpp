// One durable preference write: the SQLite store against rewriting a whole file per write.
// Both survive a killed process once the call returns; neither syncs to the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
constexpr int kEntries = 200;

class ScratchDir {
 public:
  explicit ScratchDir(const char* name)
      : path_(fs::temp_directory_path() / (std::string("outbreak-bench-") + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kEntries; ++i) keys.push_back("settings.entry" + std::to_string(i));
  return keys;
}

// Reports mean, median, p99, p99.9 and max of the per-call times; the mean alone hides the slow tail.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
  double sum = 0;
  for (double m : micros) sum += m;
  state.counters["mean_us"] = sum / static_cast<double>(micros.size());
  state.counters["median_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = micros.back();
}

// `burst` > 0: writes come in bursts of that many with a pause of `pauseMs` between, untimed, as
// the game writes (a purchase, a mission's end); 0: back to back without end.
template <typename Write>
void TimeWrites(benchmark::State& state, Write&& write, int burst = 0, int pauseMs = 0) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  int i = 0;
  for (auto _ : state) {
    if (burst > 0 && i > 0 && i % burst == 0) {
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    write(i);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    ++i;
  }
  ReportPercentiles(state, micros);
}

constexpr int kBurst = 50;
constexpr int kPauseMs = 30;

void BM_PreferenceStoreSetInt(benchmark::State& state) {
  ScratchDir dir("sqlite");
  engine::PreferenceStore store(dir.Path() / "prefs.db");
  const auto keys = Keys();
  for (int i = 0; i < kEntries; ++i) store.SetInt(keys[i], i);
  TimeWrites(state, [&](int i) { store.SetInt(keys[i % kEntries], i); });
}
BENCHMARK(BM_PreferenceStoreSetInt)->MinTime(2.0);

void BM_PreferenceStoreSetIntInBursts(benchmark::State& state) {
  ScratchDir dir("sqlite-bursts");
  engine::PreferenceStore store(dir.Path() / "prefs.db");
  const auto keys = Keys();
  for (int i = 0; i < kEntries; ++i) store.SetInt(keys[i], i);
  TimeWrites(
      state, [&](int i) { store.SetInt(keys[i % kEntries], i); }, kBurst, kPauseMs);
}
BENCHMARK(BM_PreferenceStoreSetIntInBursts)->Iterations(20000);

// Reads go to the file every time, so their cost matters to code that reads a setting per frame.
void BM_PreferenceStoreGetInt(benchmark::State& state) {
  ScratchDir dir("sqlite-read");
  engine::PreferenceStore store(dir.Path() / "prefs.db");
  const auto keys = Keys();
  for (int i = 0; i < kEntries; ++i) store.SetInt(keys[i], i);
  TimeWrites(state, [&](int i) { benchmark::DoNotOptimize(store.GetInt(keys[i % kEntries])); });
}
BENCHMARK(BM_PreferenceStoreGetInt)->MinTime(1.0);

// The obvious alternative: every entry in memory, the whole file rewritten atomically per write.
class RewriteWholeFileStore {
 public:
  explicit RewriteWholeFileStore(fs::path file) : file_(std::move(file)), temp_(file_.string() + ".tmp") {}

  void SetInt(const std::string& key, int value) {
    entries_[key] = std::to_string(value);
    std::string text;
    for (const auto& [k, v] : entries_) text += k + "\ti\t" + v + "\n";
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    ::close(fd);
    if (std::rename(temp_.c_str(), file_.c_str()) != 0) std::abort();
  }

 private:
  fs::path file_;
  std::string temp_;
  std::map<std::string, std::string> entries_;
};

void BM_RewriteWholeFileSetInt(benchmark::State& state) {
  ScratchDir dir("rewrite");
  RewriteWholeFileStore store(dir.Path() / "prefs.txt");
  const auto keys = Keys();
  for (int i = 0; i < kEntries; ++i) store.SetInt(keys[i], i);
  TimeWrites(state, [&](int i) { store.SetInt(keys[i % kEntries], i); });
}
BENCHMARK(BM_RewriteWholeFileSetInt)->MinTime(2.0);

void BM_RewriteWholeFileSetIntInBursts(benchmark::State& state) {
  ScratchDir dir("rewrite-bursts");
  RewriteWholeFileStore store(dir.Path() / "prefs.txt");
  const auto keys = Keys();
  for (int i = 0; i < kEntries; ++i) store.SetInt(keys[i], i);
  TimeWrites(
      state, [&](int i) { store.SetInt(keys[i % kEntries], i); }, kBurst, kPauseMs);
}
BENCHMARK(BM_RewriteWholeFileSetIntInBursts)->Iterations(5000);

}  // namespace
