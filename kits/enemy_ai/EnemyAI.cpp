/*
 * Runs a navmesh enemy from noticing a target to dying and being reused, along with its hit boxes
 * and growls. Each frame Update settles whether the body is dead, moved by someone else or
 * stunned, then looks for a target and hands over to combat or wandering; both steer through
 * MoveTo and Halt and end in Animate. Damage enters through ApplyDamage, which lowers health,
 * starts a flinch or Die, and calls the callbacks last. The agent's stop flag, its goal and the
 * animator values are mirrored in members so that unchanged orders are not sent again, so code
 * that changes the agent or animator directly must reset those mirrors too.
 */
#include "kits/enemy_ai/EnemyAI.h"

#include <cmath>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/image/Texture.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Renderer.h"
#include "kits/enemy_ai/CombatText.h"
#include "kits/enemy_ai/Ragdoll.h"

namespace kits::ai {

using namespace engine;

namespace {

// Indexed by Param: Start stores the hash of name p in slot p, and SetParam reads the same slot,
// so the order must match the enum.
constexpr const char* kParamNames[] = {"Walk", "Run", "StraightRun", "Attack", "Dead"};
// Flags other people's scripts set on the zombie controller (spawn jumps, fainting) that a reset clears.
constexpr const char* kResetBools[] = {"Jump01", "Jump02", "Jump03", "Dead", "Faint", "Walk Backwards"};
// Ground speeds the gait clips were drawn for [m/s]; the animator is sped up or slowed to match.
constexpr float kWalkClipSpeed = 1.0f;
constexpr float kRunClipSpeed = 3.0f;

// Height is ignored, so a target on a ledge straight above counts as distance 0.
float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

std::string Describe(const Component* c) {
  return c->gameObject() ? c->gameObject()->transform()->GetPath() : std::string("?");
}

}  // namespace

// The side is seen from the target, by the yaw from its forward to the attacker. With forward
// (0,0,1) and the attacker at +3 x, +1 z, atan2(3, 1) is about 72 degrees: Right. Exactly 45 still
// counts as Front and exactly 135 as Back.
HitSide SideOf(const Vector3& targetPosition, const Vector3& targetForward, const Vector3& attackerPosition) {
  const Vector3 d = Flat(attackerPosition - targetPosition);
  const Vector3 f = Vec3::Normalized(Flat(targetForward));
  // Attacker on the same spot, or a forward that points straight up or down: there is no angle to
  // measure, so Front is the answer.
  if (glm::length(d) < 1e-4f || glm::length(f) < 0.5f) return HitSide::Front;
  const Vector3 right(f.z, 0.0f, -f.x);  // +90 degrees of yaw from forward
  const float angle = std::atan2(glm::dot(d, right), glm::dot(d, f)) * Mathf::Rad2Deg;
  if (std::fabs(angle) <= 45.0f) return HitSide::Front;
  if (std::fabs(angle) >= 135.0f) return HitSide::Back;
  return angle > 0.0f ? HitSide::Right : HitSide::Left;
}

// ---- BodyPartHitbox ----------------------------------------------------------------------------

EnemyAI* BodyPartHitbox::Owner() {
  // Looked up on first need and then kept; an owner that is already set, by hand or by
  // EnemyAI::FindParts, wins over the search through the parents.
  if (!owner && gameObject()) owner = gameObject()->GetComponentInParent<EnemyAI>();
  return owner.get();
}

// Looks on the collider's own object only, not its parents. A null collider gives nullptr.
BodyPartHitbox* BodyPartHitbox::FromCollider(const Collider* collider) {
  return collider && collider->gameObject() ? collider->gameObject()->GetComponent<BodyPartHitbox>() : nullptr;
}

void BodyPartHitbox::Awake() {
  // NaN fails every comparison, so it needs the isfinite test; zero is allowed.
  if (!std::isfinite(damageFactor) || damageFactor < 0.0f) {
    Debug::LogWarning("BodyPartHitbox on '" + Describe(this) + "': damageFactor must be >= 0; using 1");
    damageFactor = 1.0f;
  }
  // Called for its side effect: it fills the cached owner.
  Owner();
}

void BodyPartHitbox::Serialize(Archive& ar) {
  ar.Field("damageFactor", damageFactor);
  ar.Field("bodyPart", bodyPart);
  ar.Field("owner", owner);
}

// ---- EnemyAI: orders ---------------------------------------------------------------------------

void EnemyAI::SetWaypoints(std::vector<Vector3> points) {
  // Forgetting the move goal makes the next MoveTo send a path even if the new point is within 0.3
  // m of the old one. The mode is left alone, so the points are walked only in Patrol mode.
  waypoints = std::move(points);
  waypointIndex_ = 0;
  haveMoveGoal_ = false;
}

void EnemyAI::SetWanderMode(WanderMode mode) {
  if (mode != wanderMode) haveMoveGoal_ = false;
  wanderMode = mode;
}

// Takes effect in UpdateWander, so an enemy that has a combat target finishes with that first.
void EnemyAI::SetDestination(const Vector3& point) {
  destination = point;
  wanderMode = WanderMode::Destination;
  haveMoveGoal_ = false;
}

void EnemyAI::SetCombatTarget(Transform* t) {
  if (t == transform()) t = nullptr;  // never its own target
  target = t;
  haveMoveGoal_ = false;
  // Without a target the swing under way is dropped, or its countdown would resume against
  // whichever target comes next.
  if (!t) pendingHit_ = -1.0f;
}

void EnemyAI::SetStartHealth(float hp) {
  if (!std::isfinite(hp) || hp <= 0.0f) {
    Debug::LogWarning("EnemyAI.SetStartHealth on '" + Describe(this) + "': health must be a finite number > 0, got " +
                      std::to_string(hp) + "; unchanged");
    return;
  }
  // Sets the maximum and refills to it.
  startHealth = health = hp;
}

void EnemyAI::StopMovement(float seconds) {
  if (dead_) return;
  // A negative or non-finite time means the default stun.
  const float s = seconds < 0.0f || !std::isfinite(seconds) ? hitStunTime : seconds;
  // Stuns do not add up and a short one never cuts a long one: with 0.5 s left, a call with 0.2
  // leaves 0.5.
  stunTime_ = std::max(stunTime_, s);
  pendingHit_ = -1.0f;  // a flinch spoils the swing
  if (AgentUsable()) Halt();
}

void EnemyAI::ShowHealthBar(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) return;
  healthBarTime_ = std::max(healthBarTime_, seconds);
}

