#pragma once
// The game's side of one enemy, next to the enemy AI kit on the same object: hit points, damage
// through the kit, hurt and death sounds, batched ragdoll reactions for blasts, and the kill report.
// BezierScript is the spawn jump along a four-point curve; EnemyManager a self-contained enemy for
// levels that drive a plain navigation agent instead of the AI kit.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"
#include "kits/fps/Damage.h"

namespace engine {
class AudioSource;
class Animator;
class NavMeshAgent;
}  // namespace engine
namespace kits::ai {
class EnemyAI;
class Ragdoll;
class BodyPartHitbox;
}  // namespace kits::ai

namespace game::mission {

class AIPlayer : public engine::MonoBehaviour, public kits::fps::IDamageReceiver {
 public:
  /// The body object (the AI kit's); cleared on death, after which damage has no visible effect.
  /// Empty in data: the object this component is on.
  Ref<GameObject> AI_Player;
  /// Body part used for blast reactions; empty in data: the chest hit box.
  Ref<kits::ai::BodyPartHitbox> grenadeHitbox;
  float maxAIHp = 0.0f;
  float enemyHealth = 10.0f;  ///< as last read from the AI kit
  bool isHeadShot = false;    ///< the killing hit was a head shot (set by the bullet before the kill)
  Ref<engine::AudioSource> audioSource;
  Asset<engine::AudioClip> hurtClip;  ///< empty in data: the kit's EnemySounds clip
  Asset<engine::AudioClip> deathClip;
  /// Pending reactions of a batch: the newest of each kind wins, the death over the hit.
  std::function<void()> shottedCallBack;
  std::function<void()> shottedCallBack_Dead;
  bool isPlayingShotGun = false;

  static constexpr float kBatchSeconds = 0.05f;  ///< hits closer than this make one reaction
  static constexpr float kRagdollForce = 400.0f;
  static constexpr float kBlastPush = 15.0f;

  void SetAIPlayerHp(int targetHp);
  /// Applies `damage` through the kit and returns the hit points left.
  float ApplyDamage(float damage);
  /// Blast damage, pushing along `vector`; kills below 1 hit point.
  void ApplyDamageGrenade(const Vector3& vector, float damage);
  /// The first-person kit's blasts (thrown grenades) reach the enemy here.
  void ApplyDamage(const kits::fps::DamageInfo& info) override;
  void ApplyRigidoll(std::span<const int> parts, const Vector3& addForce, kits::ai::BodyPartHitbox* hitbox, bool isdead,
                     bool isShotGun);

  bool IsAIDead() const { return isAIDead_; }
  /// true runs the death sequence once: sound, indicator, kill report, HUD.
  void SetIsAIDead(bool value);
  void OnGameEnd();

  kits::ai::EnemyAI* emeraldAISystem() const { return ai_.get(); }
  kits::ai::Ragdoll* m_Ragdoll() const { return ragdoll_.get(); }
  /// Reactions run so far (tests and the bot read them).
  int deathReactions() const { return deathReactions_; }
  int hitReactions() const { return hitReactions_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void PlayOnce(const Asset<engine::AudioClip>& clip);
  void RunBatch();
  Ref<kits::ai::EnemyAI> ai_;
  Ref<kits::ai::Ragdoll> ragdoll_;
  bool isAIDead_ = false;
  bool killReported_ = false;
  int deathReactions_ = 0;
  int hitReactions_ = 0;
  std::vector<int> pendingParts_;
};

/// The spawn jump: the enemy follows a cubic Bezier curve through four points, then lands and
/// chases the player.
class BezierScript : public engine::MonoBehaviour {
 public:
  std::vector<Vector3> controlPoints;  ///< start, control 1, control 2, end
  int segmentNum = 60;                 ///< samples along the curve [Limit: >= 1]
  float jumpTime = 0.001f;             ///< least time between two steps [s]
  float runSpeed = 1.0f;               ///< the enemy type's; chooses the gait after landing
  static constexpr int kLandStep = 56;

  /// Starts the jump from the first control point.
  void Jump();
  static Vector3 Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);
  const std::vector<Vector3>& samples() const { return samples_; }
  int apexIndex() const { return apex_; }
  bool moving() const { return moving_; }
  bool landed() const { return landed_; }

  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void BeginMove();
  void Land();
  std::vector<Vector3> samples_;
  int step_ = 0;
  int apex_ = 0;
  bool moving_ = false;
  bool landed_ = false;
  double lastStep_ = 0.0;
};

/// A plain navigation-agent enemy (no AI kit): chase, attack within range and view, die and vanish.
class EnemyManager : public engine::MonoBehaviour {
 public:
  Ref<engine::Transform> headTrans;
  Ref<engine::Transform> targetPlayer;  ///< the object "Player", found at creation
  EnemyState currentState = EnemyState::Chase;
  float EnemyHealth = 10.0f;
  float attackRange = 2.0f;
  float attackTimer = 5.0f;
  float attackInterval = 5.0f;
  float attackFieldOfView = 50.0f;  ///< [degrees]
  float disappearTime = 5.0f;       ///< [s]
  bool firstInDead = true;
  bool disappeared = false;
  float disappearTimer = 0.0f;

  void TakeDamage(float damage) { EnemyHealth -= damage; }

  void Awake() override;
  void FixedUpdate() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::NavMeshAgent* agent_ = nullptr;
  engine::Animator* animator_ = nullptr;
};

}  // namespace game::mission
