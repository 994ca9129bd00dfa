/*
 * Keeps inactive instances of templates and hands them out again instead of building new ones.
 * Templates are matched by address to a group with an idle and a live list, while a record per
 * instance id holds its group, its spawned flag and a generation counter. The Spawn overloads
 * settle which template is meant and end in SpawnUnder; Despawn moves an instance from live to
 * idle. Delayed despawns wait in a queue that Update works through. Groups are not removed, so a
 * group index stays valid where a reference into the vector may not.
 */
#include "kits/pool/SpawnPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace kits {

using engine::GameObject;
using engine::LogLevel;
using engine::Template;
using engine::Transform;

namespace {
double Now() { return engine::Engine::Current().time().time; }
std::string Describe(const Template& t) {
  return t.path.empty() ? std::string("an unnamed template") : "\"" + t.path + "\"";
}
}  // namespace

void SpawnPool::PreloadEntry::Serialize(engine::Archive& ar) {
  ar.Field("template", prefab);
  ar.Field("count", count);
  // Checked on reading only. Zero passes and makes Preload build nothing.
  if (ar.IsReading() && count < 0) throw engine::SerializeError(ar.where() + ".count: expected 0 or more");
}

void SpawnPool::Serialize(engine::Archive& ar) { ar.Field("preload", preload); }

SpawnPool* SpawnPool::Find(std::string_view objectName) {
  GameObject* go = GameObject::Find(objectName);
  return go ? go->GetComponent<SpawnPool>() : nullptr;
}

// Entries for the same template do not add up, because Preload tops up to a total: counts of 3 and
// then 5 leave 5 instances, not 8.
void SpawnPool::Awake() {
  for (const PreloadEntry& entry : preload) {
    if (!entry.prefab) {
      engine::Log::Write(LogLevel::Error, "SpawnPool on '" + transform()->GetPath() + "': no template at \"" +
                                              entry.prefab.path + "\" to preload");
      // One bad entry does not stop the rest from preloading.
      continue;
    }
    // Group::original is a raw pointer; sharing ownership here keeps it valid.
    groups_[GroupOf(*entry.prefab.ptr)].keep = entry.prefab.ptr;
    Preload(*entry.prefab.ptr, entry.count);
  }
}

// Compares addresses, not contents or paths, and adds an empty group for a template it has not
// met. That may reallocate groups_, so references to a Group must not be held across this call.
int SpawnPool::GroupOf(const Template& original) {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].original == &original) return static_cast<int>(i);
  groups_.push_back(Group{&original, nullptr, {}, {}});
  return static_cast<int>(groups_.size() - 1);
}

void SpawnPool::Prune(Group& group) {
  for (auto* list : {&group.idle, &group.live}) {
    auto gone = std::remove_if(list->begin(), list->end(), [this](const Member& m) {
      if (m.object && !m.object->IsDestroyQueued()) return false;
      // The predicate also drops the record, using the stored id because the object may no longer
      // be there to ask.
      records_.erase(m.id);
      return true;
    });
    list->erase(gone, list->end());
  }
}

Transform* SpawnPool::PreloadHolder() {
  if (!holder_) {
    // Built under an inactive object, preloaded instances stay asleep until their first spawn.
    GameObject* holder = GameObject::Create("Preloading");
    holder->SetActive(false);
    holder->transform()->SetParent(transform(), false);
    holder_ = holder;
  }
  return holder_->transform();
}

GameObject* SpawnPool::Spawn(const Template& original, const engine::Vector3& position,
                             const engine::Quaternion& rotation, Transform* parent) {
  // A null parent means the pool here, which is why a spawn without a parent needs SpawnAtTop.
  return SpawnUnder(original, position, rotation, parent ? parent : transform());
}

GameObject* SpawnPool::SpawnAtTop(const Template& original, const engine::Vector3& position,
                                  const engine::Quaternion& rotation) {
  return SpawnUnder(original, position, rotation, nullptr);
}

