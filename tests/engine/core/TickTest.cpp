// The engine's frame clock: how many fixed steps a frame runs and what time the rules see, for
// ordinary frames, long ones, hitches past the clamp and the cap, broken deltas and a paused game.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(EngineTick, FixedStepsAndTheClockFollowTheTable) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float timeScale;
    std::vector<float> frames;  ///< real seconds each frame took
    int fixedSteps;             ///< fixed steps run over all the frames
    double time;                ///< scaled time after them [s]
    float lastDelta;            ///< Time::deltaTime of the last frame [s]
  };
  // A 0.02 s fixed step, at most 8 of them a frame, frames clamped to 1/3 s.
  const Case cases[] = {
      {"one step a frame at the fixed rate", 1.0f, {0.02f, 0.02f, 0.02f}, 3, 0.06, 0.02f},
      {"a short frame runs none and its time carries over", 1.0f, {0.01f}, 0, 0.01, 0.01f},
      {"a long frame catches up; the rest carries over", 1.0f, {0.07f, 0.01f}, 4, 0.08, 0.01f},
      {"a hitch is clamped to 1/3 s, then capped at 8 steps", 1.0f, {5.0f}, 8, 1.0 / 3.0, 1.0f / 3.0f},
      {"the backlog a cap dropped is not run later", 1.0f, {5.0f, 0.02f}, 9, 1.0 / 3.0 + 0.02, 0.02f},
      {"a NaN delta is no time at all", 1.0f, {kNaN}, 0, 0.0, 0.0f},
      {"a negative delta is no time at all", 1.0f, {-1.0f, 0.02f}, 1, 0.02, 0.02f},
      {"time scale 0 pauses the rules and the steps", 0.0f, {0.1f, 0.1f}, 0, 0.0, 0.0f},
      {"time scale 2 runs twice the steps", 2.0f, {0.02f}, 2, 0.04, 0.04f},
  };
  Log::SetEcho(false);
  for (const Case& c : cases) {
    EngineConfig config;
    config.fixedDeltaTime = 0.02f;
    config.maxFixedStepsPerFrame = 8;
    Engine engine(config);
    engine.time().timeScale = c.timeScale;
    double unscaled = 0.0;
    for (float dt : c.frames) {
      engine.Tick(dt);
      if (dt >= 0.0f) unscaled += dt;
    }
    const TimeState& t = engine.time();
    EXPECT_EQ(std::lround(t.fixedTime / t.fixedDeltaTime), c.fixedSteps) << c.what;
    EXPECT_NEAR(t.time, c.time, 1e-6) << c.what;
    EXPECT_NEAR(t.deltaTime, c.lastDelta, 1e-6f) << c.what << ": the frame's delta, not the fixed step";
    EXPECT_NEAR(t.unscaledTime, unscaled, 1e-6) << c.what << ": real time is neither clamped nor scaled";
    EXPECT_EQ(t.frameCount, static_cast<int64_t>(c.frames.size())) << c.what;
    EXPECT_FALSE(t.inFixedStep) << c.what;
  }
  Log::SetEcho(true);
}

}  // namespace
}  // namespace engine