Vector3 EnemyAI::healthBarPosition() const {
  Transform* t = transform();
  // Scales with the body: a height of 2 on an enemy scaled 1.5 puts the bar 3 m above its origin.
  return t->position() + Vector3(0.0f, healthBarHeight * t->lossyScale().y, 0.0f);
}

// ---- EnemyAI: damage ---------------------------------------------------------------------------

float EnemyAI::ApplyDamage(float amount, const Vector3& attackerPosition, float ragdollForce,
                           std::span<const int> parts) {
  // The result is the current health in every case, also when the hit is ignored. Zero damage is
  // accepted: it can start a chase and calls onDamaged, but causes no flinch.
  if (!std::isfinite(amount) || amount < 0.0f) {
    Debug::LogWarning("EnemyAI.ApplyDamage on '" + Describe(this) + "': damage must be a finite number >= 0, got " +
                      std::to_string(amount) + "; ignored");
    return health;
  }
  if (dead_) return health;
  if (!std::isfinite(ragdollForce) || ragdollForce < 0.0f) ragdollForce = 0.0f;

  DamageEvent ev;
  ev.enemy = this;
  ev.amount = amount;
  ev.healthBefore = health;
  ev.attackerPosition = attackerPosition;
  // Health stops at 0 while the event keeps the full amount: 45 damage on 30 health reports amount
  // 45, from 30 to 0, killed.
  health = std::max(0.0f, health - amount);
  ev.healthAfter = health;
  ev.killed = health <= 0.0f;

  if (ev.killed) {
    Die(attackerPosition, ragdollForce, parts);
  } else {
    // A radius of -1 lifts the range limit in Detect, so a shot from beyond detectionRadius still
    // draws the enemy.
    if (chaseWhenDamaged && !target)
      if (Transform* t = Detect(-1.0f)) SetCombatTarget(t);
    if (ragdoll_ && amount > 0.0f) {
      Vector3 away = Vec3::Normalized(Flat(transform()->position() - attackerPosition));
      // An attacker straight above or on the same spot gives no flat direction, so the push goes
      // backwards from the enemy's own facing.
      if (glm::length(away) < 0.5f) away = -Flat(transform()->forward());
      // Used when the caller names no part: the hit goes to the chest, the last one found if there
      // are several. The span points at this local array, so it is valid only during this call.
      int chest[1] = {-1};
      std::span<const int> hit = parts;
      if (hit.empty()) {
        for (size_t i = 0; i < ragdoll_->parts().size(); ++i)
          if (ragdoll_->parts()[i]->bodyPart == kChest) chest[0] = static_cast<int>(i);
        if (chest[0] >= 0) hit = chest;
      }
      ragdoll_->HitReaction(hit, away * ragdollForce);
    }
  }
  // Callbacks come after all state has changed, so they see the final health and isDead(). The
  // return reads health again and so includes what a callback did to it.
  if (onDamaged) onDamaged(ev);
  if (ev.killed && onDeath) onDeath(*this);
  return health;
}

