/*
 * Steers a group of agents over a navigation mesh by wrapping Detour's dtCrowd behind checked ids.
 * Callers add agents, give them destinations and call Update with the time step; paths are planned
 * and agents moved there, and the query methods read the result. Methods that take an id pass it
 * through Impl::Resolve, which rejects ids of removed agents and a crowd whose mesh has changed.
 * Points from outside are snapped to the mesh before Detour gets them. Stopping distance, the
 * avoidance wish and the id generation are kept beside dtCrowd in vectors indexed by the same slot
 * number.
 */
#include "engine/nav/Crowd.h"

#include <cmath>
#include <string>
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/nav/detail/NavMeshImpl.h"

namespace engine::nav {
namespace {

// An id holds the slot in its low 16 bits and the slot's generation above them: slot 5 in
// generation 2 is 2 * 65536 + 5 = 131077.
constexpr uint32_t kIndexBits = 16;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
// Half sizes of the search box: 2 to each side and 4 up and down from the point.
const glm::vec3 kSnapExtents(2.0f, 4.0f, 2.0f);
constexpr float kAvoidanceRange = 12.0f;  // [m] from the goal; farther agents only separate

bool Finite(float f) { return std::isfinite(f); }
bool Finite(const glm::vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

void LogError(std::string_view where, const std::string& why) {
  Log::Write(LogLevel::Error, std::string(where) + ": " + why);
}

struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Expects `why` to come in empty, since an empty text is the sign of success. The tests are
// written as !(finite && in range) so that NaN and infinity fail as well.
bool ValidParams(const AgentParams& p, float maxRadius, std::string& why) {
  if (!(Finite(p.radius) && p.radius > 0.0f && p.radius <= maxRadius)) {
    why = "radius must be > 0 and <= the crowd's maxAgentRadius " + std::to_string(maxRadius);
  } else if (!(Finite(p.height) && p.height > 0.0f)) {
    why = "height must be > 0";
  } else if (!(Finite(p.maxSpeed) && p.maxSpeed >= 0.0f) || !(Finite(p.maxAcceleration) && p.maxAcceleration >= 0.0f)) {
    why = "maxSpeed and maxAcceleration must be finite and >= 0";
  } else if (!(Finite(p.stoppingDistance) && p.stoppingDistance >= 0.0f) ||
             !(Finite(p.separationWeight) && p.separationWeight >= 0.0f)) {
    why = "stoppingDistance and separationWeight must be finite and >= 0";
  }
  return why.empty();
}

// Detour's ranges scale with the agent: a radius of 0.5 gives a collision range of 3 and a path
// optimization range of 15. Update later rewrites the visibility and avoidance flags on each tick,
// so the values set here for those two last only until then.
dtCrowdAgentParams ToDetour(const AgentParams& p) {
  dtCrowdAgentParams d{};
  d.radius = p.radius;
  d.height = p.height;
  d.maxAcceleration = p.maxAcceleration;
  d.maxSpeed = p.maxSpeed;
  d.collisionQueryRange = p.radius * 6.0f;
  d.pathOptimizationRange = p.radius * 30.0f;
  d.separationWeight = p.separationWeight;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (p.avoidance) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  // Selects the avoidance set that the constructor tunes; the filter below is the same one Snap
  // uses.
  d.obstacleAvoidanceType = 0;
  d.queryFilterType = 0;
  return d;
}

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

struct Crowd::Impl {
  // Held by reference and asked for its revision on nearly every call, so the NavMesh must outlive
  // the crowd.
  const NavMesh& owner;
  const NavMesh::Impl* mesh = nullptr;
  uint32_t revision = 0;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  int capacity = 0;
  float maxRadius = 0.0f;
  int count = 0;
  // One per slot, never 0, so the id of a live agent is never 0 either.
  std::vector<uint16_t> generations;
  std::vector<float> stopping;
  bool staleLogged = false;
  unsigned tick = 0;
  std::vector<bool> avoidance;  ///< What each slot's params asked for.

  explicit Impl(const NavMesh& m) : owner(m) {}

  // dtCrowd works on the mesh it was initialized with, so after a rebuild it must not be used
  // again; the revision comparison is what notices.
  bool Current() const { return crowd && owner.Revision() == revision; }

  // Turns an id into a slot index, or -1. An empty `where` keeps it silent, which IsValid relies
  // on. When the crowd is not current the id is not looked at, so callers pass a null id just to
  // log that reason.
  int Resolve(AgentId id, std::string_view where) const {
    if (!Current()) {
      if (!where.empty())
        LogError(where, crowd ? "the NavMesh was rebuilt or reloaded; recreate the crowd"
                              : "the crowd has no navigation mesh");
      return -1;
    }
    const int idx = int(id.value & kIndexMask);
    const uint32_t gen = id.value >> kIndexBits;
    // The index is checked against capacity before it is used on generations. The generation
    // rejects an old id whose slot has a new agent, and the active flag rejects a slot that is
    // empty.
    if (!id.IsNull() && idx < capacity && gen == generations[size_t(idx)] && crowd->getAgent(idx)->active) return idx;
    if (!where.empty()) LogError(where, id.IsNull() ? "empty AgentId" : "stale AgentId (its agent was removed)");
    return -1;
  }

  // Finds the nearest point on the mesh within the search box. `out` is meaningful only when this
  // returns true.
  bool Snap(const glm::vec3& p, dtPolyRef& ref, glm::vec3& out) const {
    ref = 0;
    if (!Finite(p)) return false;
    crowd->getNavMeshQuery()->findNearestPoly(&p.x, &kSnapExtents.x, crowd->getFilter(0), &ref, &out.x);
    return ref != 0;
  }

  // The end the agent is really heading for: the destination, or the closest reachable point to it.
  static glm::vec3 PathEnd(const dtCrowdAgent& ag) {
    // A valid path may be partial, and then its corridor ends short of targetPos. Before the path
    // is ready the corridor does not yet lead to the new goal, so the requested point is used.
    return ag.targetState == DT_CROWDAGENT_TARGET_VALID ? V(ag.corridor.getTarget()) : V(ag.targetPos);
  }

  // True from the moment a destination is requested, including while the path is still being
  // planned; a failed request does not count.
  static bool Moving(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_FAILED &&
           ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
  }
};

// Each failure logs and returns with impl_->crowd still null, so the object exists but IsReady is
// false and later calls are refused. The pointer is stored last, after the slot vectors have their
// size.
Crowd::Crowd(const NavMesh& mesh, int capacity, float maxAgentRadius) : impl_(std::make_unique<Impl>(mesh)) {
  constexpr std::string_view where = "Crowd";
  if (!mesh.IsReady()) {
    LogError(where, "the NavMesh is not built; Build or Load it first");
    return;
  }
  // With the limit of 65535 the highest slot is 65534, which fits the index bits of an id.
  if (capacity < 1 || capacity > int(kIndexMask)) {
    LogError(where, "capacity must be 1.." + std::to_string(kIndexMask) + ", got " + std::to_string(capacity));
    return;
  }
  if (!(Finite(maxAgentRadius) && maxAgentRadius > 0.0f)) {
    LogError(where, "maxAgentRadius must be > 0");
    return;
  }
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(capacity, maxAgentRadius, mesh.impl_->mesh.get())) {
    LogError(where, "DetourCrowd init failed (out of memory?)");
    return;
  }
  // Low-quality sampling (one ring of five): good enough for zombies, a fraction of the default's cost.
  dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 1;
  avoid.adaptiveDepth = 1;
  // Written back to set 0, which ToDetour picks for each agent; fields not changed above keep
  // Detour's defaults.
  crowd->setObstacleAvoidanceParams(0, &avoid);
  impl_->mesh = mesh.impl_.get();
  impl_->revision = mesh.Revision();
  impl_->capacity = capacity;
  impl_->maxRadius = maxAgentRadius;
  impl_->generations.assign(size_t(capacity), 1);
  impl_->stopping.assign(size_t(capacity), 0.0f);
  impl_->avoidance.assign(size_t(capacity), true);
  impl_->crowd = std::move(crowd);
}

Crowd::~Crowd() = default;

bool Crowd::IsReady() const { return impl_->Current(); }
int Crowd::Capacity() const { return impl_->capacity; }
int Crowd::AgentCount() const { return impl_->count; }

AgentId Crowd::AddAgent(const glm::vec3& position, const AgentParams& params) {
  constexpr std::string_view where = "Crowd::AddAgent";
  if (!impl_->Current()) {
    // Called only for its log message about why the crowd cannot be used.
    impl_->Resolve({}, where);
    return {};
  }
  std::string why;
  if (!ValidParams(params, impl_->maxRadius, why)) {
    LogError(where, why);
    return {};
  }
  dtPolyRef ref;
  glm::vec3 p;
  if (!impl_->Snap(position, ref, p)) {
    LogError(where, "no navigation mesh near the spawn position");
    return {};
  }
  const dtCrowdAgentParams dp = ToDetour(params);
  const int idx = impl_->crowd->addAgent(&p.x, &dp);
  if (idx < 0) {
    LogError(where, "crowd is full (capacity " + std::to_string(impl_->capacity) + ")");
    return {};
  }
  // Slots are reused, so these overwrite whatever the previous agent left.
  impl_->stopping[size_t(idx)] = params.stoppingDistance;
  impl_->avoidance[size_t(idx)] = params.avoidance;
  ++impl_->count;
  return AgentId{uint32_t(impl_->generations[size_t(idx)]) << kIndexBits | uint32_t(idx)};
}

bool Crowd::RemoveAgent(AgentId id) {
  const int idx = impl_->Resolve(id, "Crowd::RemoveAgent");
  if (idx < 0) return false;
  impl_->crowd->removeAgent(idx);
  uint16_t& gen = impl_->generations[size_t(idx)];
  // Makes all copies of the old id stale at once. 65535 + 1 wraps to 0, which is skipped to keep
  // ids nonzero.
  gen = uint16_t(gen + 1);
  if (gen == 0) gen = 1;
  --impl_->count;
  return true;
}

bool Crowd::IsValid(AgentId id) const { return impl_->Resolve(id, {}) >= 0; }

// Only files the request: the path is worked out during later Update calls, though HasPath is true
// right away.
bool Crowd::SetDestination(AgentId id, const glm::vec3& point) {
  const int idx = impl_->Resolve(id, "Crowd::SetDestination");
  if (idx < 0) return false;
  dtPolyRef ref;
  glm::vec3 p;
  if (!impl_->Snap(point, ref, p)) return false;  // a normal outcome (target off the mesh), not an error
  return impl_->crowd->requestMoveTarget(idx, ref, &p.x);
}

// Slides the end of an existing path to a nearby point without a new path search, for goals that
// move a little at a time. It needs a valid, complete path to work on.
bool Crowd::MoveDestination(AgentId id, const glm::vec3& point) {
  const int idx = impl_->Resolve(id, "Crowd::MoveDestination");
  if (idx < 0) return false;
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(idx);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial || ag->corridor.getPathCount() == 0) return false;
  dtPolyRef ref;
  glm::vec3 p;
  if (!impl_->Snap(point, ref, p)) return false;
  // The crowd owns this query; sliding the corridor end is what its own replanning does too.
  auto* query = const_cast<dtNavMeshQuery*>(impl_->crowd->getNavMeshQuery());
  if (!ag->corridor.moveTargetPosition(&p.x, query, impl_->crowd->getFilter(ag->params.queryFilterType))) return false;
  // The agent's own target has to follow the corridor, or a later replan would head for the old
  // goal.
  dtVcopy(ag->targetPos, ag->corridor.getTarget());
  ag->targetRef = ag->corridor.getLastPoly();
  // The slide stops at mesh borders, so the end may fall short of the point. True means it came
  // within 1 cm horizontally; on false here the end has still moved as far as it could.
  return dtVdist2DSqr(ag->corridor.getTarget(), &p.x) < 0.01f * 0.01f;
}

// Halts at once by zeroing the velocities too; ResetPath drops only the target and leaves the
// agent to slow down within its acceleration.
bool Crowd::Stop(AgentId id) {
  const int idx = impl_->Resolve(id, "Crowd::Stop");
  if (idx < 0) return false;
  impl_->crowd->resetMoveTarget(idx);
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(idx);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  return true;
}

bool Crowd::ResetPath(AgentId id) {
  const int idx = impl_->Resolve(id, "Crowd::ResetPath");
  if (idx < 0) return false;
  return impl_->crowd->resetMoveTarget(idx);
}

// Moves the agent in place and drops its destination, so the caller has to set a new one. The
// point is snapped before anything changes, so a failed warp leaves the agent as it was.
bool Crowd::Warp(AgentId id, const glm::vec3& position) {
  const int idx = impl_->Resolve(id, "Crowd::Warp");
  if (idx < 0) return false;
  dtPolyRef ref;
  glm::vec3 p;
  if (!impl_->Snap(position, ref, p)) {
    LogError("Crowd::Warp", "no navigation mesh near the target position");
    return false;
  }
  // What addAgent does for a fresh agent, without giving up the slot (and so the id).
  impl_->crowd->resetMoveTarget(idx);
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(idx);
  // The corridor restarts as the single polygon under the new point; the boundary, neighbours and
  // corners cleared below all described the old place.
  ag->corridor.reset(ref, &p.x);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0.0f;
  ag->targetReplanTime = 0.0f;
  ag->nneis = 0;
  ag->ncorners = 0;
  ag->desiredSpeed = 0.0f;
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->disp, 0, 0, 0);
  dtVcopy(ag->npos, &p.x);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  return true;
}

