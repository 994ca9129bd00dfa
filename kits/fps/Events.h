#pragma once
// The three kinds of entries of the player's event handler:
//   Activity  a state that starts and stops ("Attack", "Reload", "Zoom", "Dead"), with start
//             conditions, a next allowed start time and start/stop listeners.
//   Value<T>  a typed getter/setter bound by the component that owns the data
//             ("CurrentWeaponAmmoCount", "Health"), with listeners called on Set.
//   Attempt   a request that reports whether it was carried out ("SetWeaponByName", "AutoReload").
// The kit's components bind them; game code starts, reads, sets and tries them and listens.
// Listeners and conditions are identified by the id their Add returns. Times are scaled game
// seconds (engine::Time::time()).
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kits::fps {

namespace detail {
template <class Fn>
class Slots {
 public:
  void Add(int id, Fn fn) { slots_.push_back({id, std::move(fn)}); }
  bool Remove(int id) {
    return std::erase_if(slots_, [id](const Slot& s) { return s.id == id; }) > 0;
  }
  /// Calls every slot; slots added or removed meanwhile take effect from the next call.
  template <class... A>
  void Call(A&&... args) const {
    if (slots_.empty()) return;
    auto copy = slots_;
    for (auto& s : copy) s.fn(args...);
  }
  /// True when every slot returns true.
  bool All() const {
    for (auto& s : slots_)
      if (!s.fn()) return false;
    return true;
  }
  bool empty() const { return slots_.empty(); }

 private:
  struct Slot {
    int id;
    Fn fn;
  };
  std::vector<Slot> slots_;
};
}  // namespace detail

class Activity {
 public:
  explicit Activity(std::string name) : name_(std::move(name)) {}
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;

  const std::string& name() const { return name_; }
  bool Active() const { return active_; }

  /// Starts when not blocked (now >= NextAllowedStartTime) and every start condition agrees.
  /// True when the activity is running afterwards (already active counts, without a new start).
  bool TryStart();
  /// Starts regardless of conditions and the allowed start time.
  void Start();
  /// Stops when active; either way no start is allowed for `blockStartSeconds` from now.
  void Stop(float blockStartSeconds = 0.0f);

  /// Scaled game time before which TryStart refuses.
  double NextAllowedStartTime() const { return nextAllowedStart_; }
  void SetNextAllowedStartTime(double t) { nextAllowedStart_ = t; }
  /// Scaled game time of the last start.
  double startTime() const { return startTime_; }

  // Ids are unique within the activity, across conditions and both listener kinds.
  int AddStartCondition(std::function<bool()> condition) {
    conditions_.Add(++lastId_, std::move(condition));
    return lastId_;
  }
  int AddStartListener(std::function<void()> fn) {
    onStart_.Add(++lastId_, std::move(fn));
    return lastId_;
  }
  int AddStopListener(std::function<void()> fn) {
    onStop_.Add(++lastId_, std::move(fn));
    return lastId_;
  }
  /// Removes a condition or listener by id; false when no such id.
  bool Remove(int id) { return conditions_.Remove(id) || onStart_.Remove(id) || onStop_.Remove(id); }

 private:
  std::string name_;
  bool active_ = false;
  double nextAllowedStart_ = 0.0;
  double startTime_ = 0.0;
  int lastId_ = 0;
  detail::Slots<std::function<bool()>> conditions_;
  detail::Slots<std::function<void()>> onStart_, onStop_;
};

template <class T>
class Value {
 public:
  explicit Value(std::string name) : name_(std::move(name)) {}
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  const std::string& name() const { return name_; }
  /// The owner's value; T{} while nobody is bound.
  T Get() const { return getter_ ? getter_() : T{}; }
  /// Hands the value to the owner, then tells the listeners what it reads as now. Ignored (no
  /// listeners) for a read-only value or while nobody is bound.
  void Set(const T& value) {
    if (!setter_) return;
    setter_(value);
    T now = Get();
    listeners_.Call(now);
  }
  bool bound() const { return static_cast<bool>(getter_); }
  bool writable() const { return static_cast<bool>(setter_); }

  /// The owner binds; an empty setter makes the value read-only.
  void Bind(std::function<T()> getter, std::function<void(const T&)> setter = {}) {
    getter_ = std::move(getter);
    setter_ = std::move(setter);
  }
  void Unbind() {
    getter_ = {};
    setter_ = {};
  }
  int AddListener(std::function<void(const T&)> fn) {
    listeners_.Add(++lastId_, std::move(fn));
    return lastId_;
  }
  bool RemoveListener(int id) { return listeners_.Remove(id); }

 private:
  std::string name_;
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
  int lastId_ = 0;
  detail::Slots<std::function<void(const T&)>> listeners_;
};

template <class Signature>
class Attempt;

/// A request with arguments; Try returns false while nobody is bound.
template <class... Args>
class Attempt<bool(Args...)> {
 public:
  explicit Attempt(std::string name) : name_(std::move(name)) {}
  Attempt(const Attempt&) = delete;
  Attempt& operator=(const Attempt&) = delete;

  const std::string& name() const { return name_; }
  bool Try(Args... args) const { return fn_ ? fn_(args...) : false; }
  bool bound() const { return static_cast<bool>(fn_); }
  void Bind(std::function<bool(Args...)> fn) { fn_ = std::move(fn); }
  void Unbind() { fn_ = {}; }

 private:
  std::string name_;
  std::function<bool(Args...)> fn_;
};

}  // namespace kits::fps