// Does not call onDeath; ApplyDamage does that once this has finished.
void EnemyAI::Die(const Vector3& attackerPosition, float ragdollForce, std::span<const int> parts) {
  dead_ = true;
  state_ = AIState::Dead;
  pendingHit_ = -1.0f;
  stunTime_ = 0.0f;
  healthBarTime_ = 0.0f;
  // The path is reset only on an active agent, then the agent is switched off so that it no longer
  // steers the body.
  if (agent_ && agent_->enabled()) {
    if (agent_->isActiveAndEnabled()) agent_->ResetPath();
    agent_->SetEnabled(false);
  }
  halted_ = false;
  haveMoveGoal_ = false;
  SetHitboxLayer(kBodyColliderInactiveLayer);
  SetShadows(false);  // a body on the ground casts no blob under where it stood
  // The ragdoll or the Dead animation, not both: the animator flags are the fallback for enemies
  // without a ragdoll or with ragdollOnDeath off.
  if (ragdollOnDeath && ragdoll_) {
    Vector3 away = Vec3::Normalized(Flat(transform()->position() - attackerPosition));
    if (glm::length(away) < 0.5f) away = -Flat(transform()->forward());  // no attacker side: fall on its back
    ragdoll_->RagdollDeath(parts, away * ragdollForce);
  } else if (animator_) {
    // The gait flags go down before Dead goes up, so no walk or run flag is left set beside it.
    SetParam(kWalk, false);
    SetParam(kRun, false);
    SetParam(kStraightRun, false);
    SetParam(kDead, true);
  }
}

void EnemyAI::SetHitboxLayer(int layer) {
  // Reaches the hit boxes FindParts collected; one added after Start keeps its own layer.
  for (BodyPartHitbox* h : hitboxes_)
    if (h && h->gameObject()) h->gameObject()->layer = layer;
}

void EnemyAI::SetShadows(bool on) {
  for (BlobShadow* s : shadows_)
    if (s) s->SetEnabled(on);
}

// While on, the agent is disabled so it cannot pull the body back, and Update leaves the enemy
// idle. Switching off enables the agent first and then warps it to wherever the body was left.
void EnemyAI::SetManualControl(bool on) {
  manualControl_ = on;
  if (!agent_) return;
  if (on) {
    if (agent_->enabled()) {
      if (agent_->isActiveAndEnabled()) agent_->ResetPath();
      agent_->SetEnabled(false);
    }
    haveMoveGoal_ = false;
    halted_ = false;
    return;
  }
  // A corpse leaves manual control but its agent stays off.
  if (dead_) return;
  agent_->SetEnabled(true);
  if (agent_->isActiveAndEnabled()) agent_->Warp(transform()->position());
}

void EnemyAI::Respawn() {
  // The pool has put the body where it is wanted; standing it up must not move it (the ragdoll's
  // reset stands it where it fell), and the agent joins there as a new one's would, not warped onto
  // the nearest navmesh (a jump point stands off it).
  Transform* t = transform();
  const Vector3 position = t->position();
  const Quaternion rotation = t->rotation();
  if (ragdoll_) ragdoll_->ResetRagdoll();
  t->SetPositionAndRotation(position, rotation);
  // Cleared before ResetAI on purpose: its branch for the dead would warp the agent, which must
  // not happen here.
  dead_ = false;
  health = startHealth;
  SetHitboxLayer(kBodyColliderLayer);
  if (agent_) agent_->SetEnabled(true);
  manualControl_ = false;
  ResetAI();
  if (animator_) {
    animator_->SetEnabled(true);
    animator_->ResetToDefault();
  }
  SetShadows(true);
  healthBarTime_ = 0.0f;
  target.reset();
  waypoints.clear();
  waypointIndex_ = 0;
  // Back to the mode seen in Awake, whatever orders were given in the last life.
  wanderMode = builtWanderMode_;
  // The old destination would send a Destination-mode enemy walking off; its own position makes it
  // stand.
  destination = position;
  birthPoint = position;
  aiAnimating_ = true;
}

