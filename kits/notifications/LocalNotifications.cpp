/*
 * Keeps a list of reminders in memory and has a backend store it; the desktop backend here writes
 * it as a JSON file. The service reads the stored list on first use, since each public operation
 * begins with Reload. Schedule and the cancel calls then change the list and hand all of it to the
 * backend through Save. Pending only computes a view: it drops or advances reminders whose time
 * has passed in its own copy and leaves the stored list alone.
 */
#include "kits/notifications/LocalNotifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace kits::notify {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFormatVersion = 1;

void Warn(const std::string& message) { engine::Log::Write(engine::LogLevel::Warning, message); }

// The keys must match those FromJson reads. delaySeconds is not written, because the absolute due
// time replaces it. The enums are stored as numbers, so changing their values would change the
// meaning of files already saved.
json ToJson(const PendingNotification& p) {
  const NotificationParams& n = p.params;
  return json{{"id", n.id},
              {"due", p.dueUnixSeconds},
              {"repeatSeconds", n.repeatSeconds},
              {"title", n.title},
              {"message", n.message},
              {"ticker", n.ticker},
              {"sound", n.sound},
              {"vibrate", n.vibrate},
              {"lights", n.lights},
              {"smallIcon", n.smallIcon},
              {"smallIconColor", n.smallIconColor},
              {"largeIcon", n.largeIcon},
              {"mode", static_cast<int>(n.mode)},
              {"importance", static_cast<int>(n.importance)},
              {"group", n.group},
              {"channelId", n.channelId},
              {"channelName", n.channelName},
              {"multiline", n.multiline}};
}

// Throws json exceptions on a missing or mistyped field.
PendingNotification FromJson(const json& j) {
  PendingNotification p;
  NotificationParams& n = p.params;
  // Only id, due, title and message are required. The other fields fall back to a default when
  // absent, but still throw when present with the wrong type.
  n.id = j.at("id").get<int32_t>();
  p.dueUnixSeconds = j.at("due").get<int64_t>();
  n.repeatSeconds = j.value("repeatSeconds", 0.0);
  n.title = j.at("title").get<std::string>();
  n.message = j.at("message").get<std::string>();
  n.ticker = j.value("ticker", std::string());
  n.sound = j.value("sound", true);
  n.vibrate = j.value("vibrate", true);
  n.lights = j.value("lights", true);
  n.smallIcon = j.value("smallIcon", n.smallIcon);
  n.smallIconColor = j.value("smallIconColor", n.smallIconColor);
  n.largeIcon = j.value("largeIcon", std::string());
  // Clamped so that the cast gives a declared enum value: a stored 7 becomes 2, and -1 becomes 0.
  n.mode = static_cast<ExecuteMode>(std::clamp(j.value("mode", 1), 0, 2));
  n.importance = static_cast<Importance>(std::clamp(j.value("importance", 1), 0, 2));
  n.group = j.value("group", std::string());
  n.channelId = j.value("channelId", std::string());
  n.channelName = j.value("channelName", std::string());
  n.multiline = j.value("multiline", false);
  return p;
}