bool Crowd::SetSpeed(AgentId id, float maxSpeed) {
  const int idx = impl_->Resolve(id, "Crowd::SetSpeed");
  if (idx < 0) return false;
  if (!(Finite(maxSpeed) && maxSpeed >= 0.0f)) {
    LogError("Crowd::SetSpeed", "speed must be finite and >= 0, got " + std::to_string(maxSpeed));
    return false;
  }
  // Works on a copy of the current parameters, so only the speed changes.
  dtCrowdAgentParams p = impl_->crowd->getAgent(idx)->params;
  p.maxSpeed = maxSpeed;
  impl_->crowd->updateAgentParameters(idx, &p);
  return true;
}

bool Crowd::SetParams(AgentId id, const AgentParams& params) {
  const int idx = impl_->Resolve(id, "Crowd::SetParams");
  if (idx < 0) return false;
  std::string why;
  if (!ValidParams(params, impl_->maxRadius, why)) {
    LogError("Crowd::SetParams", why);
    return false;
  }
  const dtCrowdAgentParams dp = ToDetour(params);
  impl_->crowd->updateAgentParameters(idx, &dp);
  impl_->stopping[size_t(idx)] = params.stoppingDistance;
  // Update reads the wish from here, because the flag in Detour's parameters is switched on and
  // off with distance.
  impl_->avoidance[size_t(idx)] = params.avoidance;
  return true;
}

