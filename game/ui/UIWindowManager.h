#pragma once
// Builds windows from their layouts on first request and keeps them per type
// for the process. Entries outlive their windows (a scene change destroys every
// window, some screens destroy their own): a stale entry counts as absent and
// is rebuilt on the next request.
//
//   UIMainController::Instance->Push(UIType::UIWeapon);
//   auto* weapon = UIWindowManager::GetInstance().GetWindow(UIType::UIWeapon);
#include <map>

#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

class UIBaseWindow;
class UIWindowPanel;

class UIWindowManager {
 public:
  static UIWindowManager& GetInstance();

  /// The cached window, built first when there is none (or only a stale one).
  /// nullptr, with an error in the log, when the type has no layout or the
  /// layout or wrapper is unusable.
  UIBaseWindow* GetWindow(UIType type);
  /// The cached window if it is alive; never builds one.
  UIBaseWindow* FindWindow(UIType type) const;

  struct Entry {
    Ref<UIBaseWindow> window;
    Ref<UIWindowPanel> panel;  ///< the wrapper it was built into
  };
  const std::map<UIType, Entry>& allWindowDic() const { return allWindowDic_; }

 private:
  UIWindowManager() = default;
  UIBaseWindow* Build(UIType type);

  std::map<UIType, Entry> allWindowDic_;
};

}  // namespace game
