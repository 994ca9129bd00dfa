#pragma once
// The catalogue of the publisher's other games: common entries (icons for the more-games window
// and the corner icon) and featured entries (the large picture of the featured-game pop-up).
//
// Both come from the backend's title data ("CommonPromotionMessages", "HighlyPromotionMessages"),
// handed over by PlayFabManager; a copy of each ships with the game for the first, offline start.
// The last message of each kind is kept under CachePath()/JsonData, icons fetched from the backend
// under CachePath()/Texture/Common|Highly by file name, so a picture is downloaded once per name.
// An entry shows only once its icon is found: shipped ("CommonPromotionIcon/",
// "HighlyPromotionIcon/", matched by the texture name without its 4-character extension), cached,
// or downloaded one at a time per kind (a bad key never blocks the rest).
//
// Texture names come from the network and become file names: a name with a path separator, "..",
// a drive or control characters is refused with a log line and its entry skipped, so nothing is
// ever read or written outside the cache folder.
//
// Lives on the boot object (kept across scene loads), reachable through `Instance`. The views
// read the filtered lists, which leave out the running game and the games installed on the device.
//
//   if (auto* promotions = PromotionGameManager::Instance)
//     for (const auto& game : promotions->HighlyPromotionGameInfoList()) ...
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameCommon.h"
#include "game/promotion/PromotionGameInfo.h"

namespace game {

class PromotionGameManager : public MonoBehaviour {
 public:
  /// The live catalogue; nullptr while there is none.
  static PromotionGameManager* Instance;

  // Shipped icons, reloaded with every catalogue load.
  std::vector<std::shared_ptr<Texture2D>> commonLocalTexture2d;
  std::vector<std::shared_ptr<Texture2D>> highlyLocalTexture2d;
  // The live catalogues, in message order.
  std::vector<CommonPromotionGameInfoPtr> commonPromotionGameList;
  std::vector<HighlyPromotionGameInfoPtr> highlyPromotionGameList;
  // Entries whose icon must be fetched, and the one being fetched, per kind.
  std::deque<CommonPromotionGameInfoPtr> needUpdateCommonPromotionInfo;
  std::deque<HighlyPromotionGameInfoPtr> needUpdateHighlyPromotionInfo;
  CommonPromotionGameInfoPtr currentUpdateCommonPromotionInfo;
  HighlyPromotionGameInfoPtr currentUpdateHighlyPromotionInfo;
  std::string highlyJsonTxtName = "HighlyPromotionLocalJson.txt";
  std::string commonJsonTxtName = "CommmonPromotionLocalJson.txt";
  std::string targetFilePath;                  ///< the JSON cache folder
  bool isHighlyPromotionDataDownLoad = false;  ///< the backend's featured message has been stored
  bool isCommonPromotionDataDownLoad = false;  ///< the backend's common message has been stored
  int32_t adsIconIndex = 0;                    ///< the corner icon's place in the rotation

  /// Stores a message from the backend in its cache file; 0.2 s later rebuilds that kind from it.
  void ApplyJsonData(PromotionType kind, const std::string& contentMessage);
  /// Loads the common kind from the cache or the shipped copy (the more-games window, when empty).
  void LocalLoadJsonData();
  /// Loads one kind from its cache file, or from the shipped copy (which is then cached).
  void LoadAndCheckLocalJsonTxt(PromotionType kind);
  /// Rebuilds the live list of one kind from a message, then starts its icon downloads.
  void DealPromotionMessages(const std::string& message, PromotionType kind);
  /// The position of the shipped icon named `textureName` without its last 4 characters; -1 if none.
  static int LocalTextureIndex(const std::vector<std::shared_ptr<Texture2D>>& list, std::string_view textureName);
  /// Starts the icon download of the next queued entry of the kind.
  void DonwLoadCommonPromotionInfos();
  void DonwLoadHighlyPromotionInfos();
  /// Fetches one icon, caches its bytes as `savedTextureName` and attaches it to the current entry.
  void DowloadImageFromUrl(const std::string& url, const std::string& savedTextureName, PromotionType type);
  /// Append unless an entry with the same package id is there.
  void AddCommonPromotionItem(const CommonPromotionGameInfoPtr& info);
  void AddHighlyPromotionItem(const HighlyPromotionGameInfoPtr& info);

  /// The live common list itself.
  const std::vector<CommonPromotionGameInfoPtr>& CommonPromotionGameInfoList() const { return commonPromotionGameList; }
  /// The featured entries whose game is not installed on the device (a new list).
  std::vector<HighlyPromotionGameInfoPtr> HighlyPromotionGameInfoList() const;
  /// The common entries that are neither the running game nor installed (a new list).
  std::vector<CommonPromotionGameInfoPtr> GetMoreGameIconListWithOutSelf() const;
  /// The next entry of the corner icon's rotation, or none; raises "ON_Promotion_Ads_On".
  CommonPromotionGameInfoPtr GetIconAdsMessageItem();

  /// The persistent data folder + "/Cache".
  static std::filesystem::path CachePath();
  /// A texture name that may become a file name inside the cache folder.
  static bool IsSafeTextureName(std::string_view name);
  /// Pictures wider or taller than this are not used. [px]
  static constexpr int kMaxIconSide = 2048;
  static constexpr const char* kCommonIconFolder = "CommonPromotionIcon/";
  static constexpr const char* kHighlyIconFolder = "HighlyPromotionIcon/";
  static constexpr const char* kCommonShippedJson = "Promotion/CommmonPromotionLocalJson";
  static constexpr const char* kHighlyShippedJson = "Promotion/HighlyPromotionLocalJson";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::filesystem::path JsonCacheFile(PromotionType kind) const;
  void ReloadShippedIcons();
  void StartDownload(PromotionType kind);
};

}  // namespace game
