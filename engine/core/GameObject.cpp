/*
 * Builds objects with their transform, attaches components and swaps the transform for a derived
 * type, telling the World of changes so that lifecycle callbacks can follow. The transform is held
 * twice, as transform_ and as the owning entry components_[0], and both must change together. The
 * static finders and destroy calls forward to the current engine's world, so they need a live
 * Engine.
 */
#include "engine/core/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string objectName) : world_(&world) {
  name = std::move(objectName);
  // The transform does not go through AttachComponent: with no callbacks and both flags already
  // set, it counts as awake and started from the outset.
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->callbacks_ = 0;
  t->awoken_ = true;
  t->started_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName) {
  return Engine::Current().world().CreateObject(std::move(objectName));
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  world_->OnActiveChanged(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Owner and list entry are set before the world hears of the component, because Awake and
  // OnEnable may run inside that call and look up siblings.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(raw);
  return raw;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  Transform* old = transform_;
  Transform* t = replacement.get();
  t->gameObject_ = this;
  t->callbacks_ = 0;
  t->awoken_ = true;
  t->started_ = true;
  t->localPosition_ = old->localPosition_;
  t->localRotation_ = old->localRotation_;
  t->localScale_ = old->localScale_;
  t->parent_ = old->parent_;
  t->children_ = std::move(old->children_);
  for (Transform* c : t->children_) c->parent_ = t;
  // The parent's entry is overwritten in place, which keeps the sibling order.
  if (t->parent_)
    for (auto& sibling : t->parent_->children_)
      if (sibling == old) sibling = t;
  transform_ = t;
  world_->byId_.erase(old->GetInstanceID());
  world_->byId_[t->GetInstanceID()] = t;
  // This assignment deletes the old transform, so everything taken from it has to be read above;
  // pointers to it dangle from here on.
  components_[0] = std::move(replacement);
  t->MarkDirty();
  return t;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Current().world().Find(nameOrPath); }

GameObject* GameObject::FindWithTag(std::string_view t) { return Engine::Current().world().FindWithTag(t); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  return Engine::Current().world().FindAllWithTag(t);
}

// ---- Component ----------------------------------------------------------------------------

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (gameObject_) gameObject_->world().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }

std::string Component::TypeName() const {
  if (const std::string* registered = ComponentRegistry::Instance().NameOf(typeid(*this))) return *registered;
  int status = 0;
  // The demangler's buffer comes from malloc, hence free, which also accepts null; on failure the
  // raw typeid name is returned.
  char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : typeid(*this).name();
  std::free(demangled);
  return out;
}

void Component::Destroy(Object* object, float delaySeconds) { Engine::Current().world().Destroy(object, delaySeconds); }

void Component::DestroyImmediate(Object* object) { Engine::Current().world().DestroyImmediate(object); }

}  // namespace engine
