#include "engine/render/Mesh.h"

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace render {

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  // Arvo's method: the new extents are the old ones through |M|.
  Vector3 c = Vector3(m * Vector4(center, 1.0f));
  Vector3 e(0);
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) e[row] += std::fabs(m[col][row]) * extents[col];
  return {c, e};
}

void Bounds::Encapsulate(const Vector3& p) {
  Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

}  // namespace render

namespace {

std::atomic<uint64_t> g_nextMeshUid{1};
std::mutex g_releasedMutex;
std::vector<uint64_t> g_released;

// Builders for the primitives. Faces that should look faceted get their own vertices.
struct Builder {
  Mesh& m;
  uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(t);
    return static_cast<uint32_t>(m.vertices.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { m.triangles.insert(m.triangles.end(), {a, b, c}); }
  // A flat quad; corners clockwise as seen from outside (bottom-left, top-left, top-right, bottom-right).
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Vector3 n = Vec3::Normalized(glm::cross(b - a, d - a));
    uint32_t i0 = Vertex(a, n, {0, 1}), i1 = Vertex(b, n, {0, 0}), i2 = Vertex(c, n, {1, 0}), i3 = Vertex(d, n, {1, 1});
    Tri(i0, i1, i2);
    Tri(i0, i2, i3);
  }
  // Corners clockwise as seen from outside.
  void Triangle(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = Vec3::Normalized(glm::cross(b - a, c - a));
    uint32_t i0 = Vertex(a, n, {0, 1}), i1 = Vertex(b, n, {0.5f, 0}), i2 = Vertex(c, n, {1, 1});
    Tri(i0, i1, i2);
  }
};

// Winding: front faces run clockwise as seen from outside, as in the left-handed engines our
// content comes from, so the outward normal of (p0, p1, p2) is cross(p1 - p0, p2 - p0).

void BuildCube(Mesh& m) {
  Builder b{m};
  const float h = 0.5f;
  // +X, -X, +Y, -Y, +Z, -Z
  b.Quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
  b.Quad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});
  b.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
  b.Quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});
  b.Quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});
  b.Quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});
}

void BuildPlane(Mesh& m, int cells, float size) {
  Builder b{m};
  float step = size / cells, half = size * 0.5f;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      b.Vertex({-half + x * step, 0, -half + z * step}, {0, 1, 0}, {float(x) / cells, 1.0f - float(z) / cells});
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      uint32_t i = z * (cells + 1) + x;
      uint32_t right = i + 1, up = i + cells + 1, upRight = up + 1;
      b.Tri(i, up, upRight);
      b.Tri(i, upRight, right);
    }
}

void BuildQuad(Mesh& m) {
  Builder b{m};
  const float h = 0.5f;
  // Faces -Z, towards a camera that looks along +Z.
  b.Quad({-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0});
}

// A surface of revolution around Y from a profile of (radius, y, normal radial, normal y) rings.
void BuildLathe(Mesh& m, const std::vector<Vector4>& rings, const std::vector<Vector2>& ringNormals, int segments) {
  Builder b{m};
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (size_t r = 0; r < rings.size(); ++r) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Mathf::PI * s / segments;
      float cs = std::cos(a), sn = std::sin(a);
      Vector3 p(rings[r].x * cs, rings[r].y, rings[r].x * sn);
      Vector3 n = Vec3::Normalized(Vector3(ringNormals[r].x * cs, ringNormals[r].y, ringNormals[r].x * sn));
      b.Vertex(p, n, {float(s) / segments, rings[r].z});
    }
  }
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t i = base + static_cast<uint32_t>(r) * (segments + 1) + s;
      uint32_t j = i + segments + 1;
      b.Tri(i, j, j + 1);
      b.Tri(i, j + 1, i + 1);
    }
}

void BuildCap(Mesh& m, float y, float radius, bool up, int segments) {
  Builder b{m};
  Vector3 n(0, up ? 1.0f : -1.0f, 0);
  uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * Mathf::PI * s / segments;
    b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
             {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t i = centre + 1 + s;
    if (up)
      b.Tri(centre, i + 1, i);
    else
      b.Tri(centre, i, i + 1);
  }
}

void BuildSphere(Mesh& m, int segments, int rings) {
  std::vector<Vector4> profile;
  std::vector<Vector2> normals;
  for (int r = 0; r <= rings; ++r) {
    float phi = Mathf::PI * r / rings;  // 0 at the bottom
    float y = -std::cos(phi), rad = std::sin(phi);
    profile.push_back({0.5f * rad, 0.5f * y, 1.0f - float(r) / rings, 0});
    normals.push_back({rad, y});
  }
  BuildLathe(m, profile, normals, segments);
}

void BuildCapsule(Mesh& m, int segments, int capRings) {
  std::vector<Vector4> profile;
  std::vector<Vector2> normals;
  const float radius = 0.5f, half = 0.5f;  // 2 m tall: 1 m of cylinder between two half spheres
  for (int r = 0; r <= capRings; ++r) {
    float phi = 0.5f * Mathf::PI * r / capRings;
    float y = -std::cos(phi), rad = std::sin(phi);
    profile.push_back({radius * rad, -half + radius * y, 0, 0});
    normals.push_back({rad, y});
  }
  for (int r = 0; r <= capRings; ++r) {
    float phi = 0.5f * Mathf::PI + 0.5f * Mathf::PI * r / capRings;
    float y = -std::cos(phi), rad = std::sin(phi);
    profile.push_back({radius * rad, half + radius * y, 0, 0});
    normals.push_back({rad, y});
  }
  for (auto& p : profile) p.z = 1.0f - (p.y + 1.0f) / 2.0f;
  BuildLathe(m, profile, normals, segments);
}

