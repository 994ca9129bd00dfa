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

// Reports median and p99 of the per-call times; the mean alone hides the slow tail.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
  state.counters["median_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = micros.back();
}

template <typename Write>
void TimeWrites(benchmark::State& state, Write&& write) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    write(i);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    ++i;
  }
  ReportPercentiles(state, micros);
}

void BM_PreferenceStoreSetInt(benchmark::State& state) {
  ScratchDir dir("sqlite");
  engine::PreferenceStore store(dir.Path() / "prefs.db");
  const auto keys = Keys();
  for (int i = 0; i < kEntries; ++i) store.SetInt(keys[i], i);
  TimeWrites(state, [&](int i) { store.SetInt(keys[i % kEntries], i); });
}
BENCHMARK(BM_PreferenceStoreSetInt)->MinTime(2.0);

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

}  // namespace
