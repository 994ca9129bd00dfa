#pragma once
// The enemy AI kit: one EnemyAI per zombie drives its NavMeshAgent and Animator, keeps its health,
// takes damage from body-part hit boxes and attacks a combat target in reach.
//
// Orders (what the game gives it):
//   SetWaypoints + SetWanderMode(Patrol)  walk the points in a loop
//   SetDestination(point)                 go there and wait
//   SetCombatTarget(transform)            chase it and attack when within attackRange
// Without a target, an enemy notices an object tagged `detectionTag` within `detectionRadius`
// (and, with `chaseWhenDamaged`, at any distance when hurt) and takes it as target.
//
// Manual control: SetManualControl(true) hands the body to the caller (a scripted jump, say): the
// agent goes off and the AI neither moves nor animates until SetManualControl(false) puts the agent
// back where the body stands. A missing or disabled NavMeshAgent has the same effect.
//
// Reuse (a pooled enemy): Respawn() brings the enemy back as it was built, alive and standing where
// its transform now is, before the game gives it new orders.
//
// Bones and animation parameters follow engine/anim: "Walk", "Run", "StraightRun" (bools),
// "Attack" (trigger), "Dead" (bool, when there is no Ragdoll). Parameters the controller lacks
// are skipped quietly.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class BlobShadow;
class Collider;
class NavMeshAgent;
}  // namespace engine

namespace kits::ai {

class EnemyAI;
class Ragdoll;

/// Physics layers of the kit's objects (the game's layer table).
inline constexpr int kEnemyLayer = 9;                  ///< the enemy's root object
inline constexpr int kBodyColliderLayer = 10;          ///< live hit boxes
inline constexpr int kBodyColliderInactiveLayer = 11;  ///< hit boxes of the dead

/// Body part numbers of the hit boxes. The head is 2; the game counts head shots by it.
enum BodyPart : int { kPelvis = 0, kChest = 1, kHead = 2, kArmL = 3, kArmR = 4, kLegL = 5, kLegR = 6 };

enum class MovementState : int { Walk = 0, Run = 1 };
/// What the enemy does while it has no combat target.
enum class WanderMode : int { Stationary = 0, Patrol = 1, Destination = 2 };
/// What it is doing this frame.
enum class AIState : int { Idle = 0, Patrol = 1, MoveToDestination = 2, Chase = 3, Attack = 4, Dead = 5 };
/// Where a blow came from, seen from the target's facing.
enum class HitSide : int { Front = 0, Back = 1, Left = 2, Right = 3 };

/// Side of `attackerPosition` relative to a target at `targetPosition` facing `targetForward`
/// (horizontal only): within 45 degrees of the facing is Front, of its opposite Back.
HitSide SideOf(const engine::Vector3& targetPosition, const engine::Vector3& targetForward,
               const engine::Vector3& attackerPosition);

/// An enemy's blow that reached its target.
struct AttackHit {
  EnemyAI* attacker = nullptr;
  engine::Transform* target = nullptr;
  HitSide side = HitSide::Front;
  float damage = 0.0f;
};

/// One call of ApplyDamage, as onDamaged reports it.
struct DamageEvent {
  EnemyAI* enemy = nullptr;
  float amount = 0.0f;
  float healthBefore = 0.0f;
  float healthAfter = 0.0f;
  engine::Vector3 attackerPosition{0.0f};
  bool killed = false;  ///< this call took the health to 0
};

/// A hit box collider (on its own object, usually a child of a bone) that belongs to an enemy.
class BodyPartHitbox : public engine::Component {
 public:
  float damageFactor = 1.0f;   ///< the game adds it to a bullet's damage [Limit: >= 0]
  int bodyPart = kChest;       ///< BodyPart number; 2 is the head
  engine::Ref<EnemyAI> owner;  ///< found among the parents when left empty

  bool IsHead() const { return bodyPart == kHead; }
  /// The owning enemy (looked up once among the parents when not set).
  EnemyAI* Owner();
  /// The hit box on a collider's object, or nullptr.
  static BodyPartHitbox* FromCollider(const engine::Collider* collider);

  void Awake() override;
  void Serialize(engine::Archive& ar) override;
};

class EnemyAI : public engine::MonoBehaviour {
 public:
  // ---- health ----
  float startHealth = 100.0f;  ///< [Limit: > 0]
  float health = 100.0f;       ///< current; 0 is dead