// Clears the animator flags, timers and move goal, and revives a dead enemy in place. Target,
// waypoints and wander mode are kept, unlike in Respawn.
void EnemyAI::ResetAI() {
  if (dead_) {
    dead_ = false;
    health = startHealth;
    if (ragdoll_) ragdoll_->ResetRagdoll();
    SetHitboxLayer(kBodyColliderLayer);
    if (agent_) {
      agent_->SetEnabled(true);
      if (agent_->isActiveAndEnabled()) agent_->Warp(transform()->position());
    }
  }
  if (animator_ && animator_->controller) {
    // Controllers differ, so each flag is set only where the parameter exists.
    for (const char* name : kResetBools)
      if (animator_->HasParameter(name)) animator_->SetBool(name, false);
    if (hasParam_[kAttack]) animator_->ResetTrigger(paramHash_[kAttack]);
  }
  for (auto& v : paramValue_) v = -1;  // written afresh next frame
  // Animate's speeds are between 0.6 and 1.6, so -1 is always far enough off to force a write.
  lastAnimSpeed_ = -1.0f;
  attackCooldown_ = 0.0f;
  pendingHit_ = -1.0f;
  stunTime_ = 0.0f;
  // The agent must be released while halted_ still tells that it was stopped.
  if (halted_ && AgentUsable()) agent_->SetIsStopped(false);
  halted_ = false;
  haveMoveGoal_ = false;
  state_ = AIState::Idle;
}

// ---- EnemyAI: lifecycle ------------------------------------------------------------------------

void EnemyAI::FindParts() {
  // Runs in Awake and again in Start, so parts added between the two are picked up. An animator on
  // the enemy itself wins over one on a child.
  agent_ = GetComponent<NavMeshAgent>();
  animator_ = GetComponent<Animator>();
  if (!animator_) animator_ = gameObject()->GetComponentInChildren<Animator>(true);
  ragdoll_ = GetComponent<Ragdoll>();
  hitboxes_ = gameObject()->GetComponentsInChildren<BodyPartHitbox>(true);
  shadows_ = gameObject()->GetComponentsInChildren<BlobShadow>(true);
  for (BodyPartHitbox* h : hitboxes_)
    if (!h->owner) h->owner = this;
}

void EnemyAI::Awake() {
  birthPoint = transform()->position();
  if (!std::isfinite(startHealth) || startHealth <= 0.0f) {
    Debug::LogWarning("EnemyAI on '" + Describe(this) + "': startHealth must be > 0; using 100");
    startHealth = 100.0f;
  }
  // A lower starting health is kept: 40 of 100 stays 40, while 150 or NaN becomes 100.
  if (!std::isfinite(health) || health > startHealth) health = startHealth;
  // Written as a negation so that NaN is caught along with zero and negatives.
  if (!(attackInterval > 0.0f)) attackInterval = 1.0f;
  builtWanderMode_ = wanderMode;
  FindParts();
  // Spread the noticing checks of a wave spawned together over a few frames.
  detectTimer_ = 0.05f * float(GetInstanceID() % 5);
}

void EnemyAI::OnEnable() { Engine::Current().Service<EnemyAiSystem>().Add(this); }

void EnemyAI::OnDisable() {
  // Either may be missing, as at shutdown; then there is no list to leave.
  if (Engine* e = Engine::TryCurrent())
    if (auto* s = e->FindService<EnemyAiSystem>()) s->Remove(this);
}

void EnemyAI::Start() {
  FindParts();
  // Parameters are looked up once. Without an animator or controller at this point every hasParam_
  // is false and SetParam does nothing.
  for (int p = 0; p < kParamCount; ++p) {
    paramHash_[p] = Animator::StringToHash(kParamNames[p]);
    hasParam_[p] = animator_ && animator_->controller && animator_->HasParameter(kParamNames[p]);
  }
}

bool EnemyAI::AgentUsable() const { return agent_ && agent_->isActiveAndEnabled(); }

