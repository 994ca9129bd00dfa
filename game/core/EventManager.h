#pragma once
// The game's one string-keyed event bus, reached only through EventDispatcher:
//
//   auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
//   bus.AddEventListener(EventStringEnum::OnMoneyNumChanged, this, &MainMenu::OnMoneyChanged);
//   bus.TriggerEvent(EventStringEnum::OnMoneyNumChanged, oldMoney);
//   bus.RemoveEventListener(EventStringEnum::OnMoneyNumChanged, this, &MainMenu::OnMoneyChanged);
//
// Listeners take 0 to 4 arguments; an event's argument types are fixed by the first listener
// added while its entry is empty. Argument types are compared after removing const and
// references, with string literals counted as std::string, so `void(const std::string&)` and
// TriggerEvent(name, "text") match; no other conversion is made (an int is not a float).
//
// Identity for removal (what "the same listener" means):
//  - (owner, member function): screens use this form. Removing with the same pair removes the
//    last registration of that pair. When the owner is an engine Object (every component), the
//    bus holds it weakly: a listener whose owner has been destroyed is skipped, never called.
//  - a plain function pointer: removed by the same pointer.
//  - any other callable (lambda, std::function): keep the returned ListenerToken and remove
//    with it; a callable has no equality of its own.
// Every form returns a token, so any listener can also be removed by its token.
//
// Each name's listeners are an engine Signal (engine/core/Signal.h) raised as a snapshot:
// listeners added or removed by a listener take effect from the next raise. A listener that
// throws is logged as an error (the failure's text) and the remaining listeners still run.
// Raising allocates nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <typeindex>
#include <utility>

#include "engine/core/Signal.h"
#include "game/core/GameCommon.h"

namespace game {

/// Misuse of the bus: a listener or arguments of another signature than the event's.
struct EventException : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The argument types of a listener, as compared by the bus.
struct EventSignature {
  std::type_index type;
  std::string name;  ///< e.g. "Callback<int, string>", used in error texts
};

namespace detail {

template <class T>
using EventArgT =
    std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>,
                       std::string, std::remove_cvref_t<T>>;

std::string EventTypeName(std::type_index type);

template <class... A>
const EventSignature& SignatureOf() {
  static const EventSignature signature = [] {
    std::string name = "Callback";
    if constexpr (sizeof...(A) > 0) {
      name += "<";
      bool first = true;
      ((name += (first ? "" : ", ") + EventTypeName(typeid(A)), first = false), ...);
      name += ">";
    }
    return EventSignature{std::type_index(typeid(void (*)(A...))), name};
  }();
  return signature;
}

template <class F>
struct CallableArgs : CallableArgs<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct CallableArgs<R (C::*)(A...) const> {
  template <template <class...> class T>
  using Apply = T<A...>;
};
template <class C, class R, class... A>
struct CallableArgs<R (C::*)(A...)> {
  template <template <class...> class T>
  using Apply = T<A...>;
};

template <class A>
decltype(auto) NormaliseArg(A&& a) {
  if constexpr (std::is_same_v<std::decay_t<A>, const char*> || std::is_same_v<std::decay_t<A>, char*>)
    return std::string(a);
  else
    return std::forward<A>(a);
}

}  // namespace detail

/// Names one registration; valid (and harmless) after the listener was removed.
struct ListenerToken {
  uint64_t id = 0;
  const EventSignature* signature = nullptr;
  explicit operator bool() const { return id != 0; }
};

class EventManager {
 public:
  /// One registration under an event name: what removal by (owner, method) compares.
  struct Registration {
    uint64_t id = 0;              ///< the engine signal's listener token
    const void* owner = nullptr;  ///< the target object (nullptr: none)
    std::string method;           ///< the member or function pointer's bytes
  };
  /// The listeners of one name: an engine Signal of the entry's signature, with each listener's identity.
  struct Entry {
    std::shared_ptr<engine::SignalCore> signal;  ///< a Signal<const A&...> of `fixed`; kept by a raise
    const EventSignature* fixed = nullptr;
    std::vector<Registration> registrations;  ///< in the order added
    bool empty() const { return registrations.empty(); }
    size_t size() const { return registrations.size(); }
    /// The signature fixed by the listeners held now; nullptr when empty.
    const EventSignature* signature() const { return empty() ? nullptr : fixed; }
  };
  using EventDictionary = std::map<std::string, Entry, std::less<>>;

