/*
 * Connects collider, rigid body and character components to the bodies of a PhysicsWorld. Enabling
 * a collider registers it with PhysicsSystem, which as a friend works on its private state, while
 * the virtual CreateBody, PlaceBody and DestroyBody let a type build, move and release its body in
 * its own way. A Rigidbody has no body of its own: it acts through the collider in body_,
 * gathering continuous forces in pendingForce_ and handing impulses to the system at once.
 * CharacterController is a collider whose body comes from a physics::CharacterController, and its
 * Move writes the resulting position back to the transform.
 */
#include "engine/physics/PhysicsComponents.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// Rejects NaN as well as infinity. A single NaN added to pendingForce_ would survive all later
// additions.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Used on scales, so that a mirrored object (negative scale) still gives positive shape sizes.
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Faces of a box whose corner i has x from bit 0, y from bit 1, z from bit 2; wound so that
// cross(b - a, c - a) points out of the box.
constexpr uint32_t kBoxFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};

void AppendBox(const Vector3& lo, const Vector3& hi, std::vector<Vector3>& v, std::vector<uint32_t>& idx) {
  // Indices start after the vertices already in v, so a box can be added to a mesh that is not
  // empty.
  const uint32_t b = uint32_t(v.size());
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
  // Splits each quad into triangles 0-1-2 and 0-2-3, which keeps its winding: {0, 4, 6, 2} becomes
  // (0, 4, 6) and (0, 6, 2), both facing -X.
  for (const auto& q : kBoxFaces) idx.insert(idx.end(), {b + q[0], b + q[1], b + q[2], b + q[0], b + q[2], b + q[3]});
}

}  // namespace

// Points on the faces count as inside, so a zero-sized box still contains its own centre.
bool Bounds::Contains(const Vector3& p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Boxes overlap unless some axis separates them; boxes that merely touch count as overlapping.
bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// ---- Collider -----------------------------------------------------------------------------------------

Collider::~Collider() {
  // By now the derived part is gone, so virtual calls end at Collider's own versions. A type that
  // overrides DestroyBody must unregister in its own destructor, as CharacterController does.
  if (system_ && slot_ >= 0) system_->Unregister(this);
}

void Collider::OnEnable() {
  // Kept so that later calls need no service lookup. Whether the collider is listed is told by
  // slot_, not by this pointer.
  system_ = &Engine::Current().Service<PhysicsSystem>();
  system_->Register(this);
}

void Collider::OnDisable() {
  if (system_) system_->Unregister(this);
}

// Does nothing while the collider is not listed; CreateBody reads the shape fields when it runs,
// so the next build uses the changed values anyway.
void Collider::Refresh() {
  if (system_ && slot_ >= 0) system_->Rebuild(this);
}

Rigidbody* Collider::attachedRigidbody() const { return slot_ >= 0 ? attached_ : nullptr; }

Bounds Collider::bounds() const {
  if (system_ && !body_.IsNull()) {
    // Brings bodies up to date with moved transforms before the box is read. This may change
    // body_, so the id is tested again afterwards.
    system_->EnsureSynced();
    if (!body_.IsNull()) {
      if (auto box = system_->world().Bounds(body_)) return Bounds::FromMinMax(box->min, box->max);
    }
  }
  return Bounds{transform() ? transform()->position() : Vector3(0.0f), Vector3(0.0f)};
}

void Collider::DestroyBody(physics::PhysicsWorld& world) {
  world.Remove(body_);
  // Clearing the id makes hasBody() false and keeps a removed body from being addressed again.
  body_ = {};
}

void Collider::PlaceBody(physics::PhysicsWorld& world, const Vector3& position, const Quaternion& rotation) {
  if (bodyType_ == physics::BodyType::Kinematic)
    world.MoveKinematic(body_, position, rotation);
  else
    world.SetTransform(body_, position, rotation);
}

void Collider::Serialize(Archive& ar) {
  ar.Field("isTrigger", isTrigger);
  ar.Field("center", center);
}

physics::BodyId BoxCollider::CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                                        const Vector3& scale) {
  // Halves the full edge lengths: size (2, 1, 1) at scale (-3, 1, 1) gives (3, 0.5, 0.5).
  return world.CreateBox(Abs(size * scale) * 0.5f, desc);
}

