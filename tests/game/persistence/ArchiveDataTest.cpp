/*
 * Checks the accessors through which the game reads and writes a player's saved values in
 * PlayerPrefs. Tests share one archive object that keeps no copies, so they can inspect the store
 * by key after a setter, or plant a value there and read it through a getter. Spending cash does
 * more than a plain setter: it also raises the save version and, if asked, an event. The event bus
 * and the weapon catalogue callbacks outlive a test, so the fixture resets both.
 */
#include "game/persistence/ArchiveData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using ::testing::ElementsAre;

class ArchiveDataTest : public testing_support::EngineTest {
 protected:
  // Listeners registered by tests capture their locals by reference and must not be called once
  // the test body has ended. The catalogue callbacks are static and would change the defaults that
  // later tests read.
  void TearDown() override {
    bus().Clear();
    ArchiveData::SetWeaponCatalogueDefaults(nullptr, nullptr);
    EngineTest::TearDown();
  }
  static EventManager& bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
  static ArchiveData& archive() { return ArchiveData::Instance(); }
};

TEST_F(ArchiveDataTest, AFreshInstallStartsFromTheDefaults) {
  auto& a = archive();
  EXPECT_EQ(a.GetPlayerCash(), 1000);
  EXPECT_EQ(a.GetPlayerGold(), 10);
  EXPECT_EQ(a.GetGrenadeNum(), 10);
  EXPECT_EQ(a.GetCureNum(), 10);
  // The first map starts unlocked, so a new player has somewhere to play; the other three read 0
  // until a value is stored.
  EXPECT_EQ(a.GetIsUnLockedNum("ChooseMapBtn1"), 1);
  for (const char* map : {"ChooseMapBtn2", "ChooseMapBtn3", "ChooseMapBtn4"}) {
    EXPECT_EQ(a.GetIsUnLockedNum(map), 0) << map;
    EXPECT_EQ(a.GetMapLevel(map), 0) << map;
    EXPECT_EQ(a.GetMapLevelStar(map), "000000000000") << map;
  }
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn1"), "000000000000");
  EXPECT_FLOAT_EQ(a.GetSensivityValue(), 0.2f);
  EXPECT_TRUE(a.GetMusicIsOn());
  EXPECT_TRUE(a.GetSoundIsOn());
  EXPECT_FALSE(a.GetIsUseHighAIQuality());
  EXPECT_FALSE(a.GetRateUs());
  EXPECT_EQ(a.GetChooseMapName(), "");
  EXPECT_EQ(a.GetEquipmentWeapons(0), "Desert");
  EXPECT_EQ(a.GetEquipmentWeapons(1), "MP5K");
  // This is the fallback used while no catalogue is set. WeaponDefaultsComeFromTheCatalogue shows
  // the callback taking its place.
  EXPECT_EQ(a.GetPlayerLastUsedWeaponName(), "MP5K");
  // The default is the four-letter text "null", not an empty string, so a test for emptiness does
  // not detect it.
  EXPECT_EQ(a.GetPlayerTryWeaponName(), "null");
  EXPECT_EQ(a.GetWeaponUpgradeLevel("AK47"), 0);
  EXPECT_EQ(a.GetKillNum(), 0);
  EXPECT_EQ(a.GetHeadshotNum(), 0);
  EXPECT_EQ(a.GetSelfName(), "Player");
  // -1 marks that no head icon has been chosen yet; drawn icons start at 1.
  EXPECT_EQ(a.GetSelfHeadSpriteIndex(), -1);
  EXPECT_EQ(a.GetSelfCountryCode(), "");
  EXPECT_EQ(a.GetSignInDay(), 1);
  EXPECT_EQ(a.GetLastSignInTimeStamp(), 0);
  EXPECT_EQ(a.GetLastFreeLuckDrawDay(), -1);
  EXPECT_EQ(a.GetLocalSavedVersion(), 0);
  EXPECT_EQ(a.GetIsNeedDownLoadLeaderboard(), 0);
}

