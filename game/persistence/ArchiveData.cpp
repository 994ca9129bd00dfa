/*
 * Keeps the player's money, progress, weapons, profile and settings on the device as key/value
 * pairs in PlayerPrefs, with a prefix plus a map or weapon name for most values that exist per map
 * or per weapon. No value is cached here: getters read the store afresh and fall back to a default
 * that is not written back. Setters store without raising the save version; UsePlayerCash is the
 * one change that also does that and can announce itself on the event bus. Clip sizes and the
 * first weapon come from two functions installed through SetWeaponCatalogueDefaults, which has to
 * run before a read can use them.
 */
#include "game/persistence/ArchiveData.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/persistence/GamePlayData.h"

namespace game {

namespace {

std::string Key(std::string_view prefix, std::string_view name) {
  std::string key(prefix);
  key += name;
  return key;
}

// Hands back the raw integer, not a bool. Callers compare it with 1, so a stored value other than
// 1 reads as off.
int32_t GetBool(std::string_view key, int32_t defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }
void SetBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

// Both functions start empty, so readers test them before calling; calling an empty std::function
// throws.
struct CatalogueDefaults {
  std::function<std::optional<int32_t>(std::string_view)> clipCountOf;
  std::function<std::string()> localFirstWeapon;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// ready.
CatalogueDefaults& Defaults() {
  static CatalogueDefaults defaults;
  return defaults;
}

}  // namespace

ArchiveData& ArchiveData::Instance() {
  static ArchiveData* instance = new ArchiveData();  // never freed: used during shutdown too
  return *instance;
}

// Replaces both functions together; passing an empty one brings back the built-in fallback for
// that value.
void ArchiveData::SetWeaponCatalogueDefaults(std::function<std::optional<int32_t>(std::string_view)> clipCountOf,
                                             std::function<std::string()> localFirstWeapon) {
  Defaults() = {std::move(clipCountOf), std::move(localFirstWeapon)};
}

int32_t ArchiveData::GetPlayerCash() const { return PlayerPrefs::GetInt(kPlayerMoney, 1000); }
void ArchiveData::SetPlayerCash(int32_t value) { PlayerPrefs::SetInt(kPlayerMoney, std::max(0, value)); }

// A positive moneyUse spends and a negative one grants: from 1000, using 300 leaves 700 and using
// -500 gives 1500. Whether the player can afford it is for the caller to check, since spending
// 1500 from 1000 simply ends at 0.
void ArchiveData::UsePlayerCash(int32_t moneyUse, bool isTrigger) {
  Debug::Log("MoneyChanged");
  int32_t old = GetPlayerCash();
  {
    // The balance and the save version move together: a version raised without the spend, or the
    // reverse, would let the cloud merge undo or repeat it.
    PlayerPrefs::Batch batch;
    // 64-bit so a large grant cannot wrap around into a negative balance.
    int64_t balance = static_cast<int64_t>(old) - moneyUse;
    // The clamp comes before the narrowing cast: 2147483000 plus a grant of 1000 is 2147484000,
    // stored as 2147483647.
    PlayerPrefs::SetInt(kPlayerMoney, static_cast<int32_t>(std::clamp<int64_t>(balance, 0, INT32_MAX)));
    GamePlayData::AddLocalDataVersion();
  }
  // Sent after the batch's scope has closed, and it carries the balance from before the change. A
  // listener that wants the new one calls GetPlayerCash.
  if (isTrigger)
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnMoneyNumChanged, old);
}

int32_t ArchiveData::GetPlayerGold() const { return PlayerPrefs::GetInt(kPlayerGold, 10); }
void ArchiveData::SetPlayerGold(int32_t value) { PlayerPrefs::SetInt(kPlayerGold, std::max(0, value)); }
int32_t ArchiveData::GetGrenadeNum() const { return PlayerPrefs::GetInt(kGrenadeNum, 10); }
void ArchiveData::SetGrenadeNum(int32_t value) { PlayerPrefs::SetInt(kGrenadeNum, std::max(0, value)); }
int32_t ArchiveData::GetCureNum() const { return PlayerPrefs::GetInt(kCureNum, 10); }
void ArchiveData::SetCureNum(int32_t value) { PlayerPrefs::SetInt(kCureNum, value); }

// The map name is the whole key here, without a prefix, so it must not match another stored key.
int32_t ArchiveData::GetMapLevel(std::string_view MapName) const { return PlayerPrefs::GetInt(MapName, 0); }
void ArchiveData::SetMapLevel(std::string_view MapName, int32_t MapIndex) { PlayerPrefs::SetInt(MapName, MapIndex); }

std::string ArchiveData::GetMapLevelStar(std::string_view MapName) const {
  return PlayerPrefs::GetString(Key(kStarLevelPrefix, MapName), kEmptyStars);
}

// Levels count from 0: with "320" stored, level 1 gives 2. A level outside the text, or a
// character that is not a digit, logs an error and gives 0.
int32_t ArchiveData::GetMapLevelStar(std::string_view MapName, int32_t mapLevel) const {
  std::string stars = GetMapLevelStar(MapName);
  // The order matters: a negative level is ruled out before the cast to size_t, and the length is
  // checked before a character is read.
  if (mapLevel < 0 || static_cast<size_t>(mapLevel) >= stars.size() || stars[static_cast<size_t>(mapLevel)] < '0' ||
      stars[static_cast<size_t>(mapLevel)] > '9') {
    Debug::LogError("解析失败");
    return 0;
  }
  return stars[static_cast<size_t>(mapLevel)] - '0';
}

// Rewrites one character of the map's star text: "300" with level 1 and 2 stars becomes "320". A
// lower result replaces a higher one, so keeping the best is up to the caller.
void ArchiveData::SetMapLevelStar(std::string_view MapName, int32_t mapLevel, int32_t starLevel) {
  // One character per level: a value of two characters would shift every later level.
  if (starLevel < 0 || starLevel > 9) {
    Debug::LogError("SetMapLevelStar: " + std::to_string(starLevel) + " stars for level " + std::to_string(mapLevel) +
                    " of " + std::string(MapName) + " is not a single digit; nothing stored");
    return;
  }
  std::string stars = GetMapLevelStar(MapName);
  // A level outside the text changes nothing, and the text is never lengthened.
  if (mapLevel >= 0 && static_cast<size_t>(mapLevel) < stars.size())
    stars[static_cast<size_t>(mapLevel)] = static_cast<char>('0' + starLevel);
  PlayerPrefs::SetString(Key(kStarLevelPrefix, MapName), stars);
}

// Replaces the text of all levels at once and checks nothing; a character that is not a digit
// shows up only when that level is read.
void ArchiveData::SetMapLevelStar(std::string_view MapName, std::string_view starLevel) {
  PlayerPrefs::SetString(Key(kStarLevelPrefix, MapName), starLevel);
}

// The first map starts at 1 so that a new player has something open; other maps start at 0.
int32_t ArchiveData::GetIsUnLockedNum(std::string_view mapName) const {
  return PlayerPrefs::GetInt(Key(kUnlockedPrefix, mapName), mapName == kFirstMapName ? 1 : 0);
}
void ArchiveData::SetIsUnLockedNum(std::string_view mapName, int32_t value) {
  PlayerPrefs::SetInt(Key(kUnlockedPrefix, mapName), value);
}
void ArchiveData::SetChooseMapName(std::string_view name) { PlayerPrefs::SetString(kChooseMapName, name); }
std::string ArchiveData::GetChooseMapName() const { return PlayerPrefs::GetString(kChooseMapName, ""); }

int32_t ArchiveData::GetWeaponBulletCount(std::string_view name) const {
  std::string key = Key(kWeaponBulletPrefix, name);
  // HasKey tells a stored 0, an empty weapon, from a weapon never saved, which gets its catalogue
  // count instead.
  if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetInt(key, 0);
  int32_t defaultCount = 0;
  // Without an installed catalogue the count is 0 and nothing is logged; an error is logged only
  // when the catalogue does not know the name.
  if (const auto& clipCountOf = Defaults().clipCountOf) {
    if (auto count = clipCountOf(name))
      defaultCount = *count;
    else
      Debug::LogError("GetWeaponBulletCount: no weapon named " + std::string(name) + " in the catalogue");
  }
  return defaultCount;
}
void ArchiveData::SetWeaponBulletCount(std::string_view name, int32_t n) {
  PlayerPrefs::SetInt(Key(kWeaponBulletPrefix, name), n);
}
int32_t ArchiveData::GetWeaponUpgradeLevel(std::string_view name) const {
  return PlayerPrefs::GetInt(Key(kWeaponUpgradePrefix, name), 0);
}
void ArchiveData::SetWeaponUpgradeLevel(std::string_view name, int32_t level) {
  PlayerPrefs::SetInt(Key(kWeaponUpgradePrefix, name), level);
}

// Slots 0 and 1 have starting weapons; another index gives an empty name.
std::string ArchiveData::GetEquipmentWeapons(int32_t index) const {
  if (index == 0) return PlayerPrefs::GetString(Key(kCurrentWeaponsPrefix, "0"), "Desert");
  if (index == 1) return PlayerPrefs::GetString(Key(kCurrentWeaponsPrefix, "1"), "MP5K");
  return "";
}
void ArchiveData::SetEquipmentWeapons(int32_t index, std::string_view name) {
  PlayerPrefs::SetString(Key(kCurrentWeaponsPrefix, std::to_string(index)), name);
}
std::string ArchiveData::GetPlayerLastUsedWeaponName() const {
  const auto& localFirstWeapon = Defaults().localFirstWeapon;
  // The fallback is an argument, so localFirstWeapon runs on every call, even when a name is
  // stored.
  return PlayerPrefs::GetString(kLastUsedWeapon, localFirstWeapon ? localFirstWeapon() : std::string("MP5K"));
}
void ArchiveData::SetPlayerLastUsedWeaponName(std::string_view name) { PlayerPrefs::SetString(kLastUsedWeapon, name); }
// With nothing stored this is the text "null", not an empty string, so callers must compare with
// that word.
std::string ArchiveData::GetPlayerTryWeaponName() const { return PlayerPrefs::GetString(kTryWeapon, "null"); }
void ArchiveData::SetPlayerTryWeaponName(std::string_view name) { PlayerPrefs::SetString(kTryWeapon, name); }

int32_t ArchiveData::GetKillNum() const { return PlayerPrefs::GetInt(kKillNum, 0); }
void ArchiveData::SetKillNum(int32_t value) { PlayerPrefs::SetInt(kKillNum, value); }
int32_t ArchiveData::GetHeadshotNum() const { return PlayerPrefs::GetInt(kHeadshotNum, 0); }
void ArchiveData::SetHeadshotNum(int32_t value) { PlayerPrefs::SetInt(kHeadshotNum, value); }
std::string ArchiveData::GetSelfName() const { return PlayerPrefs::GetString(kSelfName, "Player"); }
void ArchiveData::SetSelfName(std::string_view name) { PlayerPrefs::SetString(kSelfName, name); }
// -1 means no icon is stored yet; stored icons count from 1.
int32_t ArchiveData::GetSelfHeadSpriteIndex() const { return PlayerPrefs::GetInt(kSelfHeadIndex, -1); }
void ArchiveData::SetSelfHeadSpriteIndex(int32_t index) { PlayerPrefs::SetInt(kSelfHeadIndex, index); }
std::string ArchiveData::GetSelfCountryCode() const { return PlayerPrefs::GetString(kSelfCountryCode, ""); }
void ArchiveData::SetSelfCountryCode(std::string_view code) { PlayerPrefs::SetString(kSelfCountryCode, code); }

float ArchiveData::GetSensivityValue() const { return PlayerPrefs::GetFloat(kSensivity, 0.2f); }
void ArchiveData::SetSensivityValue(float value) { PlayerPrefs::SetFloat(kSensivity, value); }
bool ArchiveData::GetAnalyticsIsOn() const { return GetBool(kAnalyticsOn, 1) == 1; }
void ArchiveData::SetAnalyticsIsOn(bool on) { SetBool(kAnalyticsOn, on); }
bool ArchiveData::GetMusicIsOn() const { return GetBool(kMusicOn, 1) == 1; }
void ArchiveData::SetMusicIsOn(bool on) { SetBool(kMusicOn, on); }
bool ArchiveData::GetSoundIsOn() const { return GetBool(kSoundOn, 1) == 1; }
void ArchiveData::SetSoundIsOn(bool on) { SetBool(kSoundOn, on); }
void ArchiveData::SetIsUseHighAIQuality(bool high) { SetBool(kHighAIQuality, high); }
bool ArchiveData::GetIsUseHighAIQuality() const { return GetBool(kHighAIQuality, 0) == 1; }
void ArchiveData::SetRateUs() { PlayerPrefs::SetInt(kRateUs, 1); }
bool ArchiveData::GetRateUs() const { return GetBool(kRateUs, 0) == 1; }

int32_t ArchiveData::GetSignInDay() const { return PlayerPrefs::GetInt(kSignInDays, 1); }
void ArchiveData::SetSignInDay(int32_t day) { PlayerPrefs::SetInt(kSignInDays, day); }
int32_t ArchiveData::GetLastSignInTimeStamp() const { return PlayerPrefs::GetInt(kSignInTimeStamp, 0); }
void ArchiveData::SetLastSignInTimeStamp(int32_t stamp) { PlayerPrefs::SetInt(kSignInTimeStamp, stamp); }
// -1 stands for no draw yet, which keeps day 0 usable as a real value.
int32_t ArchiveData::GetLastFreeLuckDrawDay() const { return PlayerPrefs::GetInt(kFreeLuckDrawDay, -1); }
void ArchiveData::SetLastFreeLuckDrawDay(int32_t day) { PlayerPrefs::SetInt(kFreeLuckDrawDay, day); }
int32_t ArchiveData::GetLastFreeLuckDrawDate() const { return PlayerPrefs::GetInt(kFreeLuckDrawDate, 0); }
// Year, month and day are packed into one number, so a later date is always the larger one.
void ArchiveData::SetLastFreeLuckDrawDate(int32_t yyyymmdd) { PlayerPrefs::SetInt(kFreeLuckDrawDate, yyyymmdd); }
int32_t ArchiveData::GetLocalSavedVersion() const { return PlayerPrefs::GetInt(kSavedDataVersion, 0); }
// Stores the number as given, so it can lower the version as well as raise it.
void ArchiveData::SetLocalSavedVersion(int32_t version) { PlayerPrefs::SetInt(kSavedDataVersion, version); }
int32_t ArchiveData::GetIsNeedDownLoadLeaderboard() const { return PlayerPrefs::GetInt(kNeedDownLoadLeaderboard, 0); }
void ArchiveData::SetIsNeedDownLoadLeaderboard(int32_t value) { PlayerPrefs::SetInt(kNeedDownLoadLeaderboard, value); }

}  // namespace game
