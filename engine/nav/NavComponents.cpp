#include "engine/nav/NavComponents.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kCacheFormat = 1;  // bump when the geometry collection or the file layout changes
constexpr int kMaxCrowdTicks = 4;     // per frame; a longer hitch drops the backlog rather than spiral

constexpr uint32_t kBoxFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};

struct Soup {
  std::vector<glm::vec3>& v;
  std::vector<uint32_t>& t;
  void Tri(uint32_t a, uint32_t b, uint32_t c, bool flip) {
    if (flip)
      t.insert(t.end(), {a, c, b});
    else
      t.insert(t.end(), {a, b, c});
  }
};

void AddBox(Soup& s, const Matrix4x4& m, const Vector3& center, const Vector3& size) {
  const bool flip = glm::determinant(glm::mat3(m)) < 0.0f;  // a mirrored transform turns faces inside out
  const uint32_t b = uint32_t(s.v.size());
  const Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  for (int i = 0; i < 8; ++i)
    s.v.push_back(Vector3(m * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f)));
  for (const auto& q : kBoxFaces) {
    s.Tri(b + q[0], b + q[1], b + q[2], flip);
    s.Tri(b + q[0], b + q[2], b + q[3], flip);
  }
}

// A capsule (halfLength 0 makes a sphere) as rings around `axis`; coarse, as voxels are 25 cm anyway.
void AddCapsule(Soup& s, const Vector3& center, const Vector3& axis, float halfLength, float radius) {
  constexpr int kSegments = 8, kRingsPerCap = 2;
  Vector3 u = glm::normalize(glm::cross(axis, std::fabs(axis.y) < 0.9f ? Vec3::up : Vec3::right));
  Vector3 w = glm::cross(axis, u);
  const uint32_t base = uint32_t(s.v.size());
  s.v.push_back(center - axis * (halfLength + radius));  // bottom pole
  int rings = 0;
  for (int cap = 0; cap < 2; ++cap) {
    for (int r = 0; r <= kRingsPerCap; ++r) {
      const float a = Mathf::PI * 0.5f *
                      (cap == 0 ? float(r + 1) / float(kRingsPerCap + 1) - 1.0f : float(r) / float(kRingsPerCap + 1));
      const Vector3 mid = center + axis * (cap == 0 ? -halfLength : halfLength);
      for (int k = 0; k < kSegments; ++k) {
        const float phi = 2.0f * Mathf::PI * float(k) / float(kSegments);
        const Vector3 dir = u * std::cos(phi) + w * std::sin(phi);
        s.v.push_back(mid + dir * (radius * std::cos(a)) + axis * (radius * std::sin(a)));
      }
      ++rings;
    }
  }
  const uint32_t top = uint32_t(s.v.size());
  s.v.push_back(center + axis * (halfLength + radius));
  auto ring = [&](int r, int k) { return base + 1 + uint32_t(r * kSegments + (k % kSegments)); };
  for (int k = 0; k < kSegments; ++k) s.Tri(base, ring(0, k + 1), ring(0, k), false);
  for (int r = 0; r + 1 < rings; ++r)
    for (int k = 0; k < kSegments; ++k) {
      s.Tri(ring(r, k), ring(r, k + 1), ring(r + 1, k + 1), false);
      s.Tri(ring(r, k), ring(r + 1, k + 1), ring(r + 1, k), false);
    }
  for (int k = 0; k < kSegments; ++k) s.Tri(top, ring(rings - 1, k), ring(rings - 1, k + 1), false);
}

uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::string SafeName(const std::string& name) {
  std::string out;
  for (char ch : name.substr(0, 64))
    out += (std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_') ? ch : '_';
  return out.empty() ? "unnamed" : out;
}

std::string Hex(uint64_t v) {
  static const char* digits = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) s[size_t(i)] = digits[v & 15];
  return s;
}

