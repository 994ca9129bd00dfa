#pragma once
// Local notifications: reminders the device shows at a set time while the game is closed.
//
// The game hands over one notification at a time with every setting a phone's notification
// service asks for, and may cancel them all. Where they are kept is the backend's business:
//   - DesktopNotificationBackend (the default on the desktop) keeps the pending schedule in the
//     data folder, in "notifications.json". A write is a new file, flushed, renamed over the old
//     one and the folder flushed, so a kill at any moment leaves the old or the new schedule,
//     never a torn one. Nothing pops up on a desktop; `outbreak --print-notifications` lists them.
//   - A phone's backend hands each one to the system's alarm and notification services (see the
//     README for how the fields map).
//
// Lifetime: an engine service (LocalNotifications::Instance()), on the main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kits::notify {

enum class ExecuteMode { Inexact = 0, Exact = 1, ExactAndAllowWhileIdle = 2 };
enum class Importance { Low = 0, Default = 1, High = 2 };

/// One notification as the game asks for it.
struct NotificationParams {
  int32_t id = 0;            ///< from LocalNotifications::NextId(); a second one with the same id replaces it
  double delaySeconds = 0;   ///< from now (the game's wall clock) until it shows [s] [Limit: >= 0]
  double repeatSeconds = 0;  ///< 0: once; else shown again every that many seconds [s]
  std::string title;         ///< first line
  std::string message;       ///< body text
  std::string ticker;        ///< the status-bar text (older phones)
  bool sound = true;
  bool vibrate = true;
  bool lights = true;
  std::string smallIcon = "notify_icon_small";  ///< the kit's bell icon
  uint32_t smallIconColor = 0xFFFFFFFF;         ///< 0xAARRGGBB
  std::string largeIcon;                        ///< an application resource ("app_icon"); "" for none
  ExecuteMode mode = ExecuteMode::Exact;
  Importance importance = Importance::Default;
  std::string group;        ///< notifications of one group stack together; "" for none
  std::string channelId;    ///< the channel the user can switch off
  std::string channelName;  ///< its name in the system settings
  bool multiline = false;   ///< the message may take several lines
};

/// A scheduled notification, as the backend keeps it.
struct PendingNotification {
  NotificationParams params;
  int64_t dueUnixSeconds = 0;  ///< when it shows [Unix s]
};

/// Where pending notifications live.
class NotificationBackend {
 public:
  virtual ~NotificationBackend() = default;
  /// Replaces the whole pending schedule. False (with the reason logged) when it could not be kept.
  virtual bool Store(const std::vector<PendingNotification>& pending, int32_t nextId) = 0;
  /// The pending schedule and the next free id as last stored.
  virtual void Load(std::vector<PendingNotification>& pending, int32_t& nextId) = 0;
};

/// Keeps the schedule as JSON in a folder (normally the game's data folder).
class DesktopNotificationBackend : public NotificationBackend {
 public:
  static constexpr const char* kFileName = "notifications.json";
  explicit DesktopNotificationBackend(std::filesystem::path folder);
  bool Store(const std::vector<PendingNotification>& pending, int32_t nextId) override;
  /// A missing file is an empty schedule; a damaged one is moved aside
  /// ("notifications.json.damaged-<time>"), logged, and read as empty.
  void Load(std::vector<PendingNotification>& pending, int32_t& nextId) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

class LocalNotifications {
 public:
  /// The current engine's service; the desktop backend on its data folder unless one was set.
  static LocalNotifications& Instance();

  /// The desktop backend on Application::persistentDataPath().
  LocalNotifications();
  explicit LocalNotifications(std::unique_ptr<NotificationBackend> backend);

  /// A fresh id for the next notification (kept with the schedule, so ids do not repeat across runs).
  int32_t NextId();
  /// Schedules one; due at the wall clock's now + delaySeconds. Returns its due time [Unix s].
  int64_t Schedule(const NotificationParams& params);
  void Cancel(int32_t id);
  void CancelAll();
  /// Pending ones, soonest first; those whose time has passed (and that do not repeat) are gone.
  std::vector<PendingNotification> Pending();

 private:
  void Reload();
  void Save();
  std::unique_ptr<NotificationBackend> backend_;
  std::vector<PendingNotification> pending_;
  int32_t nextId_ = 1;
  bool loaded_ = false;
};

/// One line per pending notification, soonest first: "YYYY-MM-DD HH:MM:SS\ttitle\tmessage" (local time).
std::string FormatPendingList(const std::vector<PendingNotification>& pending);

}  // namespace kits::notify
