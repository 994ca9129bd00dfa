#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {
namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct SweepResult {
  bool hit = false;
  float distance = 0.0f;  ///< [m] along the sweep
  glm::vec3 normal{0.0f};
  glm::vec3 point{0.0f};
};

struct FilteredRay final : btCollisionWorld::ClosestRayResultCallback {
  FilteredRay(const btVector3& from, const btVector3& to, const QueryFilter& f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  QueryFilter filter;
};

// Closest (or deepest) contact with a blocking body, for pushing the capsule back to a skin's gap.
struct Penetration final : btCollisionWorld::ContactResultCallback {
  Penetration(const QueryFilter& f, const btCollisionObject* s) : filter(f), self(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < closest) {
      closest = cp.getDistance();
      // Bullet's normal points from B to A; we want the direction that moves us out.
      push = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
  QueryFilter filter;
  const btCollisionObject* self;
  float closest = BT_LARGE_FLOAT;
  btVector3 push{0, 0, 0};
};

}  // namespace

struct CharacterController::Impl {
  Impl(PhysicsWorld& w, PhysicsWorld::Impl& wi, const CharacterDesc& d)
      : owner(w),
        world(wi),
        desc(d),
        shape(d.radius, d.height - 2.0f * d.radius),
        position(d.position),
        minWalkableY(std::cos(glm::radians(d.slopeLimit)) - 1e-4f) {}

  QueryFilter Filter() const {
    const BodySlot* slot = world.Resolve(body, {});
    // The sweeps search the simulation world, where a dynamic body of a query-only layer still lives.
    return QueryFilter{&world, desc.collisionMask, false, slot ? slot->body.get() : nullptr, true};
  }

  SweepResult Sweep(const glm::vec3& from, const glm::vec3& delta) const {
    SweepResult result;
    const float len = glm::length(delta);
    if (!(len > 1e-7f)) return result;
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(from + delta));
    ClosestSweep cb(Filter(), ToBt(delta));
    world.world.convexSweepTest(&shape, a, b, cb);
    if (cb.object == nullptr) return result;
    result.hit = true;
    result.distance = cb.m_closestHitFraction * len;
    result.normal = ToGlm(cb.normal);
    result.point = ToGlm(cb.point);
    return result;
  }

  // A capsule resting on a ledge touches its edge with a slanted normal. Look straight down just past
  // the contact (away from the axis, where the ledge is) for the face actually there.
  // Only ledges within a step of where the move started count, or resting on an edge would climb walls.
  bool WalkableUnder(const SweepResult& hit, const glm::vec3& centre, float maxLedgeY, glm::vec3& normal) const {
    if (hit.normal.y >= minWalkableY) {
      normal = hit.normal;
      return true;
    }
    if (hit.normal.y <= 0.0f || hit.point.y > maxLedgeY) return false;
    glm::vec3 outward(hit.point.x - centre.x, 0.0f, hit.point.z - centre.z);
    const float len = glm::length(outward);
    if (len > 1e-5f) outward *= 0.02f / len;
    const glm::vec3 from = hit.point + outward + glm::vec3(0.0f, 0.05f, 0.0f);
    const btVector3 a = ToBt(from), b = ToBt(from - glm::vec3(0.0f, 0.1f, 0.0f));
    FilteredRay ray(a, b, Filter());
    world.world.rayTest(a, b, ray);
    if (!ray.hasHit() || ray.m_hitNormalWorld.normalized().y() < minWalkableY) return false;
    normal = ToGlm(ray.m_hitNormalWorld.normalized());
    return true;
  }

  // Collide-and-slide: walls (anything too steep) are flattened to vertical planes so sliding along
  // them never lifts the capsule; walkable slopes keep their normal so the capsule rides up them.
  void Slide(glm::vec3& pos, glm::vec3 move) {
    const glm::vec3 original = move;
    for (int i = 0; i < kSlideIterations; ++i) {
      const float len = glm::length(move);
      if (len < 1e-6f) return;
      const glm::vec3 dir = move / len;
      const SweepResult hit = Sweep(pos, move);
      if (!hit.hit) {
        pos += move;
        return;
      }
      // Back off along the path so the gap to the surface, not along the path, is the skin width.
      const float facing = std::max(-glm::dot(dir, hit.normal), 0.25f);
      const float travel = std::max(0.0f, hit.distance - desc.skinWidth / facing);
      pos += dir * travel;
      glm::vec3 n = hit.normal;
      if (n.y < minWalkableY) {
        flags |= kCollidedSides;
        if (n.y < -0.7f) flags |= kCollidedAbove;
        n.y = 0.0f;
        const float nl = glm::length(n);
        if (nl < 1e-4f) return;
        n /= nl;
      }
      const glm::vec3 rest = move - dir * travel;
      move = rest - n * glm::dot(rest, n);
      if (glm::dot(move, original) <= 0.0f) return;  // into a corner: stop instead of jittering back
    }
  }

  // Sweeps that start touching a surface can miss it, so every Move starts a skin's width away from
  // everything: penetrations (a zombie walked into us) and zero gaps left by vertical moves alike.
  void Recover() {
    const BodySlot* slot = world.Resolve(body, {});
    if (slot == nullptr) return;
    btRigidBody* self = slot->body.get();
    for (int i = 0; i < kRecoverIterations; ++i) {
      self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
      Penetration cb(Filter(), self);
      cb.m_closestDistanceThreshold = desc.skinWidth;
      world.world.contactTest(self, cb);
      if (cb.closest >= desc.skinWidth * 0.5f) return;
      position += ToGlm(cb.push) * (desc.skinWidth - cb.closest);
    }
  }