float YawTowards(const Quaternion& from, const Vector3& dir, float maxDegrees, Quaternion& out) {
  const Quaternion target = Quat::LookRotation(dir, Vec3::up);
  const float angle = Quat::Angle(from, target);
  out = angle <= maxDegrees || angle < 1e-3f ? target : Quat::Slerp(from, target, maxDegrees / angle);
  return angle;
}

std::string PathOf(const Component* c) { return c->gameObject() ? c->transform()->GetPath() : std::string("?"); }

NavSystem& System() { return Engine::Current().Service<NavSystem>(); }

}  // namespace

// ---- NavMeshAgent -------------------------------------------------------------------------------------

NavMeshAgent::~NavMeshAgent() {
  if (system_ && slot_ >= 0) system_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
  system_ = &Engine::Current().Service<NavSystem>();
  system_->Register(this);
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Unregister(this);
}

bool NavMeshAgent::SetDestination(const Vector3& point) {
  if (!system_ || slot_ < 0) {
    Log::Write(LogLevel::Error, "NavMeshAgent.SetDestination on '" + PathOf(this) +
                                    "': the agent is not active (enable it and its object first)");
    return false;
  }
  if (id_.IsNull() && !system_->Join(this)) return false;
  destination_ = point;
  hasDestination_ = true;
  arrived_ = false;
  if (stopped_) return true;  // kept for when it resumes
  return system_->Request(this, point, false);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  if (stopped == stopped_) return;
  stopped_ = stopped;
  if (!system_ || id_.IsNull() || !system_->crowd()) return;
  if (stopped) {
    system_->crowd()->Stop(id_);
    system_->Place(this);  // halt where the crowd has it, not a tick behind
  } else if (hasDestination_ && !arrived_)
    system_->Request(this, destination_, true);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  arrived_ = false;
  if (system_ && !id_.IsNull() && system_->crowd()) system_->crowd()->ResetPath(id_);
}

bool NavMeshAgent::Warp(const Vector3& point) {
  if (!system_ || slot_ < 0) return false;
  if (id_.IsNull()) {
    if (!system_->EnsureReady()) return false;
    transform()->SetPosition(point);
    joinFailed_ = false;
    if (!system_->Join(this)) return false;
  } else if (!system_->crowd()->Warp(id_, point)) {
    return false;
  }
  hasDestination_ = false;
  arrived_ = false;
  system_->Place(this);
  if (updatePosition) {
    transform()->SetPosition(system_->crowd()->Position(id_).value_or(point));
    writtenVersion_ = transform()->changeVersion();
    writtenPosition_ = transform()->position();
  }
  return true;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0.0f;
  nav::Crowd* crowd = system_ ? system_->crowd() : nullptr;
  if (!crowd || id_.IsNull()) return 0.0f;
  if (stopped_ || arrived_ || !crowd->HasPath(id_)) {
    const Vector3 here = crowd->Position(id_).value_or(destination_);
    return glm::length(destination_ - here);
  }
  return crowd->RemainingDistance(id_);
}

Vector3 NavMeshAgent::velocity() const {
  nav::Crowd* crowd = system_ ? system_->crowd() : nullptr;
  if (!crowd || id_.IsNull()) return Vector3(0.0f);
  return crowd->Velocity(id_).value_or(Vector3(0.0f));
}

bool NavMeshAgent::isOnNavMesh() const { return system_ && !id_.IsNull() && system_->crowd(); }

void NavMeshAgent::Serialize(Archive& ar) {
  ar.Field("speed", speed);
  ar.Field("angularSpeed", angularSpeed);
  ar.Field("acceleration", acceleration);
  ar.Field("stoppingDistance", stoppingDistance);
  ar.Field("radius", radius);
  ar.Field("height", height);
  ar.Field("autoBraking", autoBraking);
  ar.Field("updatePosition", updatePosition);
  ar.Field("updateRotation", updateRotation);
  if (ar.IsReading()) {
    auto check = [&](const char* field, float v, bool ok) {
      if (!ok || !std::isfinite(v))
        throw SerializeError(ar.where() + "." + field + ": out of range, got " + std::to_string(v));
    };
    check("speed", speed, speed >= 0.0f);
    check("acceleration", acceleration, acceleration >= 0.0f);
    check("stoppingDistance", stoppingDistance, stoppingDistance >= 0.0f);
    check("radius", radius, radius > 0.0f && radius <= NavSystem::kMaxAgentRadius);
    check("height", height, height > 0.0f);
  }
}

