/*
 * Turns a reminder text into a request for the notification kit. Params fills the settings the
 * three scheduling methods share; each method then takes an id from the kit, adjusts what differs
 * and hands the request over. No ids are kept here, so reminders can only be cancelled all
 * together.
 */
#include "game/startup/LocalNotificationManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace game {

namespace notify = kits::notify;

LocalNotificationManager& LocalNotificationManager::Instance() {
  static LocalNotificationManager instance;
  return instance;
}

// The id stays 0 here, so a caller has to set it before passing the result to Schedule.
notify::NotificationParams LocalNotificationManager::Params(const Info& info, double delayTime) {
  notify::NotificationParams p;
  p.delaySeconds = delayTime;
  p.title = info.title;
  p.message = info.message;
  p.ticker = info.ticker;
  p.sound = p.vibrate = p.lights = true;
  p.smallIcon = "notify_icon_small";
  p.smallIconColor = 0xFFFFFFFF;
  p.largeIcon = kLargeIcon;
  p.mode = notify::ExecuteMode::Exact;
  p.importance = notify::Importance::High;
  p.group = engine::Application::productName;
  p.channelId = engine::Application::identifier;
  p.channelName = engine::Application::productName;
  p.multiline = true;
  return p;
}

void LocalNotificationManager::CancelAllNotifications() {
  Debug::Log("CancelAll");
  notify::LocalNotifications::Instance().CancelAll();
}

void LocalNotificationManager::SendCustomSchedule(const Info& info, double delayTime) {
  auto& kit = notify::LocalNotifications::Instance();
  notify::NotificationParams p = Params(info, delayTime);
  // Taken per request, since Params knows nothing of the kit's numbering.
  p.id = kit.NextId();
  kit.Schedule(p);
  Debug::Log("ScheduleRepeated");
}

void LocalNotificationManager::SendCustomScheduleRepeated(const Info& info) {
  auto& kit = notify::LocalNotifications::Instance();
  notify::NotificationParams p = Params(info, DelayTime);
  p.id = kit.NextId();
  // The first delay and the interval are the same day, so it is due after 86400 s, then 172800 s,
  // and so on.
  p.repeatSeconds = DelayTime;
  kit.Schedule(p);
}

void LocalNotificationManager::ScheduleMultiline(const Info& info) {
  auto& kit = notify::LocalNotifications::Instance();
  notify::NotificationParams p = Params(info, 5.0);
  p.id = kit.NextId();
  // Params has already filled the group and the large icon, so they are emptied afterwards;
  // multiline is on for the other methods too.
  p.group.clear();
  p.largeIcon.clear();
  kit.Schedule(p);
}

}  // namespace game
