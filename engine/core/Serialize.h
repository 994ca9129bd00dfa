/*
 * Archive moves values between C++ fields and a JSON node in either direction through the same
 * Field calls, so one Serialize method serves loading and saving. Field picks a Read or Write
 * overload by the field's type; lists and records recurse. References can point at objects not
 * built yet, so reading only queues their lookup in the SerializeContext, and the loader must call
 * RunDeferred once the tree exists. ComponentRegistry maps names in data to factories for
 * component types.
 */
#pragma once
// Field (de)serialisation for components and records, and the registry of component types.
//
//   void Serialize(Archive& ar) override {
//     ar.Field("health", health);          // numbers, strings, bools, enums, vectors, colours
//     ar.Field("head", head);              // Ref<T>: a path inside the template ("Body/Head", "." = root)
//     ar.Field("bullet", bulletTemplate);  // Asset<T>: a resource path ("Game/Bullet")
//     ar.Field("points", spawnPoints);     // std::vector of any of these
//   }
//
// Reading is strict: a value of the wrong type, or a key no field reads, is an error that names
// the field; a missing key keeps the field's default.
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

using Json = nlohmann::json;

/// A reference to a resource by its path; loaded when read from data.
template <class T>
struct Asset {
  // Kept even when the load fails, so saving writes the same path back instead of null.
  std::string path;
  std::shared_ptr<T> ptr;
  T* get() const { return ptr.get(); }
  T* operator->() const { return ptr.get(); }
  explicit operator bool() const { return ptr != nullptr; }
};

struct SerializeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// What references are resolved against while building, or written relative to while saving.
class SerializeContext {
 public:
  virtual ~SerializeContext() = default;
  /// Reading: the object at `path`, or nullptr.
  virtual GameObject* Resolve(const Json& reference) = 0;
  /// Writing: how to name `target` from here.
  virtual Json ReferenceTo(const GameObject* target) = 0;
  /// Reading: run after the whole tree exists.
  void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
  // Runs the queued lookups in the order they were added. A queued function must not call Defer,
  // because growing the vector would invalidate this loop.
  void RunDeferred() {
    for (auto& fn : deferred_) fn();
    deferred_.clear();
  }
  /// Reading: reports a reference that points nowhere (not fatal).
  std::function<void(const std::string& field, const std::string& message)> onWarning;
  /// Reading: loads a resource for an Asset<T> field.
  std::function<std::shared_ptr<void>(std::type_index, const std::string& path)> loadResource;

 private:
  std::vector<std::function<void()>> deferred_;
};

class Archive;

// Picks out plain structs with their own Serialize, which are stored as nested objects. Components
// are excluded, so a component can't be stored by value as a field.
template <class T>
concept SerializableRecord = requires(T& t, Archive& a) {
  t.Serialize(a);
}
&&!std::is_base_of_v<Component, T>;

// One archive covers one JSON object; each nested record gets its own, sharing the context. It
// holds the node by reference, so the node must outlive it.
class Archive {
 public:
  enum class Mode { Read, Write };
  Archive(Mode mode, Json& node, SerializeContext* context, std::string where)
      : mode_(mode), node_(node), context_(context), where_(std::move(where)) {}

  bool IsReading() const { return mode_ == Mode::Read; }
  bool Has(const char* key) const { return node_.is_object() && node_.contains(key); }
  const std::string& where() const { return where_; }
  Json& node() { return node_; }

  // Writing creates the key. Reading marks the key as used before looking for it, and leaves
  // `value` untouched when the key is missing or the node is no object.
  template <class T>
  void Field(const char* key, T& value) {
    if (mode_ == Mode::Write) {
      Write(node_[key], value);
      return;
    }
    used_.insert(key);
    if (!node_.is_object()) return;
    auto it = node_.find(key);
    if (it == node_.end()) return;
    Read(*it, value, where_ + "." + key);
  }

  /// Reading: keys present in the data that no Field() read.
  std::vector<std::string> UnusedKeys(const std::unordered_set<std::string>& ignore) const {
    // With data keys "health" and "speed" and a Field call for "health" alone, the result is
    // "speed", unless `ignore` lists it.
    std::vector<std::string> out;
    if (!node_.is_object()) return out;
    for (auto it = node_.begin(); it != node_.end(); ++it)
      if (!used_.count(it.key()) && !ignore.count(it.key())) out.push_back(it.key());
    return out;
  }

