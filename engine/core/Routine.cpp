/*
 * Runs coroutines as timed routines and decides when each continues. Start takes over a
 * coroutine's frame and resumes it at once; a co_await on a wait lands in BeginWait, which records
 * the innermost frame and the wait on the shared RoutineState. Resume then puts the wait on the
 * clock, and RunAfterUpdate or RunEndOfFrame resumes the routine when it is due. Stopping only
 * sets a flag: Sweep destroys the frames, and does so only while depth_ is 0, when no routine is
 * being resumed.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

std::string OwnerDescription(const RoutineState* s) {
  if (!s) return "a routine";
  if (Component* c = s->owner.get()) return "a routine of " + c->TypeName() + " on '" + c->transform()->GetPath() + "'";
  return "a routine of a destroyed component";
}
}  // namespace

// ---- Routine ------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Gives the nested routine the parent's state, so its waits are recorded on the same routine.
// Returning its handle switches to it directly, without a deeper call stack.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  handle_.promise().state = parent.promise().state;
  handle_.promise().parent = parent;
  return handle_;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent && !p.failed) {
    if (p.state) p.state->current = p.parent;
    return p.parent;
  }
  // When a nested routine throws, its parent stays suspended and root.done() stays false, so the
  // whole routine is marked finished here. The exception is logged and doesn't reach the parent.
  if (p.failed && p.state) p.state->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Error, "Exception in " + OwnerDescription(state) + ": " + e.what());
  } catch (...) {
    Log::Write(LogLevel::Error, "Exception in " + OwnerDescription(state));
  }
}

namespace detail {
void BeginWait(RoutineState* state, std::coroutine_handle<> frame, WaitKind kind, double amount,
               std::function<bool()> predicate) {
  if (!state) return;
  state->current = frame;
  state->kind = kind;
  state->predicate = std::move(predicate);
  state->until = amount;  // made absolute by the scheduler, which knows the clock
  // A negative frame marks a wait that Resume has yet to put on the clock.
  state->frame = -1;
}
}  // namespace detail

// ---- RoutineScheduler ---------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Resume(RoutineState& s) {
  s.running = true;
  s.kind = WaitKind::None;
  ++depth_;
  s.current.resume();
  --depth_;
  s.running = false;
  if (s.root.done()) s.finished = true;
  if (!s.finished && s.kind != WaitKind::None && s.frame < 0) {
    // The wait just began: turn its amount into an absolute time on the right clock.
    s.frame = time_.frameCount;
    // WaitForSeconds(0.5f) begun at time 10.0 gets until = 10.5.
    if (s.kind == WaitKind::Seconds) s.until += time_.time;
    if (s.kind == WaitKind::Realtime) s.until += time_.realtimeSinceStartup;
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Log::Write(LogLevel::Error, std::string("Routine not started: the object '") +
                                    (owner && owner->transform() ? owner->transform()->GetPath() : "?") +
                                    "' is inactive or gone");
    // Release made this function the frame's owner, so a refused routine must be destroyed here.
    h.destroy();
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  state->id = nextId_++;
  state->owner = owner;
  state->ownerRaw = owner;
  state->ownerObject = owner->gameObject();
  state->root = h;
  state->current = h;
  h.promise().state = state.get();
  RoutineState& s = *state;
  routines_.push_back(std::move(state));
  Resume(s);
  // A routine without waits has already finished and Sweep may free its state, so the id is copied
  // first.
  RoutineHandle handle{s.id};
  if (depth_ == 0) Sweep();
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  // A routine may stop itself: it runs on to its next wait and isn't resumed from there. Ids start
  // at 1, so an empty handle matches nothing.
  for (auto& s : routines_)
    if (s->id == handle.id) s->stopped = true;
  if (depth_ == 0) Sweep();
}

void RoutineScheduler::StopAllForComponent(const Component* owner) {
  for (auto& s : routines_)
    if (s->ownerRaw == owner) s->stopped = true;
  if (depth_ == 0) Sweep();
}

void RoutineScheduler::StopAllForObject(const GameObject* object) {
  for (auto& s : routines_)
    if (s->ownerObject == object) s->stopped = true;
  if (depth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (auto& s : routines_)
    if (s->id == handle.id) return !s->stopped && !s->finished;
  return false;
}

size_t RoutineScheduler::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->stopped && !s->finished; }));
}

void RoutineScheduler::RunAfterUpdate() {
  const size_t n = routines_.size();  // routines started now wait for the next pass
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *routines_[i];
    if (s.stopped || s.finished || s.running) continue;
    if (!s.owner) {
      s.stopped = true;
      continue;
    }
    bool ready = false;
    switch (s.kind) {
      // The frame test makes even a zero wait last until the next frame: begun in frame 100, it
      // ends in frame 101 at the earliest.
      case WaitKind::Seconds: ready = s.frame < time_.frameCount && time_.time >= s.until; break;
      case WaitKind::Realtime: ready = s.frame < time_.frameCount && time_.realtimeSinceStartup >= s.until; break;
      case WaitKind::NextFrame: ready = s.frame < time_.frameCount; break;
      case WaitKind::Until:
        if (s.frame < time_.frameCount) {
          try {
            ready = !s.predicate || s.predicate();
          } catch (const std::exception& e) {
            Log::Write(LogLevel::Error, "Exception in the condition of " + OwnerDescription(&s) + ": " + e.what());
            s.stopped = true;
          }
        }
        break;
      case WaitKind::EndOfFrame:
      case WaitKind::None: break;
    }
    if (ready && !s.stopped) Resume(*routines_[i]);
  }
  Sweep();
}

void RoutineScheduler::RunEndOfFrame() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *routines_[i];
    // There is no frame test here, so a wait begun in this frame's Update ends in the same frame.
    if (s.stopped || s.finished || s.running || s.kind != WaitKind::EndOfFrame) continue;
    if (!s.owner) {
      s.stopped = true;
      continue;
    }
    Resume(s);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (depth_ > 0) return;
  auto dead = [](const std::unique_ptr<RoutineState>& s) { return (s->stopped || s->finished) && !s->running; };
  // Destroying a frame runs destructors of its locals, which may stop other routines: collect first.
  std::vector<std::unique_ptr<RoutineState>> gone;
  for (auto& s : routines_)
    if (dead(s)) gone.push_back(std::move(s));
  routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
  for (auto& s : gone) {
    // With depth_ raised, a destructor that stops another routine only marks it, and a later Sweep
    // frees it. Destroying the root also frees a routine nested by co_await OtherRoutine(),
    // because that Routine object lives in the awaiting frame.
    ++depth_;
    s->root.destroy();
    --depth_;
  }
}

void RoutineScheduler::Clear() {
  // All are marked before any frame is destroyed, so destructors of locals see IsRunning return
  // false for them.
  for (auto& s : routines_) s->stopped = true;
  depth_ = 0;
  Sweep();
}

}  // namespace engine
