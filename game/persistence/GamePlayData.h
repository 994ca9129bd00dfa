#pragma once
// The cloud copy of the local save: one JSON record under the user-data key "BKPlayerData",
// merged by one version number. The side with the higher version wins as a whole; local
// progress raises the local version, every upload raises it once more and sends it.
//
// The record is built and read with a JSON library, so no stored text can break it. A
// downloaded record is checked whole before anything is written: one that is not an object,
// lacks a member or carries a member of the wrong type (numbers must be 32-bit integers) is
// logged and left alone, and the archive stays exactly as it was.
//
// "MapLevelStar" lists the star strings of "ChooseMapBtn0" to "ChooseMapBtn4" (entry 0 names no
// map and is kept where it always was); a record written before the last map's stars travelled
// lists four, and reading it leaves the last map's stars as they are.
//
// The online client and the weapon catalogue live in higher modules; they plug in here while
// they exist (SetOnlineChannel, SetWeaponCatalogue). No state of its own beyond those hooks.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/GameCommon.h"

namespace game {

/// What the record needs of the online client.
class CloudSaveChannel {
 public:
  virtual ~CloudSaveChannel() = default;
  /// The user data was fetched in this run: uploads are allowed.
  virtual bool IsFirstDownDownData() const = 0;
  /// Sends one user-data value (does nothing without a login).
  virtual void UpdateUserData_Client(const std::string& key, const std::string& value) = 0;
  /// Publishes the head icon index (raises "On_OnSelfInfoChanged").
  virtual void ChangeHeadIconIndex(int32_t index) = 0;
  /// The version of the cloud record last seen.
  virtual void SetPlayfabDataSavedVersion(int32_t version) = 0;
};

/// What the record needs of the weapon catalogue.
struct WeaponCatalogueHooks {
  /// Display names of every catalogue weapon, in catalogue order.
  std::function<std::vector<std::string>()> weaponNames;
  /// Re-reads ownership from the archive after the owned-weapon string changed.
  std::function<void()> initWeapon;
};

class GamePlayData {
 public:
  /// How a downloaded record was handled.
  enum class MergeResult {
    NoRecord,       ///< no record in the cloud: the local archive was uploaded
    TookCloud,      ///< the cloud was newer and replaced the local progress
    UploadedLocal,  ///< the local archive was newer and was uploaded
    Equal,          ///< same version: nothing written
    Rejected,       ///< the record was unusable: nothing written, nothing uploaded
  };

  /// Builds the record from the archive and uploads it when the user data was fetched in this
  /// run; otherwise logs "Cannot Upload Data" and leaves the version alone.
  static void SaveCloudData();
  /// Adds 1 to the local saved version without uploading.
  static void AddLocalDataVersion();
  /// Merges the user data the backend returned (key -> value; empty when there was none).
  static MergeResult DealPlayFabSavedData(const std::map<std::string, std::string>& userData);

  /// The record of the archive as it is now, with "SavedDataVersion" = `version`. Writes back
  /// the map unlock numbers, the equipped weapons and the star strings it reads.
  static std::string BuildRecord(int32_t version);

  /// The online client, while it exists (nullptr: none).
  static void SetOnlineChannel(CloudSaveChannel* channel);
  static CloudSaveChannel* OnlineChannel();
  /// Installed by the weapon catalogue when it is created; reset with {}.
  static void SetWeaponCatalogue(WeaponCatalogueHooks hooks);

  // Record members, in the order they are written.
  static constexpr const char* kSavedDataVersion = "SavedDataVersion";
  static constexpr const char* kWeapon = "Weapon";
  static constexpr const char* kPlayerMoney = "PlayerMoney";
  static constexpr const char* kPlayerMapLevel = "PlayerMapLevel";
  static constexpr const char* kMapIsUnlocked = "MapIsUnlocked";
  static constexpr const char* kHeadshotNum = "HeadshotNum";
  static constexpr const char* kKillNum = "KillNum";
  static constexpr const char* kHeadIndex = "HeadIndex";
  static constexpr const char* kIsNeedDownLoadLeaderboard = "IsNeedDownLoadLeaderboard";
  static constexpr const char* kGrenade = "Grenade";
  static constexpr const char* kEquipmentWeapons = "EquipmentWeapons";
  static constexpr const char* kMapLevelStar = "MapLevelStar";
  static constexpr const char* kWeaponAttributeLevel = "WeaponAttributeLevel";

  /// The user-data key of the record.
  static constexpr const char* kBKPlayerData = "BKPlayerData";
  /// The preference key of the owned-weapon string (kept by the weapon catalogue).
  static constexpr const char* kOwnedWeaponKey = "weapon";
  /// Map object names are this prefix + a number.
  static constexpr const char* kMapNamePrefix = "ChooseMapBtn";
};

}  // namespace game
