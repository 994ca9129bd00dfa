// The online manager against the real outbreak-backend process.
#include <gmock/gmock.h>

#include <regex>

#include "OnlineFixture.h"
#include "app/backend/Store.h"
#include "engine/core/WallClock.h"
#include "game/core/EventStringEnum.h"

namespace online_test {
namespace {

using game::ArchiveData;
using game::GamePlayData;
using game::PlayFabManager;
using ::testing::ElementsAre;

// Runs the tests against a server process of their own, with its data and content in a temporary
// directory. Tests set up the cloud and read it back through RawPlayer, a separate login, so what
// they check is what the server stored and not what the manager believes.
class OnlineEndToEndTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    serverRoot = testing_support::MakeTempDir("online-backend");
    // Content is written before the process starts, so the server finds it whenever it reads it.
    // ShowInterval is a string and IsStartRecommented a number here;
    // TitleDataReachesThePromotionCatalogue expects them to arrive as 3 and true.
    WriteFile(serverRoot / "content" / "TitleData" / "HighlyPromotionMessages.json",
              R"({"ShowInterval":"3","IsStartRecommented":1,"AdContent":[{"GameName":"Night Convoy",)"
              R"("GameTextureName":"NightConvoy.png","GamePackageId":"com.brassmoor.convoy","DisplayWeight":2}]})");
    WriteFile(serverRoot / "content" / "TitleData" / "CommonPromotionMessages.json",
              R"({"AdContent":[{"GameName":"Night Convoy","GameTextureName":"NightConvoy.png",)"
              R"("GamePackageId":"com.brassmoor.convoy"}]})");
    WriteFile(serverRoot / "content" / "Downloads" / "Avatars" / "face.png", PngBytes(8, 8));
    // Begins like a PNG but holds no image, so the download succeeds and the decoding has to fail.
    WriteFile(serverRoot / "content" / "Downloads" / "Avatars" / "broken.png", "\x89PNG not really");
    // The country given here is what the tests later expect as the player's own country code and
    // on the leaderboard rows.
    server = std::make_unique<BackendProcess>(serverRoot / "data", serverRoot / "content", "DE");
    ASSERT_FALSE(server->url().empty()) << "outbreak-backend did not start";
    UseBackend(server->url());
  }
  // The base class takes the manager down while the server still answers. Resetting the server
  // then signals the process and waits for its exit, so it no longer uses serverRoot when the
  // directory is deleted.
  void TearDown() override {
    OnlineTest::TearDown();
    server.reset();
    std::error_code ec;
    fs::remove_all(serverRoot, ec);
  }
  // Logs in with the device id set at the moment of the call, so call it after UseDevice. The
  // login creates the account if there is none, which lets a test seed the cloud before the game's
  // first start.
  RawPlayer SameDevice() { return RawPlayer(server->url(), engine::Application::device().deviceUniqueIdentifier); }

  /// A record as another device of the player wrote it.
  static std::string CloudRecord(int version, int cash) {
    // Only the version and the cash vary, as these are what the tests compare. The version has to
    // be a JSON number: AnUnusableCloudRecordIsLeftAloneOnBothSides shows that a string there
    // makes the record unusable.
    json r = {{"SavedDataVersion", version},
              {"Weapon", "1111"},
              {"PlayerMoney", cash},
              {"PlayerMapLevel", "9,3,0,0"},
              {"MapIsUnlocked", "1,1,0,0"},
              {"HeadshotNum", 40},
              {"KillNum", 400},
              {"HeadIndex", 6},
              {"IsNeedDownLoadLeaderboard", 0},
              {"Grenade", 12},
              {"EquipmentWeapons", "Desert,MP5K"},
              {"MapLevelStar", "333000000000,000000000000,000000000000,000000000000"},
              {"WeaponAttributeLevel", ""}};
    return r.dump();
  }

  fs::path serverRoot;
  // Held by pointer so that TearDown can stop the process before it removes the files.
  std::unique_ptr<BackendProcess> server;
};

