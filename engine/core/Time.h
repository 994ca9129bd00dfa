#pragma once
// Game time, handed down by the engine once per frame. Rules run on scaled time; real time is
// for things that must go on while the game is paused.
#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0.0f;                ///< scaled frame time [s]; the fixed step inside FixedUpdate
  float unscaledDeltaTime = 0.0f;        ///< frame time as measured [s]
  float timeScale = 1.0f;                ///< [Limit: >= 0]; 0 pauses scaled time
  double time = 0.0;                     ///< scaled seconds since start
  double unscaledTime = 0.0;             ///< unscaled seconds since start
  double realtimeSinceStartup = 0.0;     ///< real seconds since start (advances per frame)
  float fixedDeltaTime = 0.02f;          ///< fixed physics step [s]
  float maximumDeltaTime = 1.0f / 3.0f;  ///< longest frame the scaled clock accepts [s]
  double fixedTime = 0.0;                ///< scaled time of the last fixed step
  int64_t frameCount = 0;                ///< frames begun since start
  bool inFixedStep = false;
};

/// Static access to the current engine's clock, as game code reads it.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static int64_t frameCount();
};

}  // namespace engine
