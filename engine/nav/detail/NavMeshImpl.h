#pragma once
// Private to engine_nav: the Detour objects behind NavMesh, shared with Crowd.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/nav/NavMesh.h"

namespace engine::nav {

struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct NavMesh::Impl {
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query;
  dtQueryFilter filter;  // default: every polygon flag, unit costs
  uint32_t revision = 0;
  // Detour's query works in fixed arrays; keep them here instead of on the stack or the heap per call.
  dtPolyRef polys[kMaxPathPolys];
  float corners[kMaxPathCorners * 3];
};

}  // namespace engine::nav