TEST_F(ArchiveDataTest, EverySetterWritesThroughToItsKey) {
  auto& a = archive();
  a.SetPlayerCash(1234);
  a.SetPlayerGold(56);
  a.SetGrenadeNum(7);
  a.SetCureNum(8);
  a.SetMapLevel("ChooseMapBtn2", 4);
  a.SetIsUnLockedNum("ChooseMapBtn2", 1);
  a.SetChooseMapName("ChooseMapBtn2");
  a.SetWeaponBulletCount("AK47", 90);
  a.SetWeaponUpgradeLevel("AK47", 3);
  a.SetEquipmentWeapons(0, "AK47");
  a.SetEquipmentWeapons(1, "AWM");
  a.SetPlayerLastUsedWeaponName("AWM");
  a.SetPlayerTryWeaponName("M249");
  a.SetKillNum(100);
  a.SetHeadshotNum(30);
  a.SetSelfName("Zed");
  a.SetSelfHeadSpriteIndex(5);
  a.SetSelfCountryCode("PT");
  a.SetSensivityValue(0.5f);
  a.SetMusicIsOn(false);
  a.SetSoundIsOn(false);
  a.SetIsUseHighAIQuality(true);
  a.SetRateUs();
  a.SetSignInDay(3);
  a.SetLastSignInTimeStamp(1700000000);
  a.SetLastFreeLuckDrawDay(17);
  a.SetLocalSavedVersion(9);
  a.SetIsNeedDownLoadLeaderboard(1);

  // The key spellings are fixed as they stand, odd ones included: under a changed key an existing
  // save would read as its default. Most per-item keys join a prefix and a name, as in
  // WeaponBullet_ and AK47, but a map's level is stored under the bare map name.
  const std::pair<const char*, int> ints[] = {
      {"PlayerMoney", 1234},
      {"PlayerGold", 56},
      {"BrakkaGrenadeNum", 7},
      {"CureNum", 8},
      {"ChooseMapBtn2", 4},
      {"IsCostMapss_ChooseMapBtn2", 1},
      {"WeaponBullet_AK47", 90},
      {"WeaponUpgradeLevel_AK47", 3},
      {"KillNum", 100},
      {"HeadshotNum", 30},
      {"SelfHeadIndex", 5},
      {"IsMusicOn", 0},
      {"IsSoundOn", 0},
      {"HighAIQuality", 1},
      {"RateUsOrNo", 1},
      {"SignInTotalDays", 3},
      {"SignInTime_Stamp", 1700000000},
      {"FreeLuckDrawDay", 17},
      {"SavedDataVersion", 9},
      {"IsNeedDownLoadLeaderboard", 1},
  };
  // The fallback -999 is none of the expected values, so a setter that wrote to another key fails
  // here instead of passing by chance.
  for (auto [key, value] : ints) EXPECT_EQ(PlayerPrefs::GetInt(key, -999), value) << key;
  const std::pair<const char*, const char*> strings[] = {
      {"ChooseMapName", "ChooseMapBtn2"}, {"CurrentWeapons_0", "AK47"},
      {"CurrentWeapons_1", "AWM"},        {"LastUsedWeaponDisplayName", "AWM"},
      {"TryWeaponString", "M249"},        {"SelfName", "Zed"},
      {"SelfCountryCode", "PT"},
  };
  for (auto [key, value] : strings) EXPECT_EQ(PlayerPrefs::GetString(key, "?"), value) << key;
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensivity", -1), 0.5f);

  // Nothing is cached: a value written to the store behind the archive's back is read at once.
  PlayerPrefs::SetInt("PlayerMoney", 77);
  EXPECT_EQ(a.GetPlayerCash(), 77);
}

TEST_F(ArchiveDataTest, BalancesNeverGoBelowZeroButMedicalKitsAreStoredAsGiven) {
  auto& a = archive();
  a.SetPlayerCash(-5);
  a.SetPlayerGold(-1);
  a.SetGrenadeNum(-3);
  a.SetCureNum(-3);
  EXPECT_EQ(a.GetPlayerCash(), 0);
  EXPECT_EQ(a.GetPlayerGold(), 0);
  EXPECT_EQ(a.GetGrenadeNum(), 0);
  // The kit count is the exception: its setter lets negatives through, so a reader of it can meet
  // a value below zero.
  EXPECT_EQ(a.GetCureNum(), -3);
}

TEST_F(ArchiveDataTest, SpendingCashRaisesTheEventWithTheOldBalanceAndTheSaveVersion) {
  std::vector<int> raised;
  bus().AddEventListener(EventStringEnum::OnMoneyNumChanged, [&](int oldMoney) { raised.push_back(oldMoney); });
  auto& a = archive();

  // 1000 - 2000 would be -1000 and is stored as 0. The event carries the balance from before the
  // change, 1000, and the version goes from 0 to 1.
  a.UsePlayerCash(2000, true);
  EXPECT_EQ(a.GetPlayerCash(), 0);
  EXPECT_THAT(raised, ElementsAre(1000));
  EXPECT_EQ(a.GetLocalSavedVersion(), 1);

  // A negative amount adds: 0 - (-1000) = 1000. The flag silences just the event; the version
  // still rises.
  a.UsePlayerCash(-1000, false);  // a grant, without the event
  EXPECT_EQ(a.GetPlayerCash(), 1000);
  EXPECT_THAT(raised, ElementsAre(1000));
  EXPECT_EQ(a.GetLocalSavedVersion(), 2);
  EXPECT_TRUE(engine::Log::Contains("MoneyChanged", engine::LogLevel::Info));

  // 1000 - INT32_MIN is 2147484648, one thousand and one past INT32_MAX, so the sum needs more
  // than 32 bits before it is held at the maximum.
  a.UsePlayerCash(INT32_MIN, false);  // no wrap-around into a negative balance
  EXPECT_EQ(a.GetPlayerCash(), INT32_MAX);

  // Plain setters leave the version alone.
  a.SetPlayerCash(5);
  // Three calls of UsePlayerCash make 3; the plain setter just above added nothing.
  EXPECT_EQ(a.GetLocalSavedVersion(), 3);
}

