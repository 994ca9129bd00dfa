#pragma once
// Hit reactions and the death fall of a character built on the engine's named bones.
//
// The fall is procedural rather than simulated: the engine's physics has no joints, and a body of
// eleven jointed rigid bodies per zombie would cost far more than the horde can afford. Instead the
// whole body topples about its feet along the push (an inverted pendulum under gravity, bouncing
// a couple of times on the ground), slides a little, and the limbs go limp toward a slack pose
// with some per-body variation. The ground is found by a ray down (level geometry only), then the
// navmesh, else the height the body died at. Hit boxes are children of the bones, so they follow
// the body down and bullets find the corpse where it lies.
//
// Parts: the BodyPartHitbox components under the character, in hierarchy order; a part's bone is
// the nearest parent (or itself) whose name is a bone name.
#include <array>
#include <span>
#include <vector>

#include "engine/anim/ProceduralClips.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {
class Animator;
}

namespace kits::ai {

class BodyPartHitbox;

class Ragdoll : public engine::Component {
 public:
  float reactionTime = 0.35f;      ///< length of a flinch [s] [Limit: > 0]
  float maxReactionAngle = 35.0f;  ///< strongest flinch [deg]
  float forceScale = 0.004f;       ///< push speed per unit of force [m/s] (400 pushes 1.6 m/s)
  float maxSlideSpeed = 2.5f;      ///< [m/s]
  float bounce = 0.35f;            ///< share of the topple speed kept on hitting the ground
  float bodyThickness = 0.13f;     ///< the lying body's height above the ground, before scale [m]
  /// Layers the ground ray hits (default: everything but players, enemies and hit boxes).
  uint32_t groundMask = ~((1u << 2) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11));

  /// A short flinch of the parts' bones away from `force` (world). Ignored while fallen.
  void HitReaction(std::span<const int> parts, const engine::Vector3& force);
  /// Switches the animator off and lets the body fall along `force`; the parts' bones take an
  /// extra kick. Called again while falling it adds the push (a blast on a falling body).
  void RagdollDeath(std::span<const int> parts, const engine::Vector3& force);
  /// Stands the body up in its rest pose (yaw kept) and gives the animator back.
  void ResetRagdoll();

  bool isRagdoll() const { return fallen_; }
  /// Lying still: nothing moves any more.
  bool isSettled() const { return settled_; }
  /// The ground height the body falls to.
  float groundHeight() const { return groundY_; }
  const std::vector<BodyPartHitbox*>& parts() const { return parts_; }
  /// Index of `hitbox` in parts(), or -1.
  int PartIndex(const BodyPartHitbox* hitbox) const;
  engine::Transform* bone(engine::Bone b) const { return bones_[static_cast<int>(b)]; }

  void Awake() override;
  void LateUpdate() override;

 private:
  struct Flinch {
    float time = -1.0f;             ///< < 0: none
    float angle = 0.0f;             ///< [deg]
    engine::Vector3 axis{1, 0, 0};  ///< in the bone's parent space
    engine::Quaternion base{1, 0, 0, 0};
    engine::Quaternion written{1, 0, 0, 0};
  };
  void FindBones();
  int BoneOfPart(int part) const;
  float FindGround(const engine::Vector3& at) const;
  void StepFall(float dt);
  float Random(float lo, float hi);

  std::array<engine::Transform*, engine::kBoneCount> bones_{};
  std::array<engine::Quaternion, engine::kBoneCount> restRotation_{};
  std::array<engine::Vector3, engine::kBoneCount> restPosition_{};
  std::array<Flinch, engine::kBoneCount> flinch_{};
  std::vector<BodyPartHitbox*> parts_;
  std::vector<int> partBone_;
  engine::Animator* animator_ = nullptr;
  bool flinching_ = false;

  // Fall state.
  bool fallen_ = false;
  bool settled_ = false;
  engine::Quaternion startRotation_{1, 0, 0, 0};
  engine::Vector3 axis_{1, 0, 0};
  engine::Vector3 slide_{0.0f};
  engine::Vector3 position_{0.0f};
  float angle_ = 0.0f;  ///< topple [rad]
  float spin_ = 0.0f;   ///< topple speed [rad/s]
  float groundY_ = 0.0f;
  float limp_ = 0.0f;  ///< 0 as it died .. 1 fully slack
  int bounces_ = 0;
  std::array<engine::Quaternion, engine::kBoneCount> fallFrom_{};
  std::array<engine::Quaternion, engine::kBoneCount> fallTo_{};
  engine::Random rng_ = engine::Random::ForObject("Ragdoll", *this);
};

}  // namespace kits::ai
