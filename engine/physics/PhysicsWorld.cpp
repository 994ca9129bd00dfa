/*
 * Runs a Bullet rigid-body simulation and answers ray, sweep and overlap queries, with bodies
 * addressed by ids that stop resolving once the body is removed. The Create calls validate a shape
 * and hand it to Impl::Add, which fills a slot, builds the btRigidBody and links it into the
 * simulated world, or into a query world if it is non-dynamic on a query-only layer. The body's
 * user index leads from a Bullet object back to its slot, which owns body, shape and mesh data.
 * Step advances the simulation, then turns contacts into trigger events. Queries filter by slot
 * state rather than Bullet's groups.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {
namespace {

// An id holds the slot index in its low 20 bits and the slot's generation in the upper 12. Index 5
// with generation 3 packs to 0x300005, and the masks come out as 1048575 for the index and 4095
// for the generation.
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;

uint32_t IndexOf(BodyId id) { return id.value & kIndexMask; }
uint32_t GenerationOf(BodyId id) { return id.value >> kIndexBits; }
BodyId MakeId(uint32_t index, uint32_t generation) { return BodyId{(generation << kIndexBits) | index}; }

bool Finite(float f) { return std::isfinite(f); }
bool Finite(const glm::vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(const glm::quat& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

std::string Str(const glm::vec3& v) {
  std::ostringstream s;
  s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return s.str();
}

std::string IdStr(BodyId id) {
  std::ostringstream s;
  s << "BodyId 0x" << std::hex << id.value;
  return s.str();
}

// A zero or non-finite quaternion would poison Bullet's transforms; reject rather than guess.
bool NormalizeRotation(glm::quat& q) {
  if (!Finite(q)) return false;
  const float len = glm::length(q);
  if (!(len > 1e-6f)) return false;
  // Callers may pass a quaternion of other lengths, such as (0, 0, 0, 2), and get the unit one
  // back through the reference. On failure q is left as it was.
  q /= len;
  return true;
}

btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// The key is directed: the trigger sits in the high half, the other body in the low half. Two
// triggers that touch therefore produce two keys, one for each as the trigger.
uint64_t PairKey(BodyId trigger, BodyId other) { return (uint64_t(trigger.value) << 32) | other.value; }

// Shared argument check for rays and sweeps. The direction may have any usable length, since (0,
// 0, 5) becomes (0, 0, 1), and unit is written only on success. Nothing is logged here, so a query
// with bad arguments simply reports no hit.
bool TouchDirection(const glm::vec3& direction, float maxDistance, glm::vec3& unit) {
  if (!Finite(direction) || !Finite(maxDistance) || !(maxDistance > 0.0f)) return false;
  const float len = glm::length(direction);
  if (!(len > 1e-12f)) return false;
  unit = direction / len;
  return true;
}

}  // namespace

void LogPhysicsError(std::string_view where, std::string_view why) {
  std::string msg;
  msg.reserve(where.size() + why.size() + 2);
  msg.append(where).append(": ").append(why);
  Log::Write(LogLevel::Error, msg);
}

// Decides from the slot rather than from Bullet's group and mask, so layer changes take effect in
// queries without relinking. An object that has no slot is refused. The shift stays below 32
// because Add and SetLayer reject larger layers; layer 5, for example, passes when bit 0x20 is set
// in layerMask.
bool QueryFilter::Accepts(const btCollisionObject* object) const {
  if (object == exclude) return false;
  const BodySlot* slot = impl->SlotOf(object);
  if (slot == nullptr || !slot->enabled) return false;
  if (slot->trigger && !triggers) return false;
  if (blockingOnly && slot->queryOnly) return false;
  return (layerMask >> slot->layer) & 1u;
}

// ---------------------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Sleeping statics keep their bounds; refreshing 2,000 of them each step dominated the step cost.
  world.setForceUpdateAllAabbs(false);
  // With the forced refresh off, a step does not update the bounds of sleeping bodies. Code that
  // writes a transform directly has to follow up with UpdateAabb, or the broadphase keeps the old
  // place.
  queryWorld.setForceUpdateAllAabbs(false);
}

// Linked bodies leave their world here, while worlds, bodies and shapes all still exist; members
// are destroyed only after this body has run. Disabled slots are skipped because Unlink already
// took them out.
PhysicsWorld::Impl::~Impl() {
  for (BodySlot& slot : slots) {
    if (slot.alive && slot.enabled) Detach(slot);
  }
}

BodySlot* PhysicsWorld::Impl::Resolve(BodyId id, std::string_view where) {
  // The lookup lives in the const overload. Casting the result back is valid because this overload
  // runs on a non-const Impl.
  return const_cast<BodySlot*>(std::as_const(*this).Resolve(id, where));
}

// Turns an id into its slot only if the slot is alive and the generations agree, so an id kept
// after Remove fails even when the slot has a new body. An empty where makes a failed lookup
// silent, which IsValid and RaycastAll use; otherwise it is logged under the caller's name.
const BodySlot* PhysicsWorld::Impl::Resolve(BodyId id, std::string_view where) const {
  const uint32_t index = IndexOf(id);
  if (!id.IsNull() && index < slots.size() && slots[index].alive && slots[index].generation == GenerationOf(id)) {
    return &slots[index];
  }
  if (!where.empty()) {
    LogPhysicsError(where, id.IsNull() ? "empty BodyId" : IdStr(id) + " is stale (its body was removed)");
  }
  return nullptr;
}

const BodySlot* PhysicsWorld::Impl::SlotOf(const btCollisionObject* object) const {
  const int index = object->getUserIndex();
  if (index < 0 || size_t(index) >= slots.size()) return nullptr;
  const BodySlot& slot = slots[size_t(index)];
  // The index alone is not proof: comparing the stored body pointer rejects an object whose user
  // index happens to match a slot it doesn't belong to.
  return slot.alive && slot.body.get() == object ? &slot : nullptr;
}

// Builds the id from the slot's present generation, so it must run before Remove advances it. An
// object without a slot gives an empty id.
BodyId PhysicsWorld::Impl::IdOf(const btCollisionObject* object) const {
  const int index = object->getUserIndex();
  const BodySlot* slot = SlotOf(object);
  return slot ? MakeId(uint32_t(index), slot->generation) : BodyId{};
}

// Puts the body into the world its layer and type call for and records the choice in the slot,
// which Detach and UpdateAabb rely on. The body must not be in either world at this point.
void PhysicsWorld::Impl::Link(BodySlot& slot) {
  btRigidBody* body = slot.body.get();
  // Read before the flag is overwritten below; it still tells where the body was last linked, even
  // if it has been disabled since.
  const bool wasInQueryWorld = slot.inQueryWorld;
  slot.queryOnly = LayerQueryOnly(slot.layer);
  // A dynamic body on a query-only layer still goes into the simulated world, but with an empty
  // mask: it keeps moving under gravity and collides with nothing.
  slot.inQueryWorld = slot.queryOnly && slot.type != BodyType::Dynamic;
  if (slot.inQueryWorld) {
    // Mask 0 stops the broadphase from forming pairs, so this world costs nothing in contacts.
    // Queries are unaffected, as their callbacks ignore the mask.
    queryWorld.addCollisionObject(body, int(1u << slot.layer), 0);
    // The tree's own box can be larger than the shape's. It is cached in the slot so that
    // UpdateAabb can test a move without following the proxy to its leaf.
    const btDbvtVolume& leaf = static_cast<const btDbvtProxy*>(body->getBroadphaseHandle())->leaf->volume;
    slot.leafMin = leaf.Mins();
    slot.leafMax = leaf.Maxs();
    return;
  }
  // Group is the layer bit, mask the body's own: Bullet tests both directions, which is the symmetric
  // layer matrix the game expects for simulation. Queries filter in their callbacks instead.
  world.addRigidBody(body, int(1u << slot.layer), slot.queryOnly ? 0 : int(slot.mask));
  // Bullet skips sleeping bodies when it derives kinematic velocities, so this one has to stay
  // awake. It comes after addRigidBody, because adding can put a zero-mass body to sleep.
  if (slot.type == BodyType::Kinematic) body->setActivationState(DISABLE_DEACTIVATION);
  // Moves in the query world leave the last simulated pose behind: a kinematic body would turn that
  // gap into a push on its first step.
  if (wasInQueryWorld) body->setInterpolationWorldTransform(body->getWorldTransform());
}

// Removes the body from the world named by inQueryWorld. The flag must still describe the present
// link, so this has to run before Link rewrites it, and only for a body that is linked.
void PhysicsWorld::Impl::Detach(BodySlot& slot) {
  if (slot.inQueryWorld)
    queryWorld.removeCollisionObject(slot.body.get());
  else
    world.removeRigidBody(slot.body.get());
}

// Brings the broadphase in line with the body's current transform. The body must be linked, as
// both paths use its broadphase proxy; callers check enabled first.
void PhysicsWorld::Impl::UpdateAabb(BodySlot& slot) {
  btRigidBody* body = slot.body.get();
  if (!slot.inQueryWorld) {
    world.updateSingleAabb(body);
    return;
  }
  btVector3 lo, hi;
  slot.shape->getAabb(body->getWorldTransform(), lo, hi);
  // Most moves stay inside the padded leaf: then the tree needn't even be looked at.
  const bool inside = lo.x() >= slot.leafMin.x() && lo.y() >= slot.leafMin.y() && lo.z() >= slot.leafMin.z() &&
                      hi.x() <= slot.leafMax.x() && hi.y() <= slot.leafMax.y() && hi.z() <= slot.leafMax.z();
  if (inside) return;
  btBroadphaseProxy* proxy = body->getBroadphaseHandle();
  queryBroadphase.setAabb(proxy, lo, hi, &queryDispatcher);
  const btDbvtVolume& leaf = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
  // setAabb may have given the leaf a new padded box, so the cached copy is renewed. A stale copy
  // would make the inside test above accept moves that have left the leaf.
  slot.leafMin = leaf.Mins();
  slot.leafMax = leaf.Maxs();
}

// Detaches the body and forgets its trigger pairs on both sides of the key. Since the pairs are
// gone, the next step emits no Exit for them, and a body enabled again inside a trigger gets a new
// Enter. Erasing keeps the rest in order, which the binary searches in CollectTriggerEvents depend
// on.
void PhysicsWorld::Impl::Unlink(BodySlot& slot) {
  Detach(slot);
  // The slot must still be alive with its old generation here, or the id would not match the
  // stored keys. Remove therefore calls Unlink before it clears the slot.
  const BodyId id = IdOf(slot.body.get());
  std::erase_if(pairs, [id](uint64_t key) { return uint32_t(key >> 32) == id.value || uint32_t(key) == id.value; });
}

// Common end of the Create calls: takes ownership of shape and mesh, checks the description and
// returns the new id, or an empty id after logging. The checks come before a slot is taken, so a
// rejected description leaves the slot table and live count unchanged.
BodyId PhysicsWorld::Impl::Add(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<MeshData> mesh,
                               const BodyDesc& desc, std::string_view where) {
  glm::quat rotation = desc.rotation;
  if (!Finite(desc.position)) {
    LogPhysicsError(where, "position is not finite " + Str(desc.position));
    return {};
  }
  if (!NormalizeRotation(rotation)) {
    LogPhysicsError(where, "rotation must be a finite, non-zero quaternion");
    return {};
  }
  if (desc.layer >= kLayerCount) {
    LogPhysicsError(where, "layer " + std::to_string(desc.layer) + " is out of range 0..31");
    return {};
  }
  if (desc.type == BodyType::Dynamic && !(Finite(desc.mass) && desc.mass > 0.0f)) {
    LogPhysicsError(where, "a dynamic body needs a finite mass > 0, got " + std::to_string(desc.mass));
    return {};
  }
  if (!(Finite(desc.friction) && desc.friction >= 0.0f) || !(Finite(desc.restitution) && desc.restitution >= 0.0f)) {
    LogPhysicsError(where, "friction and restitution must be finite and >= 0");
    return {};
  }

  uint32_t index;
  // Reuse the most recently freed slot before growing the table. Its generation was advanced by
  // Remove, so ids of its former body no longer resolve.
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    // The next index equals the present size, and it must fit in the 20 index bits or it would
    // spill into the generation.
    if (slots.size() > kIndexMask) {
      LogPhysicsError(where, "too many bodies (limit " + std::to_string(kIndexMask) + ")");
      return {};
    }
    index = uint32_t(slots.size());
    slots.emplace_back();
  }
  BodySlot& slot = slots[index];

  // Mass 0 is how Bullet marks a body that forces don't move, so desc.mass is ignored for static
  // and kinematic bodies, and their inertia stays zero.
  const float mass = desc.type == BodyType::Dynamic ? desc.mass : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
  // No motion state is passed, so the pose lives in the body's world transform, which GetTransform
  // reads and SetTransform writes.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
  info.m_startWorldTransform = MakeTransform(desc.position, rotation);
  info.m_friction = desc.friction;
  info.m_restitution = desc.restitution;
  auto body = std::make_unique<btRigidBody>(info);
  // This is the way back from a Bullet object to its slot, used by SlotOf in filters, query
  // results and trigger events.
  body->setUserIndex(int(index));
  // Start from the present flags, because Bullet has already set the static flag for a zero-mass
  // body and a plain assignment would drop it.
  int flags = body->getCollisionFlags();
  if (desc.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body->setCollisionFlags(flags);
  if (desc.type == BodyType::Dynamic) {
    // Continuous collision for fast small bodies (thrown grenades) so they don't tunnel thin walls.
    btVector3 center;
    btScalar radius;
    shape->getBoundingSphere(center, radius);
    // With a bounding radius of 0.2, a move of more than 0.1 in one step switches on the sweep,
    // which uses a sphere of radius 0.08. The swept sphere stays smaller than the body so that it
    // doesn't catch on surfaces the body merely slides along.
    body->setCcdMotionThreshold(radius * 0.5f);
    body->setCcdSweptSphereRadius(radius * 0.4f);
  }

  slot.body = std::move(body);
  slot.shape = std::move(shape);
  slot.mesh = std::move(mesh);
  slot.mask = desc.collisionMask;
  slot.userValue = desc.userValue;
  slot.layer = desc.layer;
  slot.type = desc.type;
  slot.trigger = desc.isTrigger;
  slot.enabled = desc.enabled;
  slot.alive = true;
  slot.queryOnly = false;
  // A reused slot still carries the flags of its former body. Link reads inQueryWorld to learn
  // where this body was before, so it must be cleared first.
  slot.inQueryWorld = false;
  ++liveCount;
  // A body created disabled is complete but belongs to no world until SetEnabled links it.
  if (slot.enabled) Link(slot);
  return MakeId(index, slot.generation);
}

// Builds the sorted set of trigger pairs from the manifolds of the step just done and compares it
// with the set of the step before. Keys only in the new set become Enter events, keys only in the
// old one become Exit events. The event list is cleared first, so it covers a single step.
void PhysicsWorld::Impl::CollectTriggerEvents() {
  nextPairs.clear();
  events.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const BodySlot* a = SlotOf(manifold->getBody0());
    const BodySlot* b = SlotOf(manifold->getBody1());
    if (a == nullptr || b == nullptr || !(a->trigger || b->trigger) || manifold->getNumContacts() == 0) continue;
    const BodyId idA = IdOf(manifold->getBody0());
    const BodyId idB = IdOf(manifold->getBody1());
    // A new pair needs real penetration; a known pair stays while Bullet keeps any contact, so a body
    // resting on a trigger's surface doesn't flicker in and out.
    const uint64_t probe = a->trigger ? PairKey(idA, idB) : PairKey(idB, idA);
    // One probe is enough when both bodies are triggers, because their two keys are added together
    // and erased together.
    bool overlapping = std::binary_search(pairs.begin(), pairs.end(), probe);
    for (int c = 0; c < manifold->getNumContacts() && !overlapping; ++c) {
      // A negative distance means penetration. A contact at +0.01 doesn't start a pair, but it
      // keeps one that already exists.
      overlapping = manifold->getContactPoint(c).getDistance() < 0.0f;
    }
    if (!overlapping) continue;
    if (a->trigger) nextPairs.push_back(PairKey(idA, idB));
    if (b->trigger) nextPairs.push_back(PairKey(idB, idA));
  }
  // Two bodies can share several manifolds and so push the same key more than once. Sorting brings
  // duplicates together for unique and gives the order that the binary searches here and in the
  // next step need.
  std::sort(nextPairs.begin(), nextPairs.end());
  nextPairs.erase(std::unique(nextPairs.begin(), nextPairs.end()), nextPairs.end());

  auto emit = [this](TriggerEvent::Kind kind, uint64_t key) {
    events.push_back(TriggerEvent{kind, BodyId{uint32_t(key >> 32)}, BodyId{uint32_t(key)}});
  };
  auto isNew = [this](uint64_t key) { return !std::binary_search(pairs.begin(), pairs.end(), key); };
  // The loops run one after the other, so a step's Enter events come before its Exit events.
  for (uint64_t key : nextPairs) {
    if (isNew(key)) emit(TriggerEvent::Kind::Enter, key);
  }
  for (uint64_t key : pairs) {
    if (!std::binary_search(nextPairs.begin(), nextPairs.end(), key)) emit(TriggerEvent::Kind::Exit, key);
  }
  // This step's set becomes the reference for the next one. The old set moves to nextPairs and is
  // cleared at the next call.
  pairs.swap(nextPairs);
}

// ---------------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because destroying the unique_ptr has to delete it.
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBox(const glm::vec3& halfExtents, const BodyDesc& desc) {
  if (!Finite(halfExtents) || !(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0)) {
    LogPhysicsError("PhysicsWorld::CreateBox", "half extents must be finite and > 0, got " + Str(halfExtents));
    return {};
  }
  auto shape = std::make_unique<btBoxShape>(ToBt(halfExtents));
  // Bullet's margin sits inside the box; keep it smaller than thin boxes so they stay boxes.
  const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  // A smallest half extent of 0.08 caps the margin at 0.02. If the margin is already below the
  // cap, it stays as it is.
  shape->setMargin(std::min(shape->getMargin(), smallest * 0.25f));
  return impl_->Add(std::move(shape), nullptr, desc, "PhysicsWorld::CreateBox");
}

BodyId PhysicsWorld::CreateSphere(float radius, const BodyDesc& desc) {
  if (!(Finite(radius) && radius > 0.0f)) {
    LogPhysicsError("PhysicsWorld::CreateSphere", "radius must be finite and > 0, got " + std::to_string(radius));
    return {};
  }
  return impl_->Add(std::make_unique<btSphereShape>(radius), nullptr, desc, "PhysicsWorld::CreateSphere");
}

// height is the full length including both round ends. Equality with 2 * radius is allowed and
// leaves no straight part.
BodyId PhysicsWorld::CreateCapsule(float radius, float height, const BodyDesc& desc) {
  if (!(Finite(radius) && radius > 0.0f && Finite(height) && height >= 2.0f * radius)) {
    LogPhysicsError("PhysicsWorld::CreateCapsule", "need finite radius > 0 and height >= 2 * radius, got radius " +
                                                       std::to_string(radius) + ", height " + std::to_string(height));
    return {};
  }
  // Bullet wants the distance between the centres of the two end spheres, so radius 0.4 and height
  // 1.8 give 1.0.
  return impl_->Add(std::make_unique<btCapsuleShape>(radius, height - 2.0f * radius), nullptr, desc,
                    "PhysicsWorld::CreateCapsule");
}

// Copies the triangles into storage the slot will own, then builds Bullet's tree over that copy,
// so the caller may free its vectors after the call. An index past the vertices rejects the whole
// mesh, while flat triangles are just left out. An empty index list passes the multiple-of-3 check
// and fails at the end, as there is no triangle left.
BodyId PhysicsWorld::CreateMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                                const BodyDesc& desc) {
  constexpr std::string_view where = "PhysicsWorld::CreateMesh";
  if (desc.type == BodyType::Dynamic) {
    LogPhysicsError(where, "a triangle mesh cannot be dynamic; use a box, sphere or capsule");
    return {};
  }
  if (indices.size() % 3 != 0) {
    LogPhysicsError(where, "index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    return {};
  }
  for (const glm::vec3& v : vertices) {
    if (!Finite(v)) {
      LogPhysicsError(where, "vertex is not finite " + Str(v));
      return {};
    }
  }
  auto mesh = std::make_unique<MeshData>();
  mesh->vertices.reserve(vertices.size() * 3);
  // Vertices are flattened to plain floats in their original order and none is dropped, so the
  // caller's indices stay valid for the copy.
  for (const glm::vec3& v : vertices) mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
  mesh->indices.reserve(indices.size());
  for (size_t i = 0; i < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // This check must come before the cross product, which reads the vertices through these
    // indices.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
      LogPhysicsError(where, "triangle " + std::to_string(i / 3) + " indexes past " + std::to_string(vertices.size()) +
                                 " vertices");
      return {};
    }
    // The cross product's length is twice the triangle's area. Legs of 0.0001 at a right angle
    // give a squared length near 1e-16 and are dropped; legs of 0.001 give about 1e-12 and stay.
    const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (glm::dot(n, n) <= 1e-14f) continue;  // zero-area: would only produce bogus normals
    mesh->indices.insert(mesh->indices.end(), {int(a), int(b), int(c)});
  }
  if (mesh->indices.empty()) {
    LogPhysicsError(where, "no triangle with non-zero area");
    return {};
  }
  // Bullet keeps these pointers instead of copying the data. The mesh vectors must not change from
  // here on, and the MeshData has to live as long as the shape; moving its unique_ptr leaves the
  // addresses as they are.
  btIndexedMesh part;
  part.m_numTriangles = int(mesh->indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = int(vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
  part.m_vertexStride = 3 * sizeof(float);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  mesh->array = std::make_unique<btTriangleIndexVertexArray>();
  mesh->array->addIndexedMesh(part, PHY_INTEGER);
  // The constructor builds the bounding tree at once, so the arrays have to be complete by now.
  // The first flag asks for quantized, smaller tree nodes.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
  return impl_->Add(std::move(shape), std::move(mesh), desc, where);
}

// Frees the body and makes its id stale. A second call with the same id fails the lookup, logs and
// returns false, so the slot can't enter the free list twice.
bool PhysicsWorld::Remove(BodyId id) {
  BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::Remove");
  if (slot == nullptr) return false;
  if (slot->enabled) impl_->Unlink(*slot);
  // Released from user to used: the body points at the shape, and a mesh shape points at the mesh
  // data.
  slot->body.reset();
  slot->shape.reset();
  slot->mesh.reset();
  slot->alive = false;
  slot->enabled = false;
  slot->generation = (slot->generation + 1) & kGenerationMask;
  // After 4095 the mask wraps to 0 and this moves on to 1. Skipping 0 keeps slot 0 from producing
  // the id value 0.
  if (slot->generation == 0) slot->generation = 1;
  impl_->freeSlots.push_back(IndexOf(id));
  --impl_->liveCount;
  return true;
}

// The empty where keeps the lookup silent: asking about a stale id is a normal question here, not
// an error.
bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Resolve(id, {}) != nullptr; }
size_t PhysicsWorld::BodyCount() const { return impl_->liveCount; }

// Teleports a body of any type. Unlike MoveKinematic it leaves no movement for Bullet to turn into
// velocity, so bodies in the way are not pushed by the jump. The velocity of a dynamic body is
// left as it was.
bool PhysicsWorld::SetTransform(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
  constexpr std::string_view where = "PhysicsWorld::SetTransform";
  BodySlot* slot = impl_->Resolve(id, where);
  if (slot == nullptr) return false;
  glm::quat q = rotation;
  if (!Finite(position) || !NormalizeRotation(q)) {
    LogPhysicsError(where, "position and rotation must be finite (rotation non-zero), got " + Str(position));
    return false;
  }
  const btTransform t = MakeTransform(position, q);
  slot->body->setWorldTransform(t);
  // Kinematic velocity comes from this delta: make it zero. The query world has no velocities (and
  // linking back into the simulation does the same).
  if (!slot->inQueryWorld) slot->body->setInterpolationWorldTransform(t);
  // A sleeping dynamic body would otherwise hang at its new place until something else woke it.
  if (slot->type == BodyType::Dynamic) slot->body->activate(true);
  // A disabled body has no broadphase entry to update; Link computes the bounds when the body is
  // enabled.
  if (slot->enabled) impl_->UpdateAabb(*slot);
  return true;
}

// Moves a kinematic body so that it pushes what it meets. The interpolation transform is
// deliberately left at the old pose: Bullet derives the velocity from the gap at the next step, so
// a move of 0.1 with a dt of 0.02 acts as 5 units per second.
bool PhysicsWorld::MoveKinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
  constexpr std::string_view where = "PhysicsWorld::MoveKinematic";
  BodySlot* slot = impl_->Resolve(id, where);
  if (slot == nullptr) return false;
  glm::quat q = rotation;
  if (slot->type != BodyType::Kinematic) {
    LogPhysicsError(where, IdStr(id) + " is not kinematic; use SetTransform");
    return false;
  }
  if (!Finite(position) || !NormalizeRotation(q)) {
    LogPhysicsError(where, "position and rotation must be finite (rotation non-zero), got " + Str(position));
    return false;
  }
  slot->body->setWorldTransform(MakeTransform(position, q));
  if (slot->enabled) impl_->UpdateAabb(*slot);
  return true;
}

std::optional<Pose> PhysicsWorld::GetTransform(BodyId id) const {
  const BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::GetTransform");
  if (slot == nullptr) return std::nullopt;
  const btTransform& t = slot->body->getWorldTransform();
  return Pose{ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

// Computed from the shape at its present pose, not read from the broadphase, so it has none of the
// tree's padding and also works for a disabled body.
std::optional<Aabb> PhysicsWorld::Bounds(BodyId id) const {
  const BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::Bounds");
  if (slot == nullptr) return std::nullopt;
  btVector3 lo, hi;
  slot->shape->getAabb(slot->body->getWorldTransform(), lo, hi);
  return Aabb{ToGlm(lo), ToGlm(hi)};
}

bool PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::SetEnabled");
  if (slot == nullptr) return false;
  // Linking twice or unlinking a body that is in no world would break Bullet's bookkeeping, so a
  // call that changes nothing ends here.
  if (slot->enabled == enabled) return true;
  slot->enabled = enabled;
  if (enabled) {
    impl_->Link(*slot);
  } else {
    impl_->Unlink(*slot);
  }
  return true;
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
  const BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::IsEnabled");
  return slot != nullptr && slot->enabled;
}

bool PhysicsWorld::SetLayer(BodyId id, uint8_t layer) {
  BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::SetLayer");
  if (slot == nullptr) return false;
  if (layer >= kLayerCount) {
    LogPhysicsError("PhysicsWorld::SetLayer", "layer " + std::to_string(layer) + " is out of range 0..31");
    return false;
  }
  // Worked out before the layer changes: a body in the query world that moves to another
  // query-only layer stays where it is and needs no relink.
  const bool stays = slot->inQueryWorld && impl_->LayerQueryOnly(layer);
  slot->layer = layer;
  // Re-adding is the simple way to refresh Bullet's cached pairs, and moves the body between worlds.
  // The query world has no pairs and its queries read the layer from the slot.
  if (slot->enabled && !stays) impl_->Relink(*slot);
  return true;
}

// The mask is stored in the slot even when it isn't applied now. Link picks it up once the body is
// enabled or its layer stops being query-only.
bool PhysicsWorld::SetCollisionMask(BodyId id, uint32_t mask) {
  BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::SetCollisionMask");
  if (slot == nullptr) return false;
  slot->mask = mask;
  if (slot->enabled && !slot->queryOnly) impl_->Relink(*slot);  // query-only bodies keep an empty mask
  return true;
}

std::optional<uint8_t> PhysicsWorld::Layer(BodyId id) const {
  const BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::Layer");
  return slot ? std::optional<uint8_t>(slot->layer) : std::nullopt;
}

bool PhysicsWorld::SetUserValue(BodyId id, uint64_t value) {
  BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::SetUserValue");
  if (slot == nullptr) return false;
  slot->userValue = value;
  return true;
}

std::optional<uint64_t> PhysicsWorld::UserValue(BodyId id) const {
  const BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::UserValue");
  return slot ? std::optional<uint64_t>(slot->userValue) : std::nullopt;
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
  const BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::IsTrigger");
  return slot != nullptr && slot->trigger;
}

namespace {
// Adds a type check to Resolve for calls that make sense only on dynamic bodies. Either failure is
// logged and gives null, so callers just return false.
BodySlot* ResolveDynamic(PhysicsWorld::Impl& impl, BodyId id, std::string_view where) {
  BodySlot* slot = impl.Resolve(id, where);
  if (slot != nullptr && slot->type != BodyType::Dynamic) {
    LogPhysicsError(where, IdStr(id) + " is not dynamic");
    return nullptr;
  }
  return slot;
}
}  // namespace

bool PhysicsWorld::ApplyImpulse(BodyId id, const glm::vec3& impulse, std::optional<glm::vec3> point) {
  constexpr std::string_view where = "PhysicsWorld::ApplyImpulse";
  BodySlot* slot = ResolveDynamic(*impl_, id, where);
  if (slot == nullptr) return false;
  if (!Finite(impulse) || (point && !Finite(*point))) {
    LogPhysicsError(where, "impulse and point must be finite, got " + Str(impulse));
    return false;
  }
  btRigidBody& body = *slot->body;
  // Wake the body first, as Bullet doesn't move sleeping bodies and the impulse would have no
  // visible effect.
  body.activate(true);
  if (point) {
    // point is in world space while Bullet expects an offset from the centre of mass. An offset
    // that isn't in line with the impulse also makes the body spin.
    body.applyImpulse(ToBt(impulse), ToBt(*point) - body.getCenterOfMassPosition());
  } else {
    body.applyCentralImpulse(ToBt(impulse));
  }
  return true;
}

bool PhysicsWorld::SetLinearVelocity(BodyId id, const glm::vec3& velocity) {
  BodySlot* slot = ResolveDynamic(*impl_, id, "PhysicsWorld::SetLinearVelocity");
  if (slot == nullptr) return false;
  if (!Finite(velocity)) {
    LogPhysicsError("PhysicsWorld::SetLinearVelocity", "velocity is not finite " + Str(velocity));
    return false;
  }
  slot->body->activate(true);
  slot->body->setLinearVelocity(ToBt(velocity));
  return true;
}

bool PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& velocity) {
  BodySlot* slot = ResolveDynamic(*impl_, id, "PhysicsWorld::SetAngularVelocity");
  if (slot == nullptr) return false;
  if (!Finite(velocity)) {
    LogPhysicsError("PhysicsWorld::SetAngularVelocity", "velocity is not finite " + Str(velocity));
    return false;
  }
  slot->body->activate(true);
  slot->body->setAngularVelocity(ToBt(velocity));
  return true;
}

std::optional<glm::vec3> PhysicsWorld::LinearVelocity(BodyId id) const {
  const BodySlot* slot = impl_->Resolve(id, "PhysicsWorld::LinearVelocity");
  return slot ? std::optional<glm::vec3>(ToGlm(slot->body->getLinearVelocity())) : std::nullopt;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  if (!Finite(gravity)) {
    LogPhysicsError("PhysicsWorld::SetGravity", "gravity is not finite " + Str(gravity));
    return;
  }
  // No body is woken here, so one that sleeps stays at rest until something activates it.
  impl_->world.setGravity(ToBt(gravity));
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world.getGravity()); }

// Switches a whole layer between simulation and query-only. The layer bit has to change before the
// loop, because Link reads it to choose the world and the mask.
void PhysicsWorld::SetLayerQueryOnly(uint8_t layer, bool queryOnly) {
  if (layer >= kLayerCount) {
    LogPhysicsError("PhysicsWorld::SetLayerQueryOnly", "layer " + std::to_string(layer) + " is out of range 0..31");
    return;
  }
  if (impl_->LayerQueryOnly(layer) == queryOnly) return;
  if (queryOnly)
    impl_->queryOnlyLayers |= 1u << layer;
  else
    impl_->queryOnlyLayers &= ~(1u << layer);
  // Disabled bodies are skipped and get the new setting when they are enabled. The loop visits the
  // full slot table, so a real change costs time in proportion to its size, while a repeated
  // setting returned above.
  for (BodySlot& slot : impl_->slots) {
    if (slot.alive && slot.enabled && slot.layer == layer) impl_->Relink(slot);
  }
}

bool PhysicsWorld::IsLayerQueryOnly(uint8_t layer) const { return layer < kLayerCount && impl_->LayerQueryOnly(layer); }

uint32_t PhysicsWorld::QueryOnlyLayers() const { return impl_->queryOnlyLayers; }

// Advances the simulation and then gathers trigger events, in that order, because the events are
// read from the contacts the step leaves behind. A rejected dt returns before the old events are
// cleared, so TriggerEvents keeps the earlier list.
void PhysicsWorld::Step(float dt) {
  if (!(Finite(dt) && dt > 0.0f)) {
    LogPhysicsError("PhysicsWorld::Step", "dt must be finite and > 0, got " + std::to_string(dt));
    return;
  }
  // maxSubSteps 0: exactly one step of dt; the caller owns the fixed tick.
  impl_->world.stepSimulation(dt, 0);
  // The query world's tree only changes by moves; a little of Bullet's usual upkeep keeps it tight.
  impl_->queryBroadphase.m_sets[0].optimizeIncremental(1);
  impl_->CollectTriggerEvents();
}

// Returns a reference to the internal list, which the next successful Step clears and refills.
// Copy it to keep events longer.
const std::vector<TriggerEvent>& PhysicsWorld::TriggerEvents() const { return impl_->events; }

// ---------------------------------------------------------------------------------------------------------
// Queries

namespace {

// Ray from o along d (t in [0, tMax], d not unit) against primitives centred at the origin of their local
// frame. Each returns false on a miss, or when o starts inside (Bullet's general path decides then).
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar tMax, btScalar& t, btVector3& n,
            bool& inside) {
  // Clips the ray against the three pairs of faces; lo is the latest entry so far and hi the
  // earliest exit. For half extents of 1, o = (-3, 0, 0) and d = (10, 0, 0), the x faces give 0.2
  // and 0.4, so t is 0.2 and the normal is -x.
  btScalar lo = 0, hi = tMax;
  int axis = -1;
  btScalar sign = 0;
  inside = std::fabs(o.x()) <= h.x() && std::fabs(o.y()) <= h.y() && std::fabs(o.z()) <= h.z();
  if (inside) return false;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces either lies between them for its whole length or misses the
    // box. Handling it here also avoids dividing by a value near zero.
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    const btScalar inv = btScalar(1) / d[i];
    btScalar t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv, face = -1;
    // A ray running in the negative direction meets the positive face first, so the two values are
    // swapped and the normal's sign turns.
    if (t1 > t2) {
      std::swap(t1, t2);
      face = 1;
    }
    if (t1 > lo) {
      lo = t1;
      axis = i;
      sign = face;
    }
    hi = std::min(hi, t2);
    // The ray has left one pair of faces before entering another, or the entry lies beyond tMax:
    // either way it misses.
    if (lo > hi) return false;
  }
  if (axis < 0) return false;
  t = lo;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

// Solves a*t*t + 2*b*t + cc = 0 for the smaller root, which is the entry point. With o = (-3, 0,
// 0), d = (10, 0, 0) and r = 1 at the origin, a is 100, b is -30, cc is 8, so disc is 100 and t =
// (30 - 10) / 100 = 0.2.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar tMax, btScalar& t,
               btVector3& n, bool& inside) {
  const btVector3 m = o - c;
  const btScalar cc = m.dot(m) - r * r;
  inside = cc <= 0;
  if (inside) return false;
  const btScalar a = d.dot(d), b = m.dot(d);
  // A zero d gives b = 0 and stops here too, which keeps the division by a below from being a
  // division by zero.
  if (b >= 0) return false;  // pointing away
  const btScalar disc = b * b - a * cc;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > tMax) return false;
  n = (m + d * t) / r;
  return true;
}

// Capsule along local Y: a cylinder of halfHeight between two spheres. First entry of the union.
bool RayCapsule(const btVector3& o, const btVector3& d, btScalar r, btScalar halfHeight, btScalar tMax, btScalar& t,
                btVector3& n, bool& inside) {
  // Clamping to the segment gives the point of the axis nearest to o in height, so one distance
  // test covers the straight part and both ends.
  const btScalar y = std::clamp(o.y(), -halfHeight, halfHeight);
  inside = (o - btVector3(0, y, 0)).length2() <= r * r;
  if (inside) return false;
  bool hit = false;
  t = tMax;
  // The straight part is solved as a circle in the xz plane. When d is almost parallel to the
  // axis, a is near zero and only the end spheres can be entered from outside.
  const btScalar a = d.x() * d.x() + d.z() * d.z();
  if (a > btScalar(1e-12)) {
    const btScalar b = o.x() * d.x() + o.z() * d.z(), c = o.x() * o.x() + o.z() * o.z() - r * r;
    const btScalar disc = b * b - a * c;
    if (c > 0 && b < 0 && disc >= 0) {
      const btScalar tc = (-b - std::sqrt(disc)) / a;
      const btScalar yc = o.y() + d.y() * tc;
      // A hit beyond the straight part's ends is left to the spheres. With r = 0.5, halfHeight 1,
      // o = (-3, 1.2, 0) and d = (10, 0, 0), tc is 0.25 but yc is 1.2, so it is refused and the
      // sphere at y = 1 gives about 0.254.
      if (tc >= 0 && tc <= t && std::fabs(yc) <= halfHeight) {
        t = tc;
        n = btVector3(o.x() + d.x() * tc, 0, o.z() + d.z() * tc) / r;
        hit = true;
      }
    }
  }
  for (btScalar end : {-halfHeight, halfHeight}) {
    btScalar ts;
    btVector3 ns;
    bool in = false;
    // Passing t as the limit lets a sphere win only if it is reached no later than the hit found
    // so far. The in flag can be ignored, since a start inside a sphere was already caught by the
    // test at the top.
    if (RaySphere(o, d, btVector3(0, end, 0), r, t, ts, ns, in) && ts <= t) {
      t = ts;
      n = ns;
      hit = true;
    }
  }
  return hit;
}

// Nearest hit. Boxes, spheres and capsules are solved in closed form inside needsCollision, which is
// several times cheaper than Bullet's general convex cast; other shapes take Bullet's path.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, const QueryFilter& f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter.Accepts(object)) return false;
    // Returning false tells Bullet to skip its own test, as Solve has already stored the hit or
    // found a miss. The cast is needed because Bullet declares this hook const while Solve updates
    // the closest hit.
    return !const_cast<ClosestRay*>(this)->Solve(object);
  }
  // True when the shape was handled here (hit or not).
  bool Solve(const btCollisionObject* object) {
    const btCollisionShape* shape = object->getCollisionShape();
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) return false;
    const btTransform& world = object->getWorldTransform();
    // Ray start and direction go into the object's local frame. The transform has no scale and d
    // keeps the full ray length, so t is the same fraction of the ray in both frames.
    const btVector3 o = world.invXform(m_rayFromWorld);
    const btVector3 d = world.getBasis().transpose() * (m_rayToWorld - m_rayFromWorld);
    btScalar t = 0;
    btVector3 n;
    bool inside = false, hit = false;
    if (type == BOX_SHAPE_PROXYTYPE) {
      // The margin lies inside the box, so the half extents with margin are the box's real outer
      // size.
      hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), m_closestHitFraction, t, n,
                   inside);
    } else if (type == SPHERE_SHAPE_PROXYTYPE) {
      hit = RaySphere(o, d, btVector3(0, 0, 0), static_cast<const btSphereShape*>(shape)->getRadius(),
                      m_closestHitFraction, t, n, inside);
    } else {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      // RayCapsule assumes the Y axis, so a capsule along another axis is left to Bullet.
      if (capsule->getUpAxis() != 1) return false;
      hit = RayCapsule(o, d, capsule->getRadius(), capsule->getHalfHeight(), m_closestHitFraction, t, n, inside);
    }
    if (inside) return false;
    // Shrinking m_closestHitFraction makes it the tMax for the objects that follow, so farther
    // ones drop out early. On a tie the first object found stays.
    if (hit && t < m_closestHitFraction) {
      m_closestHitFraction = t;
      m_collisionObject = object;
      m_hitNormalWorld = world.getBasis() * n;
      m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, t);
    }
    return true;
  }
  QueryFilter filter;
};

// Collects raw hits for RaycastAll, which merges and sorts them. Until then distance holds the
// fraction along the ray, from 0 to 1, not a length.
struct AllRays final : btCollisionWorld::RayResultCallback {
  AllRays(const QueryFilter& f, std::vector<RaycastHit>& o) : filter(f), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet may report the normal in the object's local frame, so it is rotated to world space
    // when needed.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.normal = ToGlm(n.normalized());
    hit.distance = r.m_hitFraction;  // scaled to metres by the caller
    hit.body = filter.impl->IdOf(r.m_collisionObject);
    out.push_back(hit);
    return m_closestHitFraction;  // keep going: every hit counts
  }
  QueryFilter filter;
  std::vector<RaycastHit>& out;
};

// Gathers the ids of bodies that touch a probe object, with each body listed once however many
// contact points it has.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
  Overlaps(const QueryFilter& f, const btCollisionObject* s, std::vector<BodyId>& o) : filter(f), self(s), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports contacts that are near but still apart. Those are skipped, while an
    // exact touch at distance 0 counts.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe can arrive as either side of the contact, so pick the side that isn't self.
    const btCollisionObject* other =
        a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    const BodyId id = filter.impl->IdOf(other);
    if (!id.IsNull() && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    return 0;
  }
  QueryFilter filter;
  const btCollisionObject* self;
  std::vector<BodyId>& out;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggers triggers) const {
  glm::vec3 dir;
  if (!Finite(origin) || !TouchDirection(direction, maxDistance, dir)) return std::nullopt;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  ClosestRay cb(from, to, QueryFilter{impl_.get(), layerMask, triggers == QueryTriggers::Collide, nullptr});
  // One callback over both worlds: the nearest hit so far bounds the search in the next.
  impl_->ForEachWorld(layerMask, [&](btCollisionWorld& w) { w.rayTest(from, to, cb); });
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = ToGlm(cb.m_hitNormalWorld.normalized());
  // dir has unit length, so the fraction times maxDistance is the distance: 0.2 of a 50-unit ray
  // is 10.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.body = impl_->IdOf(cb.m_collisionObject);
  if (const BodySlot* slot = impl_->SlotOf(cb.m_collisionObject)) hit.userValue = slot->userValue;
  return hit;
}

// Fills out with one hit per body, nearest first, and returns the count. Earlier contents of out
// are dropped even when the arguments are rejected.
size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                std::vector<RaycastHit>& out, uint32_t layerMask, QueryTriggers triggers) const {
  out.clear();
  glm::vec3 dir;
  if (!Finite(origin) || !TouchDirection(direction, maxDistance, dir)) return 0;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  AllRays cb(QueryFilter{impl_.get(), layerMask, triggers == QueryTriggers::Collide, nullptr}, out);
  impl_->ForEachWorld(layerMask, [&](btCollisionWorld& w) { w.rayTest(from, to, cb); });
  // A mesh reports every triangle crossed; keep each body's nearest.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.body.value != b.body.value ? a.body.value < b.body.value : a.distance < b.distance;
  });
  // The sort put each body's nearest hit first in its group, and unique keeps the first. Mesh hits
  // at 0.2 and 0.6 with a box hit at 0.4 become the mesh at 0.2 and the box at 0.4.
  out.erase(
      std::unique(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.body == b.body; }),
      out.end());
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  for (RaycastHit& hit : out) {
    // Scaling comes first, because the point below is computed from the real distance and not from
    // the fraction.
    hit.distance *= maxDistance;
    hit.point = origin + dir * hit.distance;
    if (const BodySlot* slot = impl_->Resolve(hit.body, {})) hit.userValue = slot->userValue;
  }
  return out.size();
}

// Sweeps a sphere along the ray and reports the first body met. The distance is how far the
// sphere's centre travels, not how far away the contact point is: radius 0.5 against a flat wall
// 10 units ahead gives about 9.5.
std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                   float maxDistance, uint32_t layerMask,
                                                   QueryTriggers triggers) const {
  glm::vec3 dir;
  if (!Finite(origin) || !(Finite(radius) && radius > 0.0f) || !TouchDirection(direction, maxDistance, dir)) {
    return std::nullopt;
  }
  btSphereShape sphere(radius);
  // A sphere looks the same from all sides, so both ends of the sweep can use the identity
  // rotation.
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  ClosestSweep cb(QueryFilter{impl_.get(), layerMask, triggers == QueryTriggers::Collide, nullptr}, ToBt(dir));
  impl_->ForEachWorld(layerMask, [&](btCollisionWorld& w) { w.convexSweepTest(&sphere, from, to, cb); });
  if (cb.object == nullptr) return std::nullopt;
  RaycastHit hit;
  hit.point = ToGlm(cb.point);
  hit.normal = ToGlm(cb.normal);
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.body = impl_->IdOf(cb.object);
  if (const BodySlot* slot = impl_->SlotOf(cb.object)) hit.userValue = slot->userValue;
  return hit;
}

size_t PhysicsWorld::SphereOverlap(const glm::vec3& center, float radius, std::vector<BodyId>& out, uint32_t layerMask,
                                   QueryTriggers triggers) const {
  out.clear();
  if (!Finite(center) || !(Finite(radius) && radius > 0.0f)) return 0;
  btSphereShape sphere(radius);
  // The probe is a temporary object that is not added to a world; contactTest only compares it
  // with the bodies there.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  // An index of -1 makes SlotOf return null, so the probe can't be mistaken for the body in some
  // slot.
  probe.setUserIndex(-1);
  Overlaps cb(QueryFilter{impl_.get(), layerMask, triggers == QueryTriggers::Collide, &probe}, &probe, out);
  impl_->ForEachWorld(layerMask, [&](btCollisionWorld& w) { w.contactTest(&probe, cb); });
  return out.size();
}

}  // namespace engine::physics