  // ---- movement ----
  float walkSpeed = 1.0f;  ///< [m/s] [Limit: >= 0]
  float runSpeed = 2.5f;   ///< [m/s] [Limit: >= 0]
  /// Run with the arms-forward sprint ("StraightRun") instead of "Run".
  bool useStraightRun = false;
  MovementState movementState = MovementState::Walk;  ///< gait and speed of every move
  float turnSpeed = 360.0f;                           ///< turning toward the target while attacking [deg/s]
  /// Where it was spawned; set on Awake, the game may overwrite it.
  engine::Vector3 birthPoint{0.0f};

  // ---- orders ----
  WanderMode wanderMode = WanderMode::Stationary;
  std::vector<engine::Vector3> waypoints;  ///< patrol points, walked in order
  bool loopWaypoints = true;               ///< after the last, the first again; else stop there
  float waypointRadius = 1.0f;             ///< a waypoint is reached this close (horizontally) [m]
  engine::Vector3 destination{0.0f};
  engine::Ref<engine::Transform> target;  ///< combat target

  // ---- noticing ----
  std::string detectionTag = "Player";  ///< empty: never notices anything by itself
  float detectionRadius = 15.0f;        ///< [m]; 0 turns noticing off
  bool chaseWhenDamaged = true;         ///< a hurt enemy takes the tagged object as target

  // ---- attack ----
  float attackRange = 1.6f;     ///< starts an attack within this (horizontal) distance [m]
  float attackInterval = 1.5f;  ///< between attacks [s] [Limit: > 0]
  float attackDamage = 10.0f;
  float attackHitDelay = 0.35f;  ///< from the start of the swing to the blow [s]
  float attackReach = 0.5f;      ///< the blow lands if the target is still within attackRange + this [m]

  // ---- reactions ----
  float hitStunTime = 0.35f;     ///< StopMovement() default [s]
  bool ragdollOnDeath = true;    ///< fall as a ragdoll (when there is one), else set "Dead"
  float healthBarHeight = 2.1f;  ///< above the root, in the root's scale [m]

  // ---- callbacks (the game's) ----
  std::function<void(const AttackHit&)> onAttackPlayer;
  std::function<void(EnemyAI&)> onDeath;
  std::function<void(const DamageEvent&)> onDamaged;

  // ---- orders ----
  void SetWaypoints(std::vector<engine::Vector3> points);
  void SetWanderMode(WanderMode mode);
  /// Goes to `point` (and switches the wander mode to Destination).
  void SetDestination(const engine::Vector3& point);
  /// Chases and attacks `t`; nullptr drops the target (back to wandering).
  void SetCombatTarget(engine::Transform* t);
  void SetMovementState(MovementState state) { movementState = state; }
  void SetUseStraightRun(bool on) { useStraightRun = on; }
  /// Sets starting and current health. Not finite or <= 0 is refused (logged).
  void SetStartHealth(float hp);
  /// Halts where it stands for `seconds` (< 0: hitStunTime), then carries on with its orders.
  void StopMovement(float seconds = -1.0f);

  /// Takes `amount` of damage from an attacker at `attackerPosition` and returns the health left.
  /// `ragdollForce` pushes the hit reaction or the fall; `parts` are indices into the Ragdoll's
  /// part list (none: the chest). A negative or not finite amount is refused (logged) and changes
  /// nothing; 0 still counts as being hit (the enemy turns on its attacker). Dead enemies ignore it.
  float ApplyDamage(float amount, const engine::Vector3& attackerPosition, float ragdollForce = 0.0f,
                    std::span<const int> parts = {});

  /// Shows the health bar for `seconds` (the longer of this and what is left).
  void ShowHealthBar(float seconds);
  void HideHealthBar() { healthBarTime_ = 0.0f; }
  bool healthBarVisible() const { return healthBarTime_ > 0.0f && !dead_; }
  float healthBarRemaining() const { return healthBarTime_; }
  float healthFraction() const { return startHealth > 0.0f ? engine::Mathf::Clamp01(health / startHealth) : 0.0f; }
  /// Where the health bar sits (above the head).
  engine::Vector3 healthBarPosition() const;

