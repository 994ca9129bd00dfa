#pragma once
// The engine's one multicast callback. Every "several listeners of one callback" in engine, kits
// and game is a Signal (UI control events, scene notifications, the kits' activities, each name of
// the game's event bus).
//
//   Signal<int> changed{"Health.changed"};
//   ListenerToken t = changed.AddListener([](int v) { ... }, "hud bar");
//   changed.Invoke(42);
//   changed.RemoveListener(t);
//
// Rules:
//  - Raising allocates nothing: listeners are called in place, in the order they were added.
//  - A listener that throws is caught and logged as an error naming the signal, its owner object
//    and the listener (its name, or its token); the other listeners still run.
//  - Listeners added while a raise runs join when the outermost raise ends (they run from the next).
//  - Removal: Immediate (default) means a listener removed during a raise is not called again, even
//    later in that raise; AfterRaise keeps the raise's starting set (a snapshot), so a listener
//    removed by an earlier one in the same raise still runs this time.
//  - Tokens are unique in the process, never 0, so a token can never remove another signal's listener.
//  - Main thread only. Destroying a signal while it raises is not allowed.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;

using ListenerToken = uint64_t;  ///< 0 is never a valid token

/// A fresh token, unique in the process; for owners that keep listener-like entries of their own.
ListenerToken NextListenerToken();

enum class SignalRemoval : uint8_t { Immediate, AfterRaise };

/// What the typed Signal shares: tokens, removal, the raise bookkeeping and the error report.
class SignalCore {
 public:
  /// How a listener's failure is written (`error` is nullptr for an exception of no standard type);
  /// the default names signal, owner and listener.
  using Reporter = void (*)(const SignalCore& signal, ListenerToken token, const std::string& listenerName,
                            const std::exception* error);

  explicit SignalCore(const char* label, const Component* owner, SignalRemoval removal)
      : label_(label ? label : "signal"), owner_(owner), removal_(removal) {}
  virtual ~SignalCore() = default;
  SignalCore(const SignalCore&) = delete;
  SignalCore& operator=(const SignalCore&) = delete;

  /// False when no listener has this token (or it was removed already).
  bool RemoveListener(ListenerToken token);
  void RemoveAllListeners();
  /// Listeners that would run on the next raise.
  size_t listenerCount() const;
  bool empty() const { return listenerCount() == 0; }

  const char* label() const { return label_; }
  const Component* owner() const { return owner_; }
  /// Replaces how failures are logged (the game's bus logs the failure's text alone).
  void SetReporter(Reporter reporter) { reporter_ = reporter; }
  /// The default report: "Exception in listener <name|#token> of <label> on '<path>': <what>".
  static void DefaultReport(const SignalCore& signal, ListenerToken token, const std::string& listenerName,
                            const std::exception* error);

 protected:
  struct Entry {
    ListenerToken token = 0;
    bool removed = false;
    uint64_t removedAtRaise = 0;  ///< the raise serial when it was removed
    std::string name;
  };
  // The typed part keeps its callables beside these entries, index for index.
  virtual void EraseCallable(size_t index) = 0;
  virtual void AdoptPending() = 0;

  /// Opens a raise; returns its serial.
  uint64_t BeginRaise() {
    ++depth_;
    return ++raiseSerial_;
  }
  void EndRaise();
  bool Runs(const Entry& e, uint64_t serial) const {
    return !e.removed || (removal_ == SignalRemoval::AfterRaise && e.removedAtRaise >= serial);
  }
  void Report(ListenerToken token, const std::string& name, const std::exception* error) const {
    (reporter_ ? reporter_ : &DefaultReport)(*this, token, name, error);
  }
  bool raising() const { return depth_ > 0; }
  void Compact();

  std::vector<Entry> entries_;
  std::vector<Entry> pendingEntries_;  ///< added during a raise

 private:
  const char* label_;
  const Component* owner_;
  SignalRemoval removal_;
  Reporter reporter_ = nullptr;
  uint64_t raiseSerial_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

template <class... Args>
class Signal final : public SignalCore {
 public:
  using Function = std::function<void(Args...)>;

  /// `label` (a string literal: it is kept, not copied) and `owner` only name the signal in error reports.
  explicit Signal(const char* label = "signal", const Component* owner = nullptr,
                  SignalRemoval removal = SignalRemoval::Immediate)
      : SignalCore(label, owner, removal) {}

  /// Adds a listener; an empty function adds nothing and returns 0. `name` appears in error reports.
  ListenerToken AddListener(Function fn, std::string name = {}) {
    if (!fn) return 0;
    Entry e;
    e.token = NextListenerToken();
    e.name = std::move(name);
    if (raising()) {
      pendingEntries_.push_back(std::move(e));
      pending_.push_back(std::move(fn));
      return pendingEntries_.back().token;
    }
    entries_.push_back(std::move(e));
    calls_.push_back(std::move(fn));
    return entries_.back().token;
  }

  /// Calls the listeners with `args` (copied to each listener as its parameters say).
  void Invoke(Args... args) {
    if (entries_.empty()) return;
    const uint64_t serial = BeginRaise();
    const size_t n = entries_.size();  // adds wait in pending_, so nothing moves under a running call
    for (size_t i = 0; i < n; ++i) {
      if (!Runs(entries_[i], serial)) continue;
      try {
        calls_[i](args...);
      } catch (const std::exception& e) {
        Report(entries_[i].token, entries_[i].name, &e);
      } catch (...) {
        Report(entries_[i].token, entries_[i].name, nullptr);
      }
    }
    EndRaise();
  }

 private:
  void EraseCallable(size_t index) override { calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(index)); }
  void AdoptPending() override {
    for (auto& fn : pending_) calls_.push_back(std::move(fn));
    pending_.clear();
  }

  std::vector<Function> calls_;
  std::vector<Function> pending_;
};

}  // namespace engine
