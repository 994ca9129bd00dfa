#pragma once
// The local save. Every operation reads or writes one entry of the engine's preference store at
// once; nothing is kept in memory. Booleans are stored as integers and read true only when the
// stored value is exactly 1.
//
// Purchases and rewards: whatever writes more than one entry for one player action (the price and
// the goods, a reward and the mark that it was taken, the settlement's cash, gold and stars) does it
// inside one engine::PlayerPrefs::Batch, so a kill at any moment leaves all of it or none of it:
// nothing paid without its goods, nothing granted twice. Check first, write inside, commit, and
// only then tell the player (events and toasts raised inside the batch would announce a change
// that may still be rolled back):
//
//   bool BuyGrenades(int32_t price, int32_t count) {
//     auto& archive = ArchiveData::Instance();
//     engine::PlayerPrefs::Batch batch;
//     if (archive.GetPlayerGold() < price) return false;  // nothing written, nothing committed
//     archive.SetPlayerGold(archive.GetPlayerGold() - price);
//     archive.SetGrenadeNum(archive.GetGrenadeNum() + count);
//     return batch.Commit();  // false: neither landed (logged); show the purchase as failed
//   }
//
// A daily reward writes its goods and its day stamp (SetSignInDay, SetLastSignInTimeStamp,
// SetLastFreeLuckDrawDay) in the same batch. The archive's own operations that write several
// entries (UsePlayerCash) open a batch of their own, which joins the caller's.
#include <cstdint>
#include <functional>
#include <optional>

#include "game/core/GameCommon.h"

namespace game {

class ArchiveData {
 public:
  /// The one instance, made on first use.
  static ArchiveData& Instance();

  // Currencies and consumables.
  int32_t GetPlayerCash() const;
  void SetPlayerCash(int32_t value);  ///< stores max(0, value)
  /// Spends `moneyUse` (grants when negative); with `isTrigger` raises "ON_MONEYNUM_CHANGED"
  /// with the balance before. Raises the local save version.
  void UsePlayerCash(int32_t moneyUse, bool isTrigger);
  int32_t GetPlayerGold() const;
  void SetPlayerGold(int32_t value);  ///< stores max(0, value)
  int32_t GetGrenadeNum() const;
  void SetGrenadeNum(int32_t value);  ///< stores max(0, value)
  int32_t GetCureNum() const;
  void SetCureNum(int32_t value);

  // Map progress. Map names are the map object names ("ChooseMapBtn1" ...).
  int32_t GetMapLevel(std::string_view MapName) const;
  void SetMapLevel(std::string_view MapName, int32_t MapIndex);
  /// One digit per level, level 0 first; "000000000000" when nothing is stored.
  std::string GetMapLevelStar(std::string_view MapName) const;
  /// The stars of one level; 0 (and "解析失败" in the error log) when that position holds no digit.
  int32_t GetMapLevelStar(std::string_view MapName, int32_t mapLevel) const;
  /// Sets one level's digit. A level outside the string, or a value that is not a single digit
  /// (0..9), changes nothing.
  void SetMapLevelStar(std::string_view MapName, int32_t mapLevel, int32_t starLevel);
  void SetMapLevelStar(std::string_view MapName, std::string_view starLevel);
  /// 1 when open; the first map is open on a fresh install.
  int32_t GetIsUnLockedNum(std::string_view mapName) const;
  void SetIsUnLockedNum(std::string_view mapName, int32_t value);
  void SetChooseMapName(std::string_view name);
  std::string GetChooseMapName() const;

  // Weapons, keyed by weapon name.
  /// Total ammunition; the catalogue's starting ammunition when nothing is stored.
  int32_t GetWeaponBulletCount(std::string_view name) const;
  void SetWeaponBulletCount(std::string_view name, int32_t n);
  int32_t GetWeaponUpgradeLevel(std::string_view name) const;
  void SetWeaponUpgradeLevel(std::string_view name, int32_t level);
  /// Slots 0 ("Desert") and 1 ("MP5K"); "" for any other slot, without reading the store.
  std::string GetEquipmentWeapons(int32_t index) const;
  void SetEquipmentWeapons(int32_t index, std::string_view name);
  std::string GetPlayerLastUsedWeaponName() const;
  void SetPlayerLastUsedWeaponName(std::string_view name);
  std::string GetPlayerTryWeaponName() const;  ///< "null" when none
  void SetPlayerTryWeaponName(std::string_view name);

