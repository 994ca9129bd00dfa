#pragma once
// The game's side of the reminders: cancels them all at each start and schedules one at a time,
// through the local-notification kit (kits/notifications), with the settings a phone wants.
#include "game/startup/NotificationInfo.h"
#include "kits/notifications/LocalNotifications.h"

namespace game {

class LocalNotificationManager {
 public:
  /// The one per process, made on first use.
  static LocalNotificationManager& Instance();

  static constexpr double DelayTime = 86400.0;  ///< one day [s]

  /// Logs "CancelAll" and cancels every pending reminder of the game.
  void CancelAllNotifications();
  /// Schedules `info` `delayTime` seconds from now (exact time, high importance, sound, vibration
  /// and light, grouped and channelled under the game); logs "ScheduleRepeated".
  void SendCustomSchedule(const Info& info, double delayTime);
  /// The same, due in a day and repeating daily. Not used by the game.
  void SendCustomScheduleRepeated(const Info& info);
  /// The same, due in 5 s, without group and large icon. Not used by the game.
  void ScheduleMultiline(const Info& info);

  /// The settings of SendCustomSchedule for `info` (id left 0).
  static kits::notify::NotificationParams Params(const Info& info, double delayTime);
  static constexpr const char* kLargeIcon = "app_icon";
};

}  // namespace game
