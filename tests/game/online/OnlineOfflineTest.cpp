// The game without a usable backend: down, hanging past its timeout, or answering garbage.
#include <gmock/gmock.h>

#include "OnlineFixture.h"

namespace online_test {
namespace {

using game::ArchiveData;
using game::GamePlayData;

class OnlineOfflineTest : public OnlineTest {};

TEST_F(OnlineOfflineTest, TheGamePlaysOnWhenTheBackendIsDownHangsOrAnswersGarbage) {
  enum class Kind { Down, Hangs, Garbage };
  for (Kind kind : {Kind::Down, Kind::Hangs, Kind::Garbage}) {
    const char* label = kind == Kind::Down ? "down" : kind == Kind::Hangs ? "hangs" : "garbage";
    SCOPED_TRACE(label);
    DestroyManager();
    engine::Log::Clear();
    engine::PlayerPrefs::DeleteAll();
    std::unique_ptr<SilentPort> silent;
    std::unique_ptr<GarbageServer> garbage;
    if (kind == Kind::Down) UseBackend(ClosedPortUrl(), 0.5);
    if (kind == Kind::Hangs) UseBackend((silent = std::make_unique<SilentPort>())->url(), 0.5);
    if (kind == Kind::Garbage) UseBackend((garbage = std::make_unique<GarbageServer>())->url(), 0.5);
    ArchiveData::Instance().SetPlayerCash(500);

    StartManager();
    long framesWhileWaiting = 0;
    ASSERT_TRUE(Pump([&] {
      if (client().pendingRequests() > 0) ++framesWhileWaiting;
      return engine::Log::Contains("PlayFab Error CallBack");
    }));
    // Frames kept coming while the login was out; a hanging one keeps them coming for its whole timeout.
    if (kind == Kind::Hangs) {
      EXPECT_GE(framesWhileWaiting, 10);
    }
    EXPECT_FALSE(manager()->IsLoginedPlayFab());
    EXPECT_FALSE(manager()->IsFirstDownDownData());
    EXPECT_EQ(manager()->GetSelfPlayFabId(), "");

    // Playing on: spending, a mission's statistics, a weapon purchase's save.
    ArchiveData::Instance().UsePlayerCash(200, true);
    manager()->UpdateCurrentGameLeaderboard(4, true);
    manager()->UpdateCurrentGameLeaderboard(9, false);
    for (int i = 0; i < 30; ++i) manager()->TriggerCustomEvent("Event_Offline");
    GamePlayData::AddLocalDataVersion();
    GamePlayData::SaveCloudData();
    long before = engine::Time::frameCount();
    ASSERT_TRUE(Settle());
    Step(60);
    EXPECT_GE(engine::Time::frameCount(), before + 60);

    EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), 300);
    EXPECT_EQ(ArchiveData::Instance().GetHeadshotNum(), 4);
    EXPECT_EQ(ArchiveData::Instance().GetKillNum(), 9);
    EXPECT_EQ(ArchiveData::Instance().GetLocalSavedVersion(), 2);  // spending and the mission, not the save
    EXPECT_TRUE(engine::Log::Contains("Cannot Upload Data"));
    EXPECT_TRUE(engine::Log::Contains(" Not LoginedPlayFab ", engine::LogLevel::Error));
    EXPECT_FALSE(engine::Log::Contains("UpdatePlayerStatistics    "));
    EXPECT_EQ(manager()->QueuedAnalyticsEvents(), 30u);  // kept for a later login, never sent blind
    if (garbage) {
      // Only the login went out.
      EXPECT_EQ(garbage->requests.load(), 1);
      EXPECT_EQ(garbage->lastPath, "/Client/LoginWithCustomID");
    }
  }
}

TEST_F(OnlineOfflineTest, AFailedLoginIsLoggedWithItsCodeAndReport) {
  // No server: the game plays offline, so the line is a warning and the log has no error.
  UseBackend(ClosedPortUrl(), 0.5);
  StartManager();
  ASSERT_TRUE(Pump([&] { return engine::Log::Contains("PlayFab Error CallBack"); }));
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
  std::string line;
  for (const auto& e : engine::Log::Entries())
    if (e.message.starts_with("PlayFab Error CallBack")) line = e.message;
  EXPECT_THAT(line, ::testing::StartsWith("PlayFab Error CallBack 2 request Error Des: "));
  EXPECT_THAT(line, ::testing::HasSubstr("LoginWithCustomID"));
  EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr(engine::Application::device().deviceUniqueIdentifier)));

  // A reply the backend sent but that cannot be used stays an error.
  engine::Log::Clear();
  GarbageServer garbage;
  UseBackend(garbage.url(), 0.5);
  StartManager();
  ASSERT_TRUE(Pump([&] { return engine::Log::Contains("PlayFab Error CallBack"); }));
  auto errors = engine::Log::Errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_THAT(errors.back(), ::testing::StartsWith("PlayFab Error CallBack 3 request Error Des: "));
}

}  // namespace
}  // namespace online_test