// ---- NavSystem ----------------------------------------------------------------------------------------

NavSystem::NavSystem() : engine_(&Engine::Current()) {
  loadedListener_ = engine_->scenes().AddSceneLoaded([this](const Scene&) {
    needsBake_ = true;
    EnsureReady();
  });
}

NavSystem::~NavSystem() {
  engine_->scenes().RemoveSceneLoaded(loadedListener_);
  for (NavMeshAgent* a : agents_) {
    a->slot_ = -1;
    a->id_ = {};
    a->system_ = nullptr;
  }
  crowd_.reset();
  mesh_.reset();
}

void NavSystem::OnSceneUnloading() {
  // The old scene's agents leave with it; survivors rejoin the new scene's mesh after its bake.
  needsBake_ = true;
}

void NavSystem::Register(NavMeshAgent* a) {
  if (a->slot_ >= 0) return;
  a->slot_ = int(agents_.size());
  agents_.push_back(a);
  a->id_ = {};
  a->joinFailed_ = false;
  if (!needsBake_)
    Join(a);
  else
    pending_ = true;  // the scene may still be building: join once it is baked
}

void NavSystem::Unregister(NavMeshAgent* a) {
  if (a->slot_ < 0) return;
  if (crowd_ && !a->id_.IsNull()) crowd_->RemoveAgent(a->id_);
  a->id_ = {};
  NavMeshAgent* last = agents_.back();
  agents_[size_t(a->slot_)] = last;
  last->slot_ = a->slot_;
  agents_.pop_back();
  a->slot_ = -1;
}

nav::AgentParams NavSystem::ParamsOf(const NavMeshAgent* a) const {
  nav::AgentParams p;
  p.radius = std::clamp(a->radius, 0.01f, kMaxAgentRadius);
  p.height = std::max(a->height, 0.01f);
  p.maxSpeed = std::max(a->speed, 0.0f);
  p.maxAcceleration = std::max(a->acceleration, 0.0f);
  p.stoppingDistance = std::max(a->stoppingDistance, 0.0f);
  return p;
}

bool NavSystem::Join(NavMeshAgent* a) {
  if (!a->id_.IsNull()) return true;
  if (!EnsureReady()) return false;
  if (a->joinFailed_) return false;
  if (crowd_->AgentCount() >= crowd_->Capacity()) Grow();
  if (!a->id_.IsNull()) return true;  // Grow re-joined everyone
  const nav::AgentParams params = ParamsOf(a);
  const Vector3 at = a->transform()->position();
  a->id_ = crowd_->AddAgent(at, params);
  if (a->id_.IsNull()) {
    a->joinFailed_ = true;
    Log::Write(LogLevel::Warning, "NavMeshAgent on '" + PathOf(a) +
                                      "' is not close enough to the NavMesh; it stays still until warped onto it");
    return false;
  }
  a->applied_ = params;
  a->writtenVersion_ = 0;  // first write-back places the transform on the mesh
  Place(a);
  if (a->hasDestination_ && !a->stopped_ && !a->arrived_) Request(a, a->destination_, true);
  return true;
}

void NavSystem::JoinPending() {
  pending_ = false;
  for (size_t i = 0; i < agents_.size(); ++i)
    if (agents_[i]->id_.IsNull() && !agents_[i]->joinFailed_) Join(agents_[i]);
}