  EventManager() = default;
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  // --- Adding -------------------------------------------------------------------------------
  template <class T, class... P>
  ListenerToken AddEventListener(std::string_view eventCode, T* owner, void (T::*method)(P...)) {
    Registration r{0, static_cast<const void*>(owner), MethodKey(method)};
    if constexpr (std::is_base_of_v<Object, T>) {
      return Append<detail::EventArgT<P>...>(eventCode, std::move(r),
                                             [ref = Ref<T>(owner), method, code = std::string(eventCode),
                                              warned = false](const detail::EventArgT<P>&... a) mutable {
                                               if (T* target = ref.get())
                                                 (target->*method)(a...);
                                               else
                                                 WarnDead(code, warned);
                                             });
    } else {
      return Append<detail::EventArgT<P>...>(
          eventCode, std::move(r), [owner, method](const detail::EventArgT<P>&... a) { (owner->*method)(a...); });
    }
  }

  template <class... P>
  ListenerToken AddEventListener(std::string_view eventCode, void (*function)(P...)) {
    return Append<detail::EventArgT<P>...>(eventCode, Registration{0, nullptr, MethodKey(function)},
                                           [function](const detail::EventArgT<P>&... a) { function(a...); });
  }

  /// A lambda or std::function; remove it with the returned token.
  template <class F>
  requires(!std::is_pointer_v<std::decay_t<F>>) ListenerToken
      AddEventListener(std::string_view eventCode, F&& listener) {
    using Adder = typename detail::CallableArgs<std::decay_t<F>>::template Apply<CallableAdder>;
    return Adder::Add(*this, eventCode, std::forward<F>(listener));
  }

  // --- Removing -----------------------------------------------------------------------------
  template <class T, class... P>
  void RemoveEventListener(std::string_view eventCode, T* owner, void (T::*method)(P...)) {
    const EventSignature& signature = detail::SignatureOf<detail::EventArgT<P>...>();
    if (!CheckIsCanRemoveListener(eventCode, signature)) return;
    RemoveLast(eventCode, static_cast<const void*>(owner), MethodKey(method));
  }
  template <class... P>
  void RemoveEventListener(std::string_view eventCode, void (*function)(P...)) {
    const EventSignature& signature = detail::SignatureOf<detail::EventArgT<P>...>();
    if (!CheckIsCanRemoveListener(eventCode, signature)) return;
    RemoveLast(eventCode, nullptr, MethodKey(function));
  }
  void RemoveEventListener(std::string_view eventCode, ListenerToken token);

  // --- Raising ------------------------------------------------------------------------------
  /// Calls every listener of `eventCode` with the arguments; nothing happens without listeners.
  /// Throws EventException when the arguments do not match the event's listeners.
  template <class... Args>
  void TriggerEvent(std::string_view eventCode, Args&&... args) {
    static_assert(sizeof...(Args) <= 4, "events carry at most four arguments");
    Raise<detail::EventArgT<Args>...>(eventCode, detail::NormaliseArg(std::forward<Args>(args))...);
  }

  /// True when the name has an entry, even one whose listeners were all removed.
  bool IsContainsEvent(std::string_view eventCode) const { return eventDict_.find(eventCode) != eventDict_.end(); }
  /// Removes every entry and listener.
  void Clear() { eventDict_.clear(); }
  const EventDictionary& EventDict() const { return eventDict_; }