TEST_F(OnlineEndToEndTest, AFirstStartWithoutACloudRecordUploadsVersionOne) {
  ASSERT_TRUE(StartAndSettle());
  // Checked separately because StartAndSettle also returns true after a failed login, once the
  // error is in the log.
  ASSERT_TRUE(manager()->IsLoginedPlayFab());
  EXPECT_TRUE(manager()->IsFirstDownDownData());
  EXPECT_EQ(ArchiveData::Instance().GetLocalSavedVersion(), 1);
  EXPECT_EQ(manager()->playfabDataSavedVersion, 1);

  // With no record on either side the start itself uploads one, so local, manager and cloud all
  // stand at version 1.
  json cloud = json::parse(SameDevice().Record());
  EXPECT_EQ(cloud["SavedDataVersion"], 1);
  EXPECT_EQ(cloud["PlayerMoney"], ArchiveData::Instance().GetPlayerCash());
  EXPECT_TRUE(engine::Log::Contains("LoginResult  Success   " + manager()->GetSelfPlayFabId()));
  EXPECT_TRUE(engine::Log::Contains("ClientGetUserData   success"));
  EXPECT_TRUE(engine::Log::Contains("Complete setting Regular User  Data"));
}

TEST_F(OnlineEndToEndTest, TheNewerSideWinsAndEqualVersionsWriteNothing) {
  struct Case {
    int local, cloud;
    int versionAfter;  // local and cloud
    int cashAfter;     // local
    bool cloudWritten;
  };
  int device = 0;
  // At 5 against 7 the cloud's cash of 77000 replaces the local 1234. At 7 against 5 the local
  // side is uploaded, and the upload raises the version to 8 on both sides. At 6 against 6 nothing
  // moves, even though the cash differs.
  for (const Case c : {Case{5, 7, 7, 77000, false}, Case{7, 5, 8, 1234, true}, Case{6, 6, 6, 1234, false}}) {
    SCOPED_TRACE(std::to_string(c.local) + " local / " + std::to_string(c.cloud) + " cloud");
    // The old manager goes before the prefs and the device change under it. A new device id means
    // a new account, so no case sees the data of the one before.
    DestroyManager();
    engine::PlayerPrefs::DeleteAll();
    UseDevice("device-versions-" + std::to_string(++device));
    ArchiveData::Instance().SetPlayerCash(1234);
    ArchiveData::Instance().SetLocalSavedVersion(c.local);
    RawPlayer other = SameDevice();
    other.PutRecord(CloudRecord(c.cloud, 77000));
    // Read after the seeding, so the comparison at the end counts only what the manager wrote: one
    // write when the local side wins, otherwise none.
    uint32_t dataVersionBefore = other.DataVersion();

    ASSERT_TRUE(StartAndSettle());
    EXPECT_EQ(ArchiveData::Instance().GetLocalSavedVersion(), c.versionAfter);
    EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), c.cashAfter);
    json cloud = json::parse(other.Record());
    EXPECT_EQ(cloud["SavedDataVersion"], c.cloudWritten ? c.versionAfter : c.cloud);
    EXPECT_EQ(cloud["PlayerMoney"], c.cloudWritten ? 1234 : 77000);
    EXPECT_EQ(other.DataVersion(), dataVersionBefore + (c.cloudWritten ? 1u : 0u));
  }
}

