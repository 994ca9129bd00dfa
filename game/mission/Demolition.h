#pragma once
// Explosives in a mission. A prop with BombHealth and BombExplosion (a barrel) wears down under
// bullets and blows up after a short fuse; C4Manage drops timed C4Explosion charges near the player.
// Both blasts hurt enemies and the player within their radius unless a wall covers them.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace engine {
class Collider;
class MeshRenderer;
class Material;
}  // namespace engine

namespace game::mission {

/// What one blast does to whoever it reaches.
struct BlastDamage {
  float enemyDamage = 100.0f;
  float playerDamage = 15.0f;
  float cameraShake = 0.3f;
};

/// Settings and bookkeeping shared by both blast kinds.
struct BlastSettings {
  float Radius = 15.0f;  ///< [m]
  bool AllowCover = true;
  bool AllowMultiDamage = false;
  std::vector<engine::Asset<engine::Template>> effects;
};

/// Runs one blast at `origin` facing `forward`; `selfRoot` is never hurt. Returns the number of
/// targets damaged. `hitRoots` is the blast's record of roots already hit.
int DoExplode(const engine::Vector3& origin, const engine::Quaternion& rotation, const BlastSettings& settings,
              const BlastDamage& damage, const engine::Transform* selfRoot,
              std::unordered_set<const engine::Transform*>& hitRoots);
/// The cover test: true when neither the centre nor the top of `target`'s bounds can be seen from
/// `origin` within `radius` + 1.
bool InCover(const engine::Vector3& origin, float radius, engine::Collider* target, const engine::Transform* selfRoot);

class BombExplosion : public engine::MonoBehaviour {
 public:
  BlastSettings settings;
  bool m_HaveExploded = false;
  std::unordered_set<const engine::Transform*> m_RootTransformsHitByThisExplosion;
  static constexpr BlastDamage kDamage{100.0f, 15.0f, 0.3f};

  /// Blows the prop up (once): the blast, the sound, and the prop goes at the end of the frame.
  void DoBoom();
  /// The blast alone.
  int DoExplode();

  void Awake() override;
  void Serialize(engine::Archive& ar) override;
};

class BombHealth : public engine::MonoBehaviour {
 public:
  int32_t maxHealth = 4;
  bool isAddForce = true;
  Ref<engine::MeshRenderer> meshRender;  ///< empty in data: the first renderer on or below it
  Ref<BombExplosion> bombExplosion;      ///< empty in data: its own
  float middleNum = 255.0f;              ///< tint level 0..255
  bool isBling = false, isAddBlingBum = false;
  float blinkSpeed = 1020.0f;  ///< tint levels per second while blinking

  static constexpr float kShortFuse = 0.2f;  ///< damage <= 4 [s]
  static constexpr float kLongFuse = 0.8f;   ///< [s]

  void Damage(const engine::Vector3& force, int damage);
  /// Fuses lit so far (one per hit at or below zero).
  int fusesLit() const { return fuses_; }

  void Awake() override;
  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void Tint();
  std::shared_ptr<engine::Material> ownMaterial_;
  int fuses_ = 0;
};

class C4Explosion : public engine::MonoBehaviour {
 public:
  BlastSettings settings;
  float c4StayTime = 5.0f;  ///< placement to blast [s]
  bool m_HaveExploded = false;
  std::unordered_set<const engine::Transform*> m_RootTransformsHitByThisExplosion;
  static constexpr BlastDamage kDamage{100.0f, 10.0f, 0.5f};

  void OnGameStateChanged(GameState state);

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void Blow();
  void Silence();
  engine::RoutineHandle fuse_;
};

class C4Manage : public engine::MonoBehaviour {
 public:
  std::string c4PointTag = "C4Point";
  std::vector<Ref<GameObject>> listParent;
  float minWaitTime = 10.0f, maxWaitTime = 20.0f;  ///< [s]
  std::shared_ptr<engine::Template> charge;
  /// Levels above this drop charges (none of the standard twelve do).
  static constexpr int32_t kFirstC4Level = 120;

  /// The point nearest the player's root; the earlier one wins a tie. nullptr without points.
  GameObject* NearestPoint() const;
  void OnGameStateChanged(GameState state);
  bool cycleRunning() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::Routine DropCycle();
  engine::RoutineHandle cycle_;
  std::minstd_rand rng_{0xc4u};
};

}  // namespace game::mission
