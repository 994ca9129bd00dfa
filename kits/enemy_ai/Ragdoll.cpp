/*
 * Poses a character's bones in code, both for the flinch after a blow and for the fall at death;
 * no rigid bodies are simulated. The bones, their rest pose and the hit boxes are gathered once on
 * Awake, and the part numbers callers pass are indices into that hit box list. HitReaction and
 * RagdollDeath only set up state; LateUpdate then plays it, on top of the animated pose for a
 * flinch and with the animator switched off for a fall. A fall overrides flinches and runs until
 * the body has settled, and ResetRagdoll stands the character up again.
 */
#include "kits/enemy_ai/Ragdoll.h"

#include <cmath>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/Physics.h"
#include "kits/enemy_ai/EnemyAI.h"

namespace kits::ai {

using namespace engine;

namespace {

constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kGravity = 9.81f;
constexpr float kBodyHeight = 1.8f;  // of an unscaled character [m]

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

// A quaternion and its negative are the same rotation, hence the absolute value. The threshold
// lets about 0.16 degrees of difference pass as equal.
bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::fabs(glm::dot(a, b)) > 0.999999f; }

// Eases in and out between 0 and 1: 0.25 gives 0.0625 * 2.5 = 0.156, 0.5 gives 0.5.
float Smooth(float x) {
  x = Mathf::Clamp01(x);
  return x * x * (3.0f - 2.0f * x);
}

}  // namespace

void Ragdoll::Awake() { FindBones(); }

// Whatever local pose the bones hold at this moment becomes the rest pose that the slack pose and
// ResetRagdoll build on, so it has to run before anything bends them.
void Ragdoll::FindBones() {
  Transform* root = transform();
  for (int i = 0; i < kBoneCount; ++i) {
    bones_[i] = root->FindDeep(BoneName(static_cast<Bone>(i)));
    if (bones_[i]) {
      restRotation_[i] = bones_[i]->localRotation();
      restPosition_[i] = bones_[i]->localPosition();
    }
  }
  animator_ = GetComponent<Animator>();
  if (!animator_) animator_ = gameObject()->GetComponentInChildren<Animator>(true);
  parts_ = gameObject()->GetComponentsInChildren<BodyPartHitbox>(true);
  partBone_.assign(parts_.size(), -1);
  for (size_t p = 0; p < parts_.size(); ++p) {
    // Climbs from the hit box to the nearest ancestor that is a known bone, stopping short of the
    // root. A box with no such ancestor keeps -1.
    for (Transform* t = parts_[p]->transform(); t && t != root; t = t->parent()) {
      for (int b = 0; b < kBoneCount; ++b)
        if (bones_[b] == t) partBone_[p] = b;
      if (partBone_[p] >= 0) break;
    }
  }
}

int Ragdoll::PartIndex(const BodyPartHitbox* hitbox) const {
  for (size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i] == hitbox) return static_cast<int>(i);
  return -1;
}

// Gives -1 both for an index out of range and for a part that hangs under no bone, so callers need
// only one test.
int Ragdoll::BoneOfPart(int part) const {
  return part >= 0 && part < static_cast<int>(partBone_.size()) ? partBone_[part] : -1;
}

float Ragdoll::Random(float lo, float hi) { return rng_.Range(lo, hi); }