bool NavSystem::Request(NavMeshAgent* a, const Vector3& point, bool forcePlan) {
  if (!crowd_ || a->id_.IsNull()) return false;
  // A chasing zombie asks every frame; small moves of its goal slide the path's end instead of a search.
  // Far from the goal a move matters less: the allowance grows with the distance still to go.
  if (!forcePlan && replanDistance > 0.0f) {
    const float toGo = glm::length(a->planned_ - a->writtenPosition_);
    const float allowance = std::max(replanDistance, 0.2f * toGo);
    if (glm::length(point - a->planned_) < allowance && crowd_->MoveDestination(a->id_, point)) return true;
  }
  if (!crowd_->SetDestination(a->id_, point)) return false;
  a->planned_ = point;
  return true;
}

void NavSystem::Grow() {
  // Recreate the crowd twice as big and put everyone back where they are, heading where they were.
  std::vector<std::pair<NavMeshAgent*, Vector3>> where;
  for (NavMeshAgent* a : agents_)
    if (!a->id_.IsNull()) where.emplace_back(a, crowd_->Position(a->id_).value_or(a->transform()->position()));
  capacity_ *= 2;
  crowd_ = std::make_unique<nav::Crowd>(*mesh_, capacity_, kMaxAgentRadius);
  for (auto& [a, p] : where) {
    a->id_ = crowd_->AddAgent(p, ParamsOf(a));
    a->applied_ = ParamsOf(a);
    Place(a);
    if (!a->id_.IsNull() && a->hasDestination_ && !a->stopped_ && !a->arrived_) Request(a, a->destination_, true);
  }
}

void NavSystem::ApplyParams(NavMeshAgent* a) {
  const nav::AgentParams p = ParamsOf(a);
  const nav::AgentParams& q = a->applied_;
  if (p.radius == q.radius && p.height == q.height && p.maxSpeed == q.maxSpeed &&
      p.maxAcceleration == q.maxAcceleration && p.stoppingDistance == q.stoppingDistance)
    return;
  crowd_->SetParams(a->id_, p);
  a->applied_ = p;
}

std::filesystem::path NavSystem::CacheFolder() const { return Application::persistentDataPath() / "navcache"; }

void NavSystem::CollectGeometry(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& triangles) const {
  vertices.clear();
  triangles.clear();
  Soup s{vertices, triangles};
  for (Collider* c : engine_->world().FindObjectsOfType<Collider>()) {
    if (!c->isActiveAndEnabled() || c->isTrigger || c->attachedRigidbody() || !c->hasBody()) continue;
    if (dynamic_cast<CharacterController*>(c)) continue;
    const int layer = c->gameObject()->layer;
    if (layer >= 0 && layer < 32 && (excludedLayers >> layer) & 1u) continue;
    const Transform* t = c->transform();
    const Matrix4x4& m = t->localToWorldMatrix();
    const Vector3 scale = glm::abs(t->lossyScale());
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      AddBox(s, m, box->center, box->size);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
      AddCapsule(s, t->TransformPoint(sphere->center), Vec3::up, 0.0f,
                 sphere->radius * std::max({scale.x, scale.y, scale.z}));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
      const int axis = std::clamp(cap->direction, 0, 2);
      Vector3 local(0.0f);
      local[axis] = 1.0f;
      const float r = cap->radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float h = std::max(cap->height * scale[axis], 2.0f * r);
      AddCapsule(s, t->TransformPoint(cap->center), glm::normalize(t->rotation() * local), h * 0.5f - r, r);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
      std::vector<Vector3> mv;
      std::vector<uint32_t> mi;
      if (!mesh->GetTriangles(mv, mi)) continue;
      const bool flip = glm::determinant(glm::mat3(m)) < 0.0f;
      const uint32_t b = uint32_t(vertices.size());
      for (const Vector3& p : mv) vertices.push_back(Vector3(m * Vector4(p + mesh->center, 1.0f)));
      for (size_t i = 0; i + 2 < mi.size(); i += 3) s.Tri(b + mi[i], b + mi[i + 1], b + mi[i + 2], flip);
    }
  }
}

