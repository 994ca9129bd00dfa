#pragma once
// The one way a lower subsystem reaches an object that an upper one owns (the battle HUD, the
// mission controller, the boot object): an interface the owner registers while it exists.
// Current() is nullptr until then ("that instance does not exist"), and callers skip the call
// exactly where they would check for the instance. Not owning; main thread only.
namespace game {

template <class Interface>
class Registered {
 public:
  /// The registered instance, or nullptr while none is.
  static Interface* Current() { return current_; }
  /// Makes `instance` current (a newer one replaces an older one, as a scene's new instance does).
  static void Register(Interface* instance) { current_ = instance; }
  /// Clears the registration if `instance` is still the current one.
  static void Unregister(Interface* instance) {
    if (current_ == instance) current_ = nullptr;
  }

 protected:
  Registered() = default;
  ~Registered() = default;

 private:
  static inline Interface* current_ = nullptr;
};

}  // namespace game
