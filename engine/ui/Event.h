#pragma once
// Multicast callbacks for UI controls (Button::onClick, Toggle::onValueChanged...).
// A listener that throws is logged with the control's path and the others still run; listeners
// added while the event runs wait for the next Invoke, removed ones do not run again.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ui {

using ListenerToken = uint64_t;  ///< 0 is never a valid token

template <class... Args>
class Event {
 public:
  /// `owner` and `label` only name the event in error messages.
  explicit Event(const Component* owner = nullptr, const char* label = "event") : owner_(owner), label_(label) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  ListenerToken AddListener(std::function<void(Args...)> fn) {
    if (!fn) return 0;
    listeners_.push_back({++lastToken_, std::move(fn)});
    return lastToken_;
  }
  /// False when no listener had this token.
  bool RemoveListener(ListenerToken token) {
    for (auto& l : listeners_)
      if (l.token == token && l.fn) {
        l.fn = nullptr;
        dirty_ = true;
        if (depth_ == 0) Compact();
        return true;
      }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.fn = nullptr;
    dirty_ = true;
    if (depth_ == 0) Compact();
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (auto& l : listeners_) n += l.fn ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    const size_t n = listeners_.size();  // later additions wait for the next call
    ++depth_;
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      if (!listeners_[i].fn) continue;
      auto fn = listeners_[i].fn;  // the listener may remove itself while it runs
      try {
        fn(args...);
      } catch (const std::exception& e) {
        Report(e.what());
      } catch (...) {
        Report("unknown exception");
      }
    }
    if (--depth_ == 0 && dirty_) Compact();
  }

 private:
  struct Listener {
    ListenerToken token;
    std::function<void(Args...)> fn;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
    dirty_ = false;
  }
  void Report(const char* what) const {
    std::string where = owner_ && owner_->gameObject() ? " on '" + owner_->transform()->GetPath() + "'" : "";
    Log::Write(LogLevel::Error, std::string("Exception in a listener of ") + label_ + where + ": " + what);
  }

  const Component* owner_;
  const char* label_;
  std::vector<Listener> listeners_;
  ListenerToken lastToken_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine::ui
