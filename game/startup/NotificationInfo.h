#pragma once
// The reminder texts: three reminders (daily reward, free luck draw, the fight) in the five
// languages, handed out in turn by GetNotificationInfo.
#include <cstdint>
#include <string>

#include "game/core/GameEnums.h"

namespace game {

/// One notification's text.
struct Info {
  std::string ticker = "Come back and have fun!";
  std::string title = "Come back and have fun!";
  std::string message = "You haven't played one day, waiting for you!";
};

class NotificationInfo {
 public:
  /// The one per run, made on first use.
  static NotificationInfo& GetInstance();

  Info littleInfo;           ///< the Info built last
  int32_t messageIndex = 0;  ///< which reminder comes next (0..2; later calls repeat the last)

  /// A new Info for the next reminder in `language`; a value outside 1..5 gets the start texts.
  Info GetNotificationInfo(GameLanguage language);

  static constexpr int kReminders = 3;
};

}  // namespace game
