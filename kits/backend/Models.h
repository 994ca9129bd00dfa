#pragma once
// Request and result shapes of the backend's client calls, named as the backend names them.
// Optional request fields that are unset are not sent; result fields are filled only from a
// reply that passed validation (a call never succeeds with a half-filled result).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kits/backend/IsoDate.h"

namespace kits::backend {

/// Which parts of a player profile a reply fills.
struct PlayerProfileViewConstraints {
  bool ShowAvatarUrl = false;
  bool ShowCreated = false;
  bool ShowDisplayName = false;
  bool ShowLastLogin = false;
  bool ShowLocations = false;
  bool ShowStatistics = false;
};

struct LocationModel {
  std::string ContinentCode;
  std::string CountryCode;  ///< ISO 3166-1 alpha-2, or "Unknown"
  std::string City;
  std::optional<double> Latitude;
  std::optional<double> Longitude;
};

struct PlayerProfileModel {
  std::string PlayerId;
  std::string TitleId;
  std::string DisplayName;  ///< empty when not asked for or not set
  std::string AvatarUrl;
  std::optional<DateTime> Created;
  std::optional<DateTime> LastLogin;
  std::vector<LocationModel> Locations;
};

// ---- LoginWithCustomID ----
struct LoginWithCustomIDRequest {
  std::string TitleId;   ///< empty: the client's configured title
  std::string CustomId;  ///< a credential: never logged
  bool CreateAccount = false;
};
struct LoginResult {
  std::string SessionTicket;  ///< a secret; the client keeps it and sends it for later calls
  std::string PlayFabId;
  bool NewlyCreated = false;
  std::optional<DateTime> LastLoginTime;  ///< the previous login; NoDate() for a first one
};

// ---- GetPlayerProfile ----
struct GetPlayerProfileRequest {
  std::string PlayFabId;  ///< empty: the caller
  std::optional<PlayerProfileViewConstraints> ProfileConstraints;
};
struct GetPlayerProfileResult {
  PlayerProfileModel PlayerProfile;
};

// ---- UpdateUserTitleDisplayName ----
struct UpdateUserTitleDisplayNameRequest {
  std::string DisplayName;  ///< 3 to 25 characters, unique in the title
};
struct UpdateUserTitleDisplayNameResult {
  std::string DisplayName;  ///< the name now in force
};

// ---- GetUserData / UpdateUserData ----
enum class UserDataPermission { Private, Public };

struct UserDataRecord {
  std::string Value;
  DateTime LastUpdated{};
  UserDataPermission Permission = UserDataPermission::Private;
};
struct GetUserDataRequest {
  std::optional<std::vector<std::string>> Keys;  ///< unset: every key
  std::string PlayFabId;                         ///< empty: the caller; another player: Public keys only
};
struct GetUserDataResult {
  std::map<std::string, UserDataRecord> Data;
  uint32_t DataVersion = 0;
};
struct UpdateUserDataRequest {
  std::map<std::string, std::optional<std::string>>
      Data;                                      ///< nullopt deletes the key. [Limit: 10 keys, 300,000 bytes a value]
  std::optional<UserDataPermission> Permission;  ///< for the keys written; unset: Private
};
struct UpdateUserDataResult {
  uint32_t DataVersion = 0;  ///< grows on every write
};

// ---- GetTitleData ----
struct GetTitleDataRequest {
  std::optional<std::vector<std::string>> Keys;  ///< unset: every key
};
struct GetTitleDataResult {
  std::map<std::string, std::string> Data;
};

// ---- UpdatePlayerStatistics ----
struct StatisticUpdate {
  std::string StatisticName;
  int32_t Value = 0;
  std::optional<uint32_t> Version;
};
struct UpdatePlayerStatisticsRequest {
  std::vector<StatisticUpdate> Statistics;
};
struct UpdatePlayerStatisticsResult {};

// ---- WritePlayerEvent ----
struct WriteClientPlayerEventRequest {
  std::string EventName;                    ///< [Limit: 1..64 bytes]
  std::map<std::string, std::string> Body;  ///< extra fields of the event; unset when empty
  std::optional<DateTime> Timestamp;        ///< when it happened; unset: when the server receives it
};
struct WriteEventResponse {
  std::string EventId;
};

// ---- Leaderboards ----
struct PlayerLeaderboardEntry {
  std::string PlayFabId;
  std::string DisplayName;  ///< empty when the player has none
  int32_t StatValue = 0;
  int32_t Position = 0;                       ///< 0-based over the whole board
  std::optional<PlayerProfileModel> Profile;  ///< when constraints were sent
};
struct GetLeaderboardRequest {
  std::string StatisticName;
  int32_t StartPosition = 0;               ///< 0 = top
  std::optional<int32_t> MaxResultsCount;  ///< unset: 10. [Limit: 1..100]
  std::optional<PlayerProfileViewConstraints> ProfileConstraints;
};
struct GetLeaderboardResult {
  std::vector<PlayerLeaderboardEntry> Leaderboard;
  int32_t Version = 0;
};
struct GetLeaderboardAroundPlayerRequest {
  std::string StatisticName;
  std::string PlayFabId;                   ///< empty: the caller
  std::optional<int32_t> MaxResultsCount;  ///< unset: 10. [Limit: 1..100]
  std::optional<PlayerProfileViewConstraints> ProfileConstraints;
};
struct GetLeaderboardAroundPlayerResult {
  std::vector<PlayerLeaderboardEntry> Leaderboard;
  int32_t Version = 0;
};

// ---- GetContentDownloadUrl ----
struct GetContentDownloadUrlRequest {
  std::string Key;                 ///< a path-like content key, e.g. "Promotion/icon.png"
  std::string HttpMethod = "GET";  ///< "GET" or "HEAD"
  std::optional<bool> ThruCDN;
};
struct GetContentDownloadUrlResult {
  std::string URL;  ///< fetch with a plain GET (BackendClient::Download); the file may not exist
};

}  // namespace kits::backend