// Writes `text` to `file` so that a kill at any moment leaves either the old file or the new one:
// a temporary file beside it, flushed to the disk, renamed over the old one, then the folder
// flushed so the rename itself is kept.
bool WriteDurably(const fs::path& file, const std::string& text, std::string& why) {
  std::error_code ec;
  // The error code is not examined here; if the folder could not be made, the open below fails and
  // supplies the reason.
  fs::create_directories(file.parent_path(), ec);
  // Kept in the same folder so that the rename stays within one file system, where it replaces the
  // old file in a single step.
  fs::path tmp = file;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot create " + tmp.string() + ": " + std::strerror(errno);
    return false;
  }
  const char* at = text.data();
  size_t left = text.size();
  // write may take only part of the data: if 600 of 1000 bytes are accepted, the next round starts
  // 600 further on with 400 left. A call interrupted by a signal is repeated unchanged.
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The reason is taken before close and unlink, since either may overwrite errno.
      why = "cannot write " + tmp.string() + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    at += n;
    left -= static_cast<size_t>(n);
  }
  // Must come before the rename; otherwise the new name could reach the disk ahead of its
  // contents, and a power cut could leave an incomplete file under the real name.
  if (::fsync(fd) != 0) {
    why = "cannot flush " + tmp.string() + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  ::close(fd);
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    why = "cannot replace " + file.string() + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // The new file is already in place by now, so failing to open the folder does not turn the
  // result into a failure.
  int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

// ---- desktop backend ----------------------------------------------------------------------

DesktopNotificationBackend::DesktopNotificationBackend(fs::path folder) : file_(std::move(folder) / kFileName) {}

bool DesktopNotificationBackend::Store(const std::vector<PendingNotification>& pending, int32_t nextId) {
  json list = json::array();
  for (const auto& p : pending) list.push_back(ToJson(p));
  json doc{{"version", kFormatVersion}, {"nextId", nextId}, {"pending", std::move(list)}};
  std::string why;
  if (WriteDurably(file_, doc.dump(1) + "\n", why)) return true;
  engine::Log::Write(engine::LogLevel::Error, "Notifications: the schedule was not saved: " + why);
  return false;
}

void DesktopNotificationBackend::Load(std::vector<PendingNotification>& pending, int32_t& nextId) {
  // Reset first, so that a missing or damaged file leaves an empty schedule and the id 1.
  pending.clear();
  nextId = 1;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // nothing scheduled yet
  std::stringstream text;
  text << in.rdbuf();
  try {
    json doc = json::parse(text.str());
    int32_t next = doc.at("nextId").get<int32_t>();
    // Filled separately so that a bad entry late in the list does not leave the earlier ones in
    // `pending`.
    std::vector<PendingNotification> read;
    for (const json& j : doc.at("pending")) read.push_back(FromJson(j));
    pending = std::move(read);
    nextId = std::max(next, 1);
  } catch (const std::exception& e) {
    in.close();
    fs::path aside = file_;
    aside += ".damaged-" + std::to_string(engine::WallClock::Now());
    // Two damaged files within one second would get the same name, so a counter is added: "-1",
    // then "-2", until the name is free.
    for (int n = 1; fs::exists(aside); ++n) {  // never over an earlier damaged copy
      aside = file_;
      aside += ".damaged-" + std::to_string(engine::WallClock::Now()) + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file_, aside, ec);
    Warn("Notifications: " + file_.string() + " is damaged (" + e.what() + "); moved to " + aside.string() +
         ", starting with no reminders");
  }
}

// ---- the service --------------------------------------------------------------------------

LocalNotifications& LocalNotifications::Instance() { return engine::Engine::Current().Service<LocalNotifications>(); }

LocalNotifications::LocalNotifications()
    : LocalNotifications(std::make_unique<DesktopNotificationBackend>(engine::Application::persistentDataPath())) {}

// Nothing is read here; the backend is first asked on the first operation.
LocalNotifications::LocalNotifications(std::unique_ptr<NotificationBackend> backend) : backend_(std::move(backend)) {}

void LocalNotifications::Reload() {
  // Reading again would overwrite the list in memory with the stored one, so the backend is asked
  // only once.
  if (loaded_) return;
  backend_->Load(pending_, nextId_);
  // Moves the counter past the ids in use: a stored next id of 3 with a pending id of 7 gives 8.
  for (const auto& p : pending_) nextId_ = std::max(nextId_, p.params.id + 1);
  loaded_ = true;
}

void LocalNotifications::Save() { backend_->Store(pending_, nextId_); }

int32_t LocalNotifications::NextId() {
  Reload();
  int32_t id = nextId_;
  // Goes on from 1 after the largest value, because overflowing a signed integer is undefined.
  nextId_ = nextId_ == INT32_MAX ? 1 : nextId_ + 1;
  return id;
}

int64_t LocalNotifications::Schedule(const NotificationParams& params) {
  Reload();
  PendingNotification p;
  p.params = params;
  // A negative delay means now, and so does an infinite or NaN one, which could not be converted
  // to an integer time.
  double delay = std::isfinite(params.delaySeconds) ? std::max(0.0, params.delaySeconds) : 0.0;
  // Rounded down to whole seconds: now 100.7 plus a delay of 2.5 is 103.2, stored as 103.
  p.dueUnixSeconds = static_cast<int64_t>(std::floor(engine::WallClock::NowPrecise() + delay));
  // Removing the old entry before adding the new one keeps at most one per id.
  std::erase_if(pending_, [&](const PendingNotification& o) { return o.params.id == params.id; });
  pending_.push_back(p);
  // An id the caller chose itself also moves the counter: with nextId_ at 4, scheduling id 10
  // makes the next one 11.
  nextId_ = std::max(nextId_, params.id + 1);
  Save();
  return p.dueUnixSeconds;
}

void LocalNotifications::Cancel(int32_t id) {
  Reload();
  // The file is rewritten only if something was removed.
  if (std::erase_if(pending_, [&](const PendingNotification& o) { return o.params.id == id; }) > 0) Save();
}

// The id counter is kept, so later reminders do not start again from 1.
void LocalNotifications::CancelAll() {
  Reload();
  pending_.clear();
  Save();
}

std::vector<PendingNotification> LocalNotifications::Pending() {
  Reload();
  const int64_t now = engine::WallClock::Now();
  std::vector<PendingNotification> out;
  // Copied by value, so moving a repeating reminder forward does not alter its stored due time;
  // each call counts again from the original.
  for (PendingNotification p : pending_) {
    if (p.dueUnixSeconds <= now) {
      if (!(p.params.repeatSeconds > 0)) continue;  // shown already
      // Rounded up to whole seconds, which also keeps the divisor below from being zero: 0.5
      // becomes 1.
      auto step = static_cast<int64_t>(std::ceil(p.params.repeatSeconds));
      // Jumps to the first repeat strictly after now. With due 100, step 60 and now 250, 150 / 60
      // is 2, plus 1 is 3 steps, giving 280; at now 160 exactly, the result is 220.
      p.dueUnixSeconds += ((now - p.dueUnixSeconds) / step + 1) * step;
    }
    out.push_back(std::move(p));
  }
  // Sorted after the repeats have moved, since that changes the order. Reminders due in the same
  // second keep their order in the list.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.dueUnixSeconds < b.dueUnixSeconds; });
  return out;
}

// Keeps the order it is given, so soonest first relies on passing the result of Pending. An empty
// list gives an empty string.
std::string FormatPendingList(const std::vector<PendingNotification>& pending) {
  std::string out;
  for (const auto& p : pending)
    out += engine::WallClock::FormatLocal(p.dueUnixSeconds) + "\t" + p.params.title + "\t" + p.params.message + "\n";
  return out;
}

}  // namespace kits::notify