TEST_F(OnlineEndToEndTest, ANewPlayerGetsAPlayerNameAndAHeadIconAndUsableNamesStay) {
  struct Case {
    const char* storedName;  // on the server before the start; "" for none
    bool replaced;
  };
  int device = 0;
  // A missing name and "Bob" are both replaced by a generated one, while "Marksman" is kept.
  for (const Case c : {Case{"", true}, Case{"Bob", true}, Case{"Marksman", false}}) {
    SCOPED_TRACE(std::string("stored name \"") + c.storedName + "\"");
    DestroyManager();
    engine::PlayerPrefs::DeleteAll();
    UseDevice("device-names-" + std::to_string(++device));
    RawPlayer other = SameDevice();
    // For "" the call is left out, so that the account has no display name at all rather than an
    // empty one.
    if (*c.storedName) other.Call("UpdateUserTitleDisplayName", {{"DisplayName", c.storedName}});

    ASSERT_TRUE(StartAndSettle());
    std::string name = ArchiveData::Instance().GetSelfName();
    if (c.replaced) {
      std::smatch m;
      // The whole name must match, and the number lies in 1000 to 99999, so it has four or five
      // digits.
      ASSERT_TRUE(std::regex_match(name, m, std::regex("Player([0-9]+)"))) << name;
      int number = std::stoi(m[1]);
      EXPECT_GE(number, 1000);
      EXPECT_LT(number, 100000);
      int head = ArchiveData::Instance().GetSelfHeadSpriteIndex();
      // Head indices start at 1, like the HeadSprite1 to HeadSprite10 files the fixture writes, so
      // both ends of the range are valid.
      EXPECT_GE(head, 1);
      EXPECT_LE(head, kHeadSprites);
      EXPECT_TRUE(engine::Log::Contains("Update DisPlayName Success   " + name));
    } else {
      // The prefs were emptied above, so this name can only have come from the server.
      EXPECT_EQ(name, c.storedName);
    }
    EXPECT_EQ(other.DisplayName(), name);
    EXPECT_EQ(manager()->GetSelfDisPlayName(), name);
    EXPECT_EQ(ArchiveData::Instance().GetSelfCountryCode(), "DE");
  }
}

TEST_F(OnlineEndToEndTest, AnUnusableCloudRecordIsLeftAloneOnBothSides) {
  ArchiveData::Instance().SetPlayerCash(2500);
  ArchiveData::Instance().SetLocalSavedVersion(3);
  RawPlayer other = SameDevice();
  // Read leniently, version 9 would beat the local 3 and bring the cash down to 1. The quoted
  // number makes the record unusable instead, and neither side may change.
  const std::string broken = R"({"SavedDataVersion":"9","PlayerMoney":1})";
  other.PutRecord(broken);

  ASSERT_TRUE(StartAndSettle());
  EXPECT_TRUE(engine::Log::Contains("Cloud save record not applied", engine::LogLevel::Error));
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), 2500);
  EXPECT_EQ(ArchiveData::Instance().GetLocalSavedVersion(), 3);
  // Stays false here, while a cloud with no record at all sets it, as the first test shows. An
  // unreadable record is not treated like a missing one.
  EXPECT_FALSE(manager()->IsFirstDownDownData());

  // Later saves of the run do not replace it either.
  GamePlayData::SaveCloudData();
  ASSERT_TRUE(Settle());
  // Compared as raw text, so even a rewrite with the same meaning would show. The local version
  // also stays at 3: a save that may not upload does not count up.
  EXPECT_EQ(other.Record(), broken);
  EXPECT_EQ(ArchiveData::Instance().GetLocalSavedVersion(), 3);
}

TEST_F(OnlineEndToEndTest, SavesInQuickSuccessionLeaveTheNewestRecordInTheCloud) {
  ASSERT_TRUE(StartAndSettle());
  auto uploads = [] {
    // A copy of the log, so that both iterators belong to the same container.
    auto entries = engine::Log::Entries();
    return std::count_if(entries.begin(), entries.end(),
                         [](const auto& e) { return e.message == "Complete setting Regular User  Data"; });
  };
  // The start has already uploaded once, so only the difference counts.
  auto uploadsBefore = uploads();
  // No frame is stepped between the saves. The record with 100 goes out first, 200 and 300 are
  // each replaced while they wait, and 400 follows as the second upload.
  for (int cash : {100, 200, 300, 400}) {
    ArchiveData::Instance().SetPlayerCash(cash);
    GamePlayData::SaveCloudData();
  }
  ASSERT_TRUE(Settle());
  // One upload at a time, the newest record replacing those that waited: two at once could
  // land out of order.
  EXPECT_EQ(uploads() - uploadsBefore, 2);
  json cloud = json::parse(SameDevice().Record());
  EXPECT_EQ(cloud["PlayerMoney"], 400);
  EXPECT_EQ(cloud["SavedDataVersion"], ArchiveData::Instance().GetLocalSavedVersion());
  EXPECT_EQ(manager()->playfabDataSavedVersion, ArchiveData::Instance().GetLocalSavedVersion());
}

