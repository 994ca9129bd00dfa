// The reminder schedule kept in the data folder: what is stored comes back, a kill mid-write
// leaves the old schedule, and a damaged file is set aside without losing the game.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/WallClock.h"
#include "kits/notifications/LocalNotifications.h"
#include "support/EngineFixture.h"

namespace {

using namespace kits::notify;
namespace fs = std::filesystem;

class NotificationsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(engine::WallClock::ParseLocal("2024-03-05 10:00:00", now));
    engine::WallClock::Set(now);
  }
  NotificationParams Reminder(const char* title, double delay) {
    NotificationParams p;
    p.id = LocalNotifications::Instance().NextId();
    p.title = title;
    p.message = std::string(title) + " message";
    p.delaySeconds = delay;
    return p;
  }
  fs::path File() { return dataDir / DesktopNotificationBackend::kFileName; }
  int64_t now = 0;
};

TEST_F(NotificationsTest, TheScheduleSurvivesTheRunAndListsSoonestFirst) {
  auto& kit = LocalNotifications::Instance();
  kit.Schedule(Reminder("three days", 259200));
  kit.Schedule(Reminder("one day", 86400));
  NotificationParams replaced = Reminder("old", 100);
  kit.Schedule(replaced);
  replaced.title = "new";
  kit.Schedule(replaced);  // the same id replaces
  EXPECT_FALSE(fs::exists(File().string() + ".tmp"));

  // A later run reads it back.
  DesktopNotificationBackend backend(dataDir);
  std::vector<PendingNotification> read;
  int32_t nextId = 0;
  backend.Load(read, nextId);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_GT(nextId, replaced.id);
  LocalNotifications again(std::make_unique<DesktopNotificationBackend>(dataDir));
  auto pending = again.Pending();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0].params.title, "new");
  EXPECT_EQ(pending[1].params.title, "one day");
  EXPECT_EQ(pending[1].dueUnixSeconds, now + 86400);
  EXPECT_EQ(FormatPendingList({pending[1]}), "2024-03-06 10:00:00\tone day\tone day message\n");

  // Shown ones are gone from the list; CancelAll empties the file.
  engine::WallClock::Advance(200);
  EXPECT_EQ(again.Pending().size(), 2u);
  again.CancelAll();
  LocalNotifications third(std::make_unique<DesktopNotificationBackend>(dataDir));
  EXPECT_TRUE(third.Pending().empty());
}

TEST_F(NotificationsTest, AKillMidWriteOrADamagedFileLosesNoGame) {
  auto& kit = LocalNotifications::Instance();
  kit.Schedule(Reminder("kept", 86400));
  // A kill while writing leaves only a partial temporary file: the schedule is the old one.
  std::ofstream(File().string() + ".tmp") << "{\"version\":1,\"pending\":[{\"id\":";
  LocalNotifications afterKill(std::make_unique<DesktopNotificationBackend>(dataDir));
  ASSERT_EQ(afterKill.Pending().size(), 1u);
  EXPECT_EQ(afterKill.Pending()[0].params.title, "kept");

  // A damaged file is moved aside, named in the log, and the game goes on with none.
  for (const char* damage : {"{ not json", "{\"version\":1,\"nextId\":3,\"pending\":[{\"id\":\"x\"}]}", ""}) {
    std::ofstream(File(), std::ios::trunc) << damage;
    engine::Log::Clear();
    LocalNotifications reader(std::make_unique<DesktopNotificationBackend>(dataDir));
    EXPECT_TRUE(reader.Pending().empty()) << damage;
    EXPECT_TRUE(engine::Log::Contains("is damaged", engine::LogLevel::Warning)) << damage;
    EXPECT_FALSE(fs::exists(File())) << damage;
    bool aside = false;
    for (const auto& e : fs::directory_iterator(dataDir))
      aside |= e.path().filename().string().starts_with("notifications.json.damaged-");
    EXPECT_TRUE(aside) << damage;
    reader.Schedule(Reminder("fresh", 60));
    EXPECT_EQ(reader.Pending().size(), 1u);
  }
}

}  // namespace
