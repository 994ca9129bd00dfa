#pragma once
// A named object in the world with a transform and components. Create with GameObject::Create;
// the World owns it; everyone else holds raw pointers for the moment or Ref<> across frames.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject : public Object {
 public:
  /// A new active root object in the current world.
  static GameObject* Create(std::string name = "GameObject");
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  World& world() const { return *world_; }

  std::string tag = "Untagged";
  int layer = 0;  ///< 0..31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activation runs OnEnable/OnDisable (and first-time Awake) over the subtree at once.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  /// Destroy() was called and the end of the frame has not come yet.
  bool IsDestroyQueued() const { return destroyQueued_; }

  /// Adds a component; on an active object Awake and OnEnable run before this returns.
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>();
    component->callbacks_ = CallbackMaskOf<T>::Get();
    return static_cast<T*>(AttachComponent(std::move(component)));
  }
  /// Adds an already built component (templates use this).
  Component* AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  /// This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// First active object with this name (each root, then Transform::FindDeep below it), or a "Root/child" path.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  /// Replaces the plain Transform by a derived one (UI rects), keeping pose and hierarchy.
  template <class T>
  T* UseTransform() {
    static_assert(std::is_base_of_v<Transform, T>);
    if (auto* t = dynamic_cast<T*>(transform_)) return t;
    return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
  }

 private:
  friend class World;
  friend class Transform;
  friend class ObjectBuilder;
  explicit GameObject(World& world, std::string name);
  Transform* ReplaceTransform(std::unique_ptr<Transform> replacement);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  bool destroyed_ = false;
  bool dontDestroyOnLoad_ = false;
  /// Building from a template: no lifecycle calls until the whole tree is ready.
  bool suspended_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
