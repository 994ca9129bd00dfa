/*
 * Holds the non-template half of the event bus: signature checks, removal, error texts and the
 * lazily created instances. Adding and removing both check the signature first, so a mismatch
 * throws before any listener changes. Removal then takes the listener out of the signal and out of
 * the entry's registrations together; the two must stay in step, because an empty registration
 * list is what lets a name take a new signature. The entry itself stays in the dictionary until
 * the bus is cleared.
 */
#include "game/core/EventManager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"

namespace game {

namespace detail {

std::string EventTypeName(std::type_index type) {
  if (type == typeid(int)) return "int";
  if (type == typeid(float)) return "float";
  if (type == typeid(double)) return "double";
  if (type == typeid(bool)) return "bool";
  if (type == typeid(std::string)) return "string";
  int status = 0;
  // The demangler allocates its result with malloc, so it is copied into a string and then freed;
  // on failure the raw type name is used and free receives a null pointer, which is harmless.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

}  // namespace detail

namespace {

std::string MismatchText(const char* verb, std::string_view eventCode, const EventSignature& stored,
                         const EventSignature& given) {
  return std::string("trying to ") + verb + " incorrect eventCode Is " + std::string(eventCode) +
         "  need Listener eventCode Is " + stored.name + " , given listener eventCode Is " + given.name + ".";
}

}  // namespace

void EventManager::CheckAnd_AddNewListener(std::string_view eventCode, const EventSignature& signature) {
  auto it = eventDict_.find(eventCode);
  if (it == eventDict_.end()) {
    eventDict_.emplace(std::string(eventCode), Entry{});
    return;
  }
  // Null once the last listener is gone, so a name that held int listeners can then accept string
  // ones.
  const EventSignature* stored = it->second.signature();
  if (stored && stored->type != signature.type)
    throw EventException(MismatchText("add", eventCode, *stored, signature));
}

bool EventManager::CheckIsCanRemoveListener(std::string_view eventCode, const EventSignature& signature) {
  auto it = eventDict_.find(eventCode);
  if (it == eventDict_.end()) return false;
  const EventSignature* stored = it->second.signature();
  if (stored && stored->type != signature.type)
    throw EventException(MismatchText("remove", eventCode, *stored, signature));
  return true;
}

void EventManager::CheckMainThread() { OUTBREAK_ASSERT(engine::Engine::OnMainThread(), engine::kOffMainThread); }

// Searches from the newest registration back, so when the same pair was added twice the later one
// goes first. The condition tests the unsigned index before decrementing it: a list of 3 visits 2,
// 1, 0 and stops without wrapping.
void EventManager::RemoveLast(std::string_view eventCode, const void* owner, const std::string& method) {
  auto it = eventDict_.find(eventCode);
  if (it == eventDict_.end()) return;
  auto& list = it->second.registrations;
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].owner != owner || list[i].method != method) continue;
    it->second.signal->RemoveListener(list[i].id);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void EventManager::RemoveEventListener(std::string_view eventCode, ListenerToken token) {
  // A default-constructed token has no signature and removes nothing.
  if (!token.signature) return;
  if (!CheckIsCanRemoveListener(eventCode, *token.signature)) return;
  // Cannot miss: the check above returned true only because the entry exists.
  auto it = eventDict_.find(eventCode);
  auto& list = it->second.registrations;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].id != token.id) continue;
    it->second.signal->RemoveListener(token.id);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

std::string EventManager::TriggerMismatchText(std::string_view eventCode, const EventSignature& needed,
                                              const std::vector<std::string>& given) {
  std::string text = "triggerEvnet " + std::string(eventCode) + " error : eventCode of parameters are not match.";
  switch (given.size()) {
    case 0: break;
    case 1: text += " Needed type " + needed.name + ", given p1 type " + given[0] + "."; break;
    case 2:
      text += " Needed type" + needed.name + ", given p1 p2 type [" + given[0] + "], [type" + given[1] + "].";
      break;
    default:
      text += " Needed type" + needed.name + ", given p1 p2 p3 type [" + given[0] + "], [type" + given[1] + "],[4].";
      break;
  }
  return text;
}

// The flag lives in the listener's own closure, so each registration warns once instead of on
// every raise.
void EventManager::WarnDead(const std::string& eventCode, bool& warned) {
  if (warned) return;
  warned = true;
  Debug::LogWarning(
      "a listener of \"" + eventCode +
      "\" belongs to a destroyed object and is skipped; remove listeners when the component becomes inactive");
}

void EventManager::ReportListenerFailure(const engine::SignalCore& signal, engine::ListenerToken, const std::string&,
                                         const std::exception* error) {
  // The pointer is null when the thrown object did not derive from std::exception, leaving only
  // the event's label to report.
  if (error)
    Debug::LogError(error->what());
  else
    Debug::LogError(std::string("a listener of \"") + signal.label() + "\" threw a non-standard exception");
}

EventDispatcher* EventDispatcher::instacne = nullptr;

EventDispatcher& EventDispatcher::GetInstance() {
  // Creation takes no lock, so first use must not race between threads.
  if (!instacne) instacne = new EventDispatcher();
  return *instacne;
}

EventManager& EventDispatcher::GetEventManagerInstance() {
  if (!eventManagerInstance) eventManagerInstance = new EventManager();
  return *eventManagerInstance;
}

}  // namespace game
