#pragma once
// Blasts: Explosion damages every IDamageReceiver within its radius (less towards the edge),
// pushes rigid bodies away and shakes the player's camera when the player is caught. Grenade is
// the fuse on a thrown grenade: it explodes fuseTime after each activation (pooled grenades are
// activated once per throw), then goes back to the pool that spawned it, or is destroyed.
#include <cstdint>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Physics.h"
#include "kits/fps/Damage.h"
#include "kits/fps/Layers.h"

namespace kits::fps {

class Explosion : public engine::Component {
 public:
  float radius = 6.0f;    ///< [m] [Limit: > 0]
  float damage = 100.0f;  ///< at the centre [Limit: >= 0]
  /// Share of the damage lost at the edge: damage * (1 - falloff * distance / radius), with the
  /// distance to the nearest point of the target's bounds. 0 = the same everywhere. [Limit: 0..1]
  float falloff = 0.5f;
  float force = 8.0f;            ///< impulse at the centre, fading to 0 at the edge [N*s]
  float upwardsModifier = 1.0f;  ///< lifts pushed bodies, as Rigidbody::AddExplosionForce [m]
  uint32_t layerMask = kExplosionMask;
  /// Receivers hidden behind something (from the centre, neither their middle nor their top can be
  /// seen) take nothing.
  bool allowCover = true;
  /// One receiver may be hit once per collider inside the radius instead of once in all.
  bool allowMultiDamage = false;
  float cameraShake = 0.3f;  ///< shake strength for a player caught in the blast
  /// What the blast looks like (fire, sparks, smoke), made at the centre on each Explode and
  /// removed `effectSeconds` later. None = an unseen blast.
  engine::Asset<engine::Template> effect;
  float effectSeconds = 3.0f;  ///< [s] [Limit: > 0]

  /// Blows up at the object's position now. Returns how many receivers took damage.
  int Explode();
  bool hasExploded() const { return exploded_; }
  /// Allows another Explode() after a reuse (Grenade does this on activation).
  void ResetExploded() { exploded_ = false; }
  /// Who is responsible (the thrower); goes into DamageInfo::source. None = the blast itself.
  engine::Ref<engine::GameObject> instigator;

  void Serialize(engine::Archive& ar) override;

 private:
  bool InCover(engine::Collider* target, IDamageReceiver* receiver, const engine::Vector3& origin);
  bool SeenAlong(const engine::Vector3& origin, const engine::Vector3& to, engine::Collider* target,
                 IDamageReceiver* receiver);
  bool exploded_ = false;
  std::vector<engine::RaycastHit> hits_;  ///< reused between rays
};

class Grenade : public engine::MonoBehaviour {
 public:
  float fuseTime = 2.0f;  ///< seconds from activation to the blast [Limit: >= 0]

  void OnEnable() override;
  void Serialize(engine::Archive& ar) override;
  /// Blows up now (the fuse calls this), then puts the grenade away.
  void Detonate();

 private:
  engine::RoutineHandle fuse_;
};

}  // namespace kits::fps
