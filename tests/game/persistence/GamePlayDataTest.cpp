/*
 * Checks how the local save is turned into one JSON record, when that record may be uploaded, and
 * how a record from the cloud is merged back. A fake channel notes what would go online, and a
 * catalogue of three weapons fixes the order of the weapon levels. The usual path is to seed a
 * local save, hand a cloud record to DealPlayFabSavedData, which lets the higher version win, and
 * then compare the archive and the channel with what is expected. Channel and catalogue are static
 * in GamePlayData, so the fixture sets and removes them around each test.
 */
#include "game/persistence/GamePlayData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/persistence/ArchiveData.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct FakeChannel : CloudSaveChannel {
  // True by default, so uploads are allowed unless a test closes this gate.
  bool fetched = true;
  std::vector<std::pair<std::string, std::string>> uploads;
  std::vector<int32_t> heads;
  // Empty until the merge reports the cloud's version, which tells a rejected record from an
  // accepted one.
  std::optional<int32_t> savedVersion;
  bool IsFirstDownDownData() const override { return fetched; }
  void UpdateUserData_Client(const std::string& key, const std::string& value) override {
    uploads.emplace_back(key, value);
  }
  void ChangeHeadIconIndex(int32_t index) override { heads.push_back(index); }
  void SetPlayfabDataSavedVersion(int32_t version) override { savedVersion = version; }
};

class GamePlayDataTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The order of these names is the order of the entries in WeaponAttributeLevel: "5,4,2" means
    // Desert 5, MP5K 4 and AK47 2.
    GamePlayData::SetWeaponCatalogue({[] {
                                        return std::vector<std::string>{"Desert", "MP5K", "AK47"};
                                      },
                                      [this] { ++initWeaponCalls; }});
    GamePlayData::SetOnlineChannel(&channel);
  }
  void TearDown() override {
    // GamePlayData holds a plain pointer to a member of this fixture, and the catalogue callback
    // captures the fixture itself. Both must be withdrawn before the fixture is destroyed.
    GamePlayData::SetOnlineChannel(nullptr);
    GamePlayData::SetWeaponCatalogue({});
    bus().Clear();
    EngineTest::TearDown();
  }
  static EventManager& bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
  static ArchiveData& archive() { return ArchiveData::Instance(); }

  /// A progressed local save, distinct in every member the record carries.
  void SeedLocal(int32_t version) {
    auto& a = archive();
    a.SetLocalSavedVersion(version);
    PlayerPrefs::SetString("weapon", "11010");
    a.SetPlayerCash(4321);
    a.SetMapLevel("ChooseMapBtn1", 7);
    a.SetMapLevel("ChooseMapBtn2", 2);
    a.SetIsUnLockedNum("ChooseMapBtn2", 1);
    a.SetHeadshotNum(55);
    a.SetKillNum(321);
    a.SetSelfHeadSpriteIndex(4);
    a.SetIsNeedDownLoadLeaderboard(1);
    a.SetGrenadeNum(6);
    a.SetEquipmentWeapons(0, "AK47");
    a.SetEquipmentWeapons(1, "MP5K");
    // Star strings are recorded from ChooseMapBtn0 on, while levels and unlock flags begin at
    // ChooseMapBtn1. The same position in the two kinds of list therefore means different maps.
    a.SetMapLevelStar("ChooseMapBtn0", "300000000000");
    a.SetMapLevelStar("ChooseMapBtn1", "320000000000");
    a.SetMapLevelStar("ChooseMapBtn4", "111111111111");
    // MP5K is left without a level on purpose of contrast: the record must show it as 0 between
    // its neighbours, "1,0,3".
    a.SetWeaponUpgradeLevel("Desert", 1);
    a.SetWeaponUpgradeLevel("AK47", 3);
  }

  /// Every archive value the record touches, as one comparable text.
  static std::string Snapshot() {
    // Goes through the getters, so a default that merely became stored does not count as a change.
    auto& a = archive();
    std::string s = PlayerPrefs::GetString("weapon") + "|" + std::to_string(a.GetPlayerCash()) + "|" +
                    std::to_string(a.GetHeadshotNum()) + "|" + std::to_string(a.GetKillNum()) + "|" +
                    std::to_string(a.GetSelfHeadSpriteIndex()) + "|" +
                    std::to_string(a.GetIsNeedDownLoadLeaderboard()) + "|" + std::to_string(a.GetGrenadeNum()) + "|" +
                    a.GetEquipmentWeapons(0) + "," + a.GetEquipmentWeapons(1) + "|" +
                    std::to_string(a.GetLocalSavedVersion());
    // Starts at 0 because the star list has an entry for ChooseMapBtn0.
    for (int n = 0; n <= 4; ++n) {
      std::string map = "ChooseMapBtn" + std::to_string(n);
      s += "|" + std::to_string(a.GetMapLevel(map)) + ":" + std::to_string(a.GetIsUnLockedNum(map)) + ":" +
           a.GetMapLevelStar(map);
    }
    for (const char* w : {"Desert", "MP5K", "AK47"}) s += "|" + std::to_string(a.GetWeaponUpgradeLevel(w));
    return s;
  }

  static json CloudRecord(int32_t version) {
    // The stars have four entries, for ChooseMapBtn0 to ChooseMapBtn3, and say nothing of
    // ChooseMapBtn4. Each member differs from what SeedLocal writes, so one that was not taken
    // over shows up.
    json record = json::parse(R"({"SavedDataVersion":0,"Weapon":"11111","PlayerMoney":99000,"PlayerMapLevel":"12,9,4,1",
      "MapIsUnlocked":"1,1,1,0","HeadshotNum":800,"KillNum":2500,"HeadIndex":9,"IsNeedDownLoadLeaderboard":0,
      "Grenade":40,"EquipmentWeapons":"Desert,AK47","MapLevelStar":"333333333333,333333333000,330000000000,100000000000",
      "WeaponAttributeLevel":"5,4,2"})");
    // The version alone decides who wins, so each test sets it against the one it gave SeedLocal.
    record["SavedDataVersion"] = version;
    return record;
  }
  // This json type keeps its keys sorted, so the dumped text has another member order than
  // BuildRecord and has to be read by name.
  static std::map<std::string, std::string> UserData(const json& record) { return {{"BKPlayerData", record.dump()}}; }

  FakeChannel channel;
  int initWeaponCalls = 0;
};

