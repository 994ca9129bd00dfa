/*
 * Keeps one physics body per registered collider in step with its game object, and answers ray,
 * sphere and overlap queries against those bodies. Registering builds a body; each fixed step
 * pushes changed transforms into the world, applies forces, steps, writes dynamic poses back and
 * then delivers trigger events. Queries sync first if needed, ask the world, and turn the user
 * value of each body they find back into its collider. The collider stores its own index in the
 * system's lists and a snapshot of what was last synced, so both must change together with the
 * lists and the body. The static facade only forwards to the current engine's service.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Bullet interpolates hit points along the ray in float: an unbounded ray is cut at this length,
// which keeps hit points within a millimetre or so and is far beyond any of our maps.
constexpr float kLongestRay = 5000.0f;

// NaN needs its own test because std::min would hand it straight back: comparisons with NaN are
// false. Infinity, the facade's default, becomes 5000.
float RayLength(float maxDistance) {
  if (std::isnan(maxDistance)) return 0.0f;
  return std::min(maxDistance, kLongestRay);
}

// The tolerance is per axis and grows with the size of a: 0.00001 up to 1, but 0.002 at 200, since
// floats get coarser as they grow. A NaN on either side counts as not near.
bool Near(const Vector3& a, const Vector3& b) {
  const Vector3 d = glm::abs(a - b);
  return d.x <= 1e-5f * std::max(1.0f, std::fabs(a.x)) && d.y <= 1e-5f * std::max(1.0f, std::fabs(a.y)) &&
         d.z <= 1e-5f * std::max(1.0f, std::fabs(a.z));
}

// 32 slots, one for each bit of a layer mask. A slot left empty is an unnamed layer.
struct LayerTable {
  std::string names[32];
  LayerTable() {
    // The game's content owns these names; boot code may rename them with LayerMask::SetLayerName.
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "Player";
    names[9] = "Enemy";
    names[10] = "BodyCollider";
    names[11] = "BodyColliderInactive";
    names[12] = "Ground";
    names[13] = "Wall";
    names[14] = "Prop";
    names[15] = "Pickup";
    names[18] = "UIParticle";
  }
};

// Built on first use, so code running during static initialisation can already ask for layers.
// There is one table for the whole process, not one per engine.
LayerTable& Layers() {
  static LayerTable table;
  return table;
}

PhysicsSystem& System() { return Engine::Current().Service<PhysicsSystem>(); }

// UseGlobal is resolved at the moment of the query, so a change to the global setting applies from
// the next call on.
bool HitTriggers(QueryTriggerInteraction q, const PhysicsSystem& s) {
  return q == QueryTriggerInteraction::UseGlobal ? s.queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

std::string PathOf(const Component* c) { return c->gameObject() ? c->transform()->GetPath() : std::string("?"); }

}  // namespace

// ---- LayerMask ----------------------------------------------------------------------------------------

int LayerMask::NameToLayer(std::string_view name) {
  // Without this an empty name would match the first unnamed slot, layer 3 in the default table.
  if (name.empty()) return -1;
  // If two layers share a name, the lowest index wins.
  for (int i = 0; i < 32; ++i)
    if (Layers().names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Layers().names[layer] : ""; }

// Ors one bit per name: "Enemy" (9) and "Wall" (13) give 512 + 8192 = 8704. If no name is known
// the result is 0, which selects no layer.
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    if (layer < 0) {
      Log::Write(LogLevel::Warning, "LayerMask.GetMask: no layer named \"" + std::string(n) + "\"");
      continue;
    }
    mask |= 1u << layer;
  }
  return mask;
}

// Masks are plain bits, so those computed before a rename keep pointing at the same layer numbers.
void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) {
    Log::Write(LogLevel::Error, "LayerMask.SetLayerName: layer " + std::to_string(layer) + " is out of range 0..31");
    return;
  }
  Layers().names[layer] = std::move(name);
}

// ---- PhysicsSystem ------------------------------------------------------------------------------------

Rigidbody* PhysicsSystem::FindRigidbody(const GameObject* go) {
  // Walks from the object up to the root, so the nearest Rigidbody wins and one on a parent covers
  // its children. Those with alive_ cleared are passed over, which lets a rebuild during removal
  // settle on the next one up.
  for (const Transform* t = go->transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->alive_) return rb;
  return nullptr;
}

// All bits set: every pair of layers collides until SetLayerCollision says otherwise.
PhysicsSystem::PhysicsSystem() { layerCollision_.fill(0xFFFFFFFFu); }

// Colliders may outlive the system, so each is cut loose. With slot_ at -1, a later Unregister,
// Rebuild or Sync returns at once instead of touching list entries that are gone.
PhysicsSystem::~PhysicsSystem() {
  for (Collider* c : colliders_) {
    if (!c->body_.IsNull()) c->DestroyBody(world_);
    c->body_ = {};
    c->slot_ = -1;
    c->dynamicSlot_ = -1;
    c->system_ = nullptr;
  }
}

// slot_ is the collider's index in colliders_, and a value of 0 or more marks it as registered, so
// a second call does nothing.
void PhysicsSystem::Register(Collider* c) {
  if (c->slot_ >= 0) return;
  c->slot_ = int(colliders_.size());
  colliders_.push_back(c);
  Build(c);
}

// Removes in constant time by moving the last collider into the gap: with five colliders, removing
// slot 1 puts the one from slot 4 there. The order of colliders_ therefore means nothing.
void PhysicsSystem::Unregister(Collider* c) {
  if (c->slot_ < 0) return;
  Release(c);
  Collider* last = colliders_.back();
  colliders_[size_t(c->slot_)] = last;
  last->slot_ = c->slot_;
  colliders_.pop_back();
  // Must follow the swap: when c is itself the last entry, the write to last->slot_ above lands on
  // c.
  c->slot_ = -1;
  c->attached_ = nullptr;
}

// Replaces the body but keeps the collider's place in colliders_. The body id changes and the old
// body's motion is not carried over, so Sync comes here only for what it can't update in place.
void PhysicsSystem::Rebuild(Collider* c) {
  if (c->slot_ < 0) return;
  Release(c);
  Build(c);
}

void PhysicsSystem::RefreshRigidbody(Rigidbody* rb, bool alive) {
  // Both ends of the link go first, so the Release inside the rebuilds below finds no driver to
  // detach.
  if (!alive && rb->body_) {
    rb->body_->driver_ = nullptr;
    rb->body_ = nullptr;
  }
  GameObject* go = rb->gameObject();
  if (!go || go->IsDestroyQueued()) return;  // its colliders are going as well
  for (Collider* c : go->GetComponentsInChildren<Collider>()) {
    if (c->slot_ < 0 || c->gameObject()->IsDestroyQueued()) continue;
    // When a Rigidbody goes, only colliders that belonged to it change. When one appears, each
    // registered collider below it is rebuilt, since it may now be the nearest.
    if (!alive && c->attached_ != rb) continue;
    Rebuild(c);
  }
}

// The collider's centre goes through the full transform, scale included, and the shape's own
// rotation is applied after the object's. FixedStep undoes exactly this, so the two must change
// together.
void PhysicsSystem::ShapePose(const Collider* c, Vector3& position, Quaternion& rotation) const {
  const Transform* t = c->transform();
  position = t->TransformPoint(c->center);
  rotation = t->rotation() * c->ShapeRotation();
}

// Picks the body type by ownership: Static without a Rigidbody, Kinematic with one, Dynamic only
// for the collider that drives a non-kinematic Rigidbody. It then snapshots what Sync compares
// later and creates the body. Release must have run before if the collider already had one.
void PhysicsSystem::Build(Collider* c) {
  GameObject* go = c->gameObject();
  Transform* t = go->transform();
  Rigidbody* rb = FindRigidbody(go);
  c->attached_ = rb;
  c->syncedParent_ = t->parent();
  c->driver_ = nullptr;
  c->bodyType_ = physics::BodyType::Static;
  if (rb) {
    c->bodyType_ = physics::BodyType::Kinematic;
    const bool character = dynamic_cast<CharacterController*>(c) != nullptr;
    // One Rigidbody has one driver: the first suitable collider built on its own object. With a
    // box and a sphere beside a non-kinematic Rigidbody, the box, if built first, is simulated and
    // the sphere follows as a kinematic body, as do colliders on child objects.
    if (!character && rb->gameObject() == go && (rb->body_ == nullptr || rb->body_ == c)) {
      rb->body_ = c;
      c->driver_ = rb;
      if (!rb->isKinematic) {
        if (c->IsMesh()) {
          Log::Write(LogLevel::Warning,
                     "MeshCollider on '" + PathOf(c) + "' can't be simulated; its Rigidbody moves it kinematically");
        } else {
          c->bodyType_ = physics::BodyType::Dynamic;
        }
      }
    }
  }

  physics::BodyDesc desc;
  ShapePose(c, desc.position, desc.rotation);
  c->syncedVersion_ = t->changeVersion();
  c->syncedScale_ = t->lossyScale();
  // The raw number is stored even when it is out of range. Sync then sees no difference next time,
  // so the error below is logged once per build and not at every sync.
  c->syncedLayer_ = go->layer;
  c->syncedTrigger_ = c->isTrigger;
  c->syncedKinematic_ = rb && rb->isKinematic;
  c->syncedMass_ = rb ? rb->mass : 0.0f;
  int layer = go->layer;
  if (layer < 0 || layer > 31) {
    Log::Write(LogLevel::Error, "'" + PathOf(c) + "' is on layer " + std::to_string(layer) +
                                    ", outside 0..31; its collider uses layer 0");
    layer = 0;
  }
  desc.type = c->bodyType_;
  desc.layer = uint8_t(layer);
  desc.collisionMask = CollisionMaskOf(layer);
  desc.isTrigger = c->isTrigger;
  // The way back from a body to its collider: ColliderOf casts this value to a pointer. The body
  // must be destroyed before the collider's memory goes.
  desc.userValue = reinterpret_cast<uintptr_t>(c);
  if (c->bodyType_ == physics::BodyType::Dynamic) {
    desc.mass = rb->mass;
    if (!(std::isfinite(rb->mass) && rb->mass > 0.0f)) {
      Log::Write(LogLevel::Error, "Rigidbody on '" + PathOf(rb) + "': mass must be > 0, got " +
                                      std::to_string(rb->mass) + "; simulating with 1 kg");
      desc.mass = 1.0f;
    }
  }
  c->body_ = c->CreateBody(world_, desc, c->syncedScale_);
  // The collider stays registered without a body, so a later change, such as a usable scale, can
  // still build one. Returning here also keeps it out of dynamics_, whose entries FixedStep
  // expects to have a body.
  if (c->body_.IsNull()) {
    Log::Write(LogLevel::Error,
               c->TypeName() + " on '" + PathOf(c) + "' has no usable shape (see above); it collides with nothing");
    return;
  }
  if (c->bodyType_ == physics::BodyType::Dynamic) {
    c->dynamicSlot_ = int(dynamics_.size());
    dynamics_.push_back(c);
  }
}

// Undoes Build except for slot_ and attached_, which Unregister clears. The dynamics_ entry is
// removed by the same swap with the last one, and the Rigidbody is left free to take a driver
// again.
void PhysicsSystem::Release(Collider* c) {
  if (!c->body_.IsNull()) c->DestroyBody(world_);
  c->body_ = {};
  if (c->dynamicSlot_ >= 0) {
    Collider* last = dynamics_.back();
    dynamics_[size_t(c->dynamicSlot_)] = last;
    last->dynamicSlot_ = c->dynamicSlot_;
    dynamics_.pop_back();
    c->dynamicSlot_ = -1;
  }
  if (c->driver_) {
    if (c->driver_->body_ == c) c->driver_->body_ = nullptr;
    c->driver_ = nullptr;
  }
}

// Finds what changed since the snapshot and takes the cheapest way to apply it. Position, rotation
// and a valid layer are updated on the existing body; trigger flag, owner, scale, and the driver's
// mass or kinematic flag need a new one.
void PhysicsSystem::Sync(Collider* c) {
  if (c->slot_ < 0) return;
  Transform* t = c->transform();
  GameObject* go = c->gameObject();
  bool rebuild = c->isTrigger != c->syncedTrigger_;
  if (Rigidbody* rb = c->driver_) rebuild |= rb->isKinematic != c->syncedKinematic_ || rb->mass != c->syncedMass_;
  // Comparing the parent pointer first spares the walk up the hierarchy for colliders that stayed
  // where they were.
  if (t->parent() != c->syncedParent_) {
    rebuild |= FindRigidbody(go) != c->attached_;
    c->syncedParent_ = t->parent();
  }
  const uint64_t version = t->changeVersion();
  if (!rebuild && version != c->syncedVersion_) {
    const Vector3 scale = t->lossyScale();
    // Compared with a tolerance because a world scale worked out through rotated parents picks up
    // rounding noise, which would otherwise recreate the shape on mere movement.
    if (!Near(scale, c->syncedScale_)) {
      rebuild = true;
    } else if (!c->body_.IsNull()) {
      Vector3 p;
      Quaternion q;
      ShapePose(c, p, q);
      c->PlaceBody(world_, p, q);
    }
    c->syncedVersion_ = version;
  }
  if (!rebuild && go->layer != c->syncedLayer_) {
    const int layer = go->layer;
    if (layer < 0 || layer > 31 || dynamic_cast<CharacterController*>(c)) {
      rebuild = true;  // the rebuild logs a bad layer; a controller takes its mask at creation
    } else if (!c->body_.IsNull()) {
      world_.SetLayer(c->body_, uint8_t(layer));
      world_.SetCollisionMask(c->body_, CollisionMaskOf(layer));
    }
    c->syncedLayer_ = layer;
  }
  // Done last and once, however many differences were found; Build takes a fresh snapshot of
  // everything.
  if (rebuild) Rebuild(c);
}

void PhysicsSystem::SyncTransforms() {
  // A horde has thousands of colliders, each with its object and transform somewhere on the heap:
  // fetch a few ahead, in the order Sync reads them, so those cache misses overlap.
  const size_t n = colliders_.size();
  // Release and Build leave colliders_ alone, so n and the indices hold even when Sync rebuilds.
  for (size_t i = 0; i < n; ++i) {
    // The distances shrink because each fetch follows a pointer loaded by the one before: the
    // collider 12 ahead, its object at 8, the object's transform at 4.
    if (i + 12 < n) __builtin_prefetch(&colliders_[i + 12]->slot_);
    if (i + 8 < n) __builtin_prefetch(&colliders_[i + 8]->gameObject()->layer);
    if (i + 4 < n) colliders_[i + 4]->gameObject()->transform()->PrefetchChangeState();
    Sync(colliders_[i]);
  }
  // These two stamps are what EnsureSynced compares; while both match, queries skip the whole
  // pass.
  syncedGlobal_ = Transform::globalChangeVersion();
  if (Engine* e = Engine::TryCurrent()) syncedFrame_ = e->time().frameCount;
}

// The frame test matters as well as the version: Sync also compares fields such as isTrigger and
// mass, which it reads whether or not the transform moved.
void PhysicsSystem::EnsureSynced() {
  Engine* e = Engine::TryCurrent();
  const int64_t frame = e ? e->time().frameCount : 0;
  if (Transform::globalChangeVersion() != syncedGlobal_ || frame != syncedFrame_) SyncTransforms();
}

// Writes both rows to keep the table symmetric. Turning off 8 against 9 clears bit 9 in row 8
// (0xFFFFFDFF) and bit 8 in row 9 (0xFFFFFEFF).
void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Write(LogLevel::Error, "Physics.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) +
                                    " and " + std::to_string(b));
    return;
  }
  if (collide) {
    layerCollision_[size_t(a)] |= 1u << b;
    layerCollision_[size_t(b)] |= 1u << a;
  } else {
    layerCollision_[size_t(a)] &= ~(1u << b);
    layerCollision_[size_t(b)] &= ~(1u << a);
  }
  // Existing bodies carry their own copy of the mask, so it has to be pushed to them. They are
  // picked by the layer last synced; one whose object has changed layer since gets its mask from
  // the next Sync.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    if (c->body_.IsNull() || (c->syncedLayer_ != a && c->syncedLayer_ != b)) continue;
    if (dynamic_cast<CharacterController*>(c))
      Rebuild(c);
    else
      world_.SetCollisionMask(c->body_, CollisionMaskOf(c->syncedLayer_));
  }
}

void PhysicsSystem::SetLayerQueryOnly(int layer, bool queryOnly) {
  if (layer < 0 || layer > 31) {
    Log::Write(LogLevel::Error, "Physics.SetLayerQueryOnly: layer must be 0..31, got " + std::to_string(layer));
    return;
  }
  world_.SetLayerQueryOnly(uint8_t(layer), queryOnly);
}

bool PhysicsSystem::IsLayerQueryOnly(int layer) const {
  return layer >= 0 && layer <= 31 && world_.IsLayerQueryOnly(uint8_t(layer));
}

// Acts on the driver's body, and does nothing for a Rigidbody without one or with a kinematic one.
// Without a point no position is passed on to the world.
void PhysicsSystem::ApplyImpulse(Rigidbody* rb, const Vector3& impulse, const Vector3* point) {
  Collider* c = rb->body_;
  if (!c || c->body_.IsNull() || c->bodyType_ != physics::BodyType::Dynamic) return;
  Sync(c);  // an impulse right after a teleport acts at the new place
  // Sync may have rebuilt the body and ended up with no usable shape.
  if (c->body_.IsNull()) return;
  world_.ApplyImpulse(c->body_, impulse, point ? std::optional<glm::vec3>(*point) : std::nullopt);
}

// The order matters: transforms go in before the step so it starts from where game code put
// things, and poses come out before trigger handlers run. Handlers come last so they see finished
// poses and can remove colliders without disturbing the loops over dynamics_.
void PhysicsSystem::FixedStep(float dt) {
  SyncTransforms();
  const Vector3 g = world_.Gravity();
  for (Collider* c : dynamics_) {
    Rigidbody* rb = c->driver_;
    if (!rb) continue;
    // Force times time: 100 N over 0.02 s is an impulse of 2 N·s. The sum is cleared right after,
    // so a force lasts one step unless it is added again.
    Vector3 impulse = rb->pendingForce_ * dt;
    rb->pendingForce_ = Vector3(0.0f);
    if (!rb->useGravity) impulse -= g * rb->mass * dt;  // cancel the world's gravity for this body
    if (impulse != Vector3(0.0f)) world_.ApplyImpulse(c->body_, impulse);
  }
  world_.Step(dt);
  for (Collider* c : dynamics_) {
    const auto pose = world_.GetTransform(c->body_);
    if (!pose) continue;
    Transform* t = c->transform();
    // Inverts ShapePose, rotation first because the offset needs it. With centre (0, 1, 0), scale
    // 2 and no rotation, a body at height 5 puts the object at 5 - 2 = 3.
    const Quaternion rotation = pose->rotation * glm::inverse(c->ShapeRotation());
    const Vector3 position = pose->position - rotation * (c->center * t->lossyScale());
    // A resting body is not written back, so its transform gets no new version. The dot product is
    // the cosine of half the angle between the rotations, which puts the threshold near 0.05
    // degrees; fabs is there because q and -q are the same rotation.
    if (!Near(position, t->position()) || std::fabs(glm::dot(rotation, t->rotation())) < 1.0f - 1e-7f) {
      t->SetPositionAndRotation(position, rotation);
      // Read it back: only a clean transform gets a new version when a parent moves later this frame.
      (void)t->localToWorldMatrix();
    }
    // Taken after the write, so the next Sync doesn't take the step's own result for a move by
    // game code and teleport the body to it.
    c->syncedVersion_ = t->changeVersion();
    // Dividing can't reverse the velocity, however large the drag. With drag 0.5 and dt 0.02, 10
    // m/s becomes 10 / 1.01, about 9.9. Only linear velocity is damped.
    if (Rigidbody* rb = c->driver_; rb && rb->drag > 0.0f) {
      if (auto v = world_.LinearVelocity(c->body_)) world_.SetLinearVelocity(c->body_, *v / (1.0f + rb->drag * dt));
    }
  }
  DispatchTriggers();
}

// The user value alone decides; 0, which callers pass when the body has none, gives null.
Collider* PhysicsSystem::ColliderOf(physics::BodyId, uint64_t userValue) const {
  return reinterpret_cast<Collider*>(uintptr_t(userValue));
}

void PhysicsSystem::Deliver(GameObject* target, Collider* other, bool enter) {
  // A copy of the component list, since a handler may add or remove components while it is walked.
  // The Refs reveal those destroyed on the way.
  std::vector<Ref<Component>> comps;
  comps.reserve(target->components().size());
  for (const auto& c : target->components())
    if (c.get() != target->transform()) comps.emplace_back(c.get());
  Ref<Collider> otherRef(other);
  World& world = target->world();
  for (auto& ref : comps) {
    Component* c = ref.get();
    // An earlier handler destroyed the other collider, so the remaining components are not told
    // about it.
    if (!otherRef) return;
    if (!c || !c->isActiveAndEnabled()) continue;
    if (enter)
      world.Invoke(c, "OnTriggerEnter", [c, other] { c->OnTriggerEnter(other); });
    else
      world.Invoke(c, "OnTriggerExit", [c, other] { c->OnTriggerExit(other); });
  }
}

void PhysicsSystem::DispatchTriggers() {
  // Copied because handlers run game code that can change the world while the events are walked.
  // events_ is a member so its memory is reused from step to step.
  events_.assign(world_.TriggerEvents().begin(), world_.TriggerEvents().end());
  if (events_.empty()) return;
  for (const physics::TriggerEvent& e : events_) {
    // A handler may have removed either body (disabled, destroyed): then the pair is gone too.
    if (!world_.IsValid(e.trigger) || !world_.IsValid(e.other)) continue;
    Collider* trigger = ColliderOf(e.trigger, world_.UserValue(e.trigger).value_or(0));
    Collider* other = ColliderOf(e.other, world_.UserValue(e.other).value_or(0));
    if (!trigger || !other) continue;
    const bool enter = e.kind == physics::TriggerEvent::Kind::Enter;
    // Each handler below may destroy either collider, so these are tested again before the raw
    // pointers are used.
    Ref<Collider> triggerRef(trigger), otherRef(other);
    Rigidbody* triggerRb = trigger->attached_;
    Rigidbody* otherRb = other->attached_;
    // Looked up before any handler runs. Null when the Rigidbody sits on the collider's own
    // object, so that object isn't told twice.
    Ref<GameObject> triggerRbObject(
        triggerRb && triggerRb->gameObject() != trigger->gameObject() ? triggerRb->gameObject() : nullptr);
    Ref<GameObject> otherRbObject(otherRb && otherRb->gameObject() != other->gameObject() ? otherRb->gameObject()
                                                                                          : nullptr);
    // Each side receives the opposite collider, first on the collider's own object and then on its
    // Rigidbody's object, so a script on the parent hears about triggers touched by its children.
    Deliver(trigger->gameObject(), other, enter);
    if (triggerRbObject && otherRef) Deliver(triggerRbObject.get(), other, enter);
    // Two triggers get an event each from the world; the other one's own event calls its side.
    if (other->isTrigger || !triggerRef || !otherRef || !world_.IsValid(e.trigger)) continue;
    Deliver(other->gameObject(), trigger, enter);
    if (otherRbObject && triggerRef) Deliver(otherRbObject.get(), trigger, enter);
  }
}

// True while the body still answers on the layer its object has left. Both numbers are raw, so an
// object on an out-of-range layer doesn't stay stale after its rebuild.
bool PhysicsSystem::LayerStale(const Collider* c) const { return c->gameObject()->layer != c->syncedLayer_; }

bool PhysicsSystem::Fill(const physics::RaycastHit& h, RaycastHit& out) const {
  Collider* c = ColliderOf(h.body, h.userValue);
  if (!c) return false;
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.distance;
  out.collider = c;
  out.rigidbody = c->attached_;
  // With a Rigidbody the hit names its transform, so hitting a limb's collider reports the body it
  // belongs to; the collider field still tells which part was struck.
  out.transform = c->attached_ ? c->attached_->transform() : c->transform();
  return true;
}

// Syncs if needed, then casts at most twice. If the first hit is stale, a full sync moves the body
// to its new layer and the second cast may pass through to what lies behind. The second answer is
// taken without another check.
bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                            bool triggers, RaycastHit& hit) {
  EnsureSynced();
  const auto t = triggers ? physics::QueryTriggers::Collide : physics::QueryTriggers::Ignore;
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto r = world_.Raycast(origin, direction, RayLength(maxDistance), mask, t);
    if (!r) return false;
    const Collider* c = ColliderOf(r->body, r->userValue);
    // A dead zombie's hit box moved to another layer this frame: resync and ask again.
    if (attempt == 0 && c && LayerStale(c)) {
      SyncTransforms();
      continue;
    }
    return Fill(*r, hit);
  }
  return false;
}

int PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                              bool triggers, std::vector<RaycastHit>& out) {
  EnsureSynced();
  out.clear();
  const auto t = triggers ? physics::QueryTriggers::Collide : physics::QueryTriggers::Ignore;
  world_.RaycastAll(origin, direction, RayLength(maxDistance), rawHits_, mask, t);
  // One stale hit is enough to repeat the whole query, as a changed layer can drop entries from
  // the list. rawHits_ is a reused buffer that the next call overwrites.
  if (std::any_of(rawHits_.begin(), rawHits_.end(),
                  [this](const physics::RaycastHit& h) { return LayerStale(ColliderOf(h.body, h.userValue)); })) {
    SyncTransforms();
    world_.RaycastAll(origin, direction, RayLength(maxDistance), rawHits_, mask, t);
  }
  for (const auto& h : rawHits_) {
    RaycastHit hit;
    if (Fill(h, hit)) out.push_back(hit);
  }
  return int(out.size());
}

// Same two-attempt scheme as Raycast, with the same cap on length.
bool PhysicsSystem::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                               uint32_t mask, bool triggers, RaycastHit& hit) {
  EnsureSynced();
  const auto t = triggers ? physics::QueryTriggers::Collide : physics::QueryTriggers::Ignore;
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto r = world_.SphereCast(origin, radius, direction, RayLength(maxDistance), mask, t);
    if (!r) return false;
    const Collider* c = ColliderOf(r->body, r->userValue);
    if (attempt == 0 && c && LayerStale(c)) {
      SyncTransforms();
      continue;
    }
    return Fill(*r, hit);
  }
  return false;
}

// Leaves its result in rawBodies_ for the two OverlapSphere versions. The next overlap query
// overwrites it, so it must be read straight away.
void PhysicsSystem::OverlapBodies(const Vector3& center, float radius, uint32_t mask, bool triggers) {
  EnsureSynced();
  const auto t = triggers ? physics::QueryTriggers::Collide : physics::QueryTriggers::Ignore;
  world_.SphereOverlap(center, radius, rawBodies_, mask, t);
  auto stale = [this](physics::BodyId id) { return LayerStale(ColliderOf(id, world_.UserValue(id).value_or(0))); };
  if (std::any_of(rawBodies_.begin(), rawBodies_.end(), stale)) {
    SyncTransforms();
    world_.SphereOverlap(center, radius, rawBodies_, mask, t);
  }
}

int PhysicsSystem::OverlapSphere(const Vector3& center, float radius, uint32_t mask, bool triggers,
                                 std::span<Collider*> out) {
  OverlapBodies(center, radius, mask, triggers);
  int n = 0;
  for (physics::BodyId id : rawBodies_) {
    // Stops when the caller's span is full and drops the rest. As the bodies come in no set order,
    // a full span need not hold the nearest ones; an empty span gives 0.
    if (size_t(n) >= out.size()) break;
    if (Collider* c = ColliderOf(id, world_.UserValue(id).value_or(0))) out[size_t(n++)] = c;
  }
  return n;
}

void PhysicsSystem::OverlapSphere(const Vector3& center, float radius, uint32_t mask, bool triggers,
                                  std::vector<Collider*>& out) {
  OverlapBodies(center, radius, mask, triggers);
  // Cleared only after the query, and its capacity is kept for callers that reuse the vector.
  out.clear();
  for (physics::BodyId id : rawBodies_)
    if (Collider* c = ColliderOf(id, world_.UserValue(id).value_or(0))) out.push_back(c);
}

// ---- Physics facade -----------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsSystem& s = System();
  // Reset first, so after a miss the caller finds a null collider and not the previous hit.
  hit = RaycastHit{};
  return s.Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers, s), hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  RaycastNonAlloc(origin, direction, out, maxDistance, layerMask, triggers);
  return out;
}

// Passes the caller's vector down, so repeated calls can reuse its memory. RaycastAll above is
// this with a fresh vector.
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                             float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsSystem& s = System();
  return s.RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(triggers, s), results);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
  const Vector3 d = end - start;
  const float len = glm::length(d);
  hit = RaycastHit{};
  // Also true for NaN, since it is written as a negation, and it keeps the division below from
  // dividing by zero. Otherwise the segment becomes a ray of its own length: (0,0,0) to (3,0,4)
  // gives direction (0.6, 0, 0.8) and length 5.
  if (!(len > 1e-6f)) return false;
  return Raycast(start, d / len, hit, len, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsSystem& s = System();
  hit = RaycastHit{};
  return s.SphereCast(origin, radius, direction, maxDistance, layerMask, HitTriggers(triggers, s), hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsSystem& s = System();
  std::vector<Collider*> out;
  s.OverlapSphere(center, radius, layerMask, HitTriggers(triggers, s), out);
  return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsSystem& s = System();
  return s.OverlapSphere(center, radius, layerMask, HitTriggers(triggers, s), results);
}

Vector3 Physics::gravity() { return System().world().Gravity(); }
void Physics::SetGravity(const Vector3& g) { System().world().SetGravity(g); }
bool Physics::queriesHitTriggers() { return System().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { System().queriesHitTriggers = hit; }
// The facade speaks of ignoring and the system of colliding, hence the negation.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { System().SetLayerCollision(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // Checked here because CollisionMaskOf wraps its argument: layer 40 would read the row of layer
  // 8. One row is enough for the answer as the table is symmetric.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !(System().CollisionMaskOf(a) & (1u << b));
}
void Physics::SetLayerQueryOnly(int layer, bool queryOnly) { System().SetLayerQueryOnly(layer, queryOnly); }
bool Physics::IsLayerQueryOnly(int layer) { return System().IsLayerQueryOnly(layer); }
void Physics::SyncTransforms() { System().SyncTransforms(); }

}  // namespace engine