std::optional<glm::vec3> Crowd::Position(AgentId id) const {
  const int idx = impl_->Resolve(id, "Crowd::Position");
  if (idx < 0) return std::nullopt;
  return V(impl_->crowd->getAgent(idx)->npos);
}

std::optional<glm::vec3> Crowd::Velocity(AgentId id) const {
  const int idx = impl_->Resolve(id, "Crowd::Velocity");
  if (idx < 0) return std::nullopt;
  return V(impl_->crowd->getAgent(idx)->vel);
}

std::optional<glm::vec3> Crowd::Destination(AgentId id) const {
  const int idx = impl_->Resolve(id, "Crowd::Destination");
  if (idx < 0) return std::nullopt;
  const dtCrowdAgent& ag = *impl_->crowd->getAgent(idx);
  // Without a target, targetPos holds no destination, so it must not be returned.
  if (!Impl::Moving(ag)) return std::nullopt;
  return V(ag.targetPos);
}

bool Crowd::HasPath(AgentId id) const {
  const int idx = impl_->Resolve(id, "Crowd::HasPath");
  return idx >= 0 && Impl::Moving(*impl_->crowd->getAgent(idx));
}

bool Crowd::IsPathPartial(AgentId id) const {
  const int idx = impl_->Resolve(id, "Crowd::IsPathPartial");
  if (idx < 0) return false;
  const dtCrowdAgent& ag = *impl_->crowd->getAgent(idx);
  return Impl::Moving(ag) && ag.partial;
}