TEST_F(OnlineEndToEndTest, StatisticsReachTheBoardsAndTheBoardsComeBackCached) {
  // Three rivals and the player's own earlier total.
  for (auto [id, headshots] : {std::pair{"rival-a", 90}, {"rival-b", 30}, {"rival-c", 10}}) {
    RawPlayer rival(server->url(), id);
    // The seventh character of the id is its letter, so "rival-a" becomes "Rival a".
    rival.Call("UpdateUserTitleDisplayName", {{"DisplayName", std::string("Rival ") + id[6]}});
    rival.SetStatistic(kHeadShotBoard, headshots);
  }
  // The server's total and the local one both start at 20, so the 25 added later gives 45 on both
  // sides.
  SameDevice().SetStatistic(kHeadShotBoard, 20);
  ArchiveData::Instance().SetHeadshotNum(20);

  ASSERT_TRUE(StartAndSettle());
  auto own = manager()->GetSelfHeadShotRankInfo();
  ASSERT_NE(own, nullptr);
  // The totals are 90, 30, 20 and 10, which puts the player third.
  EXPECT_EQ(own->rank, 3);
  EXPECT_EQ(own->maxRankItemCount, 20);
  EXPECT_EQ(manager()->GetSelfKillRankInfo(), nullptr);  // never sent a kill total

  manager()->UpdateCurrentGameLeaderboard(25, true);  // lifetime total 45: second place
  // The flag chooses the board: true adds headshots, false adds kills. This 7 is read back at the
  // end of the test.
  manager()->UpdateCurrentGameLeaderboard(7, false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ArchiveData::Instance().GetHeadshotNum(), 45);
  EXPECT_TRUE(engine::Log::Contains("UpdatePlayerStatistics    GlobalHeadShotLeaderboard_MaxNum"));

  int changed = 0;
  game::EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      game::EventStringEnum::OnPlayFabLeaderBoardChanged, [&] { ++changed; });
  manager()->DownloadGlobalLeaderBoard();
  // Set by the call itself, before any frame runs, and cleared once the answer has been processed.
  EXPECT_TRUE(manager()->isDownLoadingGlobalHeadShotLeaderBoard);
  ASSERT_TRUE(Pump([&] { return changed == 1; }));
  EXPECT_FALSE(manager()->isDownLoadingGlobalHeadShotLeaderBoard);
  EXPECT_FALSE(manager()->isNeedDownLoadGlobaHeadShotLeaderboard);
  std::vector<std::string> names;
  std::vector<int> values;
  for (const auto& row : manager()->GetHeadShotLeadboardInfoList()) {
    names.push_back(row->displayName);
    values.push_back(row->maxRankItemCount);
    EXPECT_EQ(row->countryCode, "DE");
  }
  std::string self = ArchiveData::Instance().GetSelfName();
  // With 45 the player now stands between 90 and 30, so the own rank moves from 3 to 2.
  EXPECT_THAT(names, ElementsAre("Rival a", self, "Rival b", "Rival c"));
  EXPECT_THAT(values, ElementsAre(90, 45, 30, 10));
  EXPECT_EQ(manager()->GetSelfHeadShotRankInfo()->rank, 2);

  manager()->DownloadSelfCountryLeaderBoard();
  // The same event announces this board too, hence the second count. Only one row comes back,
  // although the rivals are in DE as well and have headshot totals.
  ASSERT_TRUE(Pump([&] { return changed == 2; }));
  ASSERT_EQ(manager()->GetSelfCountryLeaderBoardInfoList().size(), 1u);
  EXPECT_EQ(manager()->GetSelfKillRankInfo()->maxRankItemCount, 7);
}

