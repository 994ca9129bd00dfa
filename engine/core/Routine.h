#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.5f);      // scaled game time; never ends while the time scale is 0
//     co_await WaitForSecondsRealtime(1); // real time
//     co_await NextFrame{};               // after the next frame's Update
//     co_await EndOfFrame{};              // after this frame's LateUpdate and render
//     co_await WaitUntil([&] { return ready; });
//     co_await OtherRoutine();            // runs a nested routine to its end
//   }
//   auto handle = StartCoroutine(Blink());
//
// A routine runs at once up to its first wait. Waits end after Update, at the earliest on the
// next frame (EndOfFrame: the same frame). Routines stop with StopCoroutine, when their owner is
// destroyed, and when the owner's object becomes inactive; a stopped routine never resumes.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    bool failed = false;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine from another runs it as a nested step.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };

struct RoutineState {
  uint64_t id = 0;
  Ref<Component> owner;
  const Component* ownerRaw = nullptr;
  const GameObject* ownerObject = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> current;
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  int64_t frame = 0;  ///< frame in which the wait began
  std::function<bool()> predicate;
  bool stopped = false;
  bool running = false;
  bool finished = false;
};

namespace detail {
/// Registers the wait on the routine's state; called from every awaitable.
void BeginWait(RoutineState* state, std::coroutine_handle<> frame, WaitKind kind, double amount,
               std::function<bool()> predicate = {});
}  // namespace detail

template <WaitKind K>
struct WaitAwaiter {
  double amount = 0.0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::BeginWait(h.promise().state, h, K, amount, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time.
inline WaitAwaiter<WaitKind::Seconds> WaitForSeconds(float seconds) { return {seconds, {}}; }
/// Waits `seconds` of real time, whatever the time scale.
inline WaitAwaiter<WaitKind::Realtime> WaitForSecondsRealtime(float seconds) { return {seconds, {}}; }
/// Waits until `predicate` is true, checked once a frame after Update.
inline WaitAwaiter<WaitKind::Until> WaitUntil(std::function<bool()> predicate) { return {0.0, std::move(predicate)}; }
inline WaitAwaiter<WaitKind::Until> WaitWhile(std::function<bool()> predicate) {
  return {0.0, [p = std::move(predicate)] { return !p(); }};
}
struct NextFrame : WaitAwaiter<WaitKind::NextFrame> {};
struct EndOfFrame : WaitAwaiter<WaitKind::EndOfFrame> {};

/// Identifies a started routine; stays valid (and harmless) after the routine ends.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct TimeState;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time);
  ~RoutineScheduler();

  /// Runs `routine` up to its first wait, owned by `owner`. Refused (logged) on an inactive object.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllForComponent(const Component* owner);
  void StopAllForObject(const GameObject* object);
  bool IsRunning(RoutineHandle handle) const;
  size_t ActiveCount() const;

  void RunAfterUpdate();
  void RunEndOfFrame();
  /// Frees the frames of every routine (engine shutdown).
  void Clear();

 private:
  friend void detail::BeginWait(RoutineState*, std::coroutine_handle<>, WaitKind, double, std::function<bool()>);
  void Resume(RoutineState& s);
  void Sweep();

  const TimeState& time_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
