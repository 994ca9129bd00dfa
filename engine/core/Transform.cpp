/*
 * Keeps each transform's local pose as the truth and derives the world matrix, rotation and scale
 * from it on demand. Pose setters change the local values and call MarkDirty, which flags the
 * transform and its descendants; the next world read runs UpdateWorld, which refreshes the parents
 * first. World-space setters convert into the parent's space and go through the local ones. The
 * rest walks or edits the hierarchy, where a transform without a parent is ordered by the World's
 * list of roots.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"

namespace engine {

Transform::Transform() { name = "Transform"; }

// Relies on a dirty transform having only dirty descendants, which holds because reading a child
// also cleans its ancestors. So the walk can skip dirty children, and a second change before the
// next read touches this transform alone.
void Transform::MarkDirty() {
  changeVersion_ = ++s_changeCounter;
  if (!subtreeMarked_) {
    worldDirty_ = true;
    // A child that is still dirty keeps a version newer than anyone's last read of its pose.
    for (Transform* c : children_)
      if (!c->worldDirty_) c->MarkDirty();
    subtreeMarked_ = true;
  }
  OnTransformChanged();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Kept at unit length because mat3_cast in UpdateWorld gives a pure rotation only for a unit
  // quaternion.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::UpdateWorld() const {
  // translate * rotate * scale, written out: the rotation's columns scaled, the position as the last.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  const Matrix4x4 local(Vector4(r[0] * localScale_.x, 0.0f), Vector4(r[1] * localScale_.y, 0.0f),
                        Vector4(r[2] * localScale_.z, 0.0f), Vector4(localPosition_, 1.0f));
  if (parent_) {
    // This call brings the parent up to date, so it must come before the direct reads of its
    // worldRotation_ and lossyScale_ below.
    const Matrix4x4& p = parent_->localToWorldMatrix();
    // Both are affine (last row 0 0 0 1): the terms that row contributes are exact zeros and ones.
    for (int i = 0; i < 3; ++i) world_[i] = p[0] * local[i][0] + p[1] * local[i][1] + p[2] * local[i][2];
    world_[3] = p[0] * local[3][0] + p[1] * local[3][1] + p[2] * local[3][2] + p[3];
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    lossyScale_ = parent_->lossyScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  worldDirty_ = false;
  subtreeMarked_ = false;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
  // Under an unrotated parent at (10, 0, 0) with scale 2, the world point (14, 0, 0) becomes local
  // (2, 0, 0).
  SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetRotation(q);
  SetPosition(p);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  // Rotation alone is applied to `delta`, so the distance moved is the same whatever the object's
  // scale.
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
  Quaternion r = Quat::Euler(eulerDegrees);
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[index];
}

// Consumes one part per step: ".." goes up, "." and empty parts stay, so "a//b" equals "a/b" and
// an empty path gives this transform. It doesn't go back to try another match: with two children
// named "A", "A/B" looks only under the first.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    if (part == "..") {
      next = t->parent_;
    } else if (part.empty() || part == ".") {
      next = t;
    } else {
      for (Transform* c : t->children_)
        if (c->gameObject()->name == part) {
          next = c;
          break;
        }
    }
    t = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(t);
}

Transform* Transform::FindDeep(std::string_view name, bool includeInactive) const {
  if (includeInactive) {
    if (Transform* direct = Find(name); direct && direct != this) return direct;
  } else if (name.find('/') == std::string_view::npos) {
    for (Transform* c : children_)
      if (c->gameObject()->activeSelf() && c->gameObject()->name == name) return c;
  } else if (Transform* direct = Find(name); direct && direct != this) {
    bool active = true;  // every object from here down to it
    for (const Transform* t = direct; t && t != this && active; t = t->parent_) active = t->gameObject()->activeSelf();
    if (active) return direct;
  }
  for (Transform* c : children_) {
    if (!includeInactive && !c->gameObject()->activeSelf()) continue;
    if (Transform* found = c->FindDeep(name, includeInactive)) return found;
  }
  return nullptr;
}

// A transform counts as its own child here; SetParent relies on that to refuse parenting a
// transform to itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    const auto& roots = gameObject()->world().roots();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    World& w = gameObject()->world();
    w.RemoveRoot(gameObject());
    w.AddRoot(gameObject(), std::max(index, 0));
    return;
  }
  auto& list = parent_->children_;
  // Taken out before the index is clamped, so the index means the place in the final list: with A,
  // B, C, moving A to 2 leaves B, C and inserts at 2, giving B, C, A.
  list.erase(std::find(list.begin(), list.end(), this));
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  OnTransformChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

std::string Transform::GetPath() const {
  std::string path = gameObject() ? gameObject()->name : std::string("?");
  for (const Transform* p = parent_; p; p = p->parent_) path = p->gameObject()->name + "/" + path;
  return path;
}

// Only unlinks: the local pose stays and nothing is marked dirty, so the caller has to do that, as
// SetParent does.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Write(LogLevel::Error,
               "Cannot parent '" + GetPath() + "' under its own descendant '" + newParent->GetPath() + "'");
    return;
  }
  // Read before unlinking, as the world values depend on the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  Transform* oldParent = parent_;
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    if (newParent) {
      localPosition_ = Vector3(newParent->worldToLocalMatrix() * Vector4(worldPos, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRot);
      Vector3 ps = newParent->lossyScale();
      // World scale 6 under a parent of 2 gives local 3. On an axis where the parent's scale is 0
      // no local value can restore it, so the world value is kept to avoid dividing by zero.
      localScale_ =
          Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                  ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkDirty();
  gameObject()->world().OnParentChanged(gameObject(), oldParent);
}

void Transform::Serialize(Archive& ar) {
  ar.Field("position", localPosition_);
  // When both keys are present "euler" wins and "rotation" is left unread, so it shows up in
  // UnusedKeys. Saving writes "rotation" alone.
  if (ar.IsReading() && ar.Has("euler")) {
    Vector3 euler{0};
    ar.Field("euler", euler);
    localRotation_ = Quat::Euler(euler);
  } else {
    ar.Field("rotation", localRotation_);
  }
  ar.Field("scale", localScale_);
  if (ar.IsReading()) {
    // Field wrote straight into the members, bypassing the setters, so normalising and marking
    // dirty are done here.
    localRotation_ = glm::normalize(localRotation_);
    MarkDirty();
  }
}

}  // namespace engine