TEST_F(OnlineEndToEndTest, AnalyticsEventsWaitForTheLoginAndReachThePlayersStoreInBatches) {
  engine::WallClock::Set(1767000000);  // the stamp of every event comes from the game's clock
  StartManager();
  // Before the login (the first frames): queued, nothing sent, nothing waits.
  for (int i = 0; i < 12; ++i) manager()->TriggerCustomEvent("Event_Test_" + std::to_string(i));
  EXPECT_EQ(manager()->QueuedAnalyticsEvents(), 12u);
  ASSERT_TRUE(Pump([&] { return manager()->IsLoginedPlayFab(); }));
  // A full batch goes at once, the other two after the flush interval.
  ASSERT_TRUE(Pump([&] { return manager()->QueuedAnalyticsEvents() == 2u; }));
  // The twelve events leave as ten and two. An empty queue only says that the last batch was sent,
  // so the pending requests must reach zero as well.
  ASSERT_TRUE(Pump([&] { return manager()->QueuedAnalyticsEvents() == 0u && client().pendingRequests() == 0; }));
  ASSERT_TRUE(Settle());

  // Off: nothing new is queued, and what waited is dropped rather than sent later.
  manager()->TriggerCustomEvent("Event_BeforeOff");
  ArchiveData::Instance().SetAnalyticsIsOn(false);
  manager()->TriggerCustomEvent("Event_WhileOff");
  Step();
  EXPECT_EQ(manager()->QueuedAnalyticsEvents(), 0u);
  // Switching back on gives an event that was wrongly kept the chance to go out; it would then
  // turn up in the store below.
  ArchiveData::Instance().SetAnalyticsIsOn(true);
  for (int i = 0; i < 400; ++i) Step();  // past the flush interval
  ASSERT_TRUE(Settle());
  engine::WallClock::Reset();

  // Opens the server's own database file, named after the title id, while the server is still
  // running. The Settle above makes sure that the replies are in before it is read.
  backend::Store store(serverRoot / "data" / "OUTBRK.sqlite3");
  auto player = store.PlayerByPlayFabId(manager()->GetSelfPlayFabId());
  ASSERT_TRUE(player);
  std::vector<std::string> names;
  for (const auto& e : store.PlayerEvents(player->id)) {
    names.push_back(e.name);
    EXPECT_EQ(e.timestampMs, 1767000000LL * 1000);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) expected.push_back("Event_Test_" + std::to_string(i));
  // Sorted as text, "Event_Test_10" comes before "Event_Test_2", so the expected names need the
  // same sort as the stored ones.
  std::sort(expected.begin(), expected.end());
  // Equality also proves that neither Event_BeforeOff nor Event_WhileOff arrived and that no event
  // was stored twice.
  EXPECT_EQ(names, expected);
}

TEST_F(OnlineEndToEndTest, AnAvatarLandsOnItsRowAndABrokenOneIsIgnored) {
  ASSERT_TRUE(StartAndSettle());
  auto row = std::make_shared<game::PlayFabPlayerInfo>();
  row->playFabId = "SOMEONE";
  // Placed in the list by hand, so that the download finds a row with this id without a board
  // having been fetched.
  manager()->globalKillLeaderBoardInfos.Add(row);
  game::PlayFabPlayerInfoPtr announced;
  game::EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      game::EventStringEnum::OnLeaderboardPlayerInfoChanged,
      [&](const game::PlayFabPlayerInfoPtr& info) { announced = info; });

  // The server serves these paths from content/Downloads. One file cannot be decoded and the other
  // does not exist; both must leave the row without a picture and fire no event.
  manager()->LoadImgFromInternet("SOMEONE", server->url() + "/content/Avatars/broken.png");
  manager()->LoadImgFromInternet("SOMEONE", server->url() + "/content/Avatars/missing.png");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(row->playerHeadSprite, nullptr);
  EXPECT_EQ(announced, nullptr);

  manager()->LoadImgFromInternet("SOMEONE", server->url() + "/content/Avatars/face.png");
  ASSERT_TRUE(Pump([&] { return announced != nullptr; }));
  // The event carries the very row object from the list, not a copy of it.
  EXPECT_EQ(announced, row);
  ASSERT_NE(row->playerHeadSprite, nullptr);
  // The width of 8 is that of face.png; the fixture's head pictures are 4 wide, so a stock picture
  // would not pass.
  EXPECT_EQ(row->playerHeadSprite->texture->width(), 8);
}

