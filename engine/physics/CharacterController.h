#pragma once
// Kinematic capsule for the player: collide-and-slide, steps, ground snapping. Gravity is the caller's.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

enum CollisionFlags : uint8_t {
  kCollidedNone = 0,
  kCollidedSides = 1 << 0,  ///< Touched a wall or a slope too steep to walk.
  kCollidedAbove = 1 << 1,  ///< Touched a ceiling while moving up.
  kCollidedBelow = 1 << 2,  ///< Stands on walkable ground after the move.
};

struct CharacterDesc {
  glm::vec3 position{0.0f};             ///< Capsule centre. [m]
  float radius = 0.4f;                  ///< [m] [Limit: > 0]
  float height = 1.8f;                  ///< Tip to tip. [m] [Limit: >= 2 * radius]
  float stepOffset = 0.35f;             ///< Tallest ledge climbed without jumping. [m] [Limit: 0..height - 2 * radius]
  float slopeLimit = 45.0f;             ///< Steepest walkable slope. [deg] [Limit: 0..89]
  float skinWidth = 0.02f;              ///< Gap kept to surfaces so sweeps never start touching. [m] [Limit: > 0]
  uint8_t layer = 0;                    ///< Layer of the capsule body that rays and triggers see. [Limit: 0..31]
  uint32_t collisionMask = kAllLayers;  ///< Layers that block the character (and whose triggers see it).
  uint64_t userValue = 0;               ///< Stored on the capsule body.
};

/// Owns a kinematic capsule body in the world. The world must outlive the controller.
class CharacterController {
 public:
  /// Null (and an error logged) for a bad description.
  static std::unique_ptr<CharacterController> Create(PhysicsWorld& world, const CharacterDesc& desc);
  ~CharacterController();
  CharacterController(const CharacterController&) = delete;
  CharacterController& operator=(const CharacterController&) = delete;

  /// Moves by displacement [m] this frame, sliding along what blocks it. Non-finite input is refused.
  uint8_t Move(const glm::vec3& displacement);
  /// Teleports without sweeping; grounded state is cleared.
  void SetPosition(const glm::vec3& position);
  glm::vec3 Position() const;      ///< Capsule centre. [m]
  bool IsGrounded() const;         ///< Stood on walkable ground at the end of the last Move().
  uint8_t Flags() const;           ///< CollisionFlags of the last Move().
  glm::vec3 GroundNormal() const;  ///< Valid while grounded.
  BodyId Body() const;
  const CharacterDesc& Desc() const;

  struct Impl;

 private:
  explicit CharacterController(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
