#pragma once
// Physics as game code sees it: the Physics query facade, named layers, and the PhysicsSystem service
// that owns the world and keeps bodies in step with their objects.
//
// Sync: each fixed step, and before a query when any transform changed (or a new frame began) since the
// last sync, every collider whose transform's changeVersion moved is pushed to its body (static: teleport,
// kinematic: MoveKinematic, dynamic: teleport, since setting a rigidbody's transform places it), and every
// body's layer is re-read from its GameObject. So a ray cast at the end of a frame sees zombies where they
// were moved this frame. A hit on a body whose object changed layer since is re-checked against the mask.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine {

/// How a query treats trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction : uint8_t { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point{0.0f};    ///< World hit point. [m]
  Vector3 normal{0.0f};   ///< Unit surface normal facing the ray.
  float distance = 0.0f;  ///< From the ray origin. [m]
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< collider->attachedRigidbody().
  Transform* transform = nullptr;  ///< The rigidbody's transform when there is one, else the collider's.
};

/// Named layers. The table is the game content's: defaults below, changed at boot with SetLayerName.
///   0 Default, 1 TransparentFX, 2 Ignore Raycast, 4 Water, 5 UI, 8 Player, 9 Enemy, 10 BodyCollider,
///   11 BodyColliderInactive, 12 Ground, 13 Wall, 14 Prop, 15 Pickup, 18 UIParticle
class LayerMask {
 public:
  /// -1 for a name not in the table.
  static int NameToLayer(std::string_view name);
  /// Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  /// Mask of the named layers; unknown names are skipped with a warning.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static uint32_t GetMask(Names... names) {
    return GetMask({std::string_view(names)...});
  }
  /// Names a layer (empty name clears it). [Limit: layer 0..31]
  static void SetLayerName(int layer, std::string name);
};

class Physics {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
  static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

  /// Nearest hit along the ray within maxDistance [m]. direction needs not be unit.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Like RaycastAll into `results` (cleared; its capacity is reused). Returns the count.
  static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                             float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Is anything between start and end? (Line of sight is !Linecast.)
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                       uint32_t layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Sweeps a sphere of `radius` [m]; colliders it starts inside are not reported.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider touching the sphere, each once, in no set order.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Fills `results` up to its size without allocating; returns how many were written.
  static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   uint32_t layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static Vector3 gravity();  ///< [m/s^2]
  static void SetGravity(const Vector3& g);
  /// What UseGlobal means; true by default, so triggers answer queries unless told otherwise.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  /// Simulation contacts between two layers (symmetric). Queries are not affected.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  /// Colliders on a query-only layer are seen by every query but take no part in simulation: no
  /// contacts, no trigger events, never block a character controller. Moving them is cheap (hit boxes).
  static void SetLayerQueryOnly(int layer, bool queryOnly = true);  ///< [Limit: 0..31]
  static bool IsLayerQueryOnly(int layer);
  /// Pushes moved transforms to their bodies now (queries do this themselves).
  static void SyncTransforms();
};

/// Owns the PhysicsWorld of an engine and every collider's body. Made when the first collider wakes.
class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  void FixedStep(float dt) override;

  physics::PhysicsWorld& world() { return world_; }
  /// Brings every body up to date with its object now.
  void SyncTransforms();
  /// SyncTransforms() if any transform changed or a frame began since the last one; queries call it.
  void EnsureSynced();
  /// Brings one collider's body up to date.
  void Sync(Collider* c);
  /// Query core shared by the facade; masks are layer bits, triggers already resolved.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask, bool triggers,
               RaycastHit& hit);
  int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask, bool triggers,
                 std::vector<RaycastHit>& out);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, uint32_t layerMask,
                  bool triggers, RaycastHit& hit);
  /// Writes up to out.size() colliders; returns the count written.
  int OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool triggers, std::span<Collider*> out);
  /// Every collider found, into out (cleared).
  void OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool triggers,
                     std::vector<Collider*>& out);

  bool queriesHitTriggers = true;
  uint32_t CollisionMaskOf(int layer) const { return layerCollision_[size_t(layer & 31)]; }
  void SetLayerCollision(int a, int b, bool collide);
  void SetLayerQueryOnly(int layer, bool queryOnly);
  bool IsLayerQueryOnly(int layer) const;

  size_t colliderCount() const { return colliders_.size(); }
  /// Bodies the last step moved and wrote back to transforms (dynamic rigidbodies). For tests.
  size_t dynamicCount() const { return dynamics_.size(); }

  // Component hooks.
  void Register(Collider* c);
  void Unregister(Collider* c);
  /// A Rigidbody appeared or went: rebuild the colliders it owns or owned.
  void RefreshRigidbody(Rigidbody* rb, bool alive);
  void Rebuild(Collider* c);
  void ApplyImpulse(Rigidbody* rb, const Vector3& impulse, const Vector3* point);

 private:
  static Rigidbody* FindRigidbody(const GameObject* go);
  void Build(Collider* c);
  void Release(Collider* c);
  void ShapePose(const Collider* c, Vector3& position, Quaternion& rotation) const;
  void DispatchTriggers();
  Collider* ColliderOf(physics::BodyId body, uint64_t userValue) const;
  bool Fill(const physics::RaycastHit& h, RaycastHit& out) const;
  bool LayerStale(const Collider* c) const;
  void OverlapBodies(const Vector3& center, float radius, uint32_t layerMask, bool triggers);
  void Deliver(GameObject* target, Collider* other, bool enter);
  std::vector<physics::TriggerEvent> events_;

  physics::PhysicsWorld world_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> dynamics_;
  std::array<uint32_t, 32> layerCollision_;
  uint64_t syncedGlobal_ = ~uint64_t(0);
  int64_t syncedFrame_ = -1;
  std::vector<physics::RaycastHit> rawHits_;
  std::vector<physics::BodyId> rawBodies_;
  bool dispatching_ = false;
};

}  // namespace engine
