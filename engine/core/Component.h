#pragma once
// Components and their lifecycle. The World calls the hooks in a fixed order:
//   Awake        once, when the object is first active in the hierarchy
//   OnEnable     each time the component becomes enabled and active (right after Awake the first time)
//   Start        once, at the start of the next frame's update pass, before the first Update
//   FixedUpdate  every fixed step (0 or more per frame), before Update
//   Update, LateUpdate   every frame while enabled and active
//   OnDisable    each time it stops being enabled and active (and before OnDestroy)
//   OnDestroy    once, when destroyed, only if Awake ran
// Within a pass components run in the order they started. Objects are visited parent first.
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Archive;
class World;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  /// Enabled flag of the component itself; callbacks also need the object active.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  bool CompareTag(std::string_view tag) const;

  /// Reads or writes the component's fields; templates and clones go through here.
  virtual void Serialize(Archive&) {}
  /// Registered type name (or the C++ name), used in logs and templates.
  std::string TypeName() const;

  // Destruction shortcuts, as every component can call them.
  static void Destroy(Object* object, float delaySeconds = 0.0f);
  static void DestroyImmediate(Object* object);

  // Lifecycle hooks. The World calls them; they are public so the World can tell which ones a
  // type overrides (overrides may be declared in any section).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 protected:
  Component();

 private:
  friend class World;
  friend class GameObject;
  template <class T>
  friend struct CallbackMaskOf;
  friend class ComponentRegistry;
  friend class ObjectBuilder;

  enum : unsigned { kHasUpdate = 1, kHasLateUpdate = 2, kHasFixedUpdate = 4 };

  GameObject* gameObject_ = nullptr;
  unsigned callbacks_ = kHasUpdate | kHasLateUpdate | kHasFixedUpdate;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  ///< OnEnable has run and OnDisable has not
  bool destroyQueued_ = false;
  bool destroyed_ = false;
  int slot_[3] = {-1, -1, -1};  ///< index in the World's update, late-update and fixed-update lists
};

/// Which per-frame hooks a component type overrides, so the World only calls those.
/// An override it cannot see (declared private) counts as present.
template <class T>
struct CallbackMaskOf {
  static unsigned Get() {
    unsigned mask = 0;
    if constexpr (requires { &T::Update; }) {
      if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= Component::kHasUpdate;
    } else {
      mask |= Component::kHasUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= Component::kHasLateUpdate;
    } else {
      mask |= Component::kHasLateUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= Component::kHasFixedUpdate;
    } else {
      mask |= Component::kHasFixedUpdate;
    }
    return mask;
  }
};

}  // namespace engine
