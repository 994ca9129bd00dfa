#pragma once
// The engine's record of how long each frame took in wall time: from the start of one Engine::Tick
// to the start of the next, so whatever holds the main thread between ticks (a window's present,
// a script's command, a stall of any kind) counts against the frame it delays.
// Frames that load a scene (the load itself, and the new scene's first frame, where its objects
// start) are marked: they are long by nature, and reported apart from the others.
// Off until Enable(); then 5 bytes a frame, so an hour at 60 fps is about 1 MB.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
 public:
  /// The record Engine::Tick adds to: one per process, as there is one engine at a time.
  static FrameTimes& Process();

  void Enable() { enabled_ = true; }
  bool enabled() const { return enabled_; }

  // Engine hooks: a tick begins (and so the frame before it ends); a tick ends in scene `scene`;
  // a scene finished loading (inside a tick or between ticks).
  void BeginTick();
  void EndTick(const std::string& scene);
  void SceneLoaded() { currentLoad_ = nextLoad_ = true; }
  /// Ends the open frame at this moment (call before reporting).
  void Close();

  struct Worst {
    double ms = 0.0;
    size_t frame = 0;  ///< 1-based; 0 when there is no such frame
    std::string scene;
  };
  size_t frames() const { return samples_.size(); }
  /// The slowest frame of all, and the slowest that loaded no scene.
  const Worst& worst() const { return worst_; }
  const Worst& worstOutsideLoads() const { return worstOutside_; }
  /// The time [ms] that `fraction` (0..1) of the frames stayed within; 0 when empty.
  double Percentile(double fraction) const;
  size_t CountOver(double ms) const;
  const std::vector<float>& samples() const { return samples_; }

  /// "frame times: N frames, max X ms (frame K, scene S), p50 X ms, p99 X ms, N over 50 ms;
  /// outside scene loads: max X ms (frame K, scene S), N over 50 ms"
  std::string Summary() const;
  /// One line a frame, "FRAME MS", with " load" after a frame that loaded a scene; false (and
  /// `error` set) when the file cannot be written.
  bool WriteFile(const std::filesystem::path& file, std::string& error) const;

  static constexpr double kStallMs = 50.0;  ///< a frame longer than this is a stall a player sees

 private:
  void Push(double ms, bool load);

  bool enabled_ = false;
  bool open_ = false;  // a frame has begun and not yet been recorded
  std::chrono::steady_clock::time_point start_{};
  std::string scene_;
  bool currentLoad_ = false, nextLoad_ = false;
  std::vector<float> samples_;
  std::vector<uint8_t> loads_;  // 1 for a frame that loaded a scene
  Worst worst_, worstOutside_;
};

}  // namespace engine