// Tries idle instances first and builds only when none is usable. A null `under` places the
// instance at the top of the scene.
GameObject* SpawnPool::SpawnUnder(const Template& original, const engine::Vector3& position,
                                  const engine::Quaternion& rotation, Transform* under) {
  const int index = GroupOf(original);
  GameObject* go = nullptr;
  int id = 0;
  while (!groups_[index].idle.empty()) {
    // Taken from the back, so the instance despawned last is reused first.
    Member m = groups_[index].idle.back();
    groups_[index].idle.pop_back();
    if (m.object && !m.object->IsDestroyQueued()) {
      go = m.object.get();
      id = m.id;
      break;
    }
    records_.erase(m.id);  // destroyed by someone else while idle
  }
  if (go) {
    Transform* t = go->transform();
    // Parent before pose: the pose is in world space, and a later change of parent could shift it.
    if (t->parent() != under) t->SetParent(under, false);
    t->SetPositionAndRotation(position, rotation);  // before OnEnable, which may read it
    Record& r = records_[id];
    r.spawned = true;
    // A despawn queued at generation 1 no longer matches once the instance is back out at
    // generation 2. The record is updated before SetActive so that OnEnable code already sees the
    // instance as spawned.
    r.generation += 1;
    go->SetActive(true);
  } else {
    go = engine::Instantiate(original, position, rotation, under);
    if (!go) {
      engine::Log::Write(LogLevel::Error, "SpawnPool.Spawn: could not build " + Describe(original));
      return nullptr;
    }
    // A template whose root is saved inactive still yields an active instance.
    if (!go->activeSelf()) go->SetActive(true);
    id = go->GetInstanceID();
    // Generation starts at 1 here and at 0 in Preload, where the first spawn raises it to 1.
    records_[id] = Record{index, true, 1};
  }
  // Callbacks above may have spawned into this pool; index again rather than hold a reference.
  groups_[index].live.push_back(Member{go, id});
  return go;
}

GameObject* SpawnPool::Spawn(std::string_view templatePath, const engine::Vector3& position,
                             const engine::Quaternion& rotation, Transform* parent) {
  // A known path goes straight to its group without loading. Failed loads are not remembered, so a
  // missing template is looked up and logged again on the next call.
  if (auto it = byPath_.find(templatePath); it != byPath_.end())
    return Spawn(*groups_[it->second].original, position, rotation, parent);
  auto loaded = engine::Resources::Load<Template>(templatePath);
  if (!loaded) {
    engine::Log::Write(LogLevel::Error, "SpawnPool.Spawn: no template at \"" + std::string(templatePath) + "\"");
    return nullptr;
  }
  const int index = GroupOf(*loaded);
  groups_[index].keep = loaded;
  byPath_.emplace(std::string(templatePath), index);
  return Spawn(*loaded, position, rotation, parent);
}

GameObject* SpawnPool::Spawn(const engine::Asset<Template>& original, const engine::Vector3& position,
                             const engine::Quaternion& rotation, Transform* parent) {
  if (original.ptr) {
    groups_[GroupOf(*original.ptr)].keep = original.ptr;
    return Spawn(*original.ptr, position, rotation, parent);
  }
  return Spawn(std::string_view(original.path), position, rotation, parent);
}

// Three outcomes besides the normal one: null is ignored, an object without a record is destroyed,
// and one already despawned is left as it is.
void SpawnPool::Despawn(GameObject* instance) {
  if (!instance) return;
  auto it = records_.find(instance->GetInstanceID());
  if (it == records_.end()) {
    engine::Log::Write(LogLevel::Error, "SpawnPool.Despawn: '" + instance->transform()->GetPath() +
                                            "' was not spawned by the pool on '" + transform()->GetPath() +
                                            "'; destroying it instead");
    Destroy(instance);
    return;
  }
  Record& r = it->second;
  if (!r.spawned) return;
  // Cleared before SetActive(false), so a second Despawn from an OnDisable callback returns at the
  // check above.
  r.spawned = false;
  const int id = it->first;
  Group& group = groups_[r.group];
  // The last entry fills the gap, so removal shifts nothing but the order of live is not kept.
  auto live = std::find_if(group.live.begin(), group.live.end(), [id](const Member& m) { return m.id == id; });
  if (live != group.live.end()) {
    *live = group.live.back();
    group.live.pop_back();
  }
  // An object already on its way out must not reach the idle list, where a later spawn would look
  // for it.
  if (instance->IsDestroyQueued()) {
    records_.erase(it);
    return;
  }
  group.idle.push_back(Member{instance, id});
  instance->SetActive(false);
  // Back under the pool, so a spawn parent that goes away does not take idle instances with it.
  if (instance->transform()->parent() != transform()) instance->transform()->SetParent(transform(), false);
}

