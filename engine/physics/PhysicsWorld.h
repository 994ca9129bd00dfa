#pragma once
// Rigid-body world: colliders, triggers, layered queries. Bullet stays behind the pimpl.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

/// Handle to a body. Index plus generation, so an id kept after Remove() never reaches a later body.
struct BodyId {
  uint32_t value = 0;  ///< 0 is the empty id.
  constexpr bool IsNull() const { return value == 0; }
  friend constexpr bool operator==(BodyId, BodyId) = default;
};

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

enum class BodyType : uint8_t {
  Static,     ///< Never moves under simulation; sleeps, its bounds are only refreshed when moved.
  Kinematic,  ///< Moved by the caller (MoveKinematic/SetTransform); pushes dynamic bodies.
  Dynamic,    ///< Simulated; needs mass > 0.
};

/// Whether a query reports trigger bodies.
enum class QueryTriggers : uint8_t { Ignore, Collide };

struct BodyDesc {
  glm::vec3 position{0.0f};                    ///< World position of the shape centre. [m]
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< World rotation (w, x, y, z).
  BodyType type = BodyType::Static;
  float mass = 1.0f;                    ///< Only for Dynamic. [kg] [Limit: > 0]
  bool isTrigger = false;               ///< Overlaps are reported as trigger events, no contact response.
  uint8_t layer = 0;                    ///< [Limit: 0..31]
  uint32_t collisionMask = kAllLayers;  ///< Layers this body collides with in simulation; queries ignore it.
  uint64_t userValue = 0;               ///< Caller's own key back to its object; never interpreted.
  bool enabled = true;                  ///< A disabled body is out of the world: no contacts, no queries.
  float friction = 0.5f;                ///< [Limit: >= 0]
  float restitution = 0.0f;             ///< [Limit: 0..1]
};

struct RaycastHit {
  glm::vec3 point{0.0f};   ///< World hit point. [m]
  glm::vec3 normal{0.0f};  ///< Unit surface normal, facing the query. Within ~1 degree on curved shapes.
  float distance = 0.0f;   ///< Along the query direction from its origin. [m]
  BodyId body;
  uint64_t userValue = 0;
};

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A trigger and another body that started (Enter) or stopped (Exit) overlapping in the last Step().
/// When both are triggers, each gets its own event. Removing or disabling a body drops its pairs silently.
struct TriggerEvent {
  enum class Kind : uint8_t { Enter, Exit };
  Kind kind = Kind::Enter;
  BodyId trigger;
  BodyId other;
};

class CharacterController;

/// One simulation world. Not thread-safe; all calls from the owning thread.
/// Every call taking a BodyId logs an error and returns a neutral value for a stale or empty id.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Bodies. Each returns the empty id and logs why on bad input (non-finite values, bad sizes, layer > 31).
  BodyId CreateBox(const glm::vec3& halfExtents, const BodyDesc& desc);  ///< halfExtents [m] [Limit: > 0]
  BodyId CreateSphere(float radius, const BodyDesc& desc);               ///< radius [m] [Limit: > 0]
  /// Capsule along local Y. height is tip to tip, caps included. [m] [Limit: height >= 2 * radius]
  BodyId CreateCapsule(float radius, float height, const BodyDesc& desc);
  /// Triangle mesh, Static or Kinematic only. Data is copied. Degenerate triangles are dropped;
  /// fails if none are left or an index is out of range. [Limit: indices.size() % 3 == 0]
  BodyId CreateMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices, const BodyDesc& desc);
  bool Remove(BodyId id);         ///< False for a stale id. Safe between steps, never during one.
  bool IsValid(BodyId id) const;  ///< Quiet check: no log.
  size_t BodyCount() const;

  /// Teleport: no velocity is inferred (a kinematic body stops pushing).
  bool SetTransform(BodyId id, const glm::vec3& position, const glm::quat& rotation);
  /// Kinematic only: places the body; the next Step() infers its velocity from the move, so it pushes.
  bool MoveKinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation);
  std::optional<Pose> GetTransform(BodyId id) const;
  std::optional<Aabb> Bounds(BodyId id) const;  ///< World-space bounds including Bullet's small margin.

  bool SetEnabled(BodyId id, bool enabled);
  bool IsEnabled(BodyId id) const;
  bool SetLayer(BodyId id, uint8_t layer);  ///< [Limit: 0..31]
  bool SetCollisionMask(BodyId id, uint32_t mask);
  std::optional<uint8_t> Layer(BodyId id) const;
  bool SetUserValue(BodyId id, uint64_t value);
  std::optional<uint64_t> UserValue(BodyId id) const;
  bool IsTrigger(BodyId id) const;

  /// Dynamic only. impulse [N*s]; point in world space [m], the centre of mass when omitted.
  bool ApplyImpulse(BodyId id, const glm::vec3& impulse, std::optional<glm::vec3> point = std::nullopt);
  bool SetLinearVelocity(BodyId id, const glm::vec3& velocity);   ///< [m/s], Dynamic only.
  bool SetAngularVelocity(BodyId id, const glm::vec3& velocity);  ///< [rad/s], Dynamic only.
  std::optional<glm::vec3> LinearVelocity(BodyId id) const;

  void SetGravity(const glm::vec3& gravity);  ///< [m/s^2], default (0, -9.81, 0).
  glm::vec3 Gravity() const;

  /// Query-only layers: their bodies take no part in simulation (no contacts, no trigger events, never
  /// block a character) but every query sees them as before. Static and kinematic bodies live in a
  /// separate world whose broadphase never looks for pairs, so moving them only refreshes their bounds;
  /// a dynamic body keeps falling in the simulation with an empty collision mask. Switching a layer
  /// moves its bodies at once; trigger pairs they leave end with an Exit at the next Step(). Off by default.
  void SetLayerQueryOnly(uint8_t layer, bool queryOnly);  ///< [Limit: 0..31]
  bool IsLayerQueryOnly(uint8_t layer) const;
  uint32_t QueryOnlyLayers() const;  ///< Bit per query-only layer.

  /// Advances by exactly one fixed step and refreshes TriggerEvents(). dt [s] [Limit: > 0, finite]
  void Step(float dt);
  /// Trigger enters/exits found by the last Step(), enters first. Valid until the next Step().
  const std::vector<TriggerEvent>& TriggerEvents() const;

  /// Queries: a body is a candidate iff (1 << body.layer) & layerMask; the body's own mask is ignored.
  /// direction needs not be unit; a zero or non-finite direction, or maxDistance <= 0, hits nothing.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    uint32_t layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore) const;
  /// Every body along the ray, nearest first, one hit per body. Clears and fills out; returns the count.
  size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    std::vector<RaycastHit>& out, uint32_t layerMask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Ignore) const;
  /// Sweeps a sphere; bodies it starts inside are not reported. radius [m] [Limit: > 0]
  std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                       float maxDistance, uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;
  /// Bodies touching the sphere, each once, in no set order. Clears and fills out; returns the count.
  size_t SphereOverlap(const glm::vec3& center, float radius, std::vector<BodyId>& out, uint32_t layerMask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::Ignore) const;

  struct Impl;

 private:
  friend class CharacterController;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