TEST_F(GamePlayDataTest, TheRecordCarriesEveryMemberInOrderAndWritesBackWhatItRead) {
  SeedLocal(3);
  // The whole text is compared, which pins member order and types as well as values. In "1,1,0,0"
  // the first flag is the default of the first map and the second comes from SeedLocal.
  EXPECT_EQ(GamePlayData::BuildRecord(3),
            R"({"SavedDataVersion":3,"Weapon":"11010","PlayerMoney":4321,"PlayerMapLevel":"7,2,0,0",)"
            R"("MapIsUnlocked":"1,1,0,0","HeadshotNum":55,"KillNum":321,"HeadIndex":4,"IsNeedDownLoadLeaderboard":1,)"
            R"("Grenade":6,"EquipmentWeapons":"AK47,MP5K",)"
            R"("MapLevelStar":"300000000000,320000000000,000000000000,000000000000,111111111111",)"
            R"("WeaponAttributeLevel":"1,0,3"})");
  // Defaults read for the record are now stored.
  EXPECT_TRUE(PlayerPrefs::HasKey("IsCostMapss_ChooseMapBtn1"));
  // SeedLocal writes no unlock flag for this map and no stars for ChooseMapBtn3; both keys exist
  // because their defaults were written back.
  EXPECT_TRUE(PlayerPrefs::HasKey("IsCostMapss_ChooseMapBtn4"));
  EXPECT_TRUE(PlayerPrefs::HasKey("StarLevelChooseMapBtn3"));
  EXPECT_TRUE(PlayerPrefs::HasKey("CurrentWeapons_1"));
}

TEST_F(GamePlayDataTest, OddCharactersInStoredTextCannotBreakTheRecord) {
  archive().SetEquipmentWeapons(0, "Quote\"Back\\slash\n");
  PlayerPrefs::SetString("weapon", std::string("1\xff\"1"));  // not UTF-8
  // With false as the third argument a syntax error gives a discarded value instead of an
  // exception, which the assertion can then report.
  json parsed = json::parse(GamePlayData::BuildRecord(1), nullptr, false);
  ASSERT_FALSE(parsed.is_discarded());
  EXPECT_EQ(parsed["EquipmentWeapons"], "Quote\"Back\\slash\n,MP5K");
  // The single byte FF is not valid UTF-8 and comes out as U+FFFD, encoded EF BF BD. The
  // characters around it, the quote included, are kept.
  EXPECT_EQ(parsed["Weapon"], "1\xEF\xBF\xBD\"1");
}

