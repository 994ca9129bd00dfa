#pragma once
// Private to engine_physics: the Bullet side of PhysicsWorld, shared with CharacterController.
#include <memory>
#include <string_view>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

void LogPhysicsError(std::string_view where, std::string_view why);

struct MeshData {
  std::vector<float> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct BodySlot {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<MeshData> mesh;
  uint32_t generation = 1;
  uint32_t mask = kAllLayers;
  uint64_t userValue = 0;
  uint8_t layer = 0;
  BodyType type = BodyType::Static;
  bool trigger = false;
  bool enabled = false;
  bool alive = false;
};

/// Which bodies a query may report. Layer bit, trigger flag and an optional excluded object.
struct QueryFilter {
  const PhysicsWorld::Impl* impl = nullptr;
  uint32_t layerMask = kAllLayers;
  bool triggers = false;
  const btCollisionObject* exclude = nullptr;
  bool Accepts(const btCollisionObject* object) const;
};

/// Nearest surface a convex sweep moves into; filtered like any query.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
  ClosestSweep(const QueryFilter& f, const btVector3& d) : filter(f), dir(d) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces we touch but move away from (or along) don't stop the sweep.
    if (n.dot(dir) >= -1e-4f || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    normal = n.normalized();
    point = r.m_hitPointLocal;  // Bullet reports the world point here
    return m_closestHitFraction;
  }
  QueryFilter filter;
  btVector3 dir;
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  BodySlot* Resolve(BodyId id, std::string_view where);  ///< Logs for a stale id.
  const BodySlot* Resolve(BodyId id, std::string_view where) const;
  const BodySlot* SlotOf(const btCollisionObject* object) const;
  BodyId IdOf(const btCollisionObject* object) const;
  BodyId Add(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<MeshData> mesh, const BodyDesc& desc,
             std::string_view where);
  void Link(BodySlot& slot);    ///< Puts the body into the Bullet world.
  void Unlink(BodySlot& slot);  ///< Takes it out and forgets its trigger pairs.
  void CollectTriggerEvents();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<BodySlot> slots;
  std::vector<uint32_t> freeSlots;
  size_t liveCount = 0;

  // Overlapping (trigger, other) pairs as sorted keys; swapped every step so no allocation in steady play.
  std::vector<uint64_t> pairs;
  std::vector<uint64_t> nextPairs;
  std::vector<TriggerEvent> events;
};

}  // namespace engine::physics
