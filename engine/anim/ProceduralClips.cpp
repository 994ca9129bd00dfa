/*
 * Computes character poses from formulas instead of stored keyframes. Half supplies half-angle
 * sines and cosines, Lean, Swing and Knee turn them into bone rotations, and shared motions such
 * as Gait, Crouch and Collapse combine those into poses. BuiltIns wraps them as named clips in a
 * map that Library creates on first use and that lookup and registration share. A clip's function
 * gets its position p within one pass and an amplitude a, and writes just the bones it moves, so
 * the others keep what the Pose already held.
 */
#include "engine/anim/ProceduralClips.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace engine {
namespace {

constexpr float kTau = 2.0f * Mathf::PI;

// Sine and cosine of half of an angle in degrees. A horde samples a dozen of these per zombie per
// frame, so the usual range (half angles within a right angle, which every clip's offsets keep to)
// is a short polynomial instead of the library's calls; its error, a few millionths at a right
// angle, is far below what a bone's pose shows. Larger angles take the library's way.
struct HalfSinCos {
  float s, c;
};
HalfSinCos Half(float degrees) {
  const float x = degrees * (0.5f * Mathf::Deg2Rad);
  // Up to 180 degrees either way stays on the polynomial, since 180 gives x of about 1.5707963.
  // The negated test also sends NaN to the library calls.
  if (!(std::fabs(x) <= 1.5707964f)) return {std::sin(x), std::cos(x)};
  const float x2 = x * x;
  const float s = x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
  const float c =
      1.0f + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320 + x2 * (-1.0f / 3628800)))));
  return {s, c};
}

// Offsets in the conventions of the header: Quat::Euler's order (yaw * pitch * roll) multiplied
// out for the axes each one turns, so a pose costs a few multiplications per bone.
Quaternion Lean(float forwardDeg, float yawDeg = 0.0f, float rollDeg = 0.0f) {
  const HalfSinCos x = Half(forwardDeg), y = Half(yawDeg), z = Half(rollDeg);
  // yaw * pitch, then * roll.
  const float w = y.c * x.c, qx = y.c * x.s, qy = y.s * x.c, qz = -y.s * x.s;
  // Components run w, x, y, z. With yaw and roll at zero this reduces to the same rotation as Knee
  // of that angle.
  return Quaternion(w * z.c - qz * z.s, qx * z.c + qy * z.s, qy * z.c - qx * z.s, w * z.s + qz * z.c);
}
// Pitch times roll, multiplied out. The forward angle is negated, so a positive swing turns about
// X against a positive Lean or Knee. `side` mirrors the outward angle: 6 degrees becomes -6 about
// Z for kLeft and +6 for kRight.
Quaternion Swing(float forwardDeg, float outwardDeg = 0.0f, float side = 1.0f) {
  const HalfSinCos x = Half(-forwardDeg), z = Half(side * outwardDeg);
  return Quaternion(x.c * z.c, x.s * z.c, -x.s * z.s, x.c * z.s);
}
Quaternion Knee(float bendDeg) {
  const HalfSinCos x = Half(bendDeg);
  return Quaternion(x.c, x.s, 0.0f, 0.0f);
}
constexpr float kLeft = -1.0f, kRight = 1.0f;