void BoxCollider::Serialize(Archive& ar) {
  Collider::Serialize(ar);
  ar.Field("size", size);
}

physics::BodyId SphereCollider::CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                                           const Vector3& scale) {
  const Vector3 s = Abs(scale);
  // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, -3, 2)
  // gives 1.5.
  return world.CreateSphere(radius * std::max({s.x, s.y, s.z}), desc);
}

void SphereCollider::Serialize(Archive& ar) {
  Collider::Serialize(ar);
  ar.Field("radius", radius);
}

physics::BodyId CapsuleCollider::CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                                            const Vector3& scale) {
  const Vector3 s = Abs(scale);
  // The field is public and can be changed after Serialize has checked it; the clamp keeps the
  // index into s within range.
  const int axis = std::clamp(direction, 0, 2);
  const float along = s[axis];
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = radius * across;
  // The height includes both caps, so it cannot be below 2 * r. Along Y with radius 0.5, height 2
  // and scale (3, 1, 1), r is 1.5 and the height rises from 2 to 3.
  return world.CreateCapsule(r, std::max(height * along, 2.0f * r), desc);
}

Quaternion CapsuleCollider::ShapeRotation() const {
  // The physics capsule lies along Y; turn Y onto X or Z. Asked for on every move of the collider.
  static const Quaternion kOntoX = Quat::AngleAxis(-90.0f, Vec3::forward);
  // The sign of the angle does not affect the shape, as a capsule is the same at both ends.
  static const Quaternion kOntoZ = Quat::AngleAxis(90.0f, Vec3::right);
  if (direction == 0) return kOntoX;
  if (direction == 2) return kOntoZ;
  return Quat::identity;
}

void CapsuleCollider::Serialize(Archive& ar) {
  Collider::Serialize(ar);
  ar.Field("radius", radius);
  ar.Field("height", height);
  ar.Field("direction", direction);
  if (ar.IsReading() && (direction < 0 || direction > 2))
    throw SerializeError(ar.where() + ".direction: expected 0, 1 or 2 (X, Y, Z), got " + std::to_string(direction));
}

// ---- MeshCollider -------------------------------------------------------------------------------------

bool MeshCollider::PrimitiveTriangles(const std::string& name, std::vector<Vector3>& v, std::vector<uint32_t>& idx) {
  // Cleared before the name is checked, so an unknown name leaves both lists empty.
  v.clear();
  idx.clear();
  if (name == "Cube") {
    AppendBox(Vector3(-0.5f), Vector3(0.5f), v, idx);
  } else if (name == "Plane") {
    v = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The order 0, 3, 2 makes the plane face up: (0, 0, 10) x (10, 0, 10) = (0, 100, 0).
    idx = {0, 3, 2, 0, 2, 1};
  } else if (name == "Ramp") {
    // Unit wedge in the unit cube: bottom at y = -0.5, rising from z = -0.5 to a 1 m back wall at z = +0.5.
    v = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
         {-0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
    // Eight triangles: two for each of the three quads and one for each side.
    idx = {0, 1, 2, 0, 2, 3,  // bottom, facing down
           3, 2, 5, 3, 5, 4,  // back wall, facing +Z
           0, 4, 5, 0, 5, 1,  // slope, facing up and back
           0, 3, 4,           // -X side
           1, 5, 2};          // +X side
  } else {
    return false;
  }
  return true;
}

bool MeshCollider::GetTriangles(std::vector<Vector3>& outVertices, std::vector<uint32_t>& outIndices) const {
  // Inline vertices win over a primitive name, which is then ignored.
  if (!vertices.empty()) {
    outVertices = vertices;
    outIndices = indices;
    return true;
  }
  if (PrimitiveTriangles(primitive, outVertices, outIndices)) return true;
  Log::Write(LogLevel::Error,
             "MeshCollider on '" + (gameObject() ? transform()->GetPath() : std::string("?")) + "': no vertices and " +
                 (primitive.empty() ? std::string("no primitive") : "unknown primitive \"" + primitive + "\"") +
                 " (use \"Cube\", \"Plane\" or \"Ramp\")");
  return false;
}

physics::BodyId MeshCollider::CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                                         const Vector3& scale) {
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  // An empty id means no body; GetTriangles has already logged the reason.
  if (!GetTriangles(v, idx)) return {};
  // The body sits at the shape pose (which includes the centre); the scale is baked into the vertices.
  for (Vector3& p : v) p *= scale;
  return world.CreateMesh(v, idx, desc);
}