 private:
  [[noreturn]] static void Fail(const std::string& field, const std::string& expected, const Json& got) {
    std::string text = got.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    throw SerializeError(field + ": expected " + expected + ", got " + text);
  }

  // ---- reading ----
  void Read(const Json& j, bool& v, const std::string& f) {
    // Also accepts the integers 0 and 1; 2, 1.0 and the string "true" fail.
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1))
      v = j.get<int64_t>() == 1;
    else
      Fail(f, "true or false", j);
  }
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) void Read(const Json& j, T& v, const std::string& f) {
    // 3 and 3.0 are both accepted; 3.5 fails because its floor, 3, differs from it.
    if (j.is_number_integer()) {
      v = static_cast<T>(j.get<int64_t>());
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
      v = static_cast<T>(j.get<double>());
    } else {
      Fail(f, "a whole number", j);
    }
  }
  template <class T>
  requires std::is_floating_point_v<T>
  void Read(const Json& j, T& v, const std::string& f) {
    if (!j.is_number()) Fail(f, "a number", j);
    v = j.get<T>();
  }
  template <class T>
  requires std::is_enum_v<T>
  void Read(const Json& j, T& v, const std::string& f) {
    if (!j.is_number_integer()) Fail(f, "a whole number (enum value)", j);
    v = static_cast<T>(j.get<int64_t>());
  }
  void Read(const Json& j, std::string& v, const std::string& f) {
    if (!j.is_string()) Fail(f, "a string", j);
    v = j.get<std::string>();
  }
  // `out` needs room for N floats in a row. The vector overloads pass &v.x, so they rely on x, y,
  // z and w lying next to each other in that order.
  template <int N>
  void ReadFloats(const Json& j, float* out, const std::string& f, const char* what) {
    if (!j.is_array() || j.size() != N) Fail(f, what, j);
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) Fail(f, what, j);
      out[i] = j[i].get<float>();
    }
  }
  void Read(const Json& j, Vector2& v, const std::string& f) { ReadFloats<2>(j, &v.x, f, "[x, y]"); }
  void Read(const Json& j, Vector3& v, const std::string& f) { ReadFloats<3>(j, &v.x, f, "[x, y, z]"); }
  void Read(const Json& j, Vector4& v, const std::string& f) { ReadFloats<4>(j, &v.x, f, "[x, y, z, w]"); }
  void Read(const Json& j, Quaternion& q, const std::string& f) {
    float xyzw[4];
    ReadFloats<4>(j, xyzw, f, "a quaternion [x, y, z, w]");
    // The data keeps w last while the constructor takes it first: [0, 0, 0, 1] becomes
    // Quaternion(1, 0, 0, 0), no rotation.
    q = Quaternion(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
  }
  void Read(const Json& j, Color& c, const std::string& f);
  template <class T>
  void Read(const Json& j, std::vector<T>& v, const std::string& f) {
    if (!j.is_array()) Fail(f, "a list", j);
    v.clear();
    // Sized once before any element is read: a Ref element queues a lookup holding its own
    // address, which a later reallocation would leave dangling. For the same reason the list must
    // not be resized until RunDeferred has run.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) Read(j[i], v[i], f + "[" + std::to_string(i) + "]");
  }
  template <class T>
  void Read(const Json& j, Ref<T>& ref, const std::string& f) {
    ref.reset();
    if (j.is_null()) return;
    if (!j.is_string() && !j.is_object()) Fail(f, "an object path", j);
    if (!context_) return;
    SerializeContext* ctx = context_;
    // The JSON and field name are copied because this archive and its data may be gone when the
    // lookup runs. `ref` is captured by reference, so the object holding it must neither move nor
    // die before RunDeferred.
    ctx->Defer([ctx, &ref, j, f] {
      GameObject* go = ctx->Resolve(j);
      if (!go) {
        if (ctx->onWarning) ctx->onWarning(f, "no object at " + j.dump());
        return;
      }
      if constexpr (std::is_same_v<T, GameObject>) {
        ref = go;
      } else if constexpr (std::is_same_v<T, Transform>) {
        ref = go->transform();
      } else {
        ref = go->GetComponent<T>();
        if (!ref && ctx->onWarning) ctx->onWarning(f, "object " + j.dump() + " has no such component");
      }
    });
  }
  template <class T>
  void Read(const Json& j, Asset<T>& a, const std::string& f) {
    a.ptr.reset();
    a.path.clear();
    if (j.is_null()) return;
    if (!j.is_string()) Fail(f, "a resource path", j);
    a.path = j.get<std::string>();
    if (context_ && context_->loadResource) {
      // The cast from void is unchecked, so the loader must return an object that really is of the
      // type it was asked for by type_index.
      a.ptr = std::static_pointer_cast<T>(context_->loadResource(std::type_index(typeid(T)), a.path));
      if (!a.ptr && context_->onWarning) context_->onWarning(f, "no resource at \"" + a.path + "\"");
    }
  }
  template <SerializableRecord T>
  void Read(const Json& j, T& record, const std::string& f) {
    if (!j.is_object()) Fail(f, "an object", j);
    // The cast only satisfies the constructor, which takes a mutable node for writing; Field never
    // changes the node in Read mode.
    Archive nested(Mode::Read, const_cast<Json&>(j), context_, f);
    record.Serialize(nested);
    // Nested records are checked here; for the outermost object the caller has to use UnusedKeys
    // itself.
    auto unused = nested.UnusedKeys({});
    if (!unused.empty()) throw SerializeError(f + "." + unused.front() + ": unknown field");
  }

  // ---- writing ----
  static void Write(Json& j, bool v) { j = v; }
  template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) static void Write(Json& j, T v) { j = v; }
  template <class T>
  requires std::is_enum_v<T>
  static void Write(Json& j, T v) { j = static_cast<int64_t>(v); }
  static void Write(Json& j, const std::string& v) { j = v; }
  static void Write(Json& j, const Vector2& v) { j = Json::array({v.x, v.y}); }
  static void Write(Json& j, const Vector3& v) { j = Json::array({v.x, v.y, v.z}); }
  static void Write(Json& j, const Vector4& v) { j = Json::array({v.x, v.y, v.z, v.w}); }
  static void Write(Json& j, const Quaternion& q) { j = Json::array({q.x, q.y, q.z, q.w}); }
  static void Write(Json& j, const Color& c) { j = Json::array({c.r, c.g, c.b, c.a}); }
  template <class T>
  void Write(Json& j, std::vector<T>& v) {
    j = Json::array();
    for (auto& e : v) {
      Json item;
      Write(item, e);
      j.push_back(std::move(item));
    }
  }
  template <class T>
  void Write(Json& j, Ref<T>& ref) {
    // A component reference is saved as a reference to its game object, and the reader finds the
    // component again by T. An empty reference, or an archive without a context, writes null.
    T* t = ref.get();
    if (!t || !context_) {
      j = nullptr;
      return;
    }
    if constexpr (std::is_same_v<T, GameObject>)
      j = context_->ReferenceTo(t);
    else
      j = context_->ReferenceTo(t->gameObject());
  }
  template <class T>
  static void Write(Json& j, const Asset<T>& a) {
    if (a.path.empty())
      j = nullptr;
    else
      j = a.path;
  }
  template <SerializableRecord T>
  void Write(Json& j, T& record) {
    // Made an object first, so a record with no fields is written as {} rather than null, which
    // the reader would reject.
    j = Json::object();
    Archive nested(Mode::Write, j, context_, where_);
    record.Serialize(nested);
  }

  Mode mode_;
  Json& node_;
  SerializeContext* context_;
  std::string where_;
  std::unordered_set<std::string> used_;
};

/// Component types that data may name. Each module registers its own types at start-up.
class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <class T>
  void Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    Entry e;
    e.name = name;
    e.isTransform = std::is_base_of_v<Transform, T>;
    e.create = [] {
      auto c = std::make_unique<T>();
      // The mask is worked out from the concrete type, which is no longer known once the pointer
      // becomes a Component.
      SetCallbacks(*c, CallbackMaskOf<T>::Get());
      return std::unique_ptr<Component>(std::move(c));
    };
    Add(std::type_index(typeid(T)), std::move(e));
  }

  /// A new, unattached component of the named type, or nullptr for an unknown name.
  std::unique_ptr<Component> Create(const std::string& name) const;
  bool IsTransformType(const std::string& name) const;
  bool Has(const std::string& name) const;
  const std::string* NameOf(std::type_index type) const;

 private:
  struct Entry {
    std::string name;
    bool isTransform = false;
    std::function<std::unique_ptr<Component>()> create;
  };
  static void SetCallbacks(Component& c, unsigned mask);
  void Add(std::type_index type, Entry entry);
  std::unordered_map<std::string, Entry> byName_;
  std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