TEST_F(ArchiveDataTest, StarStringsHoldOneDigitPerLevel) {
  auto& a = archive();
  // Levels count from 0, so level 3 is the fourth digit. The twelve digits accept levels 0 to 11.
  a.SetMapLevelStar("ChooseMapBtn1", 3, 2);
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn1"), "000200000000");
  EXPECT_EQ(PlayerPrefs::GetString("StarLevelChooseMapBtn1"), "000200000000");
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn1", 3), 2);
  a.SetMapLevelStar("ChooseMapBtn1", 11, 3);
  a.SetMapLevelStar("ChooseMapBtn1", 12, 3);  // outside the string: no change
  a.SetMapLevelStar("ChooseMapBtn1", -1, 3);
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn1"), "000200000003");
  // A level outside the string is ignored in silence, while a star value that is not one digit is
  // refused with an error, as the two calls below show.
  EXPECT_TRUE(engine::Log::Errors().empty());

  // A value of two characters would shift every later level, so it is refused.
  a.SetMapLevelStar("ChooseMapBtn1", 0, 10);
  a.SetMapLevelStar("ChooseMapBtn1", 0, -1);
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn1"), "000200000003");
  EXPECT_EQ(engine::Log::Errors().size(), 2u);

  // The form that takes a whole string stores it unchecked, so the getter has to cope with short
  // or unreadable text.
  a.SetMapLevelStar("ChooseMapBtn2", "12x");
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn2"), "12x");
  // Drops the two errors from the refused values above, so that the last check sees just those of
  // the reads below.
  engine::Log::Clear();
  // In "12x" level 1 reads 2. Level 2 finds a letter and level 5 lies past the end; each gives 0
  // and logs one error.
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn2", 1), 2);
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn2", 2), 0);
  EXPECT_EQ(a.GetMapLevelStar("ChooseMapBtn2", 5), 0);
  EXPECT_THAT(engine::Log::Errors(), ElementsAre("解析失败", "解析失败"));
}

TEST_F(ArchiveDataTest, BooleansAreTrueOnlyForOne) {
  auto& a = archive();
  const std::pair<const char*, bool (ArchiveData::*)() const> flags[] = {
      {"IsMusicOn", &ArchiveData::GetMusicIsOn},
      {"IsSoundOn", &ArchiveData::GetSoundIsOn},
      {"HighAIQuality", &ArchiveData::GetIsUseHighAIQuality},
      {"RateUsOrNo", &ArchiveData::GetRateUs},
  };
  for (auto [key, get] : flags) {
    // Values are planted in the store because the setters take a bool and could not write 2 or -1.
    // Both read as false, so a test for nonzero would not be equivalent.
    for (auto [stored, expected] : {std::pair{1, true}, {2, false}, {0, false}, {-1, false}}) {
      PlayerPrefs::SetInt(key, stored);
      EXPECT_EQ((a.*get)(), expected) << key << " = " << stored;
    }
  }
}

TEST_F(ArchiveDataTest, EquipmentSlotsBeyondTheSecondAreEmpty) {
  // The planted value shows that the slot number itself is refused, and not merely a missing key.
  PlayerPrefs::SetString("CurrentWeapons_2", "AK47");
  EXPECT_EQ(archive().GetEquipmentWeapons(2), "");
  EXPECT_EQ(archive().GetEquipmentWeapons(-1), "");
}

TEST_F(ArchiveDataTest, WeaponDefaultsComeFromTheCatalogue) {
  auto& a = archive();
  EXPECT_EQ(a.GetWeaponBulletCount("AK47"), 0);  // no catalogue yet
  // The first callback gives a weapon's starting bullets, or nullopt for a name it does not know;
  // the second names the weapon to report when no last used one is stored.
  ArchiveData::SetWeaponCatalogueDefaults(
      [](std::string_view name) -> std::optional<int32_t> {
        if (name == "AK47") return 120;
        return std::nullopt;
      },
      [] { return std::string("Desert"); });
  EXPECT_EQ(a.GetWeaponBulletCount("AK47"), 120);
  EXPECT_EQ(a.GetPlayerLastUsedWeaponName(), "Desert");
  a.SetWeaponBulletCount("AK47", 0);
  EXPECT_EQ(a.GetWeaponBulletCount("AK47"), 0);  // a stored 0 is not replaced by the default
  EXPECT_TRUE(engine::Log::Errors().empty());
  // An unknown weapon also reads 0, but logs an error with its name. Reading without a catalogue,
  // as at the start of this test, logs none.
  EXPECT_EQ(a.GetWeaponBulletCount("Nope"), 0);
  EXPECT_TRUE(engine::Log::Contains("Nope", engine::LogLevel::Error));
}

}  // namespace
}  // namespace game