// Measured along the path corners Detour has ready, then straight to the end. From (0, 0, 0)
// through (3, 0, 0) to an end corner at (3, 0, 4) it is 3 + 4 = 7. Returns 0 for an agent without
// a target, so 0 alone does not mean arrival.
float Crowd::RemainingDistance(AgentId id) const {
  const int idx = impl_->Resolve(id, "Crowd::RemainingDistance");
  if (idx < 0) return 0.0f;
  const dtCrowdAgent& ag = *impl_->crowd->getAgent(idx);
  if (!Impl::Moving(ag)) return 0.0f;
  const glm::vec3 end = Impl::PathEnd(ag);
  glm::vec3 prev = V(ag.npos);
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(prev, end);  // still planning
  float d = 0.0f;
  for (int i = 0; i < ag.ncorners; ++i) {
    const glm::vec3 c = V(&ag.cornerVerts[3 * i]);
    d += glm::distance(prev, c);
    prev = c;
    // This corner is the end of the path, so nothing is left to add.
    if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) return d;
  }
  // Detour keeps just the next few corners; the part beyond them counts as a straight line, so on
  // a long winding path the result is a lower bound.
  return d + glm::distance(prev, end);
}

bool Crowd::IsArrived(AgentId id) const {
  const int idx = impl_->Resolve(id, "Crowd::IsArrived");
  if (idx < 0) return false;
  const dtCrowdAgent& ag = *impl_->crowd->getAgent(idx);
  // Needed because the distance is also 0 when there is no target, and while planning it ignores
  // walls.
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
  // On a partial path the distance runs to the reachable end, so the agent counts as arrived
  // there. The extra millimetre lets a stopping distance of 0 be met despite rounding.
  return RemainingDistance(id) <= impl_->stopping[size_t(idx)] + 1e-3f;
}