void MeshCollider::Serialize(Archive& ar) {
  Collider::Serialize(ar);
  ar.Field("vertices", vertices);
  ar.Field("indices", indices);
  ar.Field("primitive", primitive);
  if (ar.IsReading()) {
    if (indices.size() % 3 != 0)
      throw SerializeError(ar.where() + ".indices: expected three per triangle, got " + std::to_string(indices.size()));
    // With no inline vertices any index fails here, so data that names a primitive must leave
    // indices empty.
    for (uint32_t i : indices)
      if (i >= vertices.size())
        throw SerializeError(ar.where() + ".indices: index " + std::to_string(i) + " is past the " +
                             std::to_string(vertices.size()) + " vertices");
    // Catches a wrong name at load time. The name is not checked when inline vertices exist, and
    // having neither passes here but is logged by GetTriangles.
    if (vertices.empty() && !primitive.empty()) {
      std::vector<Vector3> v;
      std::vector<uint32_t> i;
      if (!PrimitiveTriangles(primitive, v, i))
        throw SerializeError(ar.where() + ".primitive: unknown \"" + primitive + "\" (use Cube, Plane or Ramp)");
    }
  }
}

// ---- Rigidbody ----------------------------------------------------------------------------------------

void Rigidbody::OnEnable() {
  // Set before the system is told, so that RefreshRigidbody finds the new state; OnDisable keeps
  // the same order.
  alive_ = true;
  Engine::Current().Service<PhysicsSystem>().RefreshRigidbody(this, true);
}

void Rigidbody::OnDisable() {
  alive_ = false;
  // Drops force gathered but not yet applied, so it cannot act after the component is enabled
  // again.
  pendingForce_ = Vector3(0.0f);
  // Unlike in OnEnable, the lookup allows for the system being absent.
  if (auto* system = Engine::Current().FindService<PhysicsSystem>()) system->RefreshRigidbody(this, false);
}

Vector3 Rigidbody::velocity() const {
  // The first body_ is the collider, the second its id in the world.
  if (!body_ || !body_->system_ || body_->bodyType_ != physics::BodyType::Dynamic || body_->body_.IsNull())
    return Vector3(0.0f);
  return body_->system_->world().LinearVelocity(body_->body_).value_or(Vector3(0.0f));
}

void Rigidbody::SetVelocity(const Vector3& v) {
  // Without a dynamic body the call is dropped silently.
  if (!body_ || !body_->system_ || body_->bodyType_ != physics::BodyType::Dynamic || body_->body_.IsNull()) return;
  body_->system_->world().SetLinearVelocity(body_->body_, v);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!Finite(force)) {
    Log::Write(LogLevel::Error, "Rigidbody.AddForce on '" + transform()->GetPath() + "': force is not finite");
    return;
  }
  if (!body_ || !body_->system_ || body_->bodyType_ != physics::BodyType::Dynamic) return;  // kinematic: ignored
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    // Turned into newtons so both continuous modes share one sum: 3 m/s^2 at mass 2 adds 6 N.
    case ForceMode::Acceleration: pendingForce_ += force * mass; break;
    case ForceMode::Impulse: body_->system_->ApplyImpulse(this, force, nullptr); break;
    // Impulse is mass times change of velocity, so the mass cancels out in the result.
    case ForceMode::VelocityChange: body_->system_->ApplyImpulse(this, force * mass, nullptr); break;
  }
}

