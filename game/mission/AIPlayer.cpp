/*
 * Runs the mission's side of an enemy: damage and death on top of the AI kit, the curved spawn
 * jump, and a separate small state machine that chases and attacks the player. Damage goes to the
 * kit first and the health is read back; the blast path then decides on death, sends the kill
 * report and queues a ragdoll reaction. The jump waits for its animation, samples its curve, moves
 * along it sample by sample and hands the enemy back to the kit. AIPlayer switches the jump off on
 * a kill, and the jump asks AIPlayer whether the enemy is dead before it leaps or lands.
 * EnemyManager works without the other two.
 */
#include "game/mission/AIPlayer.h"
#include "game/mission/BezierScript.h"
#include "game/mission/EnemyManager.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Effects.h"
#include "game/core/BattleHud.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameConst.h"
#include "game/mission/GameManager.h"
#include "kits/enemy_ai/CombatText.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/enemy_ai/Ragdoll.h"
#include "kits/fps/PlayerDamageHandler.h"

namespace game::mission {

using kits::ai::BodyPartHitbox;
using kits::ai::EnemyAI;
using kits::ai::Ragdoll;

// ---- AIPlayer ----

void AIPlayer::Awake() {
  // The kit may sit on this object or below it. The public references that follow keep what data
  // gave them; only empty ones are filled.
  ai_ = GetComponent<EnemyAI>();
  if (!ai_) ai_ = gameObject()->GetComponentInChildren<EnemyAI>(true);
  ragdoll_ = ai_ ? ai_->GetComponent<Ragdoll>() : GetComponent<Ragdoll>();
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (!AI_Player) AI_Player = ai_ ? ai_->gameObject() : gameObject();
  if (auto* sounds = gameObject()->GetComponentInChildren<kits::ai::EnemySounds>(true)) {
    if (!hurtClip) hurtClip = sounds->hurtClip;
    if (!deathClip) deathClip = sounds->deathClip;
  }
  // Without a chest hit box the first one in the kit's list serves. With no hit boxes the
  // reference stays empty, and blasts then name no body part.
  if (!grenadeHitbox && ai_) {
    for (BodyPartHitbox* h : ai_->hitboxes())
      if (h->bodyPart == kits::ai::kChest) {
        grenadeHitbox = h;
        break;
      }
    if (!grenadeHitbox && !ai_->hitboxes().empty()) grenadeHitbox = ai_->hitboxes().front();
  }
  pendingParts_.reserve(4);
  // The kit's blows land on the player through the mission's damage path.
  if (ai_ && !ai_->onAttackPlayer)
    ai_->onAttackPlayer = [](const kits::ai::AttackHit& hit) {
      GameManager* gm = GameManager::Instance;
      if (!gm || !hit.target) return;
      auto* damage = gm->vp_FPPlayer_damage.get();
      // Roots are compared because the kit may aim at any transform within the player's hierarchy.
      // A blow on anything else does nothing here.
      if (!damage || hit.target->root() != damage->transform()->root()) return;
      damage->Damage(hit.damage, hit.attacker ? hit.attacker->transform()->position() : hit.target->position());
    };
}

void AIPlayer::OnEnable() {
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(EventStringEnum::OnGameEnd, this,
                                                                            &AIPlayer::OnGameEnd);
}

void AIPlayer::OnDisable() {
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnGameEnd, this,
                                                                               &AIPlayer::OnGameEnd);
}

// Leaves enemyHealth alone; SetAIPlayerHp gives the new hit points.
void AIPlayer::PrepareForSpawn() {
  if (!spawnedBefore_) {
    spawnedBefore_ = true;
    return;
  }
  isAIDead_ = false;
  killReported_ = false;
  isHeadShot = false;
  // A reaction queued in the earlier life must not run on the new one. A batch timer still due
  // then has nothing old to run.
  shottedCallBack = nullptr;
  shottedCallBack_Dead = nullptr;
  isPlayingShotGun = false;
  pendingParts_.clear();
  if (EnemyAI* ai = ai_.get()) {
    ai->Respawn();
    // The kill cleared this reference, and ApplyDamage passes nothing to the kit without it, so a
    // reused enemy could not be hurt if it stayed empty.
    AI_Player = ai->gameObject();
  } else {
    AI_Player = gameObject();
  }
  if (auto* audio = audioSource.get()) audio->Stop();
}

