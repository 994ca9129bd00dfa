/*
 * Keeps the player's health and runs the step from zero health to death or revival. Damage from
 * all entry points ends in Take, which lowers health and reports the hit; Take and SetHealth both
 * go to BeginDeath when health runs out. BeginDeath stops the fighting activities and asks the
 * decider, and Decide applies the answer if it still belongs to the current death. Awake exposes
 * the values through the event handler and blocks new activity starts while the player is not
 * alive.
 */
#include "kits/fps/PlayerDamageHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "kits/fps/PlayerEventHandler.h"

namespace kits::fps {

void PlayerDamageHandler::Awake() {
  // A negative value stands for full health. This has to precede the min below, which would let -1
  // through.
  if (health < 0.0f) health = maxHealth;
  health = std::min(health, maxHealth);
  handler_ = PlayerEventHandler::Require(*this);
  if (!handler_) return;
  PlayerEventHandler& h = *handler_;
  h.Health.Bind([this] { return health; }, [this](const float& v) { SetHealth(v); });
  h.MaxHealth.Bind([this] { return maxHealth; },
                   [this](const float& v) {
                     // Rejects zero, negative and NaN maximums and keeps the old one.
                     if (!(v > 0.0f)) return;
                     maxHealth = v;
                     // Lowering the maximum pulls health down with it, 80 becoming 60 for a new
                     // maximum of 60; raising it does not heal.
                     health = std::min(health, maxHealth);
                   });
  // Neither a dying nor a dead player fights.
  for (Activity* a : {&h.Attack, &h.Reload, &h.Zoom}) ids_.push_back(a->AddStartCondition([this] { return alive(); }));
}

// The bound functions capture this object, so they must be taken off the handler before it goes
// away.
void PlayerDamageHandler::OnDestroy() {
  if (!handler_) return;
  handler_->Health.Unbind();
  handler_->MaxHealth.Unbind();
  for (int id : ids_)
    for (Activity* a : {&handler_->Attack, &handler_->Reload, &handler_->Zoom}) a->Remove(id);
}

bool PlayerDamageHandler::dead() const { return handler_ && handler_->Dead.Active(); }

HitSide PlayerDamageHandler::SideOf(const engine::Vector3& worldPoint) const {
  engine::Vector3 local = transform()->InverseTransformDirection(worldPoint - transform()->position());
  float flat = std::sqrt(local.x * local.x + local.z * local.z);
  // A source right above or below has no horizontal direction to judge.
  if (flat < 1e-4f) return HitSide::None;
  // Straight ahead (seen) or straight behind (neither side) gives no hint.
  if (std::abs(local.x) <= flat * std::sin(sideDeadAngle * engine::Mathf::Deg2Rad)) return HitSide::None;
  // With the default 20 degrees, a point 1 m right and 2 m ahead has a flat distance of 2.24 and a
  // limit of 0.76, so it reports Right. At 3 m ahead the limit is 1.08 and it reports None.
  return local.x < 0.0f ? HitSide::Left : HitSide::Right;
}

HitSide PlayerDamageHandler::Damage(float amount) { return Take(amount, HitSide::None); }

HitSide PlayerDamageHandler::Damage(float amount, const engine::Vector3& sourcePosition) {
  return Take(amount, SideOf(sourcePosition));
}

void PlayerDamageHandler::ApplyDamage(const DamageInfo& info) {
  // A source under the player's own root is passed over, because its position would say nothing
  // about where the hit came from; the direction is used instead, if there is one.
  if (info.source && info.source->transform()->root() != transform()->root())
    Damage(info.amount, info.source->transform()->position());
  else if (info.direction != engine::Vector3(0.0f))
    Damage(info.amount, info.point - info.direction);
  else
    Damage(info.amount);
}

HitSide PlayerDamageHandler::Take(float amount, HitSide side) {
  // NaN or negative damage is a caller's bug; it must not heal or poison the health value.
  if (!(amount > 0.0f) || !alive()) return HitSide::None;
  health = std::max(0.0f, health - amount);
  // The listener runs before death begins and may change health, for example through Revive, so
  // the next line tests health and alive() again.
  if (onDamaged) onDamaged({amount, side, health});
  if (health <= 0.0f && alive()) BeginDeath();
  return side;
}

void PlayerDamageHandler::SetHealth(float value) {
  if (std::isnan(value)) return;
  // A positive value does not end dying. It is kept for a revival, and Decide sets it back to 0 if
  // the death stands.
  if (value > 0.0f) {
    health = std::min(value, maxHealth);
    return;
  }
  health = 0.0f;
  if (alive()) BeginDeath();
}

void PlayerDamageHandler::BeginDeath() {
  health = 0.0f;
  // The state and the decision number are set before any outside code runs, so alive() is already
  // false for it and a decider may answer at once, inside its own call.
  dying_ = true;
  unsigned decision = ++decision_;
  if (handler_) {
    handler_->Attack.Stop();
    handler_->Reload.Stop();
    handler_->Zoom.Stop();
  }
  if (!deathDecider) {
    Decide(decision, false);
    return;
  }
  // The answer can arrive after this component is gone, so the continuation holds a Ref and checks
  // it instead of capturing this.
  engine::Ref<PlayerDamageHandler> self(this);
  deathDecider([self, decision](bool revived) {
    if (PlayerDamageHandler* h = self.get()) h->Decide(decision, revived);
  });
}

void PlayerDamageHandler::Decide(unsigned decision, bool revived) {
  if (decision != decision_ || !dying_) return;  // an old or repeated answer
  dying_ = false;
  if (revived) {
    // Health set to a positive value while waiting is kept; otherwise the revival is a full one.
    if (health <= 0.0f) health = maxHealth;
    return;
  }
  health = 0.0f;
  if (handler_) handler_->Dead.Start();
}

void PlayerDamageHandler::Revive(float newHealth) {
  if (dying_) ++decision_;  // a pending decision no longer applies
  dying_ = false;
  // Health is restored before Dead stops, so code reacting to the stop reads the new value. NaN
  // gives full health.
  health = std::isnan(newHealth) ? maxHealth : engine::Mathf::Clamp(newHealth, 1.0f, maxHealth);
  if (handler_) handler_->Dead.Stop();
}

void PlayerDamageHandler::Serialize(engine::Archive& ar) {
  ar.Field("maxHealth", maxHealth);
  ar.Field("health", health);
  ar.Field("sideDeadAngle", sideDeadAngle);
  if (!ar.IsReading()) return;
  if (!(maxHealth > 0.0f)) throw engine::SerializeError(ar.where() + ".maxHealth: expected a number > 0");
  if (!(health == -1.0f || (health >= 0.0f && health <= maxHealth)))
    throw engine::SerializeError(ar.where() + ".health: expected -1 (full) or 0 to maxHealth");
  if (!(sideDeadAngle >= 0.0f && sideDeadAngle < 90.0f))
    throw engine::SerializeError(ar.where() + ".sideDeadAngle: expected 0 to 90 degrees");
}

}  // namespace kits::fps
