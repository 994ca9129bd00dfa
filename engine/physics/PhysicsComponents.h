#pragma once
// Colliders, rigid bodies and the player's character controller as components, over PhysicsWorld.
// A collider's body follows its object: the GameObject's layer, the transform's world pose and lossy
// scale (PhysicsSystem syncs them). Enabling/activation adds the body, disabling/destroying removes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

/// World-space axis-aligned box.
struct Bounds {
  Vector3 center{0.0f};   ///< [m]
  Vector3 extents{0.0f};  ///< Half the size. [m]
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(const Vector3& p) const;
  bool Intersects(const Bounds& other) const;
  static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

/// Base of every collider. Without a Rigidbody on its object the body is static (moving the transform
/// teleports it); with one, dynamic or kinematic.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;  ///< Reports overlaps (OnTriggerEnter/Exit) instead of colliding.
  Vector3 center{0.0f};    ///< Shape centre in the object's local space. [m]

  /// World bounds of the body; zero-sized at the object's position when the collider has no body.
  Bounds bounds() const;
  /// The Rigidbody this collider belongs to (its object or a parent's), or nullptr.
  Rigidbody* attachedRigidbody() const;
  /// In the physics world (enabled, active, and its shape is valid).
  bool hasBody() const { return !body_.IsNull(); }
  physics::BodyId bodyId() const { return body_; }
  /// Rebuilds the body; call after changing shape fields (size, radius...) at runtime.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 protected:
  Collider() = default;
  /// Makes the shape scaled by `scale` (the lossy scale). Empty id (the world logs why) when unusable.
  virtual physics::BodyId CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                                     const Vector3& scale) = 0;
  /// Rotation from the object's axes to the shape's (capsules along X or Z).
  virtual Quaternion ShapeRotation() const { return Quat::identity; }
  /// Static triangles only (no Rigidbody dynamics possible).
  virtual bool IsMesh() const { return false; }
  /// Takes the body out of the world.
  virtual void DestroyBody(physics::PhysicsWorld& world);
  /// Moves the body to the shape's world pose.
  virtual void PlaceBody(physics::PhysicsWorld& world, const Vector3& position, const Quaternion& rotation);

 private:
  friend class PhysicsSystem;
  friend class CharacterController;
  friend class Rigidbody;
  PhysicsSystem* system_ = nullptr;
  physics::BodyId body_;
  physics::BodyType bodyType_ = physics::BodyType::Static;
  Rigidbody* driver_ = nullptr;    ///< The Rigidbody whose body this is, while that Rigidbody lives.
  Rigidbody* attached_ = nullptr;  ///< Cached attachedRigidbody(); refreshed when parents change.
  Transform* syncedParent_ = nullptr;
  uint64_t syncedVersion_ = 0;
  Vector3 syncedScale_{1.0f};
  int syncedLayer_ = -1;
  bool syncedTrigger_ = false;
  bool syncedKinematic_ = false;
  float syncedMass_ = 0.0f;
  int slot_ = -1;         ///< Index in the system's collider list.
  int dynamicSlot_ = -1;  ///< Index in the system's dynamic list.
};

/// Box of `size` around `center`.
class BoxCollider : public Collider {
 public:
  Vector3 size{1.0f};  ///< Full edge lengths, before scale. [m] [Limit: > 0]
  void Serialize(Archive& ar) override;

 protected:
  physics::BodyId CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                             const Vector3& scale) override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  ///< Before scale; the largest scale axis applies. [m] [Limit: > 0]
  void Serialize(Archive& ar) override;

 protected:
  physics::BodyId CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                             const Vector3& scale) override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  ///< [m] [Limit: > 0]
  float height = 2.0f;  ///< Tip to tip; raised to 2 * radius when smaller. [m]
  int direction = 1;    ///< Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
  void Serialize(Archive& ar) override;

 protected:
  physics::BodyId CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                             const Vector3& scale) override;
  Quaternion ShapeRotation() const override;
};

