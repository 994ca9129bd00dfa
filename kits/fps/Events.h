#pragma once
// The three kinds of entries of the player's event handler:
//   Activity  a state that starts and stops ("Attack", "Reload", "Zoom", "Dead"), with start
//             conditions, a next allowed start time and start/stop listeners.
//   Value<T>  a typed getter/setter bound by the component that owns the data
//             ("CurrentWeaponAmmoCount", "Health"), with listeners called on Set.
//   Attempt   a request that reports whether it was carried out ("SetWeaponByName", "AutoReload").
// The kit's components bind them; game code starts, reads, sets and tries them and listens.
// Listeners and conditions are identified by the token their Add returns (unique in the
// process). Listeners are engine Signals: one that throws is logged and the others still run;
// listeners added or removed while they are called take effect from the next call. Times are
// scaled game seconds (engine::Time::time()).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"

namespace kits::fps {

using engine::ListenerToken;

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

  ListenerToken AddStartCondition(std::function<bool()> condition);
  ListenerToken AddStartListener(std::function<void()> fn) { return onStart_.AddListener(std::move(fn)); }
  ListenerToken AddStopListener(std::function<void()> fn) { return onStop_.AddListener(std::move(fn)); }
  /// Removes a condition or listener by token; false when this activity has no such token.
  bool Remove(ListenerToken token);

 private:
  /// True when every condition agrees; a condition that throws is logged and counts as a no.
  bool ConditionsAgree() const;

  struct Condition {
    ListenerToken token;
    std::function<bool()> fn;
  };
  std::string name_;
  bool active_ = false;
  double nextAllowedStart_ = 0.0;
  double startTime_ = 0.0;
  std::vector<Condition> conditions_;
  // Named after the activity (name_ is set first and never changes) so a failing listener says whose it is.
  engine::Signal<> onStart_{name_.c_str(), nullptr, engine::SignalRemoval::AfterRaise};
  engine::Signal<> onStop_{name_.c_str(), nullptr, engine::SignalRemoval::AfterRaise};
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
    const T now = Get();
    listeners_.Invoke(now);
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
  ListenerToken AddListener(std::function<void(const T&)> fn) { return listeners_.AddListener(std::move(fn)); }
  bool RemoveListener(ListenerToken token) { return listeners_.RemoveListener(token); }

 private:
  std::string name_;
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
  engine::Signal<const T&> listeners_{name_.c_str(), nullptr, engine::SignalRemoval::AfterRaise};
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