float Smooth(float t) {
  t = Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

// One pass of p is a full stride of both legs. At p = 0.25 the sine is 1: the left leg is at its
// furthest forward, the right leg furthest back, and each arm opposes the leg on its side.
void Gait(float p, float a, float legs, float knees, float arms, float elbows, float lean, float bob, Pose& o) {
  float s = std::sin(kTau * p);
  o[Bone::LegL].rotation = Swing(legs * a * s);
  o[Bone::LegR].rotation = Swing(-legs * a * s);
  // The knee folds while its leg swings through, not while it bears weight.
  o[Bone::ShinL].rotation = Knee(knees * a * (0.25f + 0.75f * std::max(0.0f, std::cos(kTau * p - 0.6f))));
  // Half a cycle after the left knee. The bend runs from a quarter of `knees` to all of it, so 30
  // gives 7.5 to 30 degrees, peaking near p = 0.1 on the left and 0.6 on the right.
  o[Bone::ShinR].rotation = Knee(knees * a * (0.25f + 0.75f * std::max(0.0f, std::cos(kTau * p + Mathf::PI - 0.6f))));
  o[Bone::ArmL].rotation = Swing(-arms * a * s, 6.0f, kLeft);
  o[Bone::ArmR].rotation = Swing(arms * a * s, 6.0f, kRight);
  o[Bone::ForearmL].rotation = Swing(elbows * a);
  o[Bone::ForearmR].rotation = Swing(elbows * a);
  o[Bone::Hips].rotation = Lean(0.0f, 5.0f * a * s);
  // Doubling the frequency gives one bob per step: highest at p = 0 and 0.5, when the legs pass
  // each other, and lowest at 0.25 and 0.75, when they are furthest apart.
  o[Bone::Hips].position = Vector3(0.0f, bob * a * std::cos(2.0f * kTau * p), 0.0f);
  o[Bone::Spine].rotation = Lean(lean * a, -4.0f * a * s);
}

// e is the depth, from 0 standing to 1 fully crouched. The arms' 8 degrees outward scale with
// neither e nor a, so they remain even at depth 0.
void Crouch(float e, float a, Pose& o) {
  o[Bone::Hips].position = Vector3(0.0f, -0.15f * a * e, 0.0f);
  o[Bone::LegL].rotation = o[Bone::LegR].rotation = Swing(35.0f * a * e);
  // Twice the thigh's angle, the other way: 35 degrees forward at the thigh and 70 back at the
  // knee tilt the shin 35 degrees back, which keeps the foot roughly below the hip.
  o[Bone::ShinL].rotation = o[Bone::ShinR].rotation = Knee(70.0f * a * e);
  o[Bone::Spine].rotation = Lean(15.0f * a * e);
  o[Bone::ArmL].rotation = Swing(-25.0f * a * e, 8.0f, kLeft);
  o[Bone::ArmR].rotation = Swing(-25.0f * a * e, 8.0f, kRight);
}

// direction is 1 to fall forward and -1 to fall backward; it flips the tilts and the hips' shift
// along Z, but not the drop or the knee bend. Halfway through, e is 0.25, so the hips have tipped
// 20 of their 80 degrees.
void Collapse(float p, float a, float direction, Pose& o) {
  float e = Mathf::Clamp01(p) * Mathf::Clamp01(p);  // falls like a weight: slow, then fast
  o[Bone::Hips].rotation = Lean(direction * 80.0f * a * e);
  o[Bone::Hips].position = Vector3(0.0f, -0.75f * a * e, direction * 0.25f * a * e);
  // Legs mostly keep pointing at the ground while the body tips over them.
  o[Bone::LegL].rotation = o[Bone::LegR].rotation = Swing(direction * 60.0f * a * e);
  o[Bone::ShinL].rotation = o[Bone::ShinR].rotation = Knee(35.0f * a * e);
  o[Bone::Spine].rotation = Lean(direction * 10.0f * a * e);
  o[Bone::Head].rotation = Lean(direction * 25.0f * a * e, 0.0f, 12.0f * a * e);
  // The two arms get different angles so that the fall doesn't look mirrored.
  o[Bone::ArmL].rotation = Swing(-direction * 30.0f * a * e, 35.0f * a * e, kLeft);
  o[Bone::ArmR].rotation = Swing(-direction * 20.0f * a * e, 45.0f * a * e, kRight);
  o[Bone::ForearmL].rotation = o[Bone::ForearmR].rotation = Swing(25.0f * a * e);
}

// Controller files refer to clips by these names, so renaming one makes Parse reject the
// controllers that use it. The transparent std::less<> lets a string_view be looked up without
// building a string.
std::map<std::string, ProceduralClip, std::less<>> BuiltIns() {
  std::map<std::string, ProceduralClip, std::less<>> clips;
  auto add = [&](std::string name, float length, bool loop, std::function<void(float, float, Pose&)> f) {
    clips[name] = ProceduralClip{name, length, loop, std::move(f)};
  };
  add("Idle", 2.0f, true, [](float p, float a, Pose& o) {
    float s = std::sin(kTau * p);
    o[Bone::Spine].rotation = Lean(2.0f * a * s);
    o[Bone::Head].rotation = Lean(-1.5f * a * s, 2.0f * a * std::sin(kTau * p * 0.5f));
    o[Bone::ArmL].rotation = Swing(3.0f * a * s, 4.0f, kLeft);
    o[Bone::ArmR].rotation = Swing(3.0f * a * s, 4.0f, kRight);
    o[Bone::ForearmL].rotation = o[Bone::ForearmR].rotation = Swing(8.0f * a);
    o[Bone::Hips].position = Vector3(0.0f, 0.01f * a * s, 0.0f);
  });
  add("Walk", 1.0f, true, [](float p, float a, Pose& o) { Gait(p, a, 25, 30, 20, 15, 3, 0.025f, o); });
  // Running p from 1 down to 0 plays the stride in reverse, at 80% of the amplitude and leaning
  // back instead of forward.
  add("Walk Backwards", 1.0f, true,
      [](float p, float a, Pose& o) { Gait(1.0f - p, a * 0.8f, 25, 25, 15, 12, -4, 0.02f, o); });
  add("Run", 0.6f, true, [](float p, float a, Pose& o) {
    // Has to come first: Gait assigns the hips' position, which would wipe out the lowering
    // applied after it.
    Gait(p, a, 45, 70, 40, 70, 12, 0.05f, o);
    o[Bone::Hips].position.y -= 0.03f * a;
  });
  add("StraightRun", 0.5f, true, [](float p, float a, Pose& o) {
    Gait(p, a, 50, 70, 0, 0, 20, 0.05f, o);
    float s = std::sin(kTau * p);
    // Replaces the arms Gait has just written, so it must follow that call. The 85 degrees don't
    // scale with a, which affects only the sway: at full amplitude the left arm moves between 79
    // and 91.
    o[Bone::ArmL].rotation = Swing(85.0f + 6.0f * a * s, 4.0f, kLeft);
    o[Bone::ArmR].rotation = Swing(85.0f - 6.0f * a * s, 4.0f, kRight);
    o[Bone::ForearmL].rotation = o[Bone::ForearmR].rotation = Quaternion(1, 0, 0, 0);
    o[Bone::Head].rotation = Lean(-15.0f * a, 0.0f, 5.0f * a * s);
  });
  add("Attack", 0.8f, false, [](float p, float a, Pose& o) {
    // Raise both arms, strike down, recover.
    float arm, lean;
    // Each phase starts from the values the previous one ends on, 130 and -8 at p = 0.4, then 30
    // and 20 at 0.6, so changing one means changing its neighbour. Midway through the strike, at p
    // = 0.5, k is 0.5, the arm is at 80 and the lean at 6.
    if (p < 0.4f) {
      float k = Smooth(p / 0.4f);
      arm = 130.0f * k;
      lean = -8.0f * k;
    } else if (p < 0.6f) {
      float k = Smooth((p - 0.4f) / 0.2f);
      arm = 130.0f + (30.0f - 130.0f) * k;
      lean = -8.0f + 28.0f * k;
    } else {
      float k = Smooth((p - 0.6f) / 0.4f);
      arm = 30.0f * (1.0f - k);
      lean = 20.0f * (1.0f - k);
    }
    o[Bone::ArmL].rotation = Swing(arm * a, 8.0f, kLeft);
    o[Bone::ArmR].rotation = Swing(arm * a, 8.0f, kRight);
    o[Bone::ForearmL].rotation = o[Bone::ForearmR].rotation = Swing(20.0f * a);
    o[Bone::Spine].rotation = Lean(lean * a);
    // Turns the head back by half the spine's lean, so it follows the strike less than the body
    // does.
    o[Bone::Head].rotation = Lean(-0.5f * lean * a);
  });
  // Ends at full crouch, the depth from which Jump03 starts rising again.
  add("Jump01", 0.3f, false, [](float p, float a, Pose& o) { Crouch(Smooth(p), a, o); });
  add("Jump02", 0.5f, true, [](float p, float a, Pose& o) {
    float s = std::sin(kTau * p);
    // Only the held pose scales with a; the small sway keeps its size, and a whole sine per pass
    // lets the loop close without a jump.
    o[Bone::LegL].rotation = Swing(40.0f * a + 4.0f * s);
    o[Bone::LegR].rotation = Swing(30.0f * a - 4.0f * s);
    o[Bone::ShinL].rotation = o[Bone::ShinR].rotation = Knee(60.0f * a);
    o[Bone::ArmL].rotation = Swing(60.0f * a + 5.0f * s, 20.0f, kLeft);
    o[Bone::ArmR].rotation = Swing(60.0f * a - 5.0f * s, 20.0f, kRight);
    o[Bone::Spine].rotation = Lean(5.0f * a);
  });
  add("Jump03", 0.3f, false, [](float p, float a, Pose& o) { Crouch(1.0f - Smooth(p), a, o); });
  add("Death", 1.2f, false, [](float p, float a, Pose& o) { Collapse(p, a, -1.0f, o); });
  add("Faint", 1.2f, false, [](float p, float a, Pose& o) { Collapse(p, a, 1.0f, o); });
  add("Hit", 0.4f, false, [](float p, float a, Pose& o) {
    // Rises from 0 to 1 at the middle of the pass and returns to 0, so the flinch starts and ends
    // at rest.
    float b = std::sin(Mathf::PI * Mathf::Clamp01(p));
    o[Bone::Spine].rotation = Lean(-15.0f * a * b);
    o[Bone::Head].rotation = Lean(-20.0f * a * b);
    o[Bone::ArmL].rotation = Swing(20.0f * a * b, 15.0f * a * b, kLeft);
    o[Bone::ArmR].rotation = Swing(20.0f * a * b, 15.0f * a * b, kRight);
    o[Bone::Hips].position = Vector3(0.0f, 0.0f, -0.05f * a * b);
  });
  return clips;
}

std::map<std::string, ProceduralClip, std::less<>>& Library() {
  // Built on the first call, so clips can be registered from other static initialisers without
  // depending on their order.
  static auto clips = BuiltIns();
  return clips;
}

}  // namespace

