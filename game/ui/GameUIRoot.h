#pragma once
// One root layer of the UI ("UIRootBack", "UIRootFront", "UIRootHelp",
// "UIRootMain"): the windows placed under it, top last. The controllers keep
// the types; this keeps the windows.
#include <vector>

#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

class UIBaseWindow;

class GameUIRoot : public MonoBehaviour {
 public:
  /// Bottom first. A window destroyed while on the stack stays as an empty
  /// entry.
  const std::vector<Ref<UIBaseWindow>>& WindowStack() const { return windowStack; }

  /// Gets (or builds) the window, puts it on top of this root and, with
  /// `onEnter`, activates it. False, with nothing changed, when the window
  /// cannot be built.
  bool Push(UIType type, bool onEnter);
  /// Takes the top window off (nothing on an empty stack); with `onExit` it is
  /// deactivated.
  void Pop(bool onExit);
  void Replace(UIType type);
  /// Deactivates every window, top first, and empties the stack.
  void Clear();

  static constexpr const char* kFrontRootName = "UIRootFront";

 private:
  std::vector<Ref<UIBaseWindow>> windowStack;
};

}  // namespace game