TEST_F(GamePlayDataTest, UploadsOnlyAfterTheUserDataWasFetched) {
  SeedLocal(4);
  // Until the cloud's copy is known, an upload could overwrite a newer save, so this gate has to
  // hold.
  channel.fetched = false;
  GamePlayData::SaveCloudData();
  EXPECT_TRUE(engine::Log::Contains("Cannot Upload Data"));
  EXPECT_THAT(channel.uploads, IsEmpty());
  // A refused save must not raise the version, or the local save would look newer than it is at
  // the next merge.
  EXPECT_EQ(archive().GetLocalSavedVersion(), 4);

  GamePlayData::SetOnlineChannel(nullptr);
  GamePlayData::SaveCloudData();
  EXPECT_EQ(archive().GetLocalSavedVersion(), 4);

  GamePlayData::SetOnlineChannel(&channel);
  channel.fetched = true;
  GamePlayData::SaveCloudData();
  // The version is raised before the record is built, so the archive and the uploaded text agree
  // on 5.
  EXPECT_EQ(archive().GetLocalSavedVersion(), 5);
  ASSERT_EQ(channel.uploads.size(), 1u);
  EXPECT_EQ(channel.uploads[0].first, "BKPlayerData");
  EXPECT_EQ(json::parse(channel.uploads[0].second)["SavedDataVersion"], 5);
}

TEST_F(GamePlayDataTest, NoCloudRecordUploadsVersionOneAndPublishesTheHead) {
  archive().SetSelfHeadSpriteIndex(3);
  // With nothing in the cloud the local save goes up as the first record: version 0 becomes 1, and
  // the chosen head is published along with it.
  EXPECT_EQ(GamePlayData::DealPlayFabSavedData({}), GamePlayData::MergeResult::NoRecord);
  EXPECT_EQ(archive().GetLocalSavedVersion(), 1);
  ASSERT_EQ(channel.uploads.size(), 1u);
  EXPECT_EQ(json::parse(channel.uploads[0].second)["SavedDataVersion"], 1);
  EXPECT_THAT(channel.heads, ElementsAre(3));

  // Other keys are no record either.
  EXPECT_EQ(GamePlayData::DealPlayFabSavedData({{"Other", "{}"}}), GamePlayData::MergeResult::NoRecord);
}