void EnemyAI::Update() {
  const float dt = Time::deltaTime();
  if (healthBarTime_ > 0.0f) healthBarTime_ = std::max(0.0f, healthBarTime_ - dt);
  if (dead_) return;
  if (manualControl_ || !AgentUsable()) {
    // Someone else moves the body (a scripted jump): stay out of the agent and the animator.
    aiAnimating_ = false;
    haveMoveGoal_ = false;
    halted_ = false;
    state_ = AIState::Idle;
    return;
  }
  // Whoever moved the body may also have changed the animator, so the remembered values are
  // dropped and the next Animate writes them all.
  if (!aiAnimating_) {
    aiAnimating_ = true;
    for (auto& v : paramValue_) v = -1;
    lastAnimSpeed_ = -1.0f;
  }
  // Written each frame, so a change of movementState or speed takes effect at once; Animate reads
  // it back to pace the clips.
  agent_->speed = movementState == MovementState::Run ? runSpeed : walkSpeed;
  if (attackCooldown_ > 0.0f) attackCooldown_ -= dt;

  // A stun skips noticing, moving and attacking, but the attack cooldown above keeps running
  // through it.
  if (stunTime_ > 0.0f) {
    stunTime_ -= dt;
    Halt();
    Animate(false);
    return;
  }

  // Comes before the target is read, so one noticed in this frame is acted on in this frame.
  UpdateTargeting(dt);
  Transform* t = target.get();
  // A target that was switched off is let go, and the goal with it, so that wandering sends its
  // own path.
  if (t && !t->gameObject()->activeInHierarchy()) {
    target.reset();
    t = nullptr;
    haveMoveGoal_ = false;
  }
  if (t)
    UpdateCombat(dt, t);
  else
    UpdateWander();
}

void EnemyAI::UpdateTargeting(float dt) {
  // Noticing never replaces a target the enemy already has.
  if (target || detectionTag.empty() || !(detectionRadius > 0.0f)) return;
  detectTimer_ -= dt;
  if (detectTimer_ > 0.0f) return;
  detectTimer_ = 0.25f;
  if (Transform* t = Detect(detectionRadius)) SetCombatTarget(t);
}

// A negative radius means any distance. The tag lookup is shared by all enemies through
// EnemyAiSystem, so many callers do not each search the scene.
Transform* EnemyAI::Detect(float radius) const {
  if (detectionTag.empty()) return nullptr;
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  Transform* t = e->Service<EnemyAiSystem>().FindTagged(detectionTag);
  if (!t || t == transform()) return nullptr;
  if (radius >= 0.0f && FlatDistance(t->position(), transform()->position()) > radius) return nullptr;
  return t;
}

void EnemyAI::UpdateCombat(float dt, Transform* t) {
  const Vector3 here = transform()->position();
  const Vector3 there = t->position();
  const float distance = FlatDistance(here, there);
  // Stops a little inside the range, at 1.7 m for an attackRange of 2, so the agent does not rest
  // just short of striking distance.
  agent_->stoppingDistance = std::max(0.0f, attackRange - 0.3f);

  // Negative means no swing under way. The distance is checked when the blow lands, not when it
  // starts, so a target that has stepped out of attackRange + attackReach is missed.
  if (pendingHit_ >= 0.0f) {
    pendingHit_ -= dt;
    if (pendingHit_ < 0.0f && distance <= attackRange + attackReach && onAttackPlayer) {
      AttackHit hit;
      hit.attacker = this;
      hit.target = t;
      hit.side = SideOf(there, t->forward(), here);
      hit.damage = attackDamage;
      onAttackPlayer(hit);
      if (dead_) return;  // the callback may have killed it
    }
  }
  // A little slack once attacking, so a target on the edge of reach does not make it stutter.
  const float reach = attackRange + (state_ == AIState::Attack ? 0.3f : 0.0f);
  // A swing under way holds the enemy in place even if the target has left its reach. With
  // attackRange 2, an attack starts at 2 m and goes on up to 2.3 m.
  if (distance <= reach || pendingHit_ >= 0.0f) {
    state_ = AIState::Attack;
    Halt();
    FaceTowards(there, dt);
    Animate(false);
    if (attackCooldown_ <= 0.0f && pendingHit_ < 0.0f) {
      TriggerAttack();
      // The interval counts from the start of one swing to the start of the next.
      attackCooldown_ = attackInterval;
      // Clamped to 0 because a negative delay would read as no swing; a delay of 0 lands on the
      // next frame that passes time.
      pendingHit_ = std::max(0.0f, attackHitDelay);
    }
    return;
  }
  state_ = AIState::Chase;
  MoveTo(there, false);
  Animate(true);
}

