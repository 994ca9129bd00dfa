/*
 * Applies a blast to what surrounds it and runs the fuse that sets it off. Explode gathers
 * colliders in a sphere, drops its own and those in cover, then pushes rigid bodies and damages
 * receivers, each with its own duplicate check. Grenade clears the exploded flag and starts the
 * fuse on enabling; Detonate reads that flag, explodes and puts the object away.
 */
#include "kits/fps/Explosion.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "kits/fps/PlayerController.h"
#include "kits/pool/SpawnPool.h"

namespace kits::fps {

using engine::Vector3;

namespace {
// Colliders on different limbs of one character lead to the same pointer, which the cover and
// duplicate checks compare.
IDamageReceiver* ReceiverOf(const engine::Collider* c) {
  return c ? c->gameObject()->GetComponentInParent<IDamageReceiver>() : nullptr;
}
}  // namespace

// The first entry in hits_ outside the blast's own hierarchy decides. The ray reaches 1 m past the
// radius because a collider touching the sphere can have its middle or top outside it.
bool Explosion::SeenAlong(const Vector3& origin, const Vector3& to, engine::Collider* target,
                          IDamageReceiver* receiver) {
  Vector3 dir = to - origin;
  // A point at the origin gives no direction to cast along, so it counts as seen.
  if (glm::length(dir) < 1e-4f) return true;
  engine::Physics::RaycastNonAlloc(origin, dir, hits_, radius + 1.0f, layerMask,
                                   engine::QueryTriggerInteraction::Ignore);
  const engine::Transform* ownRoot = transform()->root();
  for (const auto& hit : hits_) {
    if (!hit.collider || hit.collider->transform()->root() == ownRoot) continue;  // the grenade itself
    // Another collider of the same receiver counts as seeing it, so an arm does not shield the
    // chest behind it.
    return hit.collider == target || (receiver && ReceiverOf(hit.collider) == receiver);
  }
  return true;  // nothing in the way at all
}

bool Explosion::InCover(engine::Collider* target, IDamageReceiver* receiver, const Vector3& origin) {
  engine::Bounds b = target->bounds();
  // A blast inside the target's bounds cannot be blocked, so no rays are needed.
  if (b.Contains(origin)) return false;
  if (SeenAlong(origin, b.center, target, receiver)) return false;
  return !SeenAlong(origin, Vector3(b.center.x, b.max().y, b.center.z), target, receiver);
}

int Explosion::Explode() {
  // Set before any damage goes out: if a receiver detonates this grenade again from ApplyDamage,
  // Detonate finds the flag and returns. Explode itself does not test it.
  exploded_ = true;
  const Vector3 origin = transform()->position();
  const engine::Transform* ownRoot = transform()->root();
  if (effect) Destroy(engine::Instantiate(*effect.get(), origin, engine::Quat::identity), effectSeconds);
  std::vector<engine::Collider*> found =
      engine::Physics::OverlapSphere(origin, radius, layerMask, engine::QueryTriggerInteraction::Ignore);
  std::vector<IDamageReceiver*> damaged;
  std::vector<engine::Rigidbody*> pushed;
  int count = 0;
  for (engine::Collider* c : found) {
    if (!c || c->transform()->root() == ownRoot) continue;
    engine::Rigidbody* rb = c->attachedRigidbody();
    IDamageReceiver* receiver = ReceiverOf(c);
    if (!receiver && !rb) continue;  // walls and floors
    if (allowCover && InCover(c, receiver, origin)) continue;

    engine::Bounds b = c->bounds();
    // Clamping the centre into the box gives the box's nearest point. From inside the box that is
    // the centre itself, so t is 0 and the damage is full.
    Vector3 nearest = glm::clamp(origin, b.min(), b.max());
    float t = engine::Mathf::Clamp01(glm::length(nearest - origin) / radius);
    // AddExplosionForce acts on the whole body, so a body with several colliders is pushed once,
    // even when allowMultiDamage is on.
    if (rb && std::find(pushed.begin(), pushed.end(), rb) == pushed.end()) {
      pushed.push_back(rb);
      rb->AddExplosionForce(force, origin, radius, upwardsModifier, engine::ForceMode::Impulse);
    }
    if (!receiver) continue;
    if (!allowMultiDamage) {
      if (std::find(damaged.begin(), damaged.end(), receiver) != damaged.end()) continue;
      damaged.push_back(receiver);
    }
    Vector3 direction = engine::Vec3::Normalized(b.center - origin);
    // A blast exactly at the bounds' middle has no direction; up keeps the unit vector DamageInfo
    // promises.
    if (direction == Vector3(0.0f)) direction = engine::Vec3::up;
    DamageInfo info;
    // With the defaults and the nearest point 3 m away, t is 0.5: damage is 100 * (1 - 0.5 * 0.5)
    // = 75 and the force below is 8 * 0.5 = 4. At the edge they are 50 and 0.
    info.amount = damage * (1.0f - engine::Mathf::Clamp01(falloff) * t);
    info.point = nearest;
    info.direction = direction;
    info.force = direction * force * (1.0f - t);
    info.source = instigator ? instigator.get() : gameObject();
    if (auto* look = c->gameObject()->GetComponentInParent<PlayerLook>()) look->ShakeCamera(cameraShake);
    receiver->ApplyDamage(info);
    ++count;
  }
  return count;
}

void Explosion::Serialize(engine::Archive& ar) {
  ar.Field("radius", radius);
  ar.Field("damage", damage);
  ar.Field("falloff", falloff);
  ar.Field("force", force);
  ar.Field("upwardsModifier", upwardsModifier);
  ar.Field("layerMask", layerMask);
  ar.Field("allowCover", allowCover);
  ar.Field("allowMultiDamage", allowMultiDamage);
  ar.Field("cameraShake", cameraShake);
  ar.Field("effect", effect);
  ar.Field("effectSeconds", effectSeconds);
  if (!ar.IsReading()) return;
  const std::string& w = ar.where();
  if (!(radius > 0.0f)) throw engine::SerializeError(w + ".radius: expected a number > 0");
  if (!(damage >= 0.0f)) throw engine::SerializeError(w + ".damage: expected a number >= 0");
  if (!(falloff >= 0.0f && falloff <= 1.0f)) throw engine::SerializeError(w + ".falloff: expected 0 to 1");
  if (!(force >= 0.0f)) throw engine::SerializeError(w + ".force: expected a number >= 0");
  if (!(effectSeconds > 0.0f)) throw engine::SerializeError(w + ".effectSeconds: expected a number > 0");
}

void Grenade::OnEnable() {
  // A reused grenade still carries the flag from its last throw, and Detonate would return early
  // on it.
  if (auto* e = GetComponent<Explosion>()) e->ResetExploded();
  fuse_ = Invoke([this] { Detonate(); }, fuseTime);
}

void Grenade::Detonate() {
  // An early call from outside must cancel the pending fuse, or it would fire later on a grenade
  // already put away.
  StopCoroutine(fuse_);
  if (auto* e = GetComponent<Explosion>()) {
    if (e->hasExploded()) return;
    e->Explode();
  }
  engine::GameObject* self = gameObject();
  // The grenade keeps no link to its pool, so each pool is asked; one that no pool spawned is
  // destroyed.
  for (kits::SpawnPool* pool : engine::FindObjectsOfType<kits::SpawnPool>()) {
    if (pool->IsSpawned(self)) {
      pool->Despawn(self);
      return;
    }
  }
  Destroy(self);
}

void Grenade::Serialize(engine::Archive& ar) {
  ar.Field("fuseTime", fuseTime);
  if (ar.IsReading() && !(fuseTime >= 0.0f))
    throw engine::SerializeError(ar.where() + ".fuseTime: expected a number >= 0");
}

}  // namespace kits::fps
