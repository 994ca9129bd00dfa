#pragma once
// A shot: a pooled object placed at the muzzle that casts one ray along its forward axis at the end
// of the frame it was placed in and resolves the hit at once: damage and head shots on enemies,
// damage to the player for enemy bullets, barrels, a surface effect and sound, and a tracer
// (BulletTrack).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Physics.h"
#include "game/core/GameCommon.h"

namespace engine {
class AudioSource;
}

namespace game::mission {

class PlayerBulletScript : public engine::MonoBehaviour {
 public:
  static constexpr int32_t ColliderLayer = 10;
  static constexpr int32_t ColliderInactiveLayer = 11;
  /// Enemies' bullets: not layers 2, 4, 10, 11, 24, 25, 26, 27, 29.
  static constexpr uint32_t IgnoreWalkThru_EnemyTeam = 0xD0FFF3EBu;
  /// The player's bullets: not layers 2, 4, 22, 23, 25, 27, 29, 30.
  static constexpr uint32_t ExternalBlockers = 0x953FFFEBu;

  Ref<engine::AudioSource> _audioSource;  ///< empty in data: its own
  Asset<engine::AudioClip> _woodClip, _ironClip, _wallClip;
  bool isAWM = false;
  bool isFromEnemy = false;
  std::string _woodTag = "Wood", _ironTag = "Iron", _iceWallTag = "IceWall", _barrelTag = "Barrel",
              _nullCollider = "NullCollider";
  float damage = 1.0f;  ///< against the player and barrels
  float force = 10.0f;
  bool isShotGun = false;
  int32_t damageSpace = 1;
  std::shared_ptr<engine::Template> _bulletHitWoodEffect, _bulletHitIronEffect, _bulletHitBloodEffect,
      _bulletHitGroundEffect;
  engine::RaycastHit m_Hit;
  uint32_t LayerMask = 0;
  float Range = 100.0f;    ///< [m]
  float _lifeTime = 0.5f;  ///< [s] until the bullet goes back to the pool
  Asset<engine::Template> _bulletTrack;
  Vector3 _startPosition{0.0f}, _endPositon{0.0f};
  /// The kit shot's own damage, used when no catalogue weapon is held.
  float shotDamage = 0.0f;
  /// The gun's barrel tip for the next DoTryHit: the tracer starts there instead of at the bullet
  /// (the camera), while the ray still leaves from the bullet. Used once, then cleared.
  std::optional<Vector3> muzzlePoint;

  void DoTryHit();
  bool TryHit();
  void TrySpawnFX();
  void SpawnObj(const Vector3& position, const Quaternion& rotation, const engine::Template& effect,
                const engine::RaycastHit& hit);
  void CreateBulletTrack();
  /// Resolves the pending hit now (the end-of-frame pass calls it).
  void ResolvePending();
  bool pending() const { return pending_; }

  void Awake() override;
  void OnDisable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void Play(const Asset<engine::AudioClip>& clip);
  bool pending_ = false;
  bool muzzleUsed_ = false;  ///< the pending tracer starts at the gun's muzzle
  engine::Random rng_ = engine::Random::ForObject("PlayerBulletScript", *this);
};

/// Runs the bullets' hits after every component's LateUpdate, before drawing: the end of the frame
/// the bullets were placed in. No allocation once its list has grown to the busiest frame.
class BulletHitPass : public engine::EngineSystem {
 public:
  static BulletHitPass& Get();
  void Add(PlayerBulletScript* bullet);
  void LateStep() override;
  void OnSceneUnloading() override { pending_.clear(); }
  size_t pendingCount() const { return pending_.size(); }

 private:
  std::vector<Ref<PlayerBulletScript>> pending_;
  std::vector<Ref<PlayerBulletScript>> running_;
};

}  // namespace game::mission