void EnemyAI::UpdateWander() {
  // Combat leaves its own stopping distance on the agent; a wanderer should walk right up to its
  // point. In the switch, break means stand idle and return means keep moving.
  agent_->stoppingDistance = 0.0f;
  const Vector3 here = transform()->position();
  switch (wanderMode) {
    case WanderMode::Patrol: {
      if (waypoints.empty()) break;
      // The list can be changed without SetWaypoints, which leaves the index past its end.
      if (waypointIndex_ < 0 || waypointIndex_ >= static_cast<int>(waypoints.size())) waypointIndex_ = 0;
      if (FlatDistance(here, waypoints[waypointIndex_]) <= waypointRadius) {
        if (waypointIndex_ + 1 < static_cast<int>(waypoints.size())) {
          ++waypointIndex_;
        } else if (loopWaypoints) {
          waypointIndex_ = 0;
        } else {
          break;  // the last point of an open route: stay
        }
      }
      state_ = AIState::Patrol;
      MoveTo(waypoints[waypointIndex_], false);
      Animate(true);
      return;
    }
    case WanderMode::Destination:
      // Closer than a patrol point, but never under 0.3 m: a waypointRadius of 1 gives 0.5, one of
      // 0.4 gives 0.3.
      if (FlatDistance(here, destination) <= std::max(0.3f, waypointRadius * 0.5f)) break;
      state_ = AIState::MoveToDestination;
      MoveTo(destination, false);
      Animate(true);
      return;
    case WanderMode::Stationary: break;
  }
  state_ = AIState::Idle;
  Halt();
  Animate(false);
}

void EnemyAI::MoveTo(const Vector3& point, bool force) {
  // Comes before the early return below, or an enemy halted on its way to an unchanged goal would
  // stay stopped.
  if (halted_) {
    agent_->SetIsStopped(false);
    halted_ = false;
  }
  // Small moves of a goal (a walking player) slide the path end; the agent handles that cheaply.
  if (!force && haveMoveGoal_ && glm::length(point - moveGoal_) < 0.3f) return;
  // If the agent refuses the point, this stays false: the next frame tries again and Animate shows
  // the enemy standing.
  haveMoveGoal_ = agent_->SetDestination(point);
  // Holds the last point sent, not the last one asked for, so small steps add up: two of 0.2 m in
  // one direction make 0.4 and send a new path.
  moveGoal_ = point;
}

// Callers check that the agent is usable; repeated calls cost nothing.
void EnemyAI::Halt() {
  if (halted_) return;
  agent_->SetIsStopped(true);
  halted_ = true;
}

void EnemyAI::FaceTowards(const Vector3& point, float dt) {
  // Flattened, so the enemy turns but never tilts towards a higher or lower target.
  const Vector3 d = Flat(point - transform()->position());
  if (glm::length(d) < 1e-3f) return;
  const Quaternion want = Quat::LookRotation(d, Vec3::up);
  const Quaternion now = transform()->rotation();
  const float angle = Quat::Angle(now, want);
  if (angle < 0.5f) return;
  const float step = turnSpeed * dt;
  // Turns at a steady rate: at 360 degrees/s and 1/60 s the step is 6, so 60 degrees left gives a
  // Slerp share of 0.1. The last step lands exactly.
  transform()->SetRotation(step >= angle ? want : Quat::Slerp(now, want, step / angle));
}

void EnemyAI::SetParam(Param p, bool value) {
  if (!animator_ || !hasParam_[p]) return;
  const int8_t v = value ? 1 : 0;
  // paramValue_ is 0 or 1 once written and -1 when unknown, which matches neither and lets the
  // write through.
  if (paramValue_[p] == v) return;
  paramValue_[p] = v;
  animator_->SetBool(paramHash_[p], value);
}

void EnemyAI::TriggerAttack() {
  // Only the animation depends on this; the blow itself is timed by pendingHit_ and lands without
  // it.
  if (animator_ && hasParam_[kAttack]) animator_->SetTrigger(paramHash_[kAttack]);
}