bool NavSystem::Bake() {
  const auto start = std::chrono::steady_clock::now();
  needsBake_ = false;
  emptyLogged_ = false;
  report_ = BakeReport{};
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> triangles;
  CollectGeometry(vertices, triangles);
  report_.triangles = triangles.size() / 3;

  // Agents keep their place in the list; they rejoin the new crowd below.
  for (NavMeshAgent* a : agents_) a->id_ = {};
  crowd_.reset();
  mesh_.reset();
  const std::string sceneName = engine_->scenes().activeScene().name;
  if (triangles.empty()) {
    Log::Write(LogLevel::Info, "NavSystem: scene '" + sceneName + "' has no static geometry; no navmesh");
  } else {
    auto mesh = std::make_unique<nav::NavMesh>();
    uint64_t h = 14695981039346656037ull;
    h = Fnv(h, &kCacheFormat, sizeof kCacheFormat);
    h = Fnv(h, &settings, sizeof settings);
    h = Fnv(h, vertices.data(), vertices.size() * sizeof(glm::vec3));
    h = Fnv(h, triangles.data(), triangles.size() * sizeof(uint32_t));
    fs::path file;
    if (useCache) {
      file = CacheFolder() / (SafeName(sceneName) + "-" + Hex(h) + ".nav");
      report_.cacheFile = file.string();
      std::ifstream in(file, std::ios::binary);
      if (in) {
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why;
        if (mesh->Load(bytes, &why)) {
          report_.fromCache = true;
        } else {
          Log::Write(LogLevel::Warning,
                     "NavSystem: cached navmesh " + file.string() + " is unusable (" + why + "); baking it again");
        }
      }
    }
    if (!report_.fromCache) {
      std::string why;
      if (mesh->Build(vertices, triangles, settings, &why) && useCache) {
        // Write aside and rename, so a crash mid-write never leaves a half file under the real name.
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        const fs::path tmp = fs::path(file).concat(".tmp");
        const std::vector<uint8_t> bytes = mesh->Save();
        {
          std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
          out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
          if (!out) ec = std::make_error_code(std::errc::io_error);
        }
        if (!ec) fs::rename(tmp, file, ec);
        if (ec) {
          fs::remove(tmp, ec);
          Log::Write(LogLevel::Warning, "NavSystem: couldn't write the navmesh cache " + file.string());
        }
      }
    }
    if (mesh->IsReady()) {
      mesh_ = std::move(mesh);
      crowd_ = std::make_unique<nav::Crowd>(*mesh_, capacity_, kMaxAgentRadius);
      if (!crowd_->IsReady()) crowd_.reset();
    }
  }
  report_.ok = crowd_ != nullptr;
  report_.polygons = mesh_ ? mesh_->PolygonCount() : 0;
  report_.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  for (NavMeshAgent* a : agents_) a->joinFailed_ = false;
  JoinPending();
  return report_.ok;
}

bool NavSystem::EnsureReady() {
  if (needsBake_) Bake();
  if (!crowd_ && !agents_.empty() && !emptyLogged_) {
    emptyLogged_ = true;
    Log::Write(LogLevel::Warning, "NavSystem: no navmesh in scene '" + engine_->scenes().activeScene().name +
                                      "'; NavMeshAgents stay still");
  }
  return crowd_ != nullptr;
}

void NavSystem::BeginFrame() {
  if (needsBake_ || pending_) {
    EnsureReady();
    JoinPending();
  }
}

