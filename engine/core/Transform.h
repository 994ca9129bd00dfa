#pragma once
// Position, rotation and scale in a parent/child hierarchy. Axes: +X right, +Y up, +Z forward.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform();

  // Local space (relative to the parent).
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return Quat::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  // World space. Rotation and lossy scale are kept with the world matrix, so reading them is as cheap.
  Vector3 position() const;
  Quaternion rotation() const {
    if (worldDirty_) UpdateWorld();
    return worldRotation_;
  }
  /// The product of the local scales up the hierarchy (ignores skew from rotated non-uniform parents).
  Vector3 lossyScale() const {
    if (worldDirty_) UpdateWorld();
    return lossyScale_;
  }
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return Quat::ToEuler(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quat::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }

  const Matrix4x4& localToWorldMatrix() const {
    if (worldDirty_) UpdateWorld();
    return world_;
  }
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

  /// Moves by `delta`, in world space or in the object's own axes.
  void Translate(const Vector3& delta, bool worldSpace = false);
  /// Rotates by Euler degrees around the object's own axes, or the world's.
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vec3::up);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  /// The i-th child, or nullptr when out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// A direct child by name, or a "a/b/c" path below this transform; nullptr if absent.
  Transform* Find(std::string_view path) const;
  /// The engine's one search at any depth: the first transform below this one (never this one)
  /// named `name` (or reached by an "a/b" path). Order: Find() on this transform first (its direct
  /// children, in sibling order), then the same search below each child in turn, so a shallow match
  /// under an earlier child wins over a deep one, and a direct child over both. With
  /// `includeInactive` false, inactive objects and everything below them are skipped.
  Transform* FindDeep(std::string_view name, bool includeInactive = true) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// "Root/child/grandchild".
  std::string GetPath() const;

  void Serialize(Archive& ar) override;

  /// Changes whenever this transform's world pose or scale may have changed (its own edit or a parent's).
  /// Values come from one process-wide counter, so a larger value is a later change.
  uint64_t changeVersion() const { return changeVersion_; }
  /// The counter behind changeVersion(): unchanged means no transform anywhere has changed since.
  static uint64_t globalChangeVersion() { return s_changeCounter; }
  /// Asks the CPU to start fetching what parent() and changeVersion() read: for loops over thousands
  /// of transforms that would otherwise wait on each one in turn.
  void PrefetchChangeState() const {
    __builtin_prefetch(&parent_);
    __builtin_prefetch(&changeVersion_);
  }

 protected:
  /// Hook for transforms that carry more layout (UI rects); called after any change of the pose.
  virtual void OnTransformChanged() {}

 private:
  friend class World;
  friend class GameObject;
  void MarkDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  // What MarkDirty touches first, together: a horde marks thousands of transforms a frame.
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changeVersion_ = 0;
  mutable bool worldDirty_ = true;
  /// Marked since the last read of the pose, and every descendant is dirty: marking again needn't walk
  /// them. Cleared with worldDirty_ (a read cleans a transform and all of its ancestors).
  mutable bool subtreeMarked_ = false;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 world_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 lossyScale_{1, 1, 1};
  static inline uint64_t s_changeCounter = 0;
};

}  // namespace engine
