/*
 * Measures wall time from one tick's start to the next and turns the samples into worst-frame,
 * percentile and stall figures. BeginTick records the frame before it and opens a new one, EndTick
 * notes the scene, and Close records the frame still open, which reports made earlier leave out.
 * Samples and load marks are parallel lists that grow together in Push, where the worst frames are
 * updated too.
 */
#include "engine/core/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace engine {

FrameTimes& FrameTimes::Process() {
  static FrameTimes record;
  return record;
}

void FrameTimes::BeginTick() {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // SceneLoaded sets both flags, so a load marks the frame it lands in and the one after;
  // nextLoad_ moves into currentLoad_ only once the old frame is pushed.
  if (open_) {
    Push(std::chrono::duration<double, std::milli>(now - start_).count(), currentLoad_);
    currentLoad_ = nextLoad_;
  } else {
    currentLoad_ = currentLoad_ || nextLoad_;  // a scene loaded before the first frame
  }
  nextLoad_ = false;
  open_ = true;
  start_ = now;
}

void FrameTimes::EndTick(const std::string& scene) {
  if (enabled_ && scene_ != scene) scene_ = scene;
}

void FrameTimes::Close() {
  if (!open_) return;
  Push(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count(), currentLoad_);
  open_ = false;
  currentLoad_ = nextLoad_ = false;
}

void FrameTimes::Push(double ms, bool load) {
  samples_.push_back(static_cast<float>(ms));
  loads_.push_back(load ? 1 : 0);
  // The size is read after push_back, so frame numbers start at 1; on a tie the earlier frame
  // stays.
  auto note = [&](Worst& w) {
    if (w.frame == 0 || ms > w.ms) w = {ms, samples_.size(), scene_};
  };
  note(worst_);
  if (!load) note(worstOutside_);
}

double FrameTimes::Percentile(double fraction) const {
  if (samples_.empty()) return 0.0;
  std::vector<float> sorted = samples_;
  const double f = std::clamp(fraction, 0.0, 1.0);
  // Nearest rank: with 10 samples, 0.99 gives ceil(9.9) = 10, so index 9, the largest; 0.5 gives
  // index 4. The copy is needed because nth_element reorders, while samples_ must stay in step
  // with loads_.
  const size_t rank = static_cast<size_t>(std::ceil(f * static_cast<double>(sorted.size())));
  const size_t at = rank == 0 ? 0 : rank - 1;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
  return sorted[at];
}

size_t FrameTimes::CountOver(double ms) const {
  return static_cast<size_t>(std::count_if(samples_.begin(), samples_.end(), [&](float s) { return s > ms; }));
}

std::string FrameTimes::Summary() const {
  size_t overOutside = 0;
  for (size_t i = 0; i < samples_.size(); ++i)
    if (!loads_[i] && samples_[i] > kStallMs) ++overOutside;
  auto scene = [](const Worst& w) { return w.scene.empty() ? "-" : w.scene.c_str(); };
  char line[400];
  std::snprintf(line, sizeof line,
                "frame times: %zu frames, max %.1f ms (frame %zu, scene %s), p50 %.2f ms, p99 %.2f ms, %zu over %.0f "
                "ms; outside scene loads: max %.1f ms (frame %zu, scene %s), %zu over %.0f ms",
                frames(), worst_.ms, worst_.frame, scene(worst_), Percentile(0.5), Percentile(0.99),
                CountOver(kStallMs), kStallMs, worstOutside_.ms, worstOutside_.frame, scene(worstOutside_), overOutside,
                kStallMs);
  return line;
}

bool FrameTimes::WriteFile(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file, std::ios::trunc);
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  char line[64];
  for (size_t i = 0; i < samples_.size(); ++i) {
    std::snprintf(line, sizeof line, "%zu %.3f%s\n", i + 1, static_cast<double>(samples_[i]), loads_[i] ? " load" : "");
    out << line;
  }
  // Flushing first lets a failed buffered write show in the stream state before it is tested.
  out.flush();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
