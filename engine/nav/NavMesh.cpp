/*
 * Bakes level triangles into a single-tile Detour mesh, moves that mesh to and from bytes, and
 * answers point, path and wall queries on it. Build runs Recast's stages in a fixed order, each
 * feeding the next, and Load unpacks bytes that Save wrote. Both end in MakeMesh, the one place
 * that replaces the live mesh and query, so a failure earlier on leaves the previous pair working.
 * Queries return an empty result until one of them has succeeded. They share one query object and
 * its scratch arrays, so even the const path and ray calls overwrite common state.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/core/Log.h"
#include "engine/nav/detail/NavMeshImpl.h"

namespace engine::nav {
namespace {

constexpr uint32_t kSaveMagic = 0x564E424F;  // "OBNV"
constexpr uint32_t kSaveVersion = 1;
constexpr size_t kSaveHeaderSize = 16;
constexpr int kMaxGridCells = 2048;  // per side; beyond that a single tile gets too heavy to bake
// Size of the node pool for path searches. A search that runs out of nodes ends with a partial
// path instead of reaching the goal.
constexpr int kQueryNodes = 2048;
// Any nonzero bit would do: the default query filter accepts a polygon only if it has at least one
// flag set.
constexpr unsigned short kWalkFlag = 1;

// One overload per Recast type lets a single RcPtr alias cover them all, so each early return in
// Build frees what was allocated so far.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RcPtr = std::unique_ptr<T, RecastDeleter>;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The multiplication relies on unsigned wrap-around. Changing either constant makes existing saves
// fail the checksum test in Load.
uint32_t Checksum(const uint8_t* data, size_t size) {  // FNV-1a: catches truncation and bit rot
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// Writes the low byte first whatever the host order, so kSaveMagic goes out as 4F 42 4E 56.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Each byte is widened to unsigned before shifting; a plain p[3] << 24 would shift into the sign
// bit of an int. The caller must have checked that four bytes are there.
uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Detour's addTile trusts the counts in the tile header; check they fit the bytes we have.
bool TileLayoutFits(const uint8_t* data, size_t size) {
  if (size < sizeof(dtMeshHeader)) return false;
  // Copied out because the payload is a plain byte pointer with no alignment promise for
  // dtMeshHeader.
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int c : counts) {
    // Negative counts would turn huge once converted to size_t. The 2^24 cap also keeps each
    // product below inside the int that dtAlign4 takes: 2^24 polygons of 32 bytes come to 2^29.
    if (c < 0 || c > (1 << 24)) return false;
  }
  // Adds up the sections that addTile will carve from the block, each padded to 4 bytes as Detour
  // does. A new section type in Detour's layout would have to be added here too.
  const size_t need = size_t(dtAlign4(sizeof(dtMeshHeader))) + dtAlign4(sizeof(float) * 3 * h.vertCount) +
                      dtAlign4(sizeof(dtPoly) * h.polyCount) + dtAlign4(sizeof(dtLink) * h.maxLinkCount) +
                      dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount) +
                      dtAlign4(sizeof(float) * 3 * h.detailVertCount) + dtAlign4(4 * h.detailTriCount) +
                      dtAlign4(sizeof(dtBVNode) * h.bvNodeCount) +
                      dtAlign4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
  return need <= size && h.polyCount > 0;
}

// Returns false in every case so that callers can report and leave in one statement. The log line
// carries the method name; the caller's string gets the reason alone.
bool Fail(std::string_view where, const std::string& why, std::string* error) {
  Log::Write(LogLevel::Error, std::string(where) + ": " + why);
  if (error) *error = why;
  return false;
}

// Takes ownership of Detour tile data (dtAlloc'd) and makes a ready mesh + query from it.
bool MakeMesh(unsigned char* data, int size, NavMesh::Impl& out, std::string& why) {
  // Both objects stay local until everything has succeeded, so out is untouched on every failure
  // path.
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query(dtAllocNavMeshQuery());
  if (!mesh || !query) {
    dtFree(data);
    why = "out of memory";
    return false;
  }
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // on failure Detour leaves the data with us
    why = "Detour refused the tile data";
    return false;
  }
  // No dtFree from here on: the mesh now owns the data through DT_TILE_FREE_DATA and releases it
  // when the local pointer goes.
  if (dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
    why = "Detour query init failed";
    return false;
  }
  // The query keeps a raw pointer to its mesh, so the two must be replaced together.
  out.mesh = std::move(mesh);
  out.query = std::move(query);
  ++out.revision;
  return true;
}

std::string Num(float f) { return std::to_string(f); }

}  // namespace

// Impl exists from construction on, which is why the other methods test its mesh or query and not
// impl_ itself.
NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the public header only
// declares that type.
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& triangles,
                    const NavBuildSettings& s, std::string* error) {
  constexpr std::string_view where = "NavMesh::Build";
  if (triangles.empty() || vertices.empty()) return Fail(where, "no triangles to bake", error);
  if (triangles.size() % 3 != 0) {
    return Fail(where, "index count " + std::to_string(triangles.size()) + " is not a multiple of 3", error);
  }
  // Recast takes int counts, and three floats per vertex must still be countable in an int.
  if (vertices.size() > size_t(INT32_MAX / 3) || triangles.size() > size_t(INT32_MAX)) {
    return Fail(where, "too much geometry", error);
  }
  for (const glm::vec3& v : vertices) {
    if (!Finite(v)) return Fail(where, "a vertex is not finite", error);
  }
  // Recast uses the indices without a bounds check. This test also proves that each one fits in an
  // int, which the cast of the index array below depends on.
  for (uint32_t i : triangles) {
    if (i >= vertices.size()) {
      return Fail(where, "index " + std::to_string(i) + " past " + std::to_string(vertices.size()) + " vertices",
                  error);
    }
  }
  const auto inRange = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
  if (!inRange(s.cellSize, 0.05f, 2.0f) || !inRange(s.cellHeight, 0.05f, 2.0f)) {
    return Fail(where, "cellSize and cellHeight must be 0.05..2 m, got " + Num(s.cellSize) + ", " + Num(s.cellHeight),
                error);
  }
  if (!inRange(s.agentHeight, 1e-3f, 100.0f) || !inRange(s.agentRadius, 0.0f, 100.0f) ||
      !inRange(s.agentMaxClimb, 0.0f, 100.0f) || !inRange(s.agentMaxSlope, 0.0f, 89.0f)) {
    return Fail(where, "agent height > 0, radius and climb >= 0, slope 0..89 degrees required", error);
  }

  const float* verts = &vertices[0].x;
  const int nverts = int(vertices.size());
  const int* tris = reinterpret_cast<const int*>(triangles.data());
  const int ntris = int(triangles.size() / 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding goes against the agent: height and radius up, climb down. With the default cells, a
  // 0.4 m radius is 1.6 cells and becomes 2, while a 0.5 m climb would be 2.5 cells and become 2.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Recast wants areas in cells, the settings give side lengths: 8 becomes 64 cells and 20 becomes
  // 400.
  cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
  // Detour's own maximum per polygon; dtCreateNavMeshData refuses more.
  cfg.maxVertsPerPoly = 6;
  // Zero switches height sampling off. Otherwise cells become metres: 6 cells of 0.25 m give a
  // sample every 1.5 m.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailMaxError;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // A flat floor has zero height extent; give the voxel column room above it.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The grid size is rounded to the nearest cell, so the counts alone are not enough: a strip 0.2
  // m wide with 0.25 m cells still yields one cell and is caught by the extent test.
  if (cfg.width <= 0 || cfg.height <= 0 || cfg.bmax[0] - cfg.bmin[0] < cfg.cs || cfg.bmax[2] - cfg.bmin[2] < cfg.cs) {
    return Fail(where, "geometry has no horizontal extent (degenerate triangles?)", error);
  }
  if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells) {
    return Fail(where,
                "level is " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                    " cells, over the single-tile limit " + std::to_string(kMaxGridCells) + "; raise cellSize",
                error);
  }

  rcContext ctx(false);
  RcPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return Fail(where, "could not allocate the heightfield", error);
  }
  // Zero is Recast's unwalkable area. Only triangles within the slope limit and facing up get
  // marked; the others are still rasterised, so they act as obstacles.
  std::vector<unsigned char> areas(size_t(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid, cfg.walkableClimb)) {
    return Fail(where, "rasterising failed", error);
  }
  // The order matters: this filter can make spans walkable, the next two only take walkability
  // away. Running it first means the spans it adds are still checked for ledges and headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return Fail(where, "compacting the heightfield failed", error);
  }
  solid.reset();
  // Erosion comes before regions so that the finished mesh already keeps the agent's radius from
  // walls and queries can treat the agent as a point. The distance field must exist before
  // rcBuildRegions. The border is 0 because a single tile has no neighbours.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return Fail(where, "building regions failed", error);
  }
  RcPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return Fail(where, "building contours failed", error);
  }
  RcPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
    return Fail(where, "building polygons failed", error);
  }
  if (poly->npolys == 0) {
    return Fail(where, "no walkable area: floors too steep, too small for the agent radius, or facing down?", error);
  }
  RcPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return Fail(where, "building height detail failed", error);
  }
  // Detour refuses this many vertices as well; testing here gives the caller a reason that can be
  // acted on.
  if (poly->nverts >= 0xffff) return Fail(where, "too many polygon vertices for one tile; raise cellSize", error);
  // rcBuildPolyMesh leaves the flags at zero, and a polygon without flags is invisible to the
  // query filter.
  for (int i = 0; i < poly->npolys; ++i) {
    poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  // Zeroed fields mean no off-mesh connections. The pointers borrow from poly and detail, which
  // must outlive dtCreateNavMeshData. Agent sizes go in as metres here, not as the cell counts in
  // cfg.
  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  dtVcopy(params.bmin, poly->bmin);
  dtVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return Fail(where, "Detour could not pack the mesh", error);
  std::string why;
  // MakeMesh owns data from this call on, whether it succeeds or not, so nothing is freed here.
  if (!MakeMesh(data, size, *impl_, why)) return Fail(where, why, error);
  return true;
}

// Layout: magic at byte 0, version at 4, payload size at 8, checksum at 12, then the tile from
// byte 16. The tile is copied as it lies in memory, so only the header has a fixed byte order.
std::vector<uint8_t> NavMesh::Save() const {
  std::vector<uint8_t> out;
  if (!impl_->mesh) return out;
  // The cast selects the public const overload of getTile; the non-const one is private in Detour.
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh.get())->getTile(0);
  if (tile == nullptr || tile->data == nullptr) return out;
  out.reserve(kSaveHeaderSize + size_t(tile->dataSize));
  PutU32(out, kSaveMagic);
  PutU32(out, kSaveVersion);
  PutU32(out, uint32_t(tile->dataSize));
  PutU32(out, Checksum(tile->data, size_t(tile->dataSize)));
  out.insert(out.end(), tile->data, tile->data + tile->dataSize);
  return out;
}

// The checks build on each other: the length test makes the header readable, the size test makes
// the payload range valid for the checksum, and the layout test runs before Detour sees the data.
bool NavMesh::Load(const std::vector<uint8_t>& bytes, std::string* error) {
  constexpr std::string_view where = "NavMesh::Load";
  if (bytes.size() < kSaveHeaderSize || GetU32(bytes.data()) != kSaveMagic) {
    return Fail(where, "not a baked navigation mesh", error);
  }
  if (GetU32(bytes.data() + 4) != kSaveVersion) {
    return Fail(where,
                "baked with format version " + std::to_string(GetU32(bytes.data() + 4)) + ", expected " +
                    std::to_string(kSaveVersion) + "; bake again",
                error);
  }
  const size_t size = GetU32(bytes.data() + 8);
  const uint8_t* payload = bytes.data() + kSaveHeaderSize;
  // The size must match exactly: a 1000-byte payload needs a 1016-byte input.
  if (size != bytes.size() - kSaveHeaderSize) return Fail(where, "truncated or padded data", error);
  if (Checksum(payload, size) != GetU32(bytes.data() + 12))
    return Fail(where, "checksum mismatch (damaged data)", error);
  if (!TileLayoutFits(payload, size)) return Fail(where, "tile header does not match its data", error);
  // Must come from dtAlloc, since the mesh later releases it with dtFree.
  auto* data = static_cast<unsigned char*>(dtAlloc(int(size), DT_ALLOC_PERM));
  if (data == nullptr) return Fail(where, "out of memory", error);
  std::memcpy(data, payload, size);
  std::string why;
  if (!MakeMesh(data, int(size), *impl_, why)) return Fail(where, why, error);
  return true;
}

// The query is set together with the mesh, so a non-null query implies a usable mesh.
bool NavMesh::IsReady() const { return impl_->query != nullptr; }

int NavMesh::PolygonCount() const {
  if (!impl_->mesh) return 0;
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh.get())->getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

uint32_t NavMesh::Revision() const { return impl_->revision; }

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& position, const glm::vec3& extents) const {
  if (!IsReady() || !Finite(position) || !Finite(extents)) return std::nullopt;
  dtPolyRef ref = 0;
  glm::vec3 nearest;
  // Finding no polygon in the box still counts as success in Detour; only ref == 0 tells, and
  // nearest then holds nothing usable.
  if (dtStatusFailed(impl_->query->findNearestPoly(&position.x, &extents.x, &impl_->filter, &ref, &nearest.x)) ||
      ref == 0) {
    return std::nullopt;
  }
  return nearest;
}

PathResult NavMesh::FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& out,
                             const glm::vec3& extents) const {
  // Cleared before any check, so a None result leaves no corners from an earlier call.
  out.clear();
  if (!IsReady() || !Finite(start) || !Finite(end) || !Finite(extents)) return PathResult::None;
  dtNavMeshQuery& q = *impl_->query;
  dtPolyRef startRef = 0, endRef = 0;
  glm::vec3 s, e;
  q.findNearestPoly(&start.x, &extents.x, &impl_->filter, &startRef, &s.x);
  q.findNearestPoly(&end.x, &extents.x, &impl_->filter, &endRef, &e.x);
  // The lookup statuses are not read because a ref that was never filled in stays 0. This test
  // must precede any use of s and e.
  if (startRef == 0 || endRef == 0) return PathResult::None;
  int npolys = 0;
  const dtStatus status =
      q.findPath(startRef, endRef, &s.x, &e.x, &impl_->filter, impl_->polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(status) || npolys == 0) return PathResult::None;
  // The second test catches a corridor cut off at kMaxPathPolys, where Detour reports a full
  // buffer and not a partial result.
  bool partial = (status & DT_PARTIAL_RESULT) != 0 || impl_->polys[npolys - 1] != endRef;
  if (partial) {  // aim at the reachable point closest to the goal
    q.closestPointOnPoly(impl_->polys[npolys - 1], &e.x, &e.x, nullptr);
  }
  int ncorners = 0;
  q.findStraightPath(&s.x, &e.x, impl_->polys, npolys, impl_->corners, nullptr, nullptr, &ncorners, kMaxPathCorners);
  out.reserve(size_t(ncorners));
  // Corners are packed as three floats each, so corner 2 sits at indices 6 to 8.
  for (int i = 0; i < ncorners; ++i) {
    out.emplace_back(impl_->corners[3 * i], impl_->corners[3 * i + 1], impl_->corners[3 * i + 2]);
  }
  return partial ? PathResult::Partial : PathResult::Complete;
}

// The start is snapped to the mesh, the end is used as given. Nullopt also covers a mesh that is
// not ready, non-finite input and a failed Detour call, so it does not by itself prove a clear
// way.
std::optional<glm::vec3> NavMesh::Raycast(const glm::vec3& start, const glm::vec3& end) const {
  if (!IsReady() || !Finite(start) || !Finite(end)) return std::nullopt;
  const glm::vec3 extents(2, 4, 2);
  dtPolyRef startRef = 0;
  glm::vec3 s;
  impl_->query->findNearestPoly(&start.x, &extents.x, &impl_->filter, &startRef, &s.x);
  if (startRef == 0) return std::nullopt;
  float t = 0.0f;
  glm::vec3 normal;
  int npath = 0;
  if (dtStatusFailed(impl_->query->raycast(startRef, &s.x, &end.x, &impl_->filter, &t, &normal.x, impl_->polys, &npath,
                                           kMaxPathPolys))) {
    return std::nullopt;
  }
  if (t >= 1.0f) return std::nullopt;  // FLT_MAX when nothing was hit
  // t is the fraction of the way from the snapped start to the end: 10 m with t = 0.4 stops after
  // 4 m. The height is interpolated the same way and may be off the surface.
  glm::vec3 hit = s + (end - s) * t;
  // The ray runs in 2D; put the point back onto the last polygon's surface.
  if (npath > 0) impl_->query->closestPointOnPoly(impl_->polys[npath - 1], &hit.x, &hit.x, nullptr);
  return hit;
}

}  // namespace engine::nav