/// Static triangle mesh: inline vertices/indices, or a named primitive ("Cube", "Plane" (10 x 10 m, facing
/// up, as the renderer's plane), "Ramp" (a 1 m wedge rising toward +Z)). A Rigidbody makes it kinematic.
class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;  ///< Object space, before scale. [m]
  std::vector<uint32_t> indices;  ///< Three per triangle, counter-clockwise seen from the solid side's outside.
  std::string primitive;          ///< Used when vertices is empty.
  void Serialize(Archive& ar) override;

  /// The triangles this collider uses (inline or primitive); false (and logged) for an unknown primitive.
  bool GetTriangles(std::vector<Vector3>& outVertices, std::vector<uint32_t>& outIndices) const;
  static bool PrimitiveTriangles(const std::string& name, std::vector<Vector3>& outVertices,
                                 std::vector<uint32_t>& outIndices);

 protected:
  physics::BodyId CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                             const Vector3& scale) override;
  bool IsMesh() const override { return true; }
};

enum class ForceMode : uint8_t {
  Force,           ///< [N], applied over the next fixed step, uses mass.
  Acceleration,    ///< [m/s^2], over the next fixed step, ignores mass.
  Impulse,         ///< [N*s], at once, uses mass.
  VelocityChange,  ///< [m/s], at once, ignores mass.
};

/// Makes the colliders on its object dynamic (or kinematic). The first collider on the object is the
/// simulated body; further colliders on the object and colliders on children follow it kinematically.
/// Fields may be changed at runtime; the next fixed step (or query) picks them up.
class Rigidbody : public Component {
 public:
  float mass = 1.0f;         ///< [kg] [Limit: > 0]
  bool isKinematic = false;  ///< Moved by its transform only; pushes dynamic bodies.
  bool useGravity = true;
  float drag = 0.0f;  ///< Linear damping per second. [Limit: >= 0]

  Vector3 velocity() const;  ///< [m/s]; zero when kinematic or without a body.
  void SetVelocity(const Vector3& v);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  /// Pushes away from `position` with a force falling linearly to zero at `radius` (full force when radius
  /// is 0); upwardsModifier lowers the apparent centre, so bodies are lifted as well as pushed.
  void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  /// The collider whose body this Rigidbody drives, or nullptr.
  Collider* bodyCollider() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 private:
  friend class PhysicsSystem;
  Collider* body_ = nullptr;
  Vector3 pendingForce_{0.0f};
  bool alive_ =
      false;  ///< Between OnEnable and OnDisable.  ///< Force and Acceleration modes, applied at the next step. [N]
};

/// The player's capsule: collide-and-slide, climbs small steps, moves its transform. Gravity is the
/// caller's (Move) or built in (SimpleMove). Also a collider: rays and triggers see it on its object's layer.
class CharacterController : public Collider {
 public:
  float radius = 0.5f;       ///< Scaled by the larger of the X/Z scales. [m] [Limit: > 0]
  float height = 2.0f;       ///< Tip to tip, scaled by Y. [m] [Limit: >= 2 * radius]
  float stepOffset = 0.3f;   ///< Clamped to height - 2 * radius. [m]
  float slopeLimit = 45.0f;  ///< [deg] [Limit: 0..89]
  float skinWidth = 0.08f;   ///< [m] [Limit: > 0]

  /// Moves by `motion` [m] this frame; returns physics::CollisionFlags bits. 0 (and a warning) when inactive.
  uint8_t Move(const Vector3& motion);
  /// Moves at `speed` [m/s] horizontally with gravity; true when grounded afterwards.
  bool SimpleMove(const Vector3& speed);
  bool isGrounded() const;
  uint8_t collisionFlags() const { return flags_; }
  Vector3 velocity() const { return velocity_; }  ///< Of the last Move. [m/s]

  void Serialize(Archive& ar) override;

 protected:
  physics::BodyId CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                             const Vector3& scale) override;
  void DestroyBody(physics::PhysicsWorld& world) override;
  void PlaceBody(physics::PhysicsWorld& world, const Vector3& position, const Quaternion& rotation) override;

 private:
  friend class PhysicsSystem;
  std::unique_ptr<physics::CharacterController> controller_;
  Vector3 velocity_{0.0f};
  float fallSpeed_ = 0.0f;
  uint8_t flags_ = 0;
  bool warned_ = false;

 public:
  ~CharacterController() override;
};

/// Registers Collider types, Rigidbody and CharacterController for templates and scenes.
void RegisterPhysicsComponents();

}  // namespace engine
