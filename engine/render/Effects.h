#pragma once
// Lines, trails, blob shadows and particles: the small effects a shooter leans on.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"

namespace engine {

/// A ribbon through points (tracers, laser sights), facing the camera.
class LineRenderer : public Component {
 public:
  std::vector<Vector3> positions;  ///< world points, or local to the object when !useWorldSpace
  bool useWorldSpace = true;
  float startWidth = 0.05f, endWidth = 0.05f;  ///< [m]
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};

  void SetPositions(const std::vector<Vector3>& points) { positions = points; }
  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;
  int registrySlot = -1;  ///< the Renderer's bookkeeping
};

/// A fading ribbon behind a moving object (bullets, thrown grenades).
class TrailRenderer : public Component {
 public:
  static constexpr int kMaxPoints = 128;      ///< older points drop first
  float time = 0.3f;                          ///< how long a point lives [s] [Limit: > 0]
  float startWidth = 0.06f, endWidth = 0.0f;  ///< at the head and at the tail [m]
  Color startColor{1, 0.9f, 0.6f, 1}, endColor{1, 0.9f, 0.6f, 0};
  float minVertexDistance = 0.1f;  ///< [m]
  bool emitting = true;

  /// Forgets every point (after teleporting, or reusing a pooled bullet).
  void Clear() { count_ = 0; }
  int pointCount() const { return count_; }
  /// The i-th point from the oldest, and its age [s].
  Vector3 point(int i) const { return points_[(head_ + kMaxPoints - count_ + i) % kMaxPoints].position; }
  float pointAge(int i) const;

  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  int registrySlot = -1;  ///< the Renderer's bookkeeping

 private:
  struct Point {
    Vector3 position;
    double time;
  };
  Point points_[kMaxPoints];
  int head_ = 0, count_ = 0;  ///< ring buffer: next write slot and how many are live
  double now_ = 0;
};

/// A soft dark disc on the ground under the object, standing in for a real shadow.
class BlobShadow : public Component {
 public:
  float radius = 0.45f;     ///< at ground contact [m]
  float opacity = 0.55f;    ///< [0..1]
  float fadeHeight = 3.0f;  ///< above the ground the disc has faded out [m] [Limit: > 0]
  Vector3 offset{0};        ///< from the object's position, before finding the ground [m]

  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;
  int registrySlot = -1;  ///< the Renderer's bookkeeping
};

/// Simple CPU particles in world space, drawn as camera-facing soft discs. Particles start at the
/// object and fly within `spread` degrees of its forward (+Z); 180 sprays every way.
/// Data may start from a preset ("Blood", "Sparks", "Dust", "Explosion") and override fields.
class ParticleSystem : public Component {
 public:
  std::string preset;
  float duration = 1.0f;  ///< emission time of one cycle [s]
  bool loop = false;
  bool playOnAwake = true;                 ///< plays each time it is enabled; disabling clears it
  int burst = 0;                           ///< particles at the start of each cycle
  float rate = 0.0f;                       ///< particles per second while emitting
  Vector2 lifetime{0.5f, 1.0f};            ///< random between min and max [s]
  Vector2 speed{1.0f, 2.0f};               ///< [m/s]
  float spread = 30.0f;                    ///< cone half-angle around forward [degrees]
  float gravity = 0.0f;                    ///< multiple of 9.81 m/s^2 downwards (negative rises)
  float drag = 0.0f;                       ///< velocity lost per second, as a fraction [1/s]
  float startSize = 0.2f, endSize = 0.2f;  ///< over each particle's life [m]
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  bool additive = false;   ///< glowing (sparks, fire) instead of covering (blood, dust)
  int maxParticles = 256;  ///< [Limit: 1..10000]

  /// Restarts the cycle (and its burst). Particles already flying keep going.
  void Play();
  /// Stops emitting; live particles fade out unless `clear`.
  void Stop(bool clear = false);
  bool isPlaying() const { return playing_; }
  /// Emits `count` particles now, whether playing or not.
  void Emit(int count);
  int particleCount() const { return static_cast<int>(live_); }
  /// Sets the fields from a preset; false for an unknown name (fields unchanged).
  bool ApplyPreset(const std::string& name);
  static const std::vector<std::string>& PresetNames();

  struct Particle {
    Vector3 position, velocity;
    float age, life;
  };
  const Particle* particles() const { return pool_.data(); }
  /// Box around the live particles (world), as of the last update.
  Vector3 boundsMin() const { return boundsMin_; }
  Vector3 boundsMax() const { return boundsMax_; }

  void Serialize(Archive& ar) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  int registrySlot = -1;  ///< the Renderer's bookkeeping

 private:
  void Reserve();
  float Random01();
  std::vector<Particle> pool_;  ///< sized once to maxParticles; live ones first
  size_t live_ = 0;
  bool playing_ = false;
  float cycleTime_ = 0, emitDebt_ = 0;
  Random rng_ = Random::ForObject("ParticleSystem", *this);
  Vector3 boundsMin_{0}, boundsMax_{0};
};

}  // namespace engine