  // One attempt at the up / side / down passes. Returns false when a step-up landed on a steep surface.
  bool Attempt(const glm::vec3& start, const glm::vec3& displacement, bool allowStep, bool wasGrounded) {
    glm::vec3 pos = start;
    flags = kCollidedNone;
    grounded = false;
    const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    const bool stepping = allowStep && wasGrounded && desc.stepOffset > 0.0f && glm::length(horizontal) > 1e-6f;

    float raised = 0.0f;
    const float up = rise + (stepping ? desc.stepOffset : 0.0f);
    if (up > 0.0f) {
      const SweepResult hit = Sweep(pos, {0.0f, up, 0.0f});
      raised = hit.hit ? std::max(0.0f, hit.distance - desc.skinWidth) : up;
      if (hit.hit && rise > 0.0f && raised < rise) flags |= kCollidedAbove;
      pos.y += raised;
    }
    const float stepUsed = std::max(0.0f, raised - rise);

    Slide(pos, horizontal);

    // Down: undo the step, apply the fall, and while walking look a step further to stay glued to
    // stairs and downhill slopes.
    const float descend = stepUsed + fall;
    const float snap = wasGrounded && displacement.y <= 0.0f ? desc.stepOffset : 0.0f;
    if (descend + snap > 0.0f) {
      const SweepResult hit = Sweep(pos, {0.0f, -(descend + snap), 0.0f});
      const float travel = hit.hit ? std::max(0.0f, hit.distance - desc.skinWidth) : descend;
      glm::vec3 floor;
      const float maxLedgeY = start.y - 0.5f * desc.height + desc.stepOffset + desc.skinWidth;
      if (hit.hit && WalkableUnder(hit, pos - glm::vec3(0.0f, travel, 0.0f), maxLedgeY, floor)) {
        pos.y -= travel;
        grounded = true;
        groundNormal = floor;
        flags |= kCollidedBelow;
      } else if (hit.hit && travel < descend) {
        if (stepping && stepUsed > 0.0f) return false;
        pos.y -= travel;
        flags |= kCollidedSides;
        // Too steep to stand on: the rest of the fall slides down the slope.
        glm::vec3 rest(0.0f, -(descend - travel), 0.0f);
        rest -= hit.normal * glm::dot(rest, hit.normal);
        Slide(pos, rest);
      } else {
        pos.y -= descend;
      }
    }
    position = pos;
    return true;
  }

  uint8_t Move(const glm::vec3& displacement) {
    if (!Finite(displacement)) {
      LogPhysicsError("CharacterController::Move", "displacement is not finite; the character stays put");
      flags = kCollidedNone;
      return flags;
    }
    const bool wasGrounded = grounded;
    Recover();
    const glm::vec3 start = position;
    if (!Attempt(start, displacement, true, wasGrounded)) Attempt(start, displacement, false, wasGrounded);
    owner.MoveKinematic(body, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return flags;
  }

  PhysicsWorld& owner;
  PhysicsWorld::Impl& world;
  CharacterDesc desc;
  btCapsuleShape shape;
  BodyId body;
  glm::vec3 position;
  float minWalkableY;
  bool grounded = false;
  uint8_t flags = kCollidedNone;
  glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};
};

std::unique_ptr<CharacterController> CharacterController::Create(PhysicsWorld& world, const CharacterDesc& d) {
  constexpr std::string_view where = "CharacterController::Create";
  const auto finite = [](float f) { return std::isfinite(f); };
  std::string why;
  if (!Finite(d.position))
    why = "position is not finite";
  else if (!(finite(d.radius) && d.radius > 0.0f))
    why = "radius must be > 0";
  else if (!(finite(d.height) && d.height >= 2.0f * d.radius))
    why = "height must be >= 2 * radius";
  else if (!(finite(d.stepOffset) && d.stepOffset >= 0.0f && d.stepOffset <= d.height - 2.0f * d.radius + 1e-6f))
    why = "stepOffset must be in 0..height - 2 * radius";
  else if (!(finite(d.slopeLimit) && d.slopeLimit >= 0.0f && d.slopeLimit <= 89.0f))
    why = "slopeLimit must be 0..89 degrees";
  else if (!(finite(d.skinWidth) && d.skinWidth > 0.0f && d.skinWidth < d.radius))
    why = "skinWidth must be in (0, radius)";
  else if (d.layer >= kLayerCount)
    why = "layer must be 0..31";
  if (!why.empty()) {
    LogPhysicsError(where, why);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(world, *world.impl_, d);
  BodyDesc body;
  body.position = d.position;
  body.type = BodyType::Kinematic;
  body.layer = d.layer;
  body.collisionMask = d.collisionMask;
  body.userValue = d.userValue;
  impl->body = world.CreateCapsule(d.radius, d.height, body);
  if (impl->body.IsNull()) return nullptr;
  return std::unique_ptr<CharacterController>(new CharacterController(std::move(impl)));
}

CharacterController::CharacterController(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CharacterController::~CharacterController() { impl_->owner.Remove(impl_->body); }

uint8_t CharacterController::Move(const glm::vec3& displacement) { return impl_->Move(displacement); }

void CharacterController::SetPosition(const glm::vec3& position) {
  if (!Finite(position)) {
    LogPhysicsError("CharacterController::SetPosition", "position is not finite");
    return;
  }
  impl_->position = position;
  impl_->grounded = false;
  impl_->owner.SetTransform(impl_->body, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

glm::vec3 CharacterController::Position() const { return impl_->position; }
bool CharacterController::IsGrounded() const { return impl_->grounded; }
uint8_t CharacterController::Flags() const { return impl_->flags; }
glm::vec3 CharacterController::GroundNormal() const { return impl_->groundNormal; }
BodyId CharacterController::Body() const { return impl_->body; }
const CharacterDesc& CharacterController::Desc() const { return impl_->desc; }

}  // namespace engine::physics
