#pragma once
// Base of everything that lives in the world, and the weak handle code outside an owner holds.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Assert.h"

namespace engine {

class Object;

namespace detail {
/// Shared between an object and every handle to it; cleared when the object's memory goes.
struct LifeToken {
  bool alive = true;
};
}  // namespace detail

/// A weak handle: reads as empty once its object has been destroyed (at the end of the frame
/// in which Destroy was called), never dangles, never keeps the object alive.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object);  // NOLINT: implicit, like a pointer
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : token_(other.token_), ptr_(other.ptr_) {}  // NOLINT

  /// The object, or nullptr once it has been destroyed.
  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    OUTBREAK_ASSERT(
        p, "dereferenced an empty Ref (never set, or its object was destroyed): test it with `if (ref)` first");
    return p;
  }
  T& operator*() const {
    T* p = get();
    OUTBREAK_ASSERT(
        p, "dereferenced an empty Ref (never set, or its object was destroyed): test it with `if (ref)` first");
    return *p;
  }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  void reset() {
    token_.reset();
    ptr_ = nullptr;
  }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<detail::LifeToken> token_;
  T* ptr_ = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the process, never reused; positive, increasing in creation order.
  int GetInstanceID() const { return instanceId_; }
  /// The id the next object will get.
  static int NextInstanceID();

  std::string name;

 private:
  template <class T>
  friend class Ref;
  int instanceId_;
  std::shared_ptr<detail::LifeToken> token_;
};

template <class T>
Ref<T>::Ref(T* object) : ptr_(object) {
  if (object) token_ = static_cast<const Object*>(object)->token_;
}

}  // namespace engine