  /// Makes sure the name has an entry; throws when it holds listeners of another signature.
  void CheckAnd_AddNewListener(std::string_view eventCode, const EventSignature& signature);
  /// False when the name has no entry; throws when it holds listeners of another signature.
  bool CheckIsCanRemoveListener(std::string_view eventCode, const EventSignature& signature);

 private:
  template <class... A>
  struct CallableAdder {
    template <class F>
    static ListenerToken Add(EventManager& bus, std::string_view eventCode, F&& listener) {
      return bus.Append<detail::EventArgT<A>...>(
          eventCode, Registration{},
          [fn = std::decay_t<F>(std::forward<F>(listener))](const detail::EventArgT<A>&... a) mutable { fn(a...); });
    }
  };

  /// The signal of one name, with the name it reports failures under (kept beside it, since a
  /// raise may outlive the entry when a listener clears the bus).
  template <class... A>
  struct Channel {
    explicit Channel(std::string_view code)
        : name(code), signal(name.c_str(), nullptr, engine::SignalRemoval::AfterRaise) {
      signal.SetReporter(&ReportListenerFailure);
    }
    std::string name;
    engine::Signal<const A&...> signal;
  };

  template <class... A, class F>
  ListenerToken Append(std::string_view eventCode, Registration registration, F&& call) {
    const EventSignature& signature = detail::SignatureOf<A...>();
    CheckAnd_AddNewListener(eventCode, signature);
    Entry& entry = eventDict_.find(eventCode)->second;  // CheckAnd_AddNewListener made it
    if (!entry.signal || entry.fixed->type != signature.type) {
      // First listener since the entry was empty: it fixes the signature.
      auto channel = std::make_shared<Channel<A...>>(eventCode);
      entry.signal = std::shared_ptr<engine::SignalCore>(channel, &channel->signal);
      entry.fixed = &signature;
    }
    auto& typed = static_cast<engine::Signal<const A&...>&>(*entry.signal);
    registration.id = typed.AddListener(std::forward<F>(call));
    entry.registrations.push_back(std::move(registration));
    return ListenerToken{entry.registrations.back().id, &signature};
  }

  template <class M>
  static std::string MethodKey(M method) {
    std::string key(typeid(M).name());
    key.append(reinterpret_cast<const char*>(&method), sizeof(M));
    return key;
  }

  template <class... A>
  void Raise(std::string_view eventCode, const A&... args) {
    CheckMainThread();
    auto it = eventDict_.find(eventCode);
    if (it == eventDict_.end() || it->second.empty()) return;
    const EventSignature& given = detail::SignatureOf<A...>();
    if (it->second.fixed->type != given.type)
      throw EventException(TriggerMismatchText(eventCode, *it->second.fixed, {detail::EventTypeName(typeid(A))...}));
    // Held for the raise: a listener may clear the bus or empty this entry meanwhile.
    std::shared_ptr<engine::SignalCore> signal = it->second.signal;
    static_cast<engine::Signal<const A&...>&>(*signal).Invoke(args...);
  }

  static void CheckMainThread();
  void RemoveLast(std::string_view eventCode, const void* owner, const std::string& method);
  static std::string TriggerMismatchText(std::string_view eventCode, const EventSignature& needed,
                                         const std::vector<std::string>& given);
  static void WarnDead(const std::string& eventCode, bool& warned);
  static void ReportListenerFailure(const engine::SignalCore& signal, engine::ListenerToken token,
                                    const std::string& listenerName, const std::exception* error);

  EventDictionary eventDict_;
};

/// Components that group their registrations implement these two.
class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual void RegisterEvent() = 0;
  virtual void UnRegisterEvent() = 0;
};

/// The process-wide access point to the bus; both are created on first use and live for the process.
class EventDispatcher {
 public:
  static EventDispatcher& GetInstance();
  EventManager& GetEventManagerInstance();

 private:
  EventDispatcher() = default;
  static EventDispatcher* instacne;  ///< never freed: listeners may be removed during shutdown
  EventManager* eventManagerInstance = nullptr;
};

}  // namespace game