void SpawnPool::Despawn(GameObject* instance, float delaySeconds) {
  if (!instance) return;
  // Written as a negation so that NaN also despawns at once, like zero and negative delays.
  if (!(delaySeconds > 0.0f)) {
    Despawn(instance);
    return;
  }
  auto it = records_.find(instance->GetInstanceID());
  if (it == records_.end() || !it->second.spawned) {
    Despawn(instance);  // reports or ignores it now, as an immediate despawn would
    return;
  }
  // With the clock at 10 and a delay of 2, this falls due in the first Update at time 12 or later.
  delayed_.push_back(Delayed{instance, it->first, it->second.generation, Now() + delaySeconds});
}

void SpawnPool::Update() {
  if (delayed_.empty()) return;
  const double now = Now();
  // Despawn callbacks may queue more; walk by index and compact afterwards.
  for (size_t i = 0; i < delayed_.size(); ++i) {
    if (delayed_[i].due > now) continue;
    // Copied because a callback inside Despawn may grow delayed_ and move its elements.
    Delayed d = delayed_[i];
    delayed_[i].id = 0;  // done
    GameObject* go = d.object.get();
    auto it = records_.find(d.id);
    // Acts only if the instance is still out on the same spawn that queued the entry.
    if (go && it != records_.end() && it->second.spawned && it->second.generation == d.generation) Despawn(go);
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.id == 0; }),
                 delayed_.end());
}

void SpawnPool::DespawnAll() {
  for (Group& group : groups_) {
    // Despawn removes entries from group.live, so the loop walks a copy.
    std::vector<Member> live = group.live;
    for (const Member& m : live)
      if (GameObject* go = m.object.get()) Despawn(go);
  }
}

bool SpawnPool::IsSpawned(const GameObject* instance) const {
  if (!instance || instance->IsDestroyQueued()) return false;
  auto it = records_.find(instance->GetInstanceID());
  return it != records_.end() && it->second.spawned;
}

// Not const: asking about an unknown template adds an empty group, and destroyed instances are
// pruned before counting.
int SpawnPool::ActiveCount(const Template& original) {
  Group& group = groups_[GroupOf(original)];
  Prune(group);
  return static_cast<int>(group.live.size());
}

int SpawnPool::InactiveCount(const Template& original) {
  Group& group = groups_[GroupOf(original)];
  Prune(group);
  return static_cast<int>(group.idle.size());
}

int SpawnPool::Preload(const Template& original, int count) {
  const int index = GroupOf(original);
  // Pruned first so that destroyed instances do not count towards the total. With 2 live, 1 idle
  // and a count of 5, the loop makes 3.
  Prune(groups_[index]);
  int made = 0;
  while (static_cast<int>(groups_[index].idle.size() + groups_[index].live.size()) < count) {
    GameObject* go = engine::Instantiate(original, PreloadHolder());
    if (!go) {
      engine::Log::Write(LogLevel::Error, "SpawnPool.Preload: could not build " + Describe(original));
      break;
    }
    // Must come before the move: once out of the inactive holder, an instance still active itself
    // would wake under an active pool.
    go->SetActive(false);
    go->transform()->SetParent(transform(), false);
    const int id = go->GetInstanceID();
    records_[id] = Record{index, false, 0};
    groups_[index].idle.push_back(Member{go, id});
    ++made;
  }
  return made;
}

void RegisterPoolComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (!registry.Has("SpawnPool")) registry.Register<SpawnPool>("SpawnPool");
}

}  // namespace kits
