// The manager's own rules, fed with replies directly (the client points at a closed port).
#include <gmock/gmock.h>

#include "OnlineFixture.h"
#include "game/core/EventStringEnum.h"

namespace online_test {
namespace {

namespace kb = kits::backend;
using game::ArchiveData;
using game::PlayFabManager;
using ::testing::ElementsAre;

// Each test gets a started manager that holds a login result for SELF01. Replies are handed to its
// handlers by direct call, so their effects can be checked at once without waiting for a request.
class PlayFabManagerTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    UseBackend(ClosedPortUrl(), 0.5);
    m = StartManager();  // no frame is stepped: it never tries to log in
    kb::LoginResult login;
    login.PlayFabId = "SELF01";
    // Gives the manager an own id to tell its profile and board row from those of other players.
    // This alone does not count as being logged in: StatisticsNeedALoginButTheTotalsGrowAnyway
    // still gets the not-logged-in error with it in place.
    m->loginResult = login;
    // Subscribed after StartManager, so events raised while the manager starts are not in the
    // count.
    bus().AddEventListener(game::EventStringEnum::OnSelfInfoChanged, [this] { ++selfInfoChanged; });
  }
  static game::EventManager& bus() { return game::EventDispatcher::GetInstance().GetEventManagerInstance(); }

  static kb::GetPlayerProfileResult Profile(std::string id, std::string name, std::vector<std::string> countries) {
    kb::GetPlayerProfileResult r;
    r.PlayerProfile.PlayerId = std::move(id);
    r.PlayerProfile.DisplayName = std::move(name);
    // One location per country code, so an empty list gives a profile without locations. The first
    // field stays "EU" even for US or JP; only the code tells the locations apart.
    for (auto& c : countries) r.PlayerProfile.Locations.push_back({"EU", c, "", std::nullopt, std::nullopt});
    return r;
  }
  static kb::PlayerLeaderboardEntry Entry(std::string id, std::string name, int position, int value,
                                          std::vector<std::string> countries = {}, std::string avatar = {}) {
    kb::PlayerLeaderboardEntry e;
    e.PlayFabId = std::move(id);
    e.DisplayName = std::move(name);
    e.Position = position;
    e.StatValue = value;
    kb::PlayerProfileModel p;
    // Read back from the entry because id has already been moved from.
    p.PlayerId = e.PlayFabId;
    p.AvatarUrl = std::move(avatar);
    for (auto& c : countries) p.Locations.push_back({"EU", c, "", std::nullopt, std::nullopt});
    e.Profile = p;
    return e;
  }

  PlayFabManager* m = nullptr;
  int selfInfoChanged = 0;
};

// The two-letter name is padded with spaces to five characters, the empty one becomes Guest and
// long ones are cut to twenty. The limit counts characters, not bytes: each Chinese character
// takes three bytes in UTF-8, so 25 of them keep 20 * 3 = 60 bytes, while a cut at byte 20 would
// split the seventh.
TEST_F(PlayFabManagerTest, DisplayNamesAreNormalisedBeforeTheyAreStored) {
  struct Case {
    std::string given, stored;
  };
  const std::string chinese25 = [] {
    std::string s;
    for (int i = 0; i < 25; ++i) s += "僵";
    return s;
  }();
  for (const auto& c :
       {Case{"ab", "ab   "}, Case{"", "Guest"}, Case{"Sharpshooter", "Sharpshooter"},
        Case{"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"}, Case{chinese25, chinese25.substr(0, 20 * 3)}}) {
    SCOPED_TRACE(c.given);
    m->UpdateDisplayName(c.given, false);
    EXPECT_EQ(ArchiveData::Instance().GetSelfName(), c.stored);
    EXPECT_EQ(m->GetSelfDisPlayName(), c.stored);
  }
}

TEST_F(PlayFabManagerTest, RenamingToTheCurrentNameDoesNothingUnlessItMust) {
  // Only the archive is given the name, and that is enough for the unforced call to count as no
  // change. The flag true forces the update and its event even so.
  ArchiveData::Instance().SetSelfName("Sharpshooter");
  m->UpdateDisplayName("Sharpshooter", false);
  EXPECT_EQ(selfInfoChanged, 0);
  m->UpdateDisplayName("Sharpshooter", true);
  EXPECT_EQ(selfInfoChanged, 1);
}