void AIPlayer::SetAIPlayerHp(int targetHp) {
  maxAIHp = enemyHealth = static_cast<float>(targetHp);
  if (ai_) ai_->SetStartHealth(static_cast<float>(targetHp));
}

void AIPlayer::PlayOnce(const Asset<engine::AudioClip>& clip) {
  if (clip && audioSource) audioSource->PlayOneShot(clip.ptr);
}

// The result is the kit's health after the hit, copied into enemyHealth. Once a kill has cleared
// AI_Player, nothing reaches the kit and the last value comes back. Death is not declared here;
// the caller does that through SetIsAIDead.
float AIPlayer::ApplyDamage(float damage) {
  if (GameObject* body = AI_Player.get()) {
    kits::ai::CombatText::Show(body->transform()->position(), damage);
    if (EnemyAI* ai = ai_.get()) {
      // The attacker is the enemy itself: the kit turns it on the player by its tag.
      ai->ApplyDamage(damage, transform()->root()->position(), kRagdollForce);
      enemyHealth = ai->health;
    }
    PlayOnce(hurtClip);
  }
  // The kit has switched the dead body's shadow off as it fell.
  if (enemyHealth <= 0.0f)
    if (EnemyAI* ai = ai_.get()) ai->HideHealthBar();
  if (enemyHealth > 0.0f && hurtClip && audioSource && !audioSource->isPlaying()) PlayOnce(hurtClip);
  return enemyHealth;
}

void AIPlayer::ApplyDamageGrenade(const Vector3& vector, float damage) {
  const bool dead = ApplyDamage(damage) < 1.0f;
  // Has to come before the reaction, because isAIDead_ chooses between the fall and the flinch
  // below. An enemy left with 0.5 hit points is below 1 and so counts as dead.
  SetIsAIDead(dead);
  int part = -1;
  if (ragdoll_ && grenadeHitbox) part = ragdoll_->PartIndex(grenadeHitbox.get());
  int parts[1] = {part};
  // A part the ragdoll does not know (-1) becomes an empty span instead of a bad index. A
  // direction of (0, 0, 1) gives a push of (0, 0, 15).
  ApplyRigidoll(part >= 0 ? std::span<const int>(parts) : std::span<const int>(), vector * kBlastPush,
                grenadeHitbox.get(), isAIDead_, true);
}

void AIPlayer::ApplyDamage(const kits::fps::DamageInfo& info) {
  // A NaN would spread into the health and make its comparisons false, and a negative amount would
  // add health. Zero passes.
  if (!std::isfinite(info.amount) || info.amount < 0.0f) return;
  ApplyDamageGrenade(info.direction, info.amount);
}

// Without isShotGun the reaction runs at once. With it the reaction is stored, and the first one
// starts the batch timer. Blasts at 0, 0.02 and 0.04 s that all leave the enemy alive end in one
// flinch at about 0.05 s, with the parts and force of the third.
void AIPlayer::ApplyRigidoll(std::span<const int> parts, const Vector3& addForce, BodyPartHitbox* /*hitbox*/,
                             bool isdead, bool isShotGun) {
  Ragdoll* ragdoll = ragdoll_.get();
  if (!isShotGun) {
    if (!ragdoll) return;
    if (isdead) {
      ++deathReactions_;
      ragdoll->RagdollDeath(parts, addForce);
    } else {
      ++hitReactions_;
      ragdoll->HitReaction(parts, addForce);
    }
    return;
  }
  // Copies of the parts: the caller's span does not outlive this call.
  std::vector<int> kept(parts.begin(), parts.end());
  // Death and hit have separate slots, so a hit that arrives later in the same batch cannot
  // overwrite the fall.
  if (isdead) {
    shottedCallBack_Dead = [this, kept, addForce] {
      ++deathReactions_;
      if (ragdoll_) ragdoll_->RagdollDeath(kept, addForce);  // the ragdoll switches the animator off
    };
  } else {
    shottedCallBack = [this, kept, addForce] {
      ++hitReactions_;
      if (ragdoll_) ragdoll_->HitReaction(kept, addForce);
    };
  }
  if (isPlayingShotGun) return;
  isPlayingShotGun = true;
  Invoke([this] { RunBatch(); }, kBatchSeconds);
}

