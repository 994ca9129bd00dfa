/*
 * Implements listener removal and the end of a raise. Entries here and the callables in the typed
 * Signal are parallel lists, so while a raise runs nothing is erased: removals only set a flag and
 * additions wait in a pending list. When the outermost raise ends, EndRaise joins the pending
 * listeners and Compact erases the flagged ones from both lists.
 */
#include "engine/core/Signal.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

ListenerToken NextListenerToken() {
  static ListenerToken last = 0;  // main thread only, as every signal
  return ++last;
}

bool SignalCore::RemoveListener(ListenerToken token) {
  if (token == 0) return false;
  for (size_t i = 0; i < pendingEntries_.size(); ++i)
    if (pendingEntries_[i].token == token && !pendingEntries_[i].removed) {
      pendingEntries_[i].removed = true;  // dropped when the raise adopts the pending ones
      dirty_ = true;
      return true;
    }
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.token != token || e.removed) continue;
    e.removed = true;
    // Stamped with the newest raise. Under AfterRaise, a removal in raise 6 nested in raise 5
    // still lets both call the listener, while raise 7 skips it.
    e.removedAtRaise = raiseSerial_;
    dirty_ = true;
    if (depth_ == 0) Compact();
    return true;
  }
  return false;
}

void SignalCore::RemoveAllListeners() {
  for (Entry& e : entries_)
    if (!e.removed) {
      e.removed = true;
      e.removedAtRaise = raiseSerial_;
    }
  for (Entry& e : pendingEntries_) e.removed = true;
  dirty_ = true;
  if (depth_ == 0) Compact();
}

size_t SignalCore::listenerCount() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.removed ? 0 : 1;
  for (const Entry& e : pendingEntries_) n += e.removed ? 0 : 1;
  return n;
}

void SignalCore::EndRaise() {
  if (--depth_ > 0) return;
  if (!pendingEntries_.empty()) {
    // Entries and callables are appended in the same order, so their indices still match. This
    // must precede Compact, which also drops those removed while pending.
    for (Entry& e : pendingEntries_) entries_.push_back(std::move(e));
    pendingEntries_.clear();
    AdoptPending();
  }
  if (dirty_) Compact();
}

void SignalCore::Compact() {
  // Goes backwards, so erasing one leaves the indices still to visit unchanged.
  for (size_t i = entries_.size(); i-- > 0;) {
    if (!entries_[i].removed) continue;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    EraseCallable(i);
  }
  dirty_ = false;
}

void SignalCore::DefaultReport(const SignalCore& signal, ListenerToken token, const std::string& listenerName,
                               const std::exception* error) {
  std::string text = "Exception in listener ";
  text += listenerName.empty() ? "#" + std::to_string(token) : "'" + listenerName + "'";
  text += " of ";
  text += signal.label();
  if (const Component* owner = signal.owner(); owner && owner->gameObject())
    text += " on '" + owner->transform()->GetPath() + "'";
  text += ": ";
  text += error ? error->what() : "an exception of no standard type";
  Log::Write(LogLevel::Error, text);
}

}  // namespace engine