void Ragdoll::HitReaction(std::span<const int> parts, const Vector3& force) {
  if (fallen_ || !(reactionTime > 0.0f)) return;
  Vector3 dir = Vec3::Normalized(Flat(force));
  if (glm::length(dir) < 0.5f) dir = -Flat(transform()->forward());
  const float strength = std::isfinite(glm::length(force)) ? glm::length(force) : 0.0f;
  // In degrees: a strength of 100 gives 6 + 5 = 11, unless maxReactionAngle is lower.
  const float angle = Mathf::Clamp(6.0f + strength * 0.05f, 6.0f, maxReactionAngle);
  // Turning about up x dir tips the top of a bone along dir, so the body bends away from the blow.
  const Vector3 worldAxis = Vec3::Normalized(glm::cross(Vec3::up, dir));
  auto kick = [&](int b, float share) {
    if (b < 0 || !bones_[b]) return;
    Transform* parent = bones_[b]->parent();
    Flinch& f = flinch_[b];
    // The flinch is multiplied in front of the local rotation, which acts in the parent's space,
    // so the axis is taken there too.
    f.axis = parent ? Vec3::Normalized(glm::inverse(parent->rotation()) * worldAxis) : worldAxis;
    if (glm::length(f.axis) < 0.5f) return;
    const bool running = f.time >= 0.0f;
    // Only a fresh flinch reads the bone. During a running one the bone is already bent, and
    // taking that as the base would leave the bend in for good.
    if (!running) f.base = f.written = bones_[b]->localRotation();
    // A second blow during a flinch restarts it, at least as hard as what is left of the first.
    f.angle = running ? std::max(f.angle * 0.5f, angle * share) : angle * share;
    f.time = 0.0f;
    flinching_ = true;
  };
  for (int part : parts) {
    const int b = BoneOfPart(part);
    kick(b, 1.0f);
    // The torso takes some of every blow, so a limb hit still reads as a hit on the body.
    if (b != static_cast<int>(Bone::Spine)) kick(static_cast<int>(Bone::Spine), 0.5f);
  }
}

void Ragdoll::RagdollDeath(std::span<const int> parts, const Vector3& force) {
  const float strength = std::isfinite(glm::length(force)) ? glm::length(Flat(force)) : 0.0f;
  Vector3 dir = strength > 1e-4f ? Flat(force) / strength : -Flat(transform()->forward());
  if (glm::length(dir) < 0.5f) dir = Vec3::back;
  // Caps one push only; further pushes on a fallen body add to slide_ without this limit.
  const float push = std::min(strength * forceScale, maxSlideSpeed);

  if (fallen_) {
    // Another push on a falling or fallen body: it slides on, and tips further if still going over.
    slide_ += dir * push;
    if (angle_ < kHalfPi - 1e-3f) spin_ += push * 0.8f;
    settled_ = false;
    return;
  }
  fallen_ = true;
  settled_ = false;
  // Otherwise the animator would keep writing the bones that StepFall poses.
  if (animator_) animator_->SetEnabled(false);
  for (int b = 0; b < kBoneCount; ++b) {
    // A flinch in progress ends where it is; the fall starts from the pose as it stands.
    flinch_[b].time = -1.0f;
  }
  flinching_ = false;
  Transform* root = transform();
  startRotation_ = root->rotation();
  position_ = root->position();
  // Looked up once, where the body stands; the slide moves it in x and z but keeps this height.
  groundY_ = FindGround(position_);
  axis_ = Vec3::Normalized(glm::cross(Vec3::up, dir));
  angle_ = 0.0f;
  spin_ = 0.7f + push * 0.9f;
  slide_ = dir * push;
  bounces_ = 0;
  limp_ = 0.0f;

  // Slack pose: offsets from rest, a little different for every body.
  Vector3 limpEuler[kBoneCount] = {};
  limpEuler[int(Bone::Spine)] = {Random(-5, 15), Random(-10, 10), Random(-8, 8)};
  limpEuler[int(Bone::Head)] = {Random(-20, 25), Random(-45, 45), Random(-20, 20)};
  limpEuler[int(Bone::ArmL)] = {Random(-40, 30), Random(-20, 20), -Random(35, 85)};
  limpEuler[int(Bone::ArmR)] = {Random(-40, 30), Random(-20, 20), Random(35, 85)};
  limpEuler[int(Bone::ForearmL)] = {-Random(10, 60), 0, 0};
  limpEuler[int(Bone::ForearmR)] = {-Random(10, 60), 0, 0};
  limpEuler[int(Bone::LegL)] = {Random(-15, 10), 0, -Random(4, 16)};
  limpEuler[int(Bone::LegR)] = {Random(-15, 10), 0, Random(4, 16)};
  limpEuler[int(Bone::ShinL)] = {Random(5, 35), 0, 0};
  limpEuler[int(Bone::ShinR)] = {Random(5, 35), 0, 0};
  for (int b = 0; b < kBoneCount; ++b) {
    if (!bones_[b]) continue;
    // StepFall blends each bone from the pose at death to its slack pose. A bone with no entry
    // above, such as the hips, goes to its plain rest rotation.
    fallFrom_[b] = bones_[b]->localRotation();
    fallTo_[b] = restRotation_[b] * Quat::Euler(limpEuler[b]);
  }
  // The parts that took the blow fling further along it.
  const float kickAngle = Mathf::Clamp(10.0f + strength * 0.06f, 10.0f, 50.0f);
  for (int part : parts) {
    const int b = BoneOfPart(part);
    if (b < 0 || !bones_[b] || b == static_cast<int>(Bone::Hips)) continue;
    Transform* parent = bones_[b]->parent();
    Vector3 axis = parent ? glm::inverse(parent->rotation()) * axis_ : axis_;
    axis = Vec3::Normalized(axis);
    if (glm::length(axis) > 0.5f) fallTo_[b] = Quat::AngleAxis(kickAngle, axis) * fallTo_[b];
  }
}