void AIPlayer::RunBatch() {
  // Both slots and the flag are cleared before a reaction runs, so one queued from inside it
  // starts a new batch instead of being wiped.
  auto death = std::move(shottedCallBack_Dead);
  auto hit = std::move(shottedCallBack);
  shottedCallBack_Dead = nullptr;
  shottedCallBack = nullptr;
  isPlayingShotGun = false;
  if (death)
    death();
  else if (hit)
    hit();
}

void AIPlayer::SetIsAIDead(bool value) {
  // A kill is reported once per enemy, however often the flag is set.
  if (!isAIDead_ && value && !killReported_) {
    killReported_ = true;
    PlayOnce(deathClip);
    GameManager* gm = GameManager::Instance;
    if (gm) gm->RemoveInstruction(transform());
    // Stops the leap's Update, which would otherwise go on placing the falling body along the
    // curve.
    if (auto* jump = GetComponent<BezierScript>()) jump->SetEnabled(false);
    if (gm) gm->OnEnemyDeath();
    if (BattleHud* hud = BattleHud::Current()) {
      hud->UpdateEnemyInfoUI();
      auto& c = GameConst::GetInstance();
      hud->ShowKillReward(isHeadShot ? c.headShotPerEnemyReward : c.killPerEnemyReward);
    }
    // Cleared last. From here on ApplyDamage leaves the kit alone, until PrepareForSpawn sets the
    // reference again.
    AI_Player.reset();
  }
  // Outside the guard, so false clears the flag but not killReported_. Only PrepareForSpawn allows
  // another report.
  isAIDead_ = value;
}

void AIPlayer::OnGameEnd() {
  if (GameObject* body = AI_Player.get()) body->SetActive(false);
  gameObject()->SetActive(false);
}

// The death flags, the pending batch and maxAIHp belong to the running mission and are not stored.
void AIPlayer::Serialize(engine::Archive& ar) {
  ar.Field("AI_Player", AI_Player);
  ar.Field("grenadeHitbox", grenadeHitbox);
  ar.Field("enemyHealth", enemyHealth);
  ar.Field("audioSource", audioSource);
  ar.Field("hurtClip", hurtClip);
  ar.Field("deathClip", deathClip);
}

// ---- BezierScript ----

Vector3 BezierScript::Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  // The four weights add up to 1. At t = 0 the result is p0, at t = 1 it is p3, and at t = 0.5 the
  // weights are 0.125, 0.375, 0.375 and 0.125.
  const float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

void BezierScript::Jump() {
  step_ = 0;
  moving_ = false;
  landed_ = false;
  if (controlPoints.size() < 4) {
    Debug::LogError("BezierScript.Jump on '" + gameObject()->name + "': needs 4 control points, has " +
                    std::to_string(controlPoints.size()));
    // Landing on the spot still hands the enemy to its AI, which would otherwise wait for a leap
    // that never comes.
    Land();
    return;
  }
  auto* anim = GetComponent<engine::Animator>();
  float wait = 0.0f;
  if (anim) {
    anim->speed = 0.5f;
    anim->SetBool("Jump01", true);
    // At half speed a state takes twice its length, so one of 0.8 s delays the leap by 1.6 s.
    // Without an animator the wait is 0.
    wait = 2.0f * anim->GetCurrentAnimatorStateInfo().length;
  }
  Invoke([this] { BeginMove(); }, wait);
}

