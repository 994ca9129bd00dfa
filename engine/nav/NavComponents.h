#pragma once
// Navigation as game code sees it: NavMeshAgent components on one crowd, the NavMesh query facade, and
// the NavSystem service that bakes the scene's navmesh (or loads it from the cache) when a scene loads.
//
// What is baked: every active, enabled, non-trigger collider without a Rigidbody (CharacterControllers
// excepted) whose layer is not in NavSystem::excludedLayers (by default Ignore Raycast, Player, Enemy,
// BodyCollider, BodyColliderInactive, Pickup). Boxes, spheres, capsules and meshes become triangles.
// The cache lives in Application::persistentDataPath()/navcache/<scene>-<hash>.nav, keyed by the scene
// name and a hash of those triangles and the bake settings; a damaged file is rebuilt and replaced.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavSystem;

/// An agent on the scene's crowd. It moves its transform (y from the navmesh) unless told not to.
/// Fields may be changed at any time; they reach the crowd before its next update.
class NavMeshAgent : public Component {
 public:
  ~NavMeshAgent() override;

  float speed = 3.5f;             ///< Top speed. [m/s] [Limit: >= 0]
  float angularSpeed = 120.0f;    ///< Turn rate toward the direction of travel. [deg/s]
  float acceleration = 8.0f;      ///< [m/s^2] [Limit: >= 0]
  float stoppingDistance = 0.0f;  ///< Stops (braking) this close to the destination. [m]
  float radius = 0.5f;            ///< [m] [Limit: 0 < r <= NavSystem::kMaxAgentRadius]
  float height = 2.0f;            ///< [m]
  bool autoBraking = true;        ///< Kept for content; Detour always slows down on arrival.
  bool updatePosition = true;     ///< Write the agent's position to the transform.
  bool updateRotation = true;     ///< Turn the transform toward the direction of travel.

  /// Plans toward point (snapped to the mesh). False when the agent or the point is off the mesh.
  bool SetDestination(const Vector3& point);
  Vector3 destination() const { return destination_; }
  bool isStopped() const { return stopped_; }
  /// Stopping halts at once and keeps the destination; resuming heads for it again.
  void SetIsStopped(bool stopped);
  /// Forgets the destination; the agent brakes to a halt.
  void ResetPath();
  /// Teleports to the mesh point nearest `point`, dropping the path. Also puts an off-mesh agent on.
  bool Warp(const Vector3& point);
  /// Along the path to the destination [m]; 0 without one.
  float remainingDistance() const;
  Vector3 velocity() const;  ///< [m/s]
  bool hasPath() const { return hasDestination_; }
  bool pathPending() const { return false; }  ///< Planning is sliced inside the crowd; never reported.
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 private:
  friend class NavSystem;
  NavSystem* system_ = nullptr;
  nav::AgentId id_;
  int slot_ = -1;
  Vector3 destination_{0.0f};
  Vector3 planned_{0.0f};  ///< Destination of the last full path request.
  bool hasDestination_ = false;
  bool stopped_ = false;
  bool arrived_ = false;  ///< Inside stoppingDistance: halted, destination kept.
  bool joinFailed_ = false;
  uint64_t writtenVersion_ = 0;
  Vector3 writtenPosition_{0.0f};
  Vector3 tickFrom_{0.0f};  ///< Crowd position before the last tick; frames between ticks interpolate.
  Vector3 tickTo_{0.0f};    ///< Crowd position after it.
  nav::AgentParams applied_{};
};

struct NavMeshHit {
  Vector3 position{0.0f};  ///< On the mesh. [m]
  float distance = 0.0f;   ///< From the query point. [m]
  bool hit = false;
};

enum class NavMeshPathStatus : uint8_t { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  std::vector<Vector3> corners;  ///< Start and end included.
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void ClearCorners() { corners.clear(); }
};

/// Queries on the current scene's navmesh (baked on first use if needed). Without a mesh they fail.
class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  /// Nearest mesh point within maxDistance [m] of source.
  static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
  /// Straight path; true when some path (complete or partial) was found.
  static bool CalculatePath(const Vector3& start, const Vector3& end, int areaMask, NavMeshPath& path);
};

/// Owns the navmesh of the current scene and the crowd every NavMeshAgent is on.
class NavSystem : public EngineSystem {
 public:
  static constexpr float kMaxAgentRadius = 2.0f;  ///< [m]

  struct BakeReport {
    bool fromCache = false;
    bool ok = false;       ///< A mesh exists.
    size_t triangles = 0;  ///< Input triangles.
    int polygons = 0;
    double milliseconds = 0;  ///< Collect + bake (or load), wall clock.
    std::string cacheFile;
  };

  NavSystem();
  ~NavSystem() override;

  void BeginFrame() override;
  void AfterUpdate() override;
  void OnSceneUnloading() override;

  /// Bakes (or loads) the mesh from the scene's static colliders now and puts every agent back on.
  bool Bake();
  /// Bakes if a scene loaded since the last bake. True when a mesh exists.
  bool EnsureReady();
  bool hasMesh() const { return crowd_ != nullptr; }
  const nav::NavMesh* mesh() const { return mesh_.get(); }
  nav::Crowd* crowd() { return crowd_.get(); }
  const BakeReport& lastBake() const { return report_; }
  size_t agentCount() const { return agents_.size(); }
  /// Agents currently on the crowd.
  int crowdAgentCount() const { return crowd_ ? crowd_->AgentCount() : 0; }

  nav::NavBuildSettings settings;  ///< Used by the next bake.
  uint32_t excludedLayers = (1u << 2) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 15);
  bool useCache = true;
  /// Full path request when the destination moved farther than this (or a fifth of the way still to go)
  /// since the last one; closer moves slide the end of the current path instead (cheap). 0 turns
  /// sliding off: every SetDestination is a path request. [m]
  float replanDistance = 1.0f;
  /// The crowd steps on this fixed tick of scaled time (at most 4 ticks a frame); transforms are
  /// interpolated between the last two ticks, so they trail the crowd by under one tick. [s]
  float tickSeconds = 1.0f / 30.0f;

  /// Static level triangles as the bake sees them (world space, counter-clockwise from outside).
  void CollectGeometry(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& triangles) const;
  std::filesystem::path CacheFolder() const;

  // Agent hooks.
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  bool Join(NavMeshAgent* agent);
  bool Request(NavMeshAgent* agent, const Vector3& point, bool forcePlan);
  void Place(NavMeshAgent* agent);  ///< Both tick ends at the agent's crowd position.

 private:
  void JoinPending();
  void ApplyParams(NavMeshAgent* agent);
  nav::AgentParams ParamsOf(const NavMeshAgent* agent) const;
  void Grow();

  Engine* engine_ = nullptr;
  ListenerToken loadedListener_ = 0;
  std::unique_ptr<nav::NavMesh> mesh_;
  std::unique_ptr<nav::Crowd> crowd_;
  int capacity_ = 256;
  double accumulator_ = 0.0;
  bool needsBake_ = true;
  bool emptyLogged_ = false;
  bool pending_ = false;
  std::vector<NavMeshAgent*> agents_;
  BakeReport report_;
};

/// Registers NavMeshAgent for templates and scenes.
void RegisterNavComponents();

}  // namespace engine