TEST_F(OnlineEndToEndTest, TitleDataReachesThePromotionCatalogue) {
  std::vector<std::pair<game::PromotionType, std::string>> applied;
  // Optional, so that a hook that was never called differs from one called with false.
  std::optional<bool> showAtStart;
  // Set before the start, because the title data arrives during the start-up chain.
  game::PlayFabManager::SetHooks(
      {.applyJsonData = [&](game::PromotionType t, const std::string& m) { applied.emplace_back(t, m); },
       .setFirstAppShowHighRecommented = [&](bool on) { showAtStart = on; }});
  ASSERT_TRUE(StartAndSettle());
  // Each catalogue is applied once, the common one first. The hook receives the JSON as text,
  // which is why it is parsed here.
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied[0].first, game::PromotionType::Common);
  EXPECT_EQ(applied[1].first, game::PromotionType::Highly);
  EXPECT_EQ(json::parse(applied[1].second)["AdContent"][0]["GameName"], "Night Convoy");
  EXPECT_EQ(manager()->showInterval, 3);
  EXPECT_EQ(showAtStart, true);
  EXPECT_TRUE(manager()->isHighlyRecommentedDataAlreadyDownload);
}

TEST_F(OnlineEndToEndTest, AForgedOrMissingTicketIsRefused) {
  RawPlayer player = SameDevice();
  // Without a valid ticket to begin with, the refusals below would prove nothing.
  ASSERT_FALSE(player.ticket.empty());
  for (const char* ticket : {"", "forged-ticket", "0000000000000000000000000000000000000000"}) {
    SCOPED_TRACE(std::string("ticket \"") + ticket + "\"");
    // The explicit string matters for "": it sends no ticket header, whereas leaving the argument
    // out would fall back to the player's valid ticket.
    json r = player.Call("UpdateUserData", {{"Data", {{"BKPlayerData", "{}"}}}}, std::string(ticket));
    EXPECT_EQ(r["code"], 401);
  }
  // Read with the valid ticket: none of the refused calls stored anything.
  EXPECT_EQ(player.Record(), "");
}

TEST_F(OnlineEndToEndTest, OnePlayerCannotOverwriteAnothersData) {
  ASSERT_TRUE(StartAndSettle());
  const std::string victimId = manager()->GetSelfPlayFabId();
  const std::string victimRecord = SameDevice().Record();
  // An empty record would make the comparisons below pass without showing anything.
  ASSERT_FALSE(victimRecord.empty());

  // Another player names the victim in every way the protocol could be bent.
  RawPlayer attacker(server->url(), "device-attacker-0001");
  attacker.Call("UpdateUserData", {{"PlayFabId", victimId}, {"Data", {{"BKPlayerData", "{\"stolen\":1}"}}}});
  // A real ticket with one character added must not count as the ticket it was made from.
  attacker.Call("UpdateUserData", {{"Data", {{"BKPlayerData", "{\"stolen\":2}"}}}}, SameDevice().ticket + "x");
  EXPECT_EQ(SameDevice().Record(), victimRecord);
  // Reading it back is allowed (the record is public), writing is not.
  EXPECT_EQ(attacker.Record(victimId), victimRecord);

  // The attacker's own game start writes only the attacker's record.
  DestroyManager();
  // Clears what the first player left on this machine, so that the second start begins as a new
  // player.
  engine::PlayerPrefs::DeleteAll();
  UseDevice("device-attacker-0002");
  ASSERT_TRUE(StartAndSettle());
  EXPECT_NE(manager()->GetSelfPlayFabId(), victimId);
  // The id that the fixture's SetUp chose. SameDevice would now log in as the second device, so
  // the first one has to be named.
  RawPlayer victim(server->url(), "device-main-0001");
  EXPECT_EQ(victim.Record(), victimRecord);
}

}  // namespace
}  // namespace online_test