void Crowd::Update(float dt) {
  if (!impl_->Current()) {
    if (!impl_->staleLogged) impl_->Resolve({}, "Crowd::Update");
    impl_->staleLogged = true;  // once, not every frame
    return;
  }
  if (!(Finite(dt) && dt > 0.0f)) {
    LogError("Crowd::Update", "dt must be finite and > 0, got " + std::to_string(dt));
    return;
  }
  // Shortcutting the path by a visibility ray is the per-agent cost that can wait: each agent does it
  // every fourth update, a quarter of the agents per update.
  // Agents far from their goal stream along their corridors and only separate; sampling velocities
  // to steer round each other is kept for the ones closing in.
  Impl& m = *impl_;
  ++m.tick;
  for (int i = 0; i < m.capacity; ++i) {
    dtCrowdAgent* ag = m.crowd->getEditableAgent(i);
    if (!ag->active) continue;
    // Clears just the two flags decided per tick; turn anticipation, topology optimization and
    // separation stay as set.
    unsigned char flags = ag->params.updateFlags & ~(DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE);
    // Spreads the work by slot: on tick 1 slots 3, 7 and 11 get it, on tick 2 slots 2, 6 and 10.
    if (((unsigned(i) + m.tick) & 3u) == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
    // The agent must have asked for avoidance. Idle agents keep it, and moving ones get it within
    // 12 m of the goal, compared as squares (144) and horizontally.
    if (m.avoidance[size_t(i)] &&
        (!Impl::Moving(*ag) || dtVdist2DSqr(ag->npos, ag->targetPos) < kAvoidanceRange * kAvoidanceRange))
      flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    ag->params.updateFlags = flags;
  }
  // Has to come after the loop, since it reads the flags set there.
  m.crowd->update(dt, nullptr);
}

}  // namespace engine::nav