// pendingForce_ is a plain sum with no point of application, so here all modes go out as an
// impulse together with the point.
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& point, ForceMode mode) {
  if (!Finite(force) || !Finite(point)) {
    Log::Write(LogLevel::Error, "Rigidbody.AddForceAtPosition on '" + transform()->GetPath() + "': not finite");
    return;
  }
  if (!body_ || !body_->system_ || body_->bodyType_ != physics::BodyType::Dynamic) return;
  // Continuous modes become the impulse of one fixed step: the same change by the end of that step.
  Vector3 impulse = force;
  // With a step of 0.02 s, 100 N become 2 N*s.
  if (mode == ForceMode::Force) impulse = force * Time::fixedDeltaTime();
  if (mode == ForceMode::Acceleration) impulse = force * mass * Time::fixedDeltaTime();
  if (mode == ForceMode::VelocityChange) impulse = force * mass;
  body_->system_->ApplyImpulse(this, impulse, &point);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!body_ || body_->body_.IsNull() || !body_->system_) return;
  const auto pose = body_->system_->world().GetTransform(body_->body_);
  if (!pose) return;
  // The lowered origin affects the direction only; distance and falloff use the real position. For
  // a body at (3, 0, 0), a blast at the origin, modifier 4 and radius 5, the direction is (0.6,
  // 0.8, 0) and the falloff 1 - 3 / 5 = 0.4.
  const Vector3 origin = position - Vec3::up * upwardsModifier;
  Vector3 dir = pose->position - origin;
  const float dist = glm::length(pose->position - position);
  if (radius > 0.0f && dist > radius) return;
  const float falloff = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
  // A body right at the origin has no direction; normalizing a zero vector would give NaN, which
  // AddForce refuses.
  dir = glm::length(dir) > 1e-5f ? glm::normalize(dir) : Vec3::up;
  AddForce(dir * force * falloff, mode);
}

void Rigidbody::Serialize(Archive& ar) {
  ar.Field("mass", mass);
  ar.Field("isKinematic", isKinematic);
  ar.Field("useGravity", useGravity);
  ar.Field("drag", drag);
  // Written as a negation so that NaN is rejected too.
  if (ar.IsReading() && !(mass > 0.0f))
    throw SerializeError(ar.where() + ".mass: expected a number > 0, got " + std::to_string(mass));
}

// ---- CharacterController ------------------------------------------------------------------------------

CharacterController::~CharacterController() {
  // The base destructor can no longer reach our DestroyBody; release here while the controller exists.
  if (system_ && slot_ >= 0) system_->Unregister(this);
}

physics::BodyId CharacterController::CreateBody(physics::PhysicsWorld& world, const physics::BodyDesc& desc,
                                                const Vector3& scale) {
  const Vector3 s = Abs(scale);
  physics::CharacterDesc d;
  d.position = desc.position;
  d.radius = radius * std::max(s.x, s.z);
  // Must come before the step offset: it keeps height - 2 * radius from going negative, and
  // std::clamp needs its upper bound not below the lower. With radius 0.5 and height 1.2, a
  // stepOffset of 0.3 becomes 0.2.
  d.height = std::max(height * s.y, 2.0f * d.radius);
  d.stepOffset = std::clamp(stepOffset, 0.0f, d.height - 2.0f * d.radius);
  d.slopeLimit = std::clamp(slopeLimit, 0.0f, 89.0f);
  d.skinWidth = skinWidth;
  d.layer = desc.layer;
  d.collisionMask = desc.collisionMask;
  d.userValue = desc.userValue;
  // May yield null; the empty id then says that there is no body.
  controller_ = physics::CharacterController::Create(world, d);
  return controller_ ? controller_->Body() : physics::BodyId{};
}

