#pragma once
// Internal to engine/tween: the state of one tween slot. Game code uses Tween.h.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

/// What a tween writes to. Transform properties read the target as a Transform.
enum class TweenProp : uint8_t {
  Custom,  ///< getter/setter
  Value,   ///< setter only; fixed start
  Position,
  LocalPosition,
  Scale,
  Rotation,            ///< quaternion, world
  LocalRotation,       ///< quaternion, local
  EulerRotation,       ///< Euler degrees interpolated, world
  LocalEulerRotation,  ///< Euler degrees interpolated, local
  Fade,
  Sequence,
};

enum class TweenKind : uint8_t { Float, Vector2, Vector3, Quaternion, Color };

inline constexpr uint32_t kNoParent = std::numeric_limits<uint32_t>::max();
/// Time slack when comparing accumulated frame times with durations [s].
inline constexpr double kTimeEpsilon = 1e-5;

struct SequenceItem {
  double at = 0.0;             ///< start on the sequence timeline [s]
  uint32_t child = kNoParent;  ///< slot of a member tween, or kNoParent for a callback
  uint64_t childSerial = 0;
  std::function<void()> callback;
};

struct TweenCore {
  uint64_t serial = 0;  ///< 0 while the slot is free
  uint32_t index = 0;
  uint32_t parent = kNoParent;  ///< owning sequence
  TweenProp prop = TweenProp::Custom;
  TweenKind kind = TweenKind::Float;
  int8_t axis = -1;  ///< -1 every component, else 0..2 (X, Y, Z) of a Vector3 property

  bool hasSubject = false;  ///< writes to `subject` (a Transform, or the fade target's Object)
  Ref<Object> subject;
  bool bound = false;  ///< tied to `target`: dies when it goes
  Ref<Object> target;
  IFadeTarget* fade = nullptr;
  std::function<Vector4()> getter;
  std::function<void(const Vector4&)> setter;

  // Values as Vector4: floats in x, vectors in xyz, colours rgba, quaternions (x, y, z, w).
  Vector4 start{0}, end{0}, change{0};

  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;  ///< -1 endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool unscaled = false;
  bool autoKill = true;
  bool relative = false;
  bool startFixed = false;  ///< From() or Value(): start known, not read at startup

  double delayElapsed = 0.0;
  double elapsed = 0.0;  ///< loops included, delay excluded
  int completedLoops = 0;
  bool started = false;
  bool playing = true;
  bool complete = false;
  bool killed = false;
  uint32_t session = 0;  ///< bumped by restarts and kills, so running callbacks notice

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // Sequences.
  std::vector<SequenceItem> items;
  double lastAppendAt = 0.0;
  double sequenceTime = -1.0;  ///< last rendered timeline position; -1 before the start
  int sequenceLoop = 0;

  /// Its subject or target was destroyed: it must die without touching either.
  bool Orphaned() const { return (hasSubject && !subject) || (bound && !target); }
  double Total() const {
    return loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration) * loops;
  }
  /// Length inside a parent sequence: delay plus every loop.
  double Span() const { return delay + (loops < 0 ? static_cast<double>(duration) : Total()); }
};

}  // namespace engine::detail
