#pragma once
// Owns every GameObject and runs the lifecycle. One World per Engine.
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class RoutineScheduler;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  GameObject* CreateObject(std::string name);
  /// Root objects in creation (or sibling) order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  /// Live object by instance id; nullptr when gone.
  Object* FindByInstanceId(int id) const;
  size_t objectCount() const { return objects_.size(); }

  /// Queues destruction at the end of the frame (or after `delaySeconds` of scaled time).
  void Destroy(Object* object, float delaySeconds = 0.0f);
  /// Destroys now, with OnDisable/OnDestroy; for tools and tests.
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(GameObject* object);
  bool IsDontDestroyOnLoad(const GameObject* object) const;

  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* root : roots_)
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* root : roots_) {
      auto found = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), found.begin(), found.end());
    }
    return out;
  }

  // Frame passes, called by the Engine in this order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Ends the frame: delayed destroys whose time has come, then queued destroys.
  void ProcessDestroys(double scaledTime);
  /// Destroys every root object not kept across scene loads (scene change).
  void DestroySceneObjects(const std::vector<GameObject*>& keep = {});
  void DestroyAll();
  void BroadcastApplicationPause(bool paused);
  /// Calls hook on a live component with the exception guard; used by engine modules (triggers).
  void Invoke(Component* component, const char* hookName, const std::function<void()>& call);

  void SetRoutineScheduler(RoutineScheduler* scheduler) { routines_ = scheduler; }

  /// Building from data: suspends lifecycle calls for a tree until ActivateTree.
  void SuspendTree(GameObject* root);
  void ActivateTree(GameObject* root);

  // Internal hooks for GameObject/Transform/Component.
  void OnActiveChanged(GameObject* object);
  void OnComponentAttached(Component* component);
  void OnComponentEnabledChanged(Component* component);
  void OnParentChanged(GameObject* object, Transform* oldParent);
  void RemoveRoot(GameObject* object);
  void AddRoot(GameObject* object, int index = -1);

 private:
  enum Pass { kUpdate = 0, kLate = 1, kFixed = 2 };
  void ActivateComponent(Component* c);    // Awake if needed, OnEnable, queue Start
  void DeactivateComponent(Component* c);  // OnDisable, leave update lists
  void RefreshHierarchy(GameObject* object, bool parentActive);
  void Enlist(Component* c);
  void Delist(Component* c);
  void RunPass(Pass pass, void (Component::*hook)(), const char* name);
  void Compact(Pass pass);
  void DestroyObjectNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
  bool Guard(Component* c, const char* hookName, void (Component::*hook)());

  std::unordered_map<int, std::unique_ptr<GameObject>> objects_;
  std::unordered_map<int, Object*> byId_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> passes_[3];
  bool passDirty_[3] = {false, false, false};
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Object>> destroyBatch_;  ///< the round being destroyed; swapped with destroyQueue_
  struct Delayed {
    Ref<Object> object;
    double when;
  };
  std::vector<Delayed> delayed_;
  double now_ = 0.0;
  RoutineScheduler* routines_ = nullptr;
  struct Scratch {
    std::vector<Ref<Component>> components;
    std::vector<Ref<Transform>> children;
  };
  std::deque<Scratch> scratch_;  ///< per recursion depth of RefreshHierarchy; a deque keeps references stable
  size_t scratchDepth_ = 0;
  friend class GameObject;
};

}  // namespace engine