void CharacterController::DestroyBody(physics::PhysicsWorld&) {
  // The body belongs to the controller, so this takes the place of the world.Remove call in the
  // base version.
  controller_.reset();
  body_ = {};
}

void CharacterController::PlaceBody(physics::PhysicsWorld&, const Vector3& position, const Quaternion&) {
  if (controller_) controller_->SetPosition(position);  // the capsule stays upright
}

uint8_t CharacterController::Move(const Vector3& motion) {
  if (!controller_ || !system_) {
    if (!warned_)
      Log::Write(LogLevel::Warning, "CharacterController.Move on '" + transform()->GetPath() +
                                        "': the controller is not active (enable it and its object first)");
    // Move is typically called each frame; the flag keeps the warning from filling the log.
    warned_ = true;
    return 0;
  }
  system_->Sync(this);  // a teleport of the transform since the last move
  // Sync may have released the controller, so it is tested again.
  if (!controller_) return 0;
  Transform* t = transform();
  // World-space step from the transform to the capsule centre, with rotation and scale applied.
  // Centre (0, 1, 0) at scale 2 gives (0, 2, 0), so a capsule ending at (5, 2, 0) puts the
  // transform at (5, 0, 0).
  const Vector3 offset = t->TransformPoint(center) - t->position();
  const Vector3 before = controller_->Position();
  flags_ = controller_->Move(motion);
  const Vector3 after = controller_->Position();
  t->SetPosition(after - offset);
  (void)t->localToWorldMatrix();  // clean, so a later move of a parent gets a new version (see FixedStep)
  // Marks the transform's new pose as already synced; otherwise the next Sync would take this move
  // for a teleport.
  syncedVersion_ = t->changeVersion();
  const float dt = Time::deltaTime();
  // Based on the distance really covered, so it is zero when a wall stops the move. A zero frame
  // time gives zero instead of a division by zero.
  velocity_ = dt > 0.0f ? (after - before) / dt : Vector3(0.0f);
  return flags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
  const float dt = Time::deltaTime();
  // Speed is updated before the move: from rest, with gravity -10 and dt 0.1, it becomes -1 and
  // the capsule moves down 0.1. The y of the speed argument is ignored.
  const float fall = fallSpeed_ + Physics::gravity().y * dt;
  Move(Vector3(speed.x * dt, fall * dt, speed.z * dt));
  // Reset on the ground, or the fall speed would keep growing while standing and be released at
  // the next ledge.
  fallSpeed_ = isGrounded() ? 0.0f : fall;
  return isGrounded();
}

bool CharacterController::isGrounded() const { return controller_ && controller_->IsGrounded(); }

void CharacterController::Serialize(Archive& ar) {
  Collider::Serialize(ar);
  // These values are not checked on reading; CreateBody brings height, stepOffset and slopeLimit
  // into range when it builds the capsule.
  ar.Field("radius", radius);
  ar.Field("height", height);
  ar.Field("stepOffset", stepOffset);
  ar.Field("slopeLimit", slopeLimit);
  ar.Field("skinWidth", skinWidth);
}

// ---- registration -------------------------------------------------------------------------------------

void RegisterPhysicsComponents() {
  auto& r = ComponentRegistry::Instance();
  // Templates and scenes refer to the types by these strings, so renaming one cuts off data that
  // uses it. Collider is abstract and has no entry.
  r.Register<BoxCollider>("BoxCollider");
  r.Register<SphereCollider>("SphereCollider");
  r.Register<CapsuleCollider>("CapsuleCollider");
  r.Register<MeshCollider>("MeshCollider");
  r.Register<Rigidbody>("Rigidbody");
  r.Register<CharacterController>("CharacterController");
}

}  // namespace engine