void Ragdoll::ResetRagdoll() {
  Transform* root = transform();
  if (fallen_) {
    // Upright again, facing the way it faced before it fell.
    Vector3 f = Flat(startRotation_ * Vec3::forward);
    const Quaternion upright = glm::length(f) > 1e-3f ? Quat::LookRotation(f, Vec3::up) : Quat::identity;
    // The body stands up where it slid to, not where it was hit. A root that never fell is left
    // where it is.
    root->SetPositionAndRotation({position_.x, groundY_, position_.z}, upright);
  }
  for (int b = 0; b < kBoneCount; ++b) {
    if (!bones_[b]) continue;
    bones_[b]->SetLocalRotation(restRotation_[b]);
    bones_[b]->SetLocalPosition(restPosition_[b]);
    flinch_[b].time = -1.0f;
  }
  flinching_ = false;
  fallen_ = settled_ = false;
  angle_ = spin_ = limp_ = 0.0f;
  slide_ = Vector3(0.0f);
  if (animator_) animator_->SetEnabled(true);
}

// The ray starts 1 m above the point and is 4 m long, so it finds ground down to 3 m below.
// Failing that, the nav mesh within 2 m decides, and last the point's own height.
float Ragdoll::FindGround(const Vector3& at) const {
  Engine& e = Engine::Current();
  if (e.FindService<PhysicsSystem>()) {
    RaycastHit hit;
    if (Physics::Raycast(at + Vector3(0, 1.0f, 0), Vec3::down, hit, 4.0f, groundMask, QueryTriggerInteraction::Ignore))
      return hit.point.y;
  }
  if (auto* nav = e.FindService<NavSystem>(); nav && nav->hasMesh()) {
    NavMeshHit hit;
    if (NavMesh::SamplePosition(at, hit, 2.0f)) return hit.position.y;
  }
  return at.y;
}

void Ragdoll::LateUpdate() {
  const float dt = Time::deltaTime();
  if (fallen_) {
    if (!settled_ && dt > 0.0f) StepFall(dt);
    return;
  }
  if (!flinching_) return;
  bool any = false;
  for (int b = 0; b < kBoneCount; ++b) {
    Flinch& f = flinch_[b];
    if (f.time < 0.0f || !bones_[b]) continue;
    // The animator writes every bone each frame; when it did not (switched off), build on our base.
    const Quaternion current = bones_[b]->localRotation();
    // If the bone still holds what was written last frame, nothing animated it and the old base
    // stands; without this test each frame would bend the already bent pose further.
    const Quaternion base = SameRotation(current, f.written) ? f.base : current;
    f.time += dt;
    // Tested before the envelope, so the fade below never sees a time past reactionTime, and a
    // reactionTime of 0.06 s or less never reaches its division.
    if (f.time >= reactionTime) {
      bones_[b]->SetLocalRotation(base);
      f.time = -1.0f;
      continue;
    }
    constexpr float kAttack = 0.06f;
    // Rises linearly to full in 0.06 s, then fades with the square of the time left: halfway
    // through the fade a quarter of the angle remains.
    const float env =
        f.time < kAttack ? f.time / kAttack : std::pow(1.0f - (f.time - kAttack) / (reactionTime - kAttack), 2.0f);
    const Quaternion q = Quat::AngleAxis(f.angle * env, f.axis) * base;
    bones_[b]->SetLocalRotation(q);
    f.base = base;
    f.written = q;
    any = true;
  }
  flinching_ = any;
}

