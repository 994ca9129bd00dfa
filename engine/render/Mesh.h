#pragma once
// Triangle meshes as CPU data. Headless runs use them for bounds; the GL backend uploads a mesh
// the first time it is drawn and again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine::render {

/// An axis-aligned box.
struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};  ///< half the size on each axis [Limit: >= 0]
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  /// The box around this one after `m` moved it (exact for the 8 corners).
  Bounds Transformed(const Matrix4x4& m) const;
  void Encapsulate(const Vector3& p);
};

/// A half-line: origin plus a unit direction.
struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine::render

namespace engine {

class Mesh : public Resource {
 public:
  Mesh();
  ~Mesh() override;

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  ///< one per vertex, unit length
  std::vector<Vector2> uv;       ///< one per vertex; (0, 0) = top-left of a texture
  std::vector<uint32_t> triangles;

  /// Recomputes bounds and tells the renderer to upload again. Call after editing the arrays.
  void Apply();
  /// Fills normals from the triangles (smooth, area-weighted).
  void RecalculateNormals();
  const render::Bounds& bounds() const { return bounds_; }
  uint64_t version() const { return version_; }
  /// Process-unique, never reused; the GPU side keys its buffers by it.
  uint64_t uid() const { return uid_; }
  /// Checks sizes and indices; the reason in `error` when not valid.
  bool Validate(std::string* error = nullptr) const;

  /// A shared built-in shape: "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Cone",
  /// "Wedge", "Prism"; nullptr for another name. Sizes follow the usual unit primitives: cube 1 m,
  /// sphere 1 m across, capsule and cylinder 2 m tall and 1 m across, plane 10 m square facing +Y,
  /// quad 1 m square facing -Z; cone, wedge (a ramp rising to +Z) and prism (a gable, ridge along Z) fit a 1 m cube.
  static std::shared_ptr<Mesh> Primitive(std::string_view name);
  static const std::vector<std::string>& PrimitiveNames();
  /// Ids of the GPU buffers whose meshes have gone, for the backend to free (drains the list).
  static std::vector<uint64_t> TakeReleased();
  /// A coarser stand-in drawn when the mesh covers only a few pixels; nullptr: none.
  std::shared_ptr<Mesh> lowDetail;
  /// Set by a backend that holds GPU buffers for this mesh, so its going is reported.
  mutable bool gpuResident = false;

 private:
  render::Bounds bounds_;
  uint64_t version_ = 1;
  uint64_t uid_;
};

/// Registers Mesh (".mesh", JSON: {"vertices": [[x,y,z]...], "triangles": [...], "uv"?, "normals"?})
/// and Material (".material") as resource types.
void RegisterRenderResources();

}  // namespace engine
