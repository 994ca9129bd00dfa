#pragma once
// Procedural animation for characters built from primitives. A clip poses named bones as offsets
// from their rest pose: rotation = rest * offset, position = rest + offset (in the parent's space).
//
// Bones, by the names the character templates use (any depth below the Animator; a missing bone is
// skipped). The character faces +Z with +Y up; limbs hang down (-Y) at rest.
//   Hips              pelvis, the body's root under the character object; bobs and drops
//     Spine           torso, pivots at the waist
//       Head
//       ArmL, ArmR    upper arms, pivot at the shoulder
//         ForearmL, ForearmR   pivot at the elbow
//     LegL, LegR      thighs, pivot at the hip
//       ShinL, ShinR  pivot at the knee
// Sign conventions of the offsets: a positive X rotation tips a bone's top forward, so it leans
// the spine and head forward and swings a hanging limb backward.
//
// Built-in clips (length of one cycle in seconds, looping by default or not):
//   Idle 2.0 loop, Walk 1.0 loop, Walk Backwards 1.0 loop, Run 0.6 loop, StraightRun 0.5 loop
//   (arms forward, a zombie sprint), Attack 0.8, Jump01 0.3 (crouch, take-off), Jump02 0.5 loop
//   (airborne), Jump03 0.3 (landing), Death 1.2 (collapse backward), Faint 1.2 (collapse
//   forward), Hit 0.4 (flinch).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Bone : int { Hips, Spine, Head, ArmL, ArmR, ForearmL, ForearmR, LegL, LegR, ShinL, ShinR };
inline constexpr int kBoneCount = 11;
/// The bone's transform name ("ForearmL").
const char* BoneName(Bone bone);

struct BonePose {
  Quaternion rotation{1, 0, 0, 0};  ///< offset from rest
  Vector3 position{0, 0, 0};        ///< offset from rest [m]
};

struct Pose {
  std::array<BonePose, kBoneCount> bones;
  BonePose& operator[](Bone b) { return bones[static_cast<int>(b)]; }
  const BonePose& operator[](Bone b) const { return bones[static_cast<int>(b)]; }
  void Reset() { bones.fill(BonePose{}); }
  /// Rotations slerped, positions lerped; w = 0 gives a, 1 gives b.
  static Pose Blend(const Pose& a, const Pose& b, float w);
};

struct ProceduralClip {
  std::string name;
  float length = 1.0f;  ///< one cycle [s] [Limit: > 0]
  bool loop = true;     ///< what a state uses when it does not say
  /// Writes the pose at `phase` in [0, 1] (wrapped for loops, held at 1 after the end) into `out`,
  /// which arrives reset. `amplitude` scales the motion (1 = as designed).
  std::function<void(float phase, float amplitude, Pose& out)> sample;
};

/// A clip by name, or nullptr.
const ProceduralClip* FindProceduralClip(std::string_view name);
/// Adds or replaces a clip (game-specific motions, test clips). Clips are looked up when a
/// controller loads, so register before loading controllers that use them.
void RegisterProceduralClip(ProceduralClip clip);
std::vector<std::string> ProceduralClipNames();

}  // namespace engine