const char* BoneName(Bone bone) {
  // Indexed by the enum's value, so the names must keep the order of Bone.
  static const char* names[kBoneCount] = {"Hips",     "Spine", "Head", "ArmL",  "ArmR", "ForearmL",
                                          "ForearmR", "LegL",  "LegR", "ShinL", "ShinR"};
  int i = static_cast<int>(bone);
  return i >= 0 && i < kBoneCount ? names[i] : "";
}

// A weight of 0 gives a and 1 gives b; values outside that range are clamped, so a blend never
// overshoots. The result is built in a separate pose, so it may be assigned back to either input.
Pose Pose::Blend(const Pose& a, const Pose& b, float w) {
  w = Mathf::Clamp01(w);
  Pose out;
  for (int i = 0; i < kBoneCount; ++i) {
    out.bones[i].rotation = Quat::Slerp(a.bones[i].rotation, b.bones[i].rotation, w);
    out.bones[i].position = a.bones[i].position + (b.bones[i].position - a.bones[i].position) * w;
  }
  return out;
}

// The pointer refers to an entry in the map. Adding other clips doesn't move it, so controller
// states can hold on to it.
const ProceduralClip* FindProceduralClip(std::string_view name) {
  auto& lib = Library();
  auto it = lib.find(name);
  return it == lib.end() ? nullptr : &it->second;
}

void RegisterProceduralClip(ProceduralClip clip) {
  // Ignores a clip without a positive length (NaN included) or without a function, leaving an
  // existing clip of that name in place.
  if (!(clip.length > 0.0f) || !clip.sample) return;
  std::string name = clip.name;
  // An existing name is overwritten in place, built-ins included, so pointers already handed out
  // see the new clip.
  Library()[name] = std::move(clip);
}

// Names come in the map's sorted order, not in order of registration; Parse lists them when a clip
// is unknown.
std::vector<std::string> ProceduralClipNames() {
  std::vector<std::string> names;
  for (auto& [name, clip] : Library()) names.push_back(name);
  return names;
}

}  // namespace engine