void BezierScript::BeginMove() {
  // Shot dead before the leap: the body stays where it fell.
  if (auto* enemy = GetComponent<AIPlayer>(); enemy && enemy->IsAIDead()) return;
  if (auto* anim = GetComponent<engine::Animator>()) anim->speed = 1.0f;
  // Only the last four points shape the curve: of six, those at indices 2 to 5. Jump has checked
  // that there are at least four.
  const size_t n = controlPoints.size();
  const Vector3 &p0 = controlPoints[n - 4], &p1 = controlPoints[n - 3], &p2 = controlPoints[n - 2],
                &p3 = controlPoints[n - 1];
  // Keeps the division below valid and samples_ non-empty, which Update relies on when it indexes
  // by step_.
  const int segments = std::max(1, segmentNum);
  samples_.clear();
  samples_.reserve(static_cast<size_t>(segments));
  const bool verbose = engine::Log::MinLevel() <= engine::LogLevel::Debug;
  // Starts at 1 because the enemy is taken to stand at p0 already. With 60 segments t runs from
  // 1/60 to 1, so the last sample is p3.
  for (int i = 1; i <= segments; ++i) {
    samples_.push_back(Bezier(p0, p1, p2, p3, static_cast<float>(i) / static_cast<float>(segments)));
    if (verbose) {
      const Vector3& s = samples_.back();
      engine::Log::Write(engine::LogLevel::Debug, "Bezier " + std::to_string(i) + ": " + std::to_string(s.x) + ", " +
                                                      std::to_string(s.y) + ", " + std::to_string(s.z));
    }
  }
  apex_ = 0;
  // The strict comparison keeps the earliest of equal heights. On a curve that only falls the apex
  // is sample 0, so Jump02 is set on the first step.
  for (int i = 1; i < static_cast<int>(samples_.size()); ++i)
    if (samples_[static_cast<size_t>(i)].y > samples_[static_cast<size_t>(apex_)].y) apex_ = i;
  step_ = 0;
  lastStep_ = engine::Time::time();
  moving_ = true;
}

void BezierScript::Update() {
  if (!moving_) return;
  const double now = engine::Time::time();
  // At most one sample is taken per frame, and time left over is not carried on. With the default
  // 0.001 s and 60 samples the leap lasts at least 60 frames, so its real length follows the frame
  // rate.
  if (now - lastStep_ < jumpTime) return;
  lastStep_ = now;
  auto* anim = GetComponent<engine::Animator>();
  if (step_ == apex_ && anim) anim->SetBool("Jump02", true);
  transform()->SetPosition(samples_[static_cast<size_t>(step_)]);
  ++step_;
  // step_ has been raised already, so this holds once, just after sample 55 was placed. Of 60
  // samples the last four are still followed while the landing waits, unless Land comes first and
  // clears moving_.
  if (step_ == kLandStep) {
    float wait = 0.0f;
    if (anim) {
      anim->SetBool("Jump03", true);
      wait = anim->GetCurrentAnimatorStateInfo().length;
    }
    Invoke([this] { Land(); }, wait);
  }
  // A curve of 56 samples or more has its landing scheduled above, so only a shorter one calls
  // Land directly.
  if (step_ >= static_cast<int>(samples_.size())) {
    moving_ = false;
    // A curve shorter than the landing step still lands.
    if (step_ < kLandStep) Land();
  }
}

void BezierScript::Land() {
  // Land can be reached from a failed Jump, the landing timer or a short curve; only the first
  // arrival since the last Jump does the work.
  if (landed_) return;
  moving_ = false;
  // A zombie killed in the air must not be brought back by the landing's AI reset: its kill has
  // been counted and bullets pass through the dead.
  if (auto* enemy = GetComponent<AIPlayer>(); enemy && enemy->IsAIDead()) {
    SetEnabled(false);
    return;
  }
  landed_ = true;
  auto* ai = GetComponent<EnemyAI>();
  if (ai) {
    ai->SetManualControl(false);  // the agent is back where the leap ended
  } else if (auto* agent = GetComponent<engine::NavMeshAgent>()) {
    agent->SetEnabled(true);
    // Without the kit, the agent itself has to be put where the leap ended, since Update moved the
    // transform and not the agent.
    agent->Warp(transform()->position());
  }
  if (auto* anim = GetComponent<engine::Animator>()) {
    anim->SetBool("Jump03", false);
    anim->SetBool("Walk Backwards", true);
  }
  if (ai) {
    if (GameObject* player = GameObject::Find("Player")) {
      ai->SetDestination(player->transform()->position());
      ai->SetCombatTarget(player->transform());
    }
    // A runSpeed of 1.5 already runs; the default of 1 walks.
    ai->SetMovementState(runSpeed >= 1.5f ? kits::ai::MovementState::Run : kits::ai::MovementState::Walk);
    ai->ResetAI();
  }
  // Takes no hit points but goes the whole way through the kit, so enemyHealth is read back and
  // the hurt sound plays.
  if (auto* enemy = GetComponent<AIPlayer>()) enemy->ApplyDamage(0.0f);
  SetEnabled(false);
}