// Reads halted_ and haveMoveGoal_, so call it after MoveTo or Halt.
void EnemyAI::Animate(bool wantsToMove) {
  bool moving = wantsToMove && !halted_ && haveMoveGoal_;
  // Still counts as moving while there is speed or more than 0.2 m to go, so the gait does not
  // drop out as the agent sets off.
  if (moving) moving = glm::length(Flat(agent_->velocity())) > 0.05f || agent_->remainingDistance() > 0.2f;
  const bool run = movementState == MovementState::Run;
  SetParam(kWalk, moving && !run);
  SetParam(kRun, moving && run && !useStraightRun);
  SetParam(kStraightRun, moving && run && useStraightRun);
  if (!animator_) return;
  float speed = 1.0f;
  // A run at 4.5 m/s plays at 4.5 / 3 = 1.5; 6 m/s would give 2 and is held at 1.6.
  if (moving) speed = Mathf::Clamp(agent_->speed / (run ? kRunClipSpeed : kWalkClipSpeed), 0.6f, 1.6f);
  if (std::fabs(speed - lastAnimSpeed_) > 0.02f) {
    animator_->speed = speed;
    lastAnimSpeed_ = speed;
  }
}

// Settings, health and target are stored; the timers, the swing under way and the dead flag are
// not.
void EnemyAI::Serialize(Archive& ar) {
  ar.Field("startHealth", startHealth);
  ar.Field("health", health);
  ar.Field("walkSpeed", walkSpeed);
  ar.Field("runSpeed", runSpeed);
  ar.Field("useStraightRun", useStraightRun);
  ar.Field("movementState", movementState);
  ar.Field("turnSpeed", turnSpeed);
  ar.Field("birthPoint", birthPoint);
  ar.Field("wanderMode", wanderMode);
  ar.Field("waypoints", waypoints);
  ar.Field("loopWaypoints", loopWaypoints);
  ar.Field("waypointRadius", waypointRadius);
  ar.Field("destination", destination);
  ar.Field("target", target);
  ar.Field("detectionTag", detectionTag);
  ar.Field("detectionRadius", detectionRadius);
  ar.Field("chaseWhenDamaged", chaseWhenDamaged);
  ar.Field("attackRange", attackRange);
  ar.Field("attackInterval", attackInterval);
  ar.Field("attackDamage", attackDamage);
  ar.Field("attackHitDelay", attackHitDelay);
  ar.Field("attackReach", attackReach);
  ar.Field("hitStunTime", hitStunTime);
  ar.Field("ragdollOnDeath", ragdollOnDeath);
  ar.Field("healthBarHeight", healthBarHeight);
}

// ---- EnemySounds ---------------------------------------------------------------------------------

void EnemySounds::Start() { wait_ = rng_.Range(growlInterval.x, growlInterval.y); }

void EnemySounds::Update() {
  if (growlClips.empty()) return;
  auto* ai = GetComponent<EnemyAI>();
  // The countdown stands still outside Chase and Attack, so the rest of the wait carries over to
  // the next chase.
  if (!ai || ai->isDead() || (ai->state() != AIState::Chase && ai->state() != AIState::Attack)) return;
  wait_ -= Time::deltaTime();
  if (wait_ > 0.0f) return;
  // Drawn before playing, so a missing clip or source just skips this growl.
  wait_ = rng_.Range(growlInterval.x, growlInterval.y);
  const auto& clip = growlClips[rng_.Index(static_cast<uint32_t>(growlClips.size()))];
  if (auto* source = GetComponent<AudioSource>(); source && clip.ptr) source->PlayOneShot(clip.ptr, growlVolume);
}

void EnemySounds::Serialize(Archive& ar) {
  ar.Field("hurtClip", hurtClip);
  ar.Field("deathClip", deathClip);
  ar.Field("growlClips", growlClips);
  ar.Field("growlInterval", growlInterval);
  ar.Field("growlVolume", growlVolume);
}

// ---- registration --------------------------------------------------------------------------------

void RegisterEnemyAiComponents() {
  // The kit's components use these engine ones, so this single call registers both.
  RegisterImageResources();
  RegisterPhysicsComponents();
  RegisterNavComponents();
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterRenderComponents();
  auto& r = ComponentRegistry::Instance();
  r.Register<EnemyAI>("EnemyAI");
  r.Register<BodyPartHitbox>("BodyPartHitbox");
  r.Register<Ragdoll>("Ragdoll");
  r.Register<EnemySounds>("EnemySounds");
}

}  // namespace kits::ai