void Ragdoll::StepFall(float dt) {
  Transform* root = transform();
  const float scale = std::max(0.1f, root->lossyScale().y);
  // A rod pivoting on its end: angular acceleration 3g / 2L * sin(angle).
  const float k = 1.5f * kGravity / (kBodyHeight * scale);
  const bool toppling = angle_ < kHalfPi || spin_ != 0.0f;
  if (toppling) {
    // The 0.08 rad offset gives gravity a lever even when exactly upright, where the sine would be
    // 0.
    spin_ += k * std::sin(angle_ + 0.08f) * dt;
    angle_ += spin_ * dt;
    if (angle_ >= kHalfPi) {
      angle_ = kHalfPi;
      // A landing faster than 1.2 rad/s throws the body back up with part of its spin, three times
      // at most. A slower one zeroes the spin, which ends the toppling.
      if (spin_ > 1.2f && bounces_ < 3) {
        spin_ = -spin_ * bounce;
        ++bounces_;
      } else {
        spin_ = 0.0f;
      }
    }
    // A bounce strong enough to swing the body back to upright is turned around, so it falls the
    // same way again.
    if (angle_ < 0.0f) {
      angle_ = 0.0f;
      spin_ = std::fabs(spin_);
    }
  }
  // Sliding: little friction while going over, a lot once down.
  if (glm::length(slide_) > 1e-4f) {
    const Vector3 step = slide_ * dt;
    RaycastHit hit;
    // The wall ray runs 0.4 m above the feet at scale 1 and looks 0.3 m beyond this frame's step.
    const Vector3 from = position_ + Vector3(0, 0.4f * scale, 0);
    if (Engine::Current().FindService<PhysicsSystem>() &&
        Physics::Raycast(from, step, hit, glm::length(step) + 0.3f * scale, groundMask,
                         QueryTriggerInteraction::Ignore))
      slide_ = Vector3(0.0f);  // a wall: stop against it
    else
      position_ += step;
    const float friction = angle_ > 1.2f ? 5.0f : 0.8f;
    // With friction 5 and a frame of 0.02 s, 90% of the speed is left. The clamp keeps a frame
    // longer than 0.2 s from reversing the slide.
    slide_ *= std::max(0.0f, 1.0f - friction * dt);
  }
  // The limbs go slack in about 0.45 s, whatever the speed of the fall.
  limp_ = std::min(1.0f, limp_ + dt * 2.2f);

  const float down = angle_ / kHalfPi;
  // The root sinks from its starting height to the ground as the body tips, while the sine term
  // raises it by the body's thickness once it lies flat.
  const Vector3 at(position_.x,
                   Mathf::LerpUnclamped(position_.y, groundY_, down) + bodyThickness * scale * std::sin(angle_),
                   position_.z);
  root->SetPositionAndRotation(at, Quat::AngleAxis(angle_ * Mathf::Rad2Deg, axis_) * startRotation_);
  const float e = Smooth(limp_);
  for (int b = 0; b < kBoneCount; ++b)
    if (bones_[b]) bones_[b]->SetLocalRotation(Quat::Slerp(fallFrom_[b], fallTo_[b], e));

  // The body must be flat, no longer spinning, almost still and fully slack before the per-frame
  // work stops. A later push clears settled_ and starts it again.
  if (angle_ >= kHalfPi && spin_ == 0.0f && glm::length(slide_) < 0.02f && limp_ >= 1.0f) {
    position_.y = groundY_;
    settled_ = true;
  }
}

}  // namespace kits::ai
