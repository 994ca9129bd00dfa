/*
 * Runs component lifecycles over a tree of objects. Activation gives a component Awake and
 * OnEnable, then queues it until RunStarts calls Start; only after that does it join the update
 * lists, which deactivation makes it leave before OnDisable. Destroy only queues, and
 * ProcessDestroys does the work and drops emptied list entries. Hooks may create, move, disable or
 * destroy things in mid-walk, so state flags are set before a hook is called and checked again
 * after it, and many walks use snapshots.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace engine {

World::World() = default;

// Objects still get OnDisable and OnDestroy here, while the maps and lists those hooks can reach
// are alive.
World::~World() { DestroyAll(); }

GameObject* World::CreateObject(std::string name) {
  OUTBREAK_ASSERT(Engine::OnMainThread(), kOffMainThread);
  std::unique_ptr<GameObject> go(new GameObject(*this, std::move(name)));
  GameObject* raw = go.get();
  byId_[raw->GetInstanceID()] = raw;
  // The transform has an instance id of its own, so a lookup can return it as well as its object.
  byId_[raw->transform()->GetInstanceID()] = raw->transform();
  objects_[raw->GetInstanceID()] = std::move(go);
  roots_.push_back(raw);
  return raw;
}

Object* World::FindByInstanceId(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// A throwing hook is logged and swallowed, so the rest of the pass still runs. Flags set before
// the call stand: a component whose Awake threw counts as awoken and is not tried again.
bool World::Guard(Component* c, const char* hookName, void (Component::*hook)()) {
  try {
    (c->*hook)();
    return true;
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Error, "Exception in " + c->TypeName() + "." + hookName + " on '" + c->transform()->GetPath() +
                                    "': " + e.what());
  } catch (...) {
    Log::Write(LogLevel::Error,
               "Exception in " + c->TypeName() + "." + hookName + " on '" + c->transform()->GetPath() + "'");
  }
  return false;
}

// Does the same as Guard for a closure, which can carry arguments; OnApplicationPause needs its
// bool, and Guard's member pointer takes none.
void World::Invoke(Component* c, const char* hookName, const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Error, "Exception in " + c->TypeName() + "." + hookName + " on '" + c->transform()->GetPath() +
                                    "': " + e.what());
  } catch (...) {
    Log::Write(LogLevel::Error,
               "Exception in " + c->TypeName() + "." + hookName + " on '" + c->transform()->GetPath() + "'");
  }
}

// ---- activation ---------------------------------------------------------------------------

void World::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  // Awake runs even for a disabled component, since enabled_ is tested only below. The flag goes
  // up first, so a hook that leads back here cannot run Awake twice.
  if (!c->awoken_) {
    c->awoken_ = true;
    Guard(c, "Awake", &Component::Awake);
  }
  // Tested after Awake because that hook may have disabled or destroyed the component or switched
  // its object off. The live_ test also stops a second OnEnable.
  if (!c->enabled_ || c->live_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
  // Must precede OnEnable: if the hook disables its own component, DeactivateComponent acts only
  // when live_ is already true.
  c->live_ = true;
  Guard(c, "OnEnable", &Component::OnEnable);
  if (!c->live_) return;  // OnEnable turned it off again
  if (!c->started_) {
    // Enabling, disabling and enabling again before the first Start would otherwise queue the
    // component twice.
    if (!c->startQueued_) {
      c->startQueued_ = true;
      pendingStart_.emplace_back(c);
    }
  } else {
    Enlist(c);
  }
}

void World::DeactivateComponent(Component* c) {
  if (!c->live_) return;
  // Cleared before the hook, so an OnDisable that leads back here returns at the top, and the
  // component has left the update lists by then.
  c->live_ = false;
  Delist(c);
  Guard(c, "OnDisable", &Component::OnDisable);
}

void World::RefreshHierarchy(GameObject* go, bool parentActive) {
  bool active = parentActive && go->activeSelf_ && !go->suspended_ && !go->destroyed_;
  // An unchanged result ends the walk. Children take only this flag from above, so a child that is
  // itself switched off stays inactive when its parent turns on, and nothing below it is visited.
  if (active == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = active;
  // Callbacks may edit the tree; walk snapshots (one reused buffer per depth, so activation
  // does not allocate once warm) and re-check state as we go.
  const size_t depth = scratchDepth_++;
  if (scratch_.size() <= depth) scratch_.emplace_back();
  Scratch& snap = scratch_[depth];
  snap.components.clear();
  snap.children.clear();
  for (auto& c : go->components_) snap.components.emplace_back(c.get());
  if (active) {
    for (auto& ref : snap.components) {
      // An earlier hook switched this object off again; the nested call has already dealt with
      // that, so the remaining components must not wake.
      if (!go->activeInHierarchy_) break;
      if (Component* c = ref.get()) ActivateComponent(c);
    }
  } else {
    // Stopped before the OnDisable calls, so those hooks run with the object's earlier routines
    // already ended.
    if (routines_) routines_->StopAllForObject(go);
    for (auto& ref : snap.components)
      if (Component* c = ref.get()) DeactivateComponent(c);
  }
  // Taken after the component hooks, so children they added or removed are accounted for.
  for (Transform* child : go->transform_->children_) snap.children.emplace_back(child);
  for (auto& child : snap.children) {
    Transform* t = child.get();
    // A child that was moved elsewhere was refreshed by OnParentChanged and is skipped. The
    // object's present flag is passed rather than the local one, since a hook may have flipped it
    // meanwhile.
    if (t && t->parent_ == go->transform_) RefreshHierarchy(t->gameObject(), go->activeInHierarchy_);
  }
  // Clearing drops the references but keeps the capacity for the next walk at this depth.
  snap.components.clear();
  snap.children.clear();
  --scratchDepth_;
}

void World::OnActiveChanged(GameObject* go) {
  Transform* parent = go->transform_->parent_;
  // A root has no parent to hold it back, so it counts as having an active one.
  RefreshHierarchy(go, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void World::OnComponentAttached(Component* c) {
  byId_[c->GetInstanceID()] = c;
  if (c->gameObject_->activeInHierarchy_) ActivateComponent(c);
}

void World::OnComponentEnabledChanged(Component* c) {
  // Under an inactive object nothing happens yet; enabled_ is read when the object becomes active.
  if (!c->gameObject_->activeInHierarchy_ || c->destroyed_) return;
  if (c->enabled_)
    ActivateComponent(c);
  else
    DeactivateComponent(c);
}

void World::OnParentChanged(GameObject* go, Transform* oldParent) {
  Transform* parent = go->transform_->parent_;
  // Only a move between top level and child changes roots_; a move from one parent to another
  // leaves it alone.
  if (!oldParent && parent) RemoveRoot(go);
  if (oldParent && !parent) AddRoot(go);
  RefreshHierarchy(go, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void World::RemoveRoot(GameObject* go) {
  auto it = std::find(roots_.begin(), roots_.end(), go);
  if (it != roots_.end()) roots_.erase(it);
}

void World::AddRoot(GameObject* go, int index) {
  // The default of -1, or an index at or past the end, appends.
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(go);
  else
    roots_.insert(roots_.begin() + index, go);
}

void World::SuspendTree(GameObject* root) {
  // Makes the whole tree count as inactive without touching activeSelf_, so components attached
  // meanwhile get no Awake. ActivateTree then wakes them in one walk, parents before children.
  root->suspended_ = true;
  OnActiveChanged(root);
}

void World::ActivateTree(GameObject* root) {
  root->suspended_ = false;
  OnActiveChanged(root);
}

// ---- frame passes -------------------------------------------------------------------------

void World::Enlist(Component* c) {
  // The order must match the Pass enum (update, late, fixed), because p indexes both this table
  // and passes_.
  static constexpr unsigned bits[3] = {Component::kHasUpdate, Component::kHasLateUpdate, Component::kHasFixedUpdate};
  for (int p = 0; p < 3; ++p) {
    if (!(c->callbacks_ & bits[p]) || c->slot_[p] >= 0) continue;
    OUTBREAK_ASSERT(c->live_, "a component entered an update pass while not live: enlist only from ActivateComponent");
    c->slot_[p] = static_cast<int>(passes_[p].size());
    passes_[p].push_back(c);
  }
}

void World::Delist(Component* c) {
  for (int p = 0; p < 3; ++p) {
    if (c->slot_[p] < 0) continue;
    OUTBREAK_ASSERT(static_cast<size_t>(c->slot_[p]) < passes_[p].size() && passes_[p][c->slot_[p]] == c,
                    "a component's update slot does not point back at it: slots change only in Enlist, Delist and "
                    "Compact");
    // Nulled rather than erased: RunPass may be walking this list by index, and an erase would
    // shift later entries away from their recorded slots. Compact closes the gap later.
    passes_[p][c->slot_[p]] = nullptr;
    c->slot_[p] = -1;
    passDirty_[p] = true;
  }
}

void World::Compact(Pass p) {
  if (!passDirty_[p]) return;
  auto& list = passes_[p];
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    OUTBREAK_ASSERT(list[i]->slot_[p] == static_cast<int>(i),
                    "an update list entry and its component's slot disagree: slots change only in Enlist, Delist "
                    "and Compact");
    // Closes gaps and keeps the order: A, null, B becomes A, B, with B's slot going from 2 to 1.
    list[i]->slot_[p] = static_cast<int>(out);
    list[out++] = list[i];
  }
  list.resize(out);
  passDirty_[p] = false;
}

void World::RunPass(Pass p, void (Component::*hook)(), const char* name) {
  Compact(p);
  // Components enlisted during the pass wait for the next one.
  const size_t n = passes_[p].size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = passes_[p][i]) Guard(c, name, hook);
}

void World::RunStarts() {
  // Starts queued by other Starts run in the same pass, so everything is started before Update.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    // Swapping lets a Start queue more into pendingStart_ while this batch is walked. The 64
    // rounds bound a chain of Starts that keeps creating components; what is left waits for the
    // next call.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->destroyed_) continue;
      // Cleared before the live_ test, so a component skipped there can be queued afresh when it
      // is enabled.
      c->startQueued_ = false;
      if (!c->live_ || c->started_) continue;  // disabled before it started: queued again on enable
      c->started_ = true;
      Guard(c, "Start", &Component::Start);
      // Start may have disabled or destroyed its own component, which must then stay out of the
      // update lists.
      if (c->live_ && !c->destroyed_) Enlist(c);
    }
  }
}

void World::RunFixedUpdate() { RunPass(kFixed, &Component::FixedUpdate, "FixedUpdate"); }
void World::RunUpdate() { RunPass(kUpdate, &Component::Update, "Update"); }
void World::RunLateUpdate() { RunPass(kLate, &Component::LateUpdate, "LateUpdate"); }

void World::BroadcastApplicationPause(bool paused) {
  // The live components are gathered before any hook runs. One that a hook enables is not told,
  // and one that a hook destroys reads as null below.
  std::vector<Ref<Component>> live;
  std::vector<GameObject*> all;
  for (GameObject* root : std::vector<GameObject*>(roots_)) CollectSubtree(root, all);
  for (GameObject* go : all)
    for (auto& c : go->components_)
      if (c->live_) live.emplace_back(c.get());
  for (auto& ref : live)
    if (Component* c = ref.get()) Invoke(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

// ---- destruction --------------------------------------------------------------------------

void World::Destroy(Object* object, float delaySeconds) {
  OUTBREAK_ASSERT(Engine::OnMainThread(), kOffMainThread);
  if (!object) return;
  if (auto* t = dynamic_cast<Transform*>(object); t && t->gameObject()->transform() == t) {
    Log::Write(LogLevel::Error,
               "Destroying the transform of '" + t->GetPath() + "' is not possible; destroy its GameObject instead");
    return;
  }
  if (delaySeconds > 0.0f) {
    // The delay counts from the scaled time of the last ProcessDestroys: with now_ at 10 and a
    // delay of 2, the object goes in the first call that gets 12 or more. No queued flag is set,
    // so an undelayed Destroy still works in the meantime.
    delayed_.push_back({Ref<Object>(object), now_ + delaySeconds});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // A second request in the same frame is dropped, so the object enters the queue once.
    if (go->destroyQueued_) return;
    go->destroyQueued_ = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
  }
  destroyQueue_.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
  OUTBREAK_ASSERT(Engine::OnMainThread(), kOffMainThread);
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object))
    DestroyObjectNow(go);
  else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->gameObject()->transform() == c) {
      Log::Write(LogLevel::Error, "Destroying a transform is not possible; destroy its GameObject instead");
      return;
    }
    DestroyComponentNow(c);
  }
}

void World::ProcessDestroys(double scaledTime) {
  // Set first, so waiting destroys are compared with this frame's time.
  now_ = scaledTime;
  // Both lists are worked in place and keep their storage: a frame with timed destroys waiting
  // allocates nothing.
  if (!delayed_.empty()) {
    // Counts the entries kept and is also the next place to write. With due times 5, 9 and 12 at
    // time 8, the first is queued and the others move to places 0 and 1.
    size_t kept = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
      Delayed& d = delayed_[i];
      if (!d.object) continue;
      if (d.when <= now_)
        Destroy(d.object.get());  // only queues: delayed_ does not change under us
      else if (kept != i)
        delayed_[kept++] = std::move(d);
      else
        ++kept;
    }
    delayed_.resize(kept);
  }
  // OnDestroy may destroy more; those go in the same frame.
  for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
    // The batch is empty here, so the hooks below queue into an empty list while this one is
    // walked. After 64 rounds the rest waits for the next call.
    destroyBatch_.swap(destroyQueue_);
    for (auto& ref : destroyBatch_) {
      Object* o = ref.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyObjectNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
    destroyBatch_.clear();
  }
  // Destroyed components left nulls in the update lists; they are closed up here, outside any walk
  // of those lists.
  for (int p = 0; p < 3; ++p) Compact(static_cast<Pass>(p));
}

void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  // Parents come before their children; DestroyObjectNow relies on this order forwards for
  // OnDisable and backwards for OnDestroy.
  out.push_back(go);
  for (Transform* child : go->transform_->children_) CollectSubtree(child->gameObject(), out);
}

void World::DestroyObjectNow(GameObject* go) {
  if (go->destroyed_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  // Marks the whole tree before any hook runs, so a hook that calls Destroy on one of these
  // objects queues nothing.
  for (GameObject* o : subtree) o->destroyQueued_ = true;
  // OnDisable parent first, as a deactivation would.
  for (GameObject* o : subtree) {
    if (routines_) routines_->StopAllForObject(o);
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& ref : comps)
      if (Component* c = ref.get()) DeactivateComponent(c);
    o->activeInHierarchy_ = false;
  }
  // Set only after all the OnDisable calls. From here RefreshHierarchy works out inactive for
  // these objects, so an OnDestroy cannot wake them again.
  for (GameObject* o : subtree) o->destroyed_ = true;
  // OnDestroy children first.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* o = *it;
    for (size_t i = o->components_.size(); i-- > 0;) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      // Set before the hook, so a nested destroy of the same component returns at once. One that
      // never had Awake gets no OnDestroy either.
      c->destroyed_ = true;
      if (c->awoken_) Guard(c, "OnDestroy", &Component::OnDestroy);
    }
  }
  // Routines started from OnDestroy/OnDisable are not allowed to outlive their owner.
  if (routines_)
    for (GameObject* o : subtree) routines_->StopAllForObject(o);
  // Takes the tree out of its surviving parent or the root list before its memory goes.
  go->transform_->DetachFromParent();
  RemoveRoot(go);
  for (GameObject* o : subtree) {
    // Ids go in a loop of their own before any object is freed, so no lookup can return a
    // half-destroyed tree.
    for (auto& c : o->components_) byId_.erase(c->GetInstanceID());
    byId_.erase(o->GetInstanceID());
  }
  for (GameObject* o : subtree) {
    o->transform_->children_.clear();
    // Frees the object. objects_ owns parents and children alike, so each one is erased by its own
    // id.
    objects_.erase(o->GetInstanceID());
  }
}

void World::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  GameObject* go = c->gameObject();
  if (routines_) routines_->StopAllForComponent(c);
  DeactivateComponent(c);
  c->destroyed_ = true;
  if (c->awoken_) Guard(c, "OnDestroy", &Component::OnDestroy);
  // Repeated because OnDisable or OnDestroy may have started new routines.
  if (routines_) routines_->StopAllForComponent(c);
  byId_.erase(c->GetInstanceID());
  auto& comps = go->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  // Comes last, since the steps above still read c.
  if (it != comps.end()) comps.erase(it);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The flag sits on the root and is read there, so it keeps the whole tree, and an object moved
  // under another root follows that root's flag.
  object->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

bool World::IsDontDestroyOnLoad(const GameObject* object) const {
  return object && object->transform()->root()->gameObject()->dontDestroyOnLoad_;
}

void World::DestroySceneObjects(const std::vector<GameObject*>& keep) {
  // Walks a copy because each destroy edits roots_. Only roots are compared with keep, so listing
  // a child does not save its tree.
  for (GameObject* root : std::vector<GameObject*>(roots_))
    if (!root->dontDestroyOnLoad_ && std::find(keep.begin(), keep.end(), root) == keep.end()) DestroyObjectNow(root);
  // Kept objects may still be waiting for Start, so only entries whose component is gone are
  // removed.
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](auto& r) { return !r; }),
                      pendingStart_.end());
}

void World::DestroyAll() {
  for (GameObject* root : std::vector<GameObject*>(roots_)) DestroyObjectNow(root);
  pendingStart_.clear();
  destroyQueue_.clear();
  delayed_.clear();
}

// ---- finding ------------------------------------------------------------------------------

namespace {
// Depth first, parents before children. An inactive object hides everything below it.
void CollectTagged(GameObject* go, std::string_view tag, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy()) return;
  if (go->tag == tag) out.push_back(go);
  for (Transform* child : go->transform()->children()) CollectTagged(child->gameObject(), tag, out);
}
}  // namespace

// "hud" is looked for at any depth, "/hud" only among the roots. A path with a further slash, such
// as "ui/hud", starts at a root named "ui" with or without the leading slash. Inactive results are
// passed over where the code below tests for them.
GameObject* World::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  bool absolute = path.front() == '/';
  if (absolute) path.remove_prefix(1);
  auto slash = path.find('/');
  if (slash == std::string_view::npos) {
    for (GameObject* root : roots_) {
      if (absolute) {
        if (root->activeInHierarchy() && root->name == path) return root;
      } else if (root->activeInHierarchy()) {
        if (root->name == path) return root;
        if (Transform* hit = root->transform()->FindDeep(path, false)) return hit->gameObject();
      }
    }
    return nullptr;
  }
  std::string_view first = path.substr(0, slash);
  std::string_view rest = path.substr(slash + 1);
  for (GameObject* root : roots_) {
    if (root->name != first || !root->activeInHierarchy()) continue;
    // Roots may share a name, so a miss under one goes on to the next.
    if (Transform* t = root->transform()->Find(rest); t && t->gameObject()->activeInHierarchy()) return t->gameObject();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* root : roots_) CollectTagged(root, tag, out);
  return out;
}

}  // namespace engine