  /// Back to a clean behaviour: animation flags cleared, timers restarted, agent on again. A dead
  /// enemy comes back to life at startHealth, standing, its hit boxes live. Orders are kept.
  void ResetAI();
  /// Everything back as built, for an enemy taken again from a pool: alive at startHealth, standing
  /// in its rest pose at the transform's pose, hit boxes live, agent on there, the animator at its
  /// first state, shadows on, health bar hidden, no target, waypoints or destination (the wander mode
  /// it was built with), out of manual control.
  void Respawn();
  /// true: the agent goes off and the AI leaves the body alone (see the header); false: the agent
  /// comes back at the body's place and the orders resume. A dead enemy stays still either way.
  void SetManualControl(bool on);
  bool manualControl() const { return manualControl_; }

  AIState state() const { return state_; }
  bool isDead() const { return dead_; }
  bool isStunned() const { return stunTime_ > 0.0f; }
  int currentWaypoint() const { return waypointIndex_; }
  engine::Transform* combatTarget() const { return target.get(); }
  engine::NavMeshAgent* agent() const { return agent_; }
  /// Hit boxes under this enemy, in hierarchy order.
  const std::vector<BodyPartHitbox*>& hitboxes() const { return hitboxes_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  enum Param { kWalk, kRun, kStraightRun, kAttack, kDead, kParamCount };
  void FindParts();
  bool AgentUsable() const;
  void UpdateTargeting(float dt);
  void UpdateCombat(float dt, engine::Transform* t);
  void UpdateWander();
  void MoveTo(const engine::Vector3& point, bool force);
  void Halt();
  void FaceTowards(const engine::Vector3& point, float dt);
  void Die(const engine::Vector3& attackerPosition, float ragdollForce, std::span<const int> parts);
  void SetHitboxLayer(int layer);
  void SetShadows(bool on);
  void Animate(bool moving);
  void SetParam(Param p, bool value);
  void TriggerAttack();
  engine::Transform* Detect(float radius) const;

  engine::NavMeshAgent* agent_ = nullptr;
  engine::Animator* animator_ = nullptr;
  Ragdoll* ragdoll_ = nullptr;
  std::vector<BodyPartHitbox*> hitboxes_;
  std::vector<engine::BlobShadow*> shadows_;  ///< off while dead
  WanderMode builtWanderMode_ = WanderMode::Stationary;
  bool manualControl_ = false;
  bool hasParam_[kParamCount] = {};
  int paramHash_[kParamCount] = {};
  int8_t paramValue_[kParamCount] = {-1, -1, -1, -1, -1};
  float lastAnimSpeed_ = -1.0f;

  AIState state_ = AIState::Idle;
  bool dead_ = false;
  float healthBarTime_ = 0.0f;
  float stunTime_ = 0.0f;
  float attackCooldown_ = 0.0f;
  float pendingHit_ = -1.0f;  ///< time to the blow of the swing under way; < 0: none
  float detectTimer_ = 0.0f;
  int waypointIndex_ = 0;
  bool haveMoveGoal_ = false;  ///< the agent was sent to moveGoal_
  engine::Vector3 moveGoal_{0.0f};
  bool halted_ = false;
  bool ordersChanged_ = true;
  bool aiAnimating_ = true;  ///< false while someone else has the agent (manual control)
};

/// The kit's sounds on an enemy: the hurt and death clips the game plays, and growls the kit plays
/// now and then while the enemy hunts its target.
class EnemySounds : public engine::Component {
 public:
  engine::Asset<engine::AudioClip> hurtClip;
  engine::Asset<engine::AudioClip> deathClip;
  std::vector<engine::Asset<engine::AudioClip>> growlClips;
  engine::Vector2 growlInterval{5.0f, 11.0f};  ///< random wait between growls [s]
  float growlVolume = 0.7f;

  void Start() override;
  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  float wait_ = 0.0f;
  engine::Random rng_ = engine::Random::ForObject("EnemySounds", *this);
};

/// Registers EnemyAI, BodyPartHitbox, Ragdoll and EnemySounds, plus the engine components the
/// zombie templates use (physics, navigation, animation, audio, render). Safe to call again.
void RegisterEnemyAiComponents();

}  // namespace kits::ai