TEST_F(PlayFabManagerTest, AHeadIconIsDrawnOnceAndKept) {
  // Until an icon is drawn the archive answers -1. The first call draws an index from 1 to
  // kHeadSprites, stores it and raises the event; later calls return the stored one, and the flag
  // true only raises the event again.
  int first = m->GetHeadIconIndex(false);
  EXPECT_GE(first, 1);
  EXPECT_LE(first, kHeadSprites);
  EXPECT_EQ(ArchiveData::Instance().GetSelfHeadSpriteIndex(), first);
  EXPECT_EQ(selfInfoChanged, 1);
  EXPECT_EQ(m->GetHeadIconIndex(false), first);
  EXPECT_EQ(selfInfoChanged, 1);
  EXPECT_EQ(m->GetHeadIconIndex(true), first);
  EXPECT_EQ(selfInfoChanged, 2);
}

TEST_F(PlayFabManagerTest, TheProfileGivesCountryAndNameOnlyWhenTheyAreUsable) {
  struct Case {
    const char* what;
    kb::GetPlayerProfileResult profile;
    std::string country;  // stored afterwards ("" = left alone)
    bool nameReplaced;    // a random "Player" name was drawn
  };
  const std::vector<Case> cases = {
      {"another player's", Profile("OTHER9", "", {"US"}), "", false},
      {"a good name and a country", Profile("SELF01", "Marksman", {"US"}), "US", false},
      {"no location", Profile("SELF01", "Marksman", {}), "", false},
      {"an unknown country", Profile("SELF01", "Marksman", {"Unknown"}), "", false},
      {"a three-letter name", Profile("SELF01", "Bob", {"JP"}), "JP", true},
      {"the id as name", Profile("SELF01", "SELF01", {}), "", true},
      {"no name", Profile("SELF01", "", {}), "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::PlayerPrefs::DeleteAll();
    // The manager keeps its own copy of the name, so emptying the store is not enough to forget
    // the name from the case before.
    m->selfDisPlayName.clear();
    m->GetPlayerProfileResult(c.profile);
    EXPECT_EQ(ArchiveData::Instance().GetSelfCountryCode(), c.country);
    std::string name = ArchiveData::Instance().GetSelfName();
    if (c.nameReplaced) {
      EXPECT_THAT(name, ::testing::MatchesRegex("Player[0-9]{4,5}"));
      // Replacing an unusable name also draws a head icon. The store was emptied above, so without
      // that draw the index would read -1.
      EXPECT_GE(ArchiveData::Instance().GetSelfHeadSpriteIndex(), 1);
    } else {
      // A reply about another player stores nothing, so the archive falls back to its default
      // "Player", without digits.
      EXPECT_EQ(name, std::string(c.what) == "another player's" ? "Player" : "Marksman");
    }
  }
}

TEST_F(PlayFabManagerTest, BoardRowsKeepTheFirstOfAnIdAndOnlyTheTopHundred) {
  int changed = 0;
  bus().AddEventListener(game::EventStringEnum::OnPlayFabLeaderBoardChanged, [&] { ++changed; });
  kb::GetLeaderboardResult result;
  // Position counts from 0 and rank from 1. The second A is dropped, C at position 99 is rank 100
  // and the last one kept, and SELF01 at position 100 becomes rank 101.
  result.Leaderboard = {Entry("A", "Alpha", 0, 90, {"FR"}), Entry("B", "", 1, 80), Entry("A", "Alpha again", 2, 70),
                        Entry("C", "Charlie", 99, 5, {"Unknown"}), Entry("SELF01", "Me", 100, 4)};
  // Set as if a download were under way, so that the check below proves the reply ends it.
  m->isDownLoadingGlobalKillLeaderBoard = true;
  m->GetPlayerLeaderBoardResult(result, "GlobalKillLeaderboard_MaxNum");

  std::vector<std::string> rows;
  // Whatever its name says, this list holds the kill board: the reply for the kill statistic fills
  // it and clearing Kill empties it.
  for (const auto& r : m->GetSelfCountryLeaderBoardInfoList())
    rows.push_back(r->playFabId + " " + r->displayName + " " + r->countryCode + " #" + std::to_string(r->rank));
  // B has no display name and shows its id instead. A missing location and the code "Unknown" both
  // end up as "UnKnown".
  EXPECT_THAT(rows, ElementsAre("A Alpha FR #1", "B B UnKnown #2", "C Charlie UnKnown #100"));
  // Own row even past the hundredth place, where it is not cached.
  ASSERT_NE(m->GetSelfKillRankInfo(), nullptr);
  EXPECT_EQ(m->GetSelfKillRankInfo()->rank, 101);
  EXPECT_EQ(m->GetSelfHeadShotRankInfo(), nullptr);
  EXPECT_TRUE(m->GetHeadShotLeadboardInfoList().empty());
  EXPECT_FALSE(m->isNeedDownLoadGlobaKillLeaderboard);
  EXPECT_FALSE(m->isDownLoadingGlobalKillLeaderBoard);
  EXPECT_TRUE(m->isNeedDownLoadGlobaHeadShotLeaderboard);
  EXPECT_EQ(changed, 1);

  m->ClearLeaderBoardInfo(game::LeaderBoardType::HeadShot);
  EXPECT_EQ(m->GetSelfCountryLeaderBoardInfoList().size(), 3u);
  m->ClearLeaderBoardInfo(game::LeaderBoardType::Kill);
  EXPECT_TRUE(m->GetSelfCountryLeaderBoardInfoList().empty());
}

TEST_F(PlayFabManagerTest, HighlyPromotionNumbersMayBeTextAndBadMessagesChangeNothing) {
  std::vector<game::PromotionType> applied;
  std::optional<bool> showAtStart;
  PlayFabManager::SetHooks({.applyJsonData = [&](game::PromotionType t, const std::string&) { applied.push_back(t); },
                            .setFirstAppShowHighRecommented = [&](bool on) { showAtStart = on; }});
  int downloaded = 0;
  bus().AddEventListener(game::EventStringEnum::OnHighlyRecommentedDataDownload, [&] { ++downloaded; });

  m->DealHighlyPromotionMessages(R"({"ShowInterval":"3","IsStartRecommented":"0","AdContent":[]})");
  EXPECT_EQ(m->showInterval, 3);
  EXPECT_EQ(showAtStart, false);
  EXPECT_TRUE(m->isHighlyRecommentedDataAlreadyDownload);
  EXPECT_EQ(downloaded, 1);

  // Fields are judged one by one: 2.5 is dropped, yet the 4 beside it still applies, and a number
  // other than 0 counts as true.
  m->DealHighlyPromotionMessages(R"({"ShowInterval":2.5,"IsStartRecommented":4})");
  EXPECT_EQ(m->showInterval, 3);  // not a whole number: kept
  EXPECT_EQ(showAtStart, true);

  m->DealHighlyPromotionMessages("<html>");
  m->DealCommonPromotionMessages("[1,2]");
  // Text that is not JSON and JSON that is not an object both stop before the hook and the event,
  // so the two counts stay at two.
  EXPECT_EQ(downloaded, 2);
  EXPECT_THAT(applied, ElementsAre(game::PromotionType::Highly, game::PromotionType::Highly));

  m->DealCommonPromotionMessages(R"({"AdContent":[{"GameName":7}]})");  // a bad entry still goes on
  EXPECT_THAT(applied.back(), game::PromotionType::Common);
}

TEST_F(PlayFabManagerTest, StatisticsNeedALoginButTheTotalsGrowAnyway) {
  ArchiveData::Instance().SetKillNum(100);
  m->UpdateCurrentGameLeaderboard(12, false);
  EXPECT_EQ(ArchiveData::Instance().GetKillNum(), 112);
  EXPECT_TRUE(engine::Log::Contains(" Not LoginedPlayFab ", engine::LogLevel::Error));
  // No upload either without a login.
  m->UpdateUserData_Client("BKPlayerData", "{}");
  EXPECT_EQ(client().pendingRequests(), 0u);
}

TEST_F(PlayFabManagerTest, OneManagerPerRun) {
  auto* second = engine::GameObject::Create("Second")->AddComponent<PlayFabManager>();
  EXPECT_EQ(PlayFabManager::instance, m);
  EXPECT_NE(second, m);
  Step(2);
  // The object itself stays and loses just the extra component, once frames have run.
  EXPECT_EQ(engine::GameObject::Find("Second")->GetComponent<PlayFabManager>(), nullptr);
  DestroyManager();
  EXPECT_EQ(PlayFabManager::instance, nullptr);
  // The manager must also withdraw as save channel, or a later cloud save would go through a
  // destroyed object.
  EXPECT_EQ(game::GamePlayData::OnlineChannel(), nullptr);
}

}  // namespace
}  // namespace online_test
