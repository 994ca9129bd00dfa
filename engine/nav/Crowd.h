#pragma once
// Many agents steering over one NavMesh (DetourCrowd): pooled, sliced path requests, local avoidance.
#include <cstdint>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/nav/NavMesh.h"

namespace engine::nav {

/// Handle to an agent. Slot plus generation, so an id kept after RemoveAgent() never reaches a later agent.
struct AgentId {
  uint32_t value = 0;  ///< 0 is the empty id.
  constexpr bool IsNull() const { return value == 0; }
  friend constexpr bool operator==(AgentId, AgentId) = default;
};

struct AgentParams {
  float radius = 0.4f;            ///< [m] [Limit: > 0, <= the crowd's maxAgentRadius]
  float height = 1.8f;            ///< [m] [Limit: > 0]
  float maxSpeed = 3.5f;          ///< [m/s] [Limit: >= 0]
  float maxAcceleration = 8.0f;   ///< [m/s^2] [Limit: >= 0]
  float stoppingDistance = 0.2f;  ///< IsArrived() within this of the destination. [m] [Limit: >= 0]
  float separationWeight = 2.0f;  ///< How hard agents keep apart. [Limit: >= 0]
  bool avoidance = true;          ///< Steer around other agents within 12 m of the goal, not only separate.
};

/// Agents on one mesh. The mesh must outlive the crowd; after the mesh is rebuilt or reloaded the crowd
/// refuses to update (logged) and must be recreated. Not thread-safe.
/// Calls taking an AgentId log an error and return a neutral value for a stale or empty id.
class Crowd {
 public:
  /// capacity [Limit: 1..65535]; maxAgentRadius bounds every agent's radius. [m]
  Crowd(const NavMesh& mesh, int capacity = 256, float maxAgentRadius = 1.0f);
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  bool IsReady() const;  ///< False if the mesh was empty or parameters were bad when constructed.
  int Capacity() const;
  int AgentCount() const;

  /// Places an agent on the mesh point nearest position. Empty id when full, off the mesh or bad params.
  AgentId AddAgent(const glm::vec3& position, const AgentParams& params);
  /// Cheap and safe at any time outside Update(); the slot is reused with a new generation.
  bool RemoveAgent(AgentId id);
  bool IsValid(AgentId id) const;  ///< Quiet check: no log.

  /// Snaps point to the mesh and plans toward it (planned over the next updates). False if no mesh nearby.
  bool SetDestination(AgentId id, const glm::vec3& point);
  /// Moves the destination a short way without a new search: the end of the settled path slides along
  /// the mesh to point. False when there is no settled, complete path or the slide is blocked short of
  /// point (the path may then end short of it): call SetDestination then.
  bool MoveDestination(AgentId id, const glm::vec3& point);
  bool Stop(AgentId id);       ///< Drops the destination and stops dead: velocity zero at once.
  bool ResetPath(AgentId id);  ///< Drops the destination; the agent brakes at its own acceleration.
  bool Warp(AgentId id, const glm::vec3& position);  ///< Teleports to the nearest mesh point; drops the path.
  bool SetSpeed(AgentId id, float maxSpeed);         ///< [m/s] [Limit: >= 0]
  bool SetParams(AgentId id, const AgentParams& params);

  std::optional<glm::vec3> Position(AgentId id) const;  ///< On the mesh surface. [m]
  std::optional<glm::vec3> Velocity(AgentId id) const;  ///< [m/s]
  std::optional<glm::vec3> Destination(AgentId id) const;
  bool HasPath(AgentId id) const;        ///< A destination is set and a path to it exists or is being planned.
  bool IsPathPartial(AgentId id) const;  ///< Destination unreachable; heading for the closest reachable point.
  /// Along the path to the destination [m]: exact within the next 4 corners, a lower bound beyond.
  /// 0 with no destination.
  float RemainingDistance(AgentId id) const;
  /// Within stoppingDistance of the path's end (the closest reachable point when the path is partial).
  bool IsArrived(AgentId id) const;

  /// Advances every agent by dt [s] [Limit: > 0, finite]. Path planning is sliced (a fixed number of
  /// search iterations per update) and nothing is allocated.
  void Update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