  // Statistics and profile.
  int32_t GetKillNum() const;
  void SetKillNum(int32_t value);
  int32_t GetHeadshotNum() const;
  void SetHeadshotNum(int32_t value);
  std::string GetSelfName() const;
  void SetSelfName(std::string_view name);
  int32_t GetSelfHeadSpriteIndex() const;  ///< -1: none chosen
  void SetSelfHeadSpriteIndex(int32_t index);
  std::string GetSelfCountryCode() const;
  void SetSelfCountryCode(std::string_view code);

  // Settings.
  float GetSensivityValue() const;
  void SetSensivityValue(float value);
  bool GetMusicIsOn() const;
  void SetMusicIsOn(bool on);
  bool GetSoundIsOn() const;
  void SetSoundIsOn(bool on);
  void SetIsUseHighAIQuality(bool high);
  bool GetIsUseHighAIQuality() const;
  /// Whether analytics events may leave the device; on unless the player turned them off.
  bool GetAnalyticsIsOn() const;
  void SetAnalyticsIsOn(bool on);
  void SetRateUs();  ///< stores 1
  bool GetRateUs() const;

  // Daily rewards and cloud sync.
  int32_t GetSignInDay() const;
  void SetSignInDay(int32_t day);
  int32_t GetLastSignInTimeStamp() const;
  void SetLastSignInTimeStamp(int32_t stamp);
  int32_t GetLastFreeLuckDrawDay() const;  ///< -1: never
  void SetLastFreeLuckDrawDay(int32_t day);
  /// The full local date of the last free luck draw as yyyymmdd, kept beside "FreeLuckDrawDay"
  /// (which holds only the day of the month); 0 when a save has none.
  int32_t GetLastFreeLuckDrawDate() const;
  void SetLastFreeLuckDrawDate(int32_t yyyymmdd);
  int32_t GetLocalSavedVersion() const;
  void SetLocalSavedVersion(int32_t version);
  int32_t GetIsNeedDownLoadLeaderboard() const;
  void SetIsNeedDownLoadLeaderboard(int32_t value);

  /// Defaults that belong to the weapon catalogue, installed by it when it is created:
  /// `clipCountOf` gives a weapon's starting ammunition (nullopt: not in the catalogue),
  /// `localFirstWeapon` the weapon held first. Without them: 0 rounds and "MP5K".
  static void SetWeaponCatalogueDefaults(std::function<std::optional<int32_t>(std::string_view)> clipCountOf,
                                         std::function<std::string()> localFirstWeapon);

  // Preference keys.
  static constexpr const char* kPlayerMoney = "PlayerMoney";
  static constexpr const char* kPlayerGold = "PlayerGold";
  static constexpr const char* kGrenadeNum = "BrakkaGrenadeNum";
  static constexpr const char* kCureNum = "CureNum";
  static constexpr const char* kStarLevelPrefix = "StarLevel";
  static constexpr const char* kUnlockedPrefix = "IsCostMapss_";
  static constexpr const char* kChooseMapName = "ChooseMapName";
  static constexpr const char* kWeaponBulletPrefix = "WeaponBullet_";
  static constexpr const char* kWeaponUpgradePrefix = "WeaponUpgradeLevel_";
  static constexpr const char* kCurrentWeaponsPrefix = "CurrentWeapons_";
  static constexpr const char* kLastUsedWeapon = "LastUsedWeaponDisplayName";
  static constexpr const char* kTryWeapon = "TryWeaponString";
  static constexpr const char* kKillNum = "KillNum";
  static constexpr const char* kHeadshotNum = "HeadshotNum";
  static constexpr const char* kSelfName = "SelfName";
  static constexpr const char* kSelfHeadIndex = "SelfHeadIndex";
  static constexpr const char* kSelfCountryCode = "SelfCountryCode";
  static constexpr const char* kSensivity = "Sensivity";
  static constexpr const char* kMusicOn = "IsMusicOn";
  static constexpr const char* kSoundOn = "IsSoundOn";
  static constexpr const char* kHighAIQuality = "HighAIQuality";
  static constexpr const char* kRateUs = "RateUsOrNo";
  static constexpr const char* kAnalyticsOn = "IsAnalyticsOn";
  static constexpr const char* kSignInDays = "SignInTotalDays";
  static constexpr const char* kSignInTimeStamp = "SignInTime_Stamp";
  static constexpr const char* kFreeLuckDrawDay = "FreeLuckDrawDay";
  static constexpr const char* kFreeLuckDrawDate = "FreeLuckDrawDate";
  static constexpr const char* kSavedDataVersion = "SavedDataVersion";
  static constexpr const char* kNeedDownLoadLeaderboard = "IsNeedDownLoadLeaderboard";

  static constexpr const char* kEmptyStars = "000000000000";
  static constexpr const char* kFirstMapName = "ChooseMapBtn1";

 private:
  ArchiveData() = default;
};

}  // namespace game