void BuildCylinder(Mesh& m, int segments) {
  BuildLathe(m, {{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 0, 0}}, {{1, 0}, {1, 0}}, segments);
  BuildCap(m, 1.0f, 0.5f, true, segments);
  BuildCap(m, -1.0f, 0.5f, false, segments);
}

void BuildCone(Mesh& m, int segments) {
  // Normals lean up by the slope so the cone shades as a cone, not a cylinder.
  float slope = 0.5f / 1.0f;
  BuildLathe(m, {{0.5f, -0.5f, 1, 0}, {0.0001f, 0.5f, 0, 0}}, {{1, slope}, {1, slope}}, segments);
  BuildCap(m, -0.5f, 0.5f, false, segments);
}

void BuildWedge(Mesh& m) {
  Builder b{m};
  const float h = 0.5f;
  // Bottom, back (+Z), slope, and the two triangular sides.
  b.Quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});
  b.Quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});
  b.Quad({-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});
  b.Triangle({h, -h, -h}, {h, h, h}, {h, -h, h});
  b.Triangle({-h, -h, h}, {-h, h, h}, {-h, -h, -h});
}

void BuildPrism(Mesh& m) {
  Builder b{m};
  const float h = 0.5f;
  b.Quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom
  b.Quad({h, -h, -h}, {0, h, -h}, {0, h, h}, {h, -h, h});      // right slope
  b.Quad({-h, -h, h}, {0, h, h}, {0, h, -h}, {-h, -h, -h});    // left slope
  b.Triangle({-h, -h, -h}, {0, h, -h}, {h, -h, -h});           // front gable
  b.Triangle({h, -h, h}, {0, h, h}, {-h, -h, h});              // back gable
}

// Tessellation is low on purpose: the look is low-poly, and a crowd of 200 figures of 20 parts
// is vertex-bound on software GL. `detail` 1 builds the small-on-screen variant, 2 the one for a
// few pixels (Renderer picks them by size on screen).
std::shared_ptr<Mesh> MakePrimitive(std::string_view name, int detail) {
  // Round shapes keep a vertex on each axis at every level, so each level has the same bounds.
  static constexpr int kSegments[] = {12, 8, 4}, kSphereRings[] = {8, 4, 2};
  const int seg = kSegments[detail];
  auto m = std::make_shared<Mesh>();
  if (name == "Cube")
    BuildCube(*m);
  else if (name == "Sphere")
    BuildSphere(*m, seg, kSphereRings[detail]);
  else if (name == "Capsule")
    BuildCapsule(*m, seg, 3 - detail);
  else if (name == "Cylinder")
    BuildCylinder(*m, seg);
  else if (name == "Plane")
    BuildPlane(*m, 10, 10.0f);
  else if (name == "Quad")
    BuildQuad(*m);
  else if (name == "Cone")
    BuildCone(*m, seg);
  else if (name == "Wedge")
    BuildWedge(*m);
  else if (name == "Prism")
    BuildPrism(*m);
  else
    return nullptr;
  m->name = std::string(name);
  m->path = "Primitive/" + m->name;
  m->Apply();
  if (detail < 2 && (name == "Sphere" || name == "Capsule" || name == "Cylinder" || name == "Cone"))
    m->lowDetail = MakePrimitive(name, detail + 1);
  return m;
}

}  // namespace

Mesh::Mesh() : uid_(g_nextMeshUid++) {}

Mesh::~Mesh() {
  if (!gpuResident) return;
  std::lock_guard lock(g_releasedMutex);
  g_released.push_back(uid_);
}

std::vector<uint64_t> Mesh::TakeReleased() {
  std::lock_guard lock(g_releasedMutex);
  std::vector<uint64_t> out;
  out.swap(g_released);
  return out;
}

void Mesh::Apply() {
  bounds_ = {};
  if (!vertices.empty()) {
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  ++version_;
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0));
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) n = Vec3::Normalized(n);
}

bool Mesh::Validate(std::string* error) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (triangles.size() % 3 != 0) return fail("the triangle list is not a multiple of 3 indices");
  if (normals.size() != vertices.size()) return fail("normals and vertices differ in count");
  if (!uv.empty() && uv.size() != vertices.size()) return fail("uv and vertices differ in count");
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] >= vertices.size())
      return fail("triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) + " is past the " +
                  std::to_string(vertices.size()) + " vertices");
  return true;
}

const std::vector<std::string>& Mesh::PrimitiveNames() {
  static const std::vector<std::string> names = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane",
                                                 "Quad", "Cone",   "Wedge",   "Prism"};
  return names;
}

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
  // Built once per process and shared: primitives never change.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto m = MakePrimitive(name, 0);
  if (m) cache.emplace(std::string(name), m);
  return m;
}

}  // namespace engine
