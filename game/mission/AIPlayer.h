#pragma once
// The game's side of one enemy, next to the enemy AI kit on the same object: hit points, damage
// through the kit, hurt and death sounds, batched ragdoll reactions for blasts, and the kill report.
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

  /// Called by the mission as it takes this enemy for a spawn: one that has been spawned before (a
  /// pooled zombie) comes back whole, alive with no kill reported, no reaction pending, and the
  /// kit's side reset (EnemyAI::Respawn). The first spawn changes nothing.
  void PrepareForSpawn();

  bool IsAIDead() const { return isAIDead_; }
  /// true runs the death sequence once: sound, indicator, kill report, HUD.
  void SetIsAIDead(bool value);
  void OnGameEnd();

  kits::ai::EnemyAI* enemyAISystem() const { return ai_.get(); }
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
  bool spawnedBefore_ = false;
  int deathReactions_ = 0;
  int hitReactions_ = 0;
  std::vector<int> pendingParts_;
};

}  // namespace game::mission