// runSpeed is not stored, so it has to be set in code before the landing if the enemy is to run.
void BezierScript::Serialize(engine::Archive& ar) {
  ar.Field("controlPoints", controlPoints);
  ar.Field("segmentNum", segmentNum);
  ar.Field("jumpTime", jumpTime);
}

// ---- EnemyManager ----

void EnemyManager::Awake() {
  agent_ = GetComponent<engine::NavMeshAgent>();
  animator_ = GetComponent<engine::Animator>();
  if (GameObject* p = GameObject::Find("Player")) targetPlayer = p->transform();
}

// Handles one state per physics step; a change made here takes effect on the next step. Only Chase
// and Attack lead to each other, so the remaining states have to be set from data or other code.
void EnemyManager::FixedUpdate() {
  Transform* player = targetPlayer.get();
  auto setBool = [this](const char* name, bool v) {
    if (animator_) animator_->SetBool(name, v);
  };
  switch (currentState) {
    case EnemyState::Chase: {
      if (!player) return;
      setBool("Run", true);
      if (Vec3::Distance(transform()->position(), player->position()) <= attackRange) {
        currentState = EnemyState::Attack;
        if (agent_ && agent_->isActiveAndEnabled()) agent_->ResetPath();
      } else if (agent_ && agent_->isActiveAndEnabled()) {
        agent_->SetDestination(player->position());
      }
      break;
    }
    case EnemyState::Attack: {
      if (!player) return;
      if (Vec3::Distance(transform()->position(), player->position()) > attackRange) {
        currentState = EnemyState::Chase;
        if (agent_ && agent_->isActiveAndEnabled()) agent_->ResetPath();
        setBool("Attack", false);
        break;
      }
      const Vector3 head = headTrans ? headTrans->localPosition() : Vec3::forward;
      const float angle = std::acos(Mathf::Clamp(glm::dot(head, player->forward()), -1.0f, 1.0f)) * 57.29578f;
      if (-attackFieldOfView / 2 < angle && angle < attackFieldOfView / 2) {
        // The timer runs only while the angle test passes. Firing sets it back to 0, so with an
        // interval longer than a step the next step clears Attack again and the flag lasts a
        // single step.
        if (attackTimer >= attackInterval) {
          setBool("Attack", true);
          attackTimer = 0.0f;
        } else {
          setBool("Attack", false);
          setBool("Idle", true);
        }
        attackTimer += engine::Time::deltaTime();
      } else {
        setBool("Run", false);
        setBool("Idle", true);
        Vector3 look = player->position();
        // Looking at a point on its own height turns the enemy about the upright axis only, so it
        // does not tip towards a player above or below.
        look.y = transform()->position().y;
        transform()->LookAt(look);
      }
      break;
    }
    case EnemyState::Jump:
      if (auto* rb = GetComponent<engine::Rigidbody>()) rb->AddForce(Vec3::up * 3000.0f);
      break;
    case EnemyState::Dead:
      // Runs once per death: the path is dropped while the agent is still enabled, then the agent
      // and the capsule go off, so the body neither walks nor blocks.
      if (firstInDead) {
        firstInDead = false;
        if (agent_) {
          if (agent_->isActiveAndEnabled()) agent_->ResetPath();
          agent_->SetEnabled(false);
        }
        if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
        setBool("Faint", true);
      }
      disappearTimer += engine::Time::deltaTime();
      if (disappearTimer > disappearTime && !disappeared) {
        disappeared = true;
        gameObject()->SetActive(false);
      }
      break;
    case EnemyState::Wander:
    case EnemyState::Seek: break;
  }
}

void EnemyManager::Serialize(engine::Archive& ar) {
  ar.Field("headTrans", headTrans);
  ar.Field("currentState", currentState);
  ar.Field("EnemyHealth", EnemyHealth);
  ar.Field("attackRange", attackRange);
  ar.Field("attackTimer", attackTimer);
  ar.Field("attackInterval", attackInterval);
  ar.Field("attackFieldOfView", attackFieldOfView);
  ar.Field("disappearTime", disappearTime);
}

}  // namespace game::mission
