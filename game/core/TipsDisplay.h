#pragma once
// What GameUtility::CreateDoMoveTips calls on the floating-message template; the UI's toast
// component implements it.
#include "game/core/GameCommon.h"

namespace game {

class TipsDisplay : public MonoBehaviour {
 public:
  /// Shows `content` and removes the toast `waittingTime` seconds later.
  virtual void ShowTips(const std::string& content, float waittingTime) = 0;
};

}  // namespace game