TEST_F(GamePlayDataTest, TheHigherVersionWinsAsAWhole) {
  struct Case {
    int32_t local, cloud;
    GamePlayData::MergeResult result;
    int32_t versionAfter;
    size_t uploads;
  };
  // With 5 against 7 the cloud is taken and nothing is sent. With 7 against 5 the local version
  // rises to 8 and is uploaded. With 6 against 6 nothing is sent or changed.
  for (const Case c : {Case{5, 7, GamePlayData::MergeResult::TookCloud, 7, 0},
                       Case{7, 5, GamePlayData::MergeResult::UploadedLocal, 8, 1},
                       Case{6, 6, GamePlayData::MergeResult::Equal, 6, 0}}) {
    SCOPED_TRACE(std::to_string(c.local) + " local / " + std::to_string(c.cloud) + " cloud");
    // Assigned in place, so the pointer that GamePlayData holds stays valid while the notes of the
    // case before are dropped.
    channel = FakeChannel{};
    SeedLocal(c.local);
    std::string before = Snapshot();
    EXPECT_EQ(GamePlayData::DealPlayFabSavedData(UserData(CloudRecord(c.cloud))), c.result);
    EXPECT_EQ(archive().GetLocalSavedVersion(), c.versionAfter);
    EXPECT_EQ(channel.uploads.size(), c.uploads);
    // The channel learns the cloud's version in all three outcomes, also when the local save wins.
    EXPECT_EQ(channel.savedVersion, c.cloud);
    if (c.result == GamePlayData::MergeResult::UploadedLocal) {
      json sent = json::parse(channel.uploads[0].second);
      EXPECT_EQ(sent["SavedDataVersion"], 8);
      EXPECT_EQ(sent["PlayerMoney"], 4321);
    }
    if (c.result == GamePlayData::MergeResult::Equal) {
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

TEST_F(GamePlayDataTest, ANewerCloudReplacesEveryMemberThenAnnouncesIt) {
  SeedLocal(5);
  std::vector<std::string> events;
  bus().AddEventListener(EventStringEnum::OnSelfInfoChanged, [&] { events.push_back("self"); });
  bus().AddEventListener(EventStringEnum::OnUnlockMapByMoney, [&] { events.push_back("unlock"); });
  bus().AddEventListener(EventStringEnum::OnMoneyNumChanged,
                         [&](int oldMoney) { events.push_back("money " + std::to_string(oldMoney)); });

  ASSERT_EQ(GamePlayData::DealPlayFabSavedData(UserData(CloudRecord(7))), GamePlayData::MergeResult::TookCloud);
  auto& a = archive();
  EXPECT_EQ(PlayerPrefs::GetString("weapon"), "11111");
  // The owned weapons arrive as a stored string, so the catalogue is asked to set its weapons up
  // again, once per merge.
  EXPECT_EQ(initWeaponCalls, 1);
  EXPECT_EQ(a.GetPlayerCash(), 99000);
  EXPECT_EQ(a.GetMapLevel("ChooseMapBtn1"), 12);
  EXPECT_EQ(a.GetMapLevel("ChooseMapBtn4"), 1);
  EXPECT_EQ(a.GetIsUnLockedNum("ChooseMapBtn3"), 1);
  EXPECT_EQ(a.GetIsUnLockedNum("ChooseMapBtn4"), 0);
  EXPECT_EQ(a.GetHeadshotNum(), 800);
  EXPECT_EQ(a.GetKillNum(), 2500);
  EXPECT_EQ(a.GetSelfHeadSpriteIndex(), 9);
  EXPECT_EQ(a.GetIsNeedDownLoadLeaderboard(), 0);
  EXPECT_EQ(a.GetGrenadeNum(), 40);
  EXPECT_EQ(a.GetEquipmentWeapons(0), "Desert");
  EXPECT_EQ(a.GetEquipmentWeapons(1), "AK47");
  // The first star entry belongs to ChooseMapBtn0, whereas the first level entry, 12, went to
  // ChooseMapBtn1 above.
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn0"), "333333333333");
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn3"), "100000000000");
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn4"), "111111111111") << "a four-entry record leaves the last map alone";
  EXPECT_EQ(a.GetWeaponUpgradeLevel("Desert"), 5);
  EXPECT_EQ(a.GetWeaponUpgradeLevel("MP5K"), 4);
  EXPECT_EQ(a.GetWeaponUpgradeLevel("AK47"), 2);
  EXPECT_EQ(a.GetLocalSavedVersion(), 7);
  // The money event carries 0 after a merge and not the earlier balance of 4321, so a listener
  // cannot rely on it as the old amount here.
  EXPECT_THAT(events, ElementsAre("self", "unlock", "money 0"));
}

// The last map's stars used to stay behind on a new device. They now travel as a fifth star
// entry; records from both sides of that change stay readable.
TEST_F(GamePlayDataTest, TheLastMapsStarsTravelAndOldRecordsStillRead) {
  // A new record on a new device: every map's stars arrive.
  SeedLocal(5);
  const std::string sent = GamePlayData::BuildRecord(6);
  // Emptying the store brings the local version back to 0, as on a new device, so the record with
  // version 6 wins.
  engine::PlayerPrefs::DeleteAll();
  ASSERT_EQ(GamePlayData::DealPlayFabSavedData({{"BKPlayerData", sent}}), GamePlayData::MergeResult::TookCloud);
  EXPECT_EQ(archive().GetMapLevelStar("ChooseMapBtn1"), "320000000000");
  EXPECT_EQ(archive().GetMapLevelStar("ChooseMapBtn4"), "111111111111");

  // An older reader takes the star entries by position and stops at the fourth: they are where
  // they always were (maps "ChooseMapBtn0" to "ChooseMapBtn3"), and every member keeps its type.
  json record = json::parse(sent);
  EXPECT_EQ(record["MapLevelStar"], "300000000000,320000000000,000000000000,000000000000,111111111111");
  EXPECT_EQ(CloudRecord(6).size(), record.size()) << "no member added or dropped";

  // A record written the old way (four entries) still applies whole; the last map keeps its own.
  engine::PlayerPrefs::DeleteAll();
  SeedLocal(1);
  ASSERT_EQ(GamePlayData::DealPlayFabSavedData(UserData(CloudRecord(6))), GamePlayData::MergeResult::TookCloud);
  EXPECT_EQ(archive().GetMapLevelStar("ChooseMapBtn3"), "100000000000");
  EXPECT_EQ(archive().GetMapLevelStar("ChooseMapBtn4"), "111111111111");
  // Extra entries past the last map go nowhere.
  record["MapLevelStar"] = "0,0,0,0,222222222222,999999999999";
  // The merge before left the local version at 6; a record that is not higher would not be taken
  // at all.
  record["SavedDataVersion"] = 9;
  ASSERT_EQ(GamePlayData::DealPlayFabSavedData(UserData(record)), GamePlayData::MergeResult::TookCloud);
  EXPECT_EQ(archive().GetMapLevelStar("ChooseMapBtn4"), "222222222222");
  // Six entries were sent for five maps. The fifth reaches ChooseMapBtn4, and the sixth must not
  // create a key for a map past the last.
  EXPECT_FALSE(PlayerPrefs::HasKey("StarLevelChooseMapBtn5"));
}

TEST_F(GamePlayDataTest, ListEntriesThatDoNotParseAreSkippedOrZeroed) {
  SeedLocal(0);
  json record = CloudRecord(2);
  // In the two map lists an entry that does not parse is skipped and takes no position: "3,x,2"
  // gives 3 and 2 to the first two maps and leaves the third as it was.
  record["PlayerMapLevel"] = "3,x,2";
  record["MapIsUnlocked"] = " 1 ,,1";
  // Here a bad entry keeps its position and becomes 0, because closing the gap would give a level
  // to the wrong weapon.
  record["WeaponAttributeLevel"] = "2,x";
  record["EquipmentWeapons"] = "Desert,MP5K,Extra";
  ASSERT_EQ(GamePlayData::DealPlayFabSavedData(UserData(record)), GamePlayData::MergeResult::TookCloud);
  auto& a = archive();
  EXPECT_EQ(a.GetMapLevel("ChooseMapBtn1"), 3);
  EXPECT_EQ(a.GetMapLevel("ChooseMapBtn2"), 2);
  EXPECT_EQ(a.GetMapLevel("ChooseMapBtn3"), 0);
  EXPECT_EQ(a.GetIsUnLockedNum("ChooseMapBtn2"), 1);
  EXPECT_EQ(a.GetIsUnLockedNum("ChooseMapBtn3"), 0);
  EXPECT_EQ(a.GetWeaponUpgradeLevel("Desert"), 2);
  EXPECT_EQ(a.GetWeaponUpgradeLevel("MP5K"), 0);
  EXPECT_EQ(a.GetWeaponUpgradeLevel("AK47"), 3);  // no entry: keeps its level
  // One error for three lists with bad entries: the weapon level is reported, the map entries are
  // skipped in silence.
  EXPECT_THAT(engine::Log::Errors(), ElementsAre("int.TryParse 转换错误"));
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentWeapons_2"));
}

TEST_F(GamePlayDataTest, AnUnusableRecordChangesNothingAndUploadsNothing) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Both helpers start from version 9, which would win against the local 2, so a record is refused
  // for its one fault and not for its age.
  auto with = [](const char* key, json value) {
    json r = CloudRecord(9);
    r[key] = std::move(value);
    return r.dump();
  };
  auto without = [](const char* key) {
    json r = CloudRecord(9);
    r.erase(key);
    return r.dump();
  };
  // The cases cover text that is no object, a version that is missing or not a 32-bit whole
  // number, and members that are missing or of the wrong type.
  const std::vector<Case> cases = {
      {"not JSON", "{\"SavedDataVersion\":9,"},
      {"not an object", "[9]"},
      {"no version", without("SavedDataVersion")},
      {"version as text", with("SavedDataVersion", "9")},
      {"fractional version", with("SavedDataVersion", 9.5)},
      {"version past 32 bits", with("SavedDataVersion", int64_t{1} << 33)},
      {"no cash", without("PlayerMoney")},
      {"null grenades", with("Grenade", nullptr)},
      {"kills as text", with("KillNum", "12")},
      {"owned weapons as a number", with("Weapon", 11111)},
      {"no star strings", without("MapLevelStar")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    channel = FakeChannel{};
    SeedLocal(2);
    std::string before = Snapshot();
    engine::Log::Clear();
    EXPECT_EQ(GamePlayData::DealPlayFabSavedData({{"BKPlayerData", c.text}}), GamePlayData::MergeResult::Rejected);
    // The record has to be checked in full before the first value is written. Otherwise a fault in
    // one member would leave a mix of cloud and local values.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_THAT(channel.uploads, IsEmpty());
    EXPECT_EQ(channel.savedVersion, std::nullopt);
    EXPECT_TRUE(engine::Log::Contains("Cloud save record not applied", engine::LogLevel::Error));
  }
}

}  // namespace
}  // namespace game
