#pragma once
// Steps an engine with a fixed frame time and no window: tests, bots and benchmarks.
#include <cmath>
#include <functional>

#include "engine/core/Engine.h"

namespace engine {

class HeadlessDriver {
 public:
  explicit HeadlessDriver(Engine& engine, float frameSeconds = 1.0f / 60.0f) : engine_(engine), dt_(frameSeconds) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Tick(dt_);
  }
  /// Steps frames until `seconds` of real (unscaled) time have passed.
  void RunFor(float seconds) { Step(static_cast<int>(std::ceil(seconds / dt_ - 1e-4f))); }
  /// Steps until `done` or `maxFrames`; true when `done` became true.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine_.Tick(dt_);
    }
    return done();
  }
  float frameSeconds() const { return dt_; }

 private:
  Engine& engine_;
  float dt_;
};

}  // namespace engine