void NavSystem::AfterUpdate() {
  if (!crowd_) return;
  const float dt = Time::deltaTime();
  // Transforms moved by game code since our last write teleport their agents.
  for (NavMeshAgent* a : agents_) {
    if (a->id_.IsNull()) continue;
    ApplyParams(a);
    Transform* t = a->transform();
    // Only a moved position counts: game code turning the zombie (LookAt) must not cost a replan.
    if (a->updatePosition && a->writtenVersion_ != 0 && t->changeVersion() != a->writtenVersion_ &&
        glm::length(t->position() - a->writtenPosition_) > 1e-3f) {
      crowd_->Warp(a->id_, t->position());
      Place(a);
      if (a->hasDestination_ && !a->stopped_ && !a->arrived_) Request(a, a->destination_, true);
    }
    // Inside stoppingDistance: brake and hold, keeping the destination.
    if (a->hasDestination_ && !a->stopped_ && a->stoppingDistance > 0.0f) {
      const Vector3 here = crowd_->Position(a->id_).value_or(Vector3(0.0f));
      const bool inside = glm::length(a->destination_ - here) <= a->stoppingDistance;
      if (inside && !a->arrived_) {
        crowd_->ResetPath(a->id_);
        a->arrived_ = true;
      } else if (!inside && a->arrived_) {
        a->arrived_ = false;
        Request(a, a->destination_, true);
      }
    }
  }
  if (!(dt > 0.0f)) return;  // paused
  const float tick = tickSeconds > 0.0f ? tickSeconds : 1.0f / 30.0f;
  accumulator_ += dt;
  for (int ticks = 0; accumulator_ >= tick; ++ticks) {
    if (ticks == kMaxCrowdTicks) {
      accumulator_ = 0.0;
      break;
    }
    for (NavMeshAgent* a : agents_) a->tickFrom_ = a->tickTo_;
    crowd_->Update(tick);
    for (NavMeshAgent* a : agents_)
      if (!a->id_.IsNull()) a->tickTo_ = crowd_->Position(a->id_).value_or(a->tickTo_);
    accumulator_ -= tick;
  }
  const float alpha = std::clamp(float(accumulator_ / tick), 0.0f, 1.0f);
  for (NavMeshAgent* a : agents_) {
    if (a->id_.IsNull()) continue;
    Transform* t = a->transform();
    if (a->updatePosition) t->SetPosition(glm::mix(a->tickFrom_, a->tickTo_, alpha));
    if (a->updateRotation) {
      const Vector3 v = crowd_->Velocity(a->id_).value_or(Vector3(0.0f));
      const Vector3 flat(v.x, 0.0f, v.z);
      if (glm::length(flat) > 0.1f) {
        Quaternion q;
        YawTowards(t->rotation(), flat, a->angularSpeed * dt, q);
        t->SetRotation(q);
      }
    }
    a->writtenVersion_ = t->changeVersion();
    a->writtenPosition_ = t->position();
  }
}

void NavSystem::Place(NavMeshAgent* a) {
  if (!crowd_ || a->id_.IsNull()) return;
  a->tickFrom_ = a->tickTo_ = crowd_->Position(a->id_).value_or(a->transform()->position());
}

// ---- NavMesh facade -----------------------------------------------------------------------------------

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int) {
  hit = NavMeshHit{};
  NavSystem& s = System();
  if (!s.EnsureReady() || !(maxDistance > 0.0f)) return false;
  const float e = std::min(maxDistance, 1000.0f);
  auto p = s.mesh()->NearestPoint(source, Vector3(e, e, e));
  if (!p || glm::length(*p - source) > maxDistance) return false;
  hit.position = *p;
  hit.distance = glm::length(*p - source);
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(const Vector3& start, const Vector3& end, int, NavMeshPath& path) {
  path.corners.clear();
  path.status = NavMeshPathStatus::PathInvalid;
  NavSystem& s = System();
  if (!s.EnsureReady()) return false;
  std::vector<glm::vec3> corners;
  const nav::PathResult r = s.mesh()->FindPath(start, end, corners);
  if (r == nav::PathResult::None) return false;
  path.corners.assign(corners.begin(), corners.end());
  path.status = r == nav::PathResult::Complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return true;
}

void RegisterNavComponents() { ComponentRegistry::Instance().Register<NavMeshAgent>("NavMeshAgent"); }

}  // namespace engine
