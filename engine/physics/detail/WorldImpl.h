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
  bool queryOnly = false;                        ///< Linked while its layer was query-only.
  bool inQueryWorld = false;                     ///< Linked into (or last linked into) the query world.
  btVector3 leafMin{0, 0, 0}, leafMax{0, 0, 0};  ///< In the query world: the padded bounds its tree leaf holds.
};

/// Which bodies a query may report. Layer bit, trigger flag and an optional excluded object.
struct QueryFilter {
  const PhysicsWorld::Impl* impl = nullptr;
  uint32_t layerMask = kAllLayers;
  bool triggers = false;
  const btCollisionObject* exclude = nullptr;
  bool blockingOnly = false;  ///< Skips query-only bodies: for the character's own sweeps.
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

/// Broadphase of the query world. Nothing ever searches it for pairs, so a move only refits the body's
/// leaf; and leaves are padded generously and stretched along the way the body went since its leaf was
/// last placed, so a hit box swinging with its limb or walking with its zombie stays inside its leaf
/// for many frames instead of being reinserted into the tree on most of them. Queries test a few more
/// candidates in exchange. PhysicsWorld::Impl::UpdateAabb skips the call while the body stays inside.
struct QueryBroadphase final : btDbvtBroadphase {
  static constexpr btScalar kLeafMargin = 0.2f;  ///< [m] on every side
  static constexpr btScalar kMaxLead = 0.5f;     ///< [m] cap on the stretch (teleports)

  explicit QueryBroadphase(btOverlappingPairCache* pairs) : btDbvtBroadphase(pairs) { m_deferedcollide = true; }
  void setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher*) override {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    btVector3 lead = aabbMin - proxy->m_aabbMin;
    lead.setMax(btVector3(-kMaxLead, -kMaxLead, -kMaxLead));
    lead.setMin(btVector3(kMaxLead, kMaxLead, kMaxLead));
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    m_sets[proxy->stage == STAGECOUNT ? FIXED_SET : DYNAMIC_SET].update(proxy->leaf, volume, lead, kLeafMargin);
  }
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
  void Link(BodySlot& slot);    ///< Puts the body into the simulation or the query world, by its layer.
  void Detach(BodySlot& slot);  ///< Takes it out of its world; its trigger pairs end at the next step.
  void Unlink(BodySlot& slot);  ///< Takes it out and forgets its trigger pairs.
  void Relink(BodySlot& slot) {
    Detach(slot);
    Link(slot);
  }
  bool LayerQueryOnly(uint8_t layer) const { return (queryOnlyLayers >> layer) & 1u; }
  void UpdateAabb(BodySlot& slot);  ///< After a move of an enabled body.
  void CollectTriggerEvents();
  /// Runs `test` on the simulation world, then on the query world when the mask can find anything there.
  template <class F>
  void ForEachWorld(uint32_t layerMask, F&& test) {
    test(static_cast<btCollisionWorld&>(world));
    if ((layerMask & queryOnlyLayers) != 0 && queryWorld.getNumCollisionObjects() > 0) test(queryWorld);
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  // Query-only bodies: no pair cache and deferred pair search, which nothing ever runs, so a moved body
  // costs a bounds update in the tree and nothing else. Step() never touches this world.
  btCollisionDispatcher queryDispatcher{&config};
  btNullPairCache queryPairs;
  QueryBroadphase queryBroadphase{&queryPairs};
  btCollisionWorld queryWorld{&queryDispatcher, &queryBroadphase, &config};
  uint32_t queryOnlyLayers = 0;

  std::vector<BodySlot> slots;
  std::vector<uint32_t> freeSlots;
  size_t liveCount = 0;

  // Overlapping (trigger, other) pairs as sorted keys; swapped every step so no allocation in steady play.
  std::vector<uint64_t> pairs;
  std::vector<uint64_t> nextPairs;
  std::vector<TriggerEvent> events;
};

}  // namespace engine::physics
