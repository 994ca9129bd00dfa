#pragma once
// Navigation mesh baked from static level triangles, with path and point queries. Recast/Detour stay inside.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::nav {

struct NavBuildSettings {
  float cellSize = 0.25f;             ///< Horizontal voxel size. [m] [Limit: 0.05..2]
  float cellHeight = 0.2f;            ///< Vertical voxel size. [m] [Limit: 0.05..2]
  float agentHeight = 1.8f;           ///< Clearance an agent needs. [m] [Limit: > 0]
  float agentRadius = 0.4f;           ///< Walls are kept this far from the walkable edge. [m] [Limit: >= 0]
  float agentMaxClimb = 0.4f;         ///< Tallest ledge walked over. [m] [Limit: >= 0]
  float agentMaxSlope = 45.0f;        ///< Steepest walkable triangle. [deg] [Limit: 0..89]
  float regionMinSize = 8.0f;         ///< Islands smaller than this side length are dropped. [cells]
  float regionMergeSize = 20.0f;      ///< Regions smaller than this side length merge into neighbours. [cells]
  float edgeMaxLength = 12.0f;        ///< Longest polygon edge along walls. [m] [Limit: >= 0, 0 = unlimited]
  float edgeMaxError = 1.3f;          ///< How far a simplified wall may leave the voxel outline. [cells]
  float detailSampleDistance = 6.0f;  ///< Height-detail sampling step. [cells] [Limit: 0 or >= 0.9]
  float detailMaxError = 1.0f;        ///< Height-detail error allowed. [cell heights]
};

enum class PathResult : uint8_t {
  None,     ///< Start or end is not near the mesh.
  Partial,  ///< End unreachable: path leads to the closest reachable point.
  Complete,
};

/// A single-tile Detour mesh (fine for maps up to about 250 m across at the default cell size).
/// Queries are not thread-safe: they share one Detour query object.
class NavMesh {
 public:
  static constexpr int kMaxPathPolys = 512;    ///< Longest corridor a path query explores. [polys]
  static constexpr int kMaxPathCorners = 256;  ///< Longest straight path returned. [points]

  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Bakes from world-space triangles (counter-clockwise seen from above is the walkable side).
  /// On failure the previous mesh is kept, an error is logged and false returned; error gets the reason.
  /// A successful bake invalidates crowds made on the previous mesh.
  bool Build(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& triangles,
             const NavBuildSettings& settings, std::string* error = nullptr);
  /// Baked mesh as bytes for the content cache. Empty when nothing is built.
  std::vector<uint8_t> Save() const;
  /// Restores a Save() result; damaged or foreign bytes are refused with an error, keeping the current mesh.
  bool Load(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
  bool IsReady() const;
  int PolygonCount() const;
  uint32_t Revision() const;  ///< Bumped by every successful Build/Load.

  /// Closest point on the mesh within extents (half box size) of position. [m]
  std::optional<glm::vec3> NearestPoint(const glm::vec3& position, const glm::vec3& extents = {2, 4, 2}) const;
  /// Straight path from start to end (both snapped to the mesh), corners including both ends, into out.
  PathResult FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& out,
                      const glm::vec3& extents = {2, 4, 2}) const;
  /// Walks the mesh surface from start toward end; returns the point where a wall stops it, nullopt if
  /// the way is clear (or start is off the mesh).
  std::optional<glm::vec3> Raycast(const glm::vec3& start, const glm::vec3& end) const;

  struct Impl;

 private:
  friend class Crowd;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
