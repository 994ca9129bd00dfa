#pragma once
// The game's one client of the backend. At start it logs in with the device's id, then in one
// burst asks for the own leaderboard positions, the profile, the cloud save record and the
// promotion title data. Whatever arrives is copied into the local archive and announced on the
// event bus, so no screen ever waits on the network; without a login every online step is
// skipped or fails quietly and the game plays on from the local archive.
//
// Lives for the run (kept across scene loads), reachable through `instance`. Requests go through
// the engine's BackendClient service; replies arrive on the main thread at the start of a frame,
// and a reply that arrives after the manager is gone is dropped.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"
#include "game/online/PlayFabPlayerInfo.h"
#include "game/persistence/GamePlayData.h"
#include "kits/backend/BackendClient.h"

namespace game {

/// Rows keyed by PlayFab id, kept in the order they were added.
class PlayFabPlayerInfoMap {
 public:
  bool ContainsKey(const std::string& playFabId) const { return Find(playFabId) != nullptr; }
  PlayFabPlayerInfoPtr Find(const std::string& playFabId) const;
  /// false (and nothing changes) when the id is already there.
  bool Add(PlayFabPlayerInfoPtr info);
  void Clear() { rows_.clear(); }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const std::vector<PlayFabPlayerInfoPtr>& Values() const { return rows_; }

 private:
  std::vector<PlayFabPlayerInfoPtr> rows_;
};

/// Features of other modules the manager feeds; each is skipped while it is not installed.
struct PlayFabHooks {
  /// The promotion catalogue stores and rebuilds one kind of title-data message.
  std::function<void(PromotionType, const std::string& message)> applyJsonData;
  /// The boot object's "may show the highly-recommended pop-up at the first menu visit".
  std::function<void(bool)> setFirstAppShowHighRecommented;
  /// The promotion catalogue downloads one icon from a content URL.
  std::function<void(const std::string& url, const std::string& textureName, PromotionType)> dowloadImageFromUrl;
  /// The promotion catalogue moves on to the next queued icon of a kind.
  std::function<void(PromotionType)> donwLoadNextPromotionInfo;
};

class PlayFabManager : public MonoBehaviour, public CloudSaveChannel {
 public:
  static PlayFabManager* instance;
  /// Installed by the modules that own the features; reset with {}.
  static void SetHooks(PlayFabHooks hooks);
  /// The hooks in force, so a module can change its own and keep the others'.
  static const PlayFabHooks& GetHooks();

  using ProfileCallback = std::function<void(bool, const kits::backend::GetPlayerProfileResult*)>;
  using UserDataCallback = std::function<void(bool, const kits::backend::GetUserDataResult*)>;

  // Lifecycle.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Start-up chain.
  void LoginPlayFab_Local();
  void PlayFabLoginResult(const kits::backend::LoginResult& result);
  void PlayFabFailedCalllBack(const kits::backend::PlayFabError& error);
  void GetPlayerProfileInfo(const std::string& playFabId, ProfileCallback callBack);
  void GetPlayerProfileResult(const kits::backend::GetPlayerProfileResult& result);
  void GetSelfData();
  void ClientGetUserData(const std::string& playFabId, UserDataCallback callBack);
  void UpdateUserData_Client(const std::string& key, const std::string& value) override;
  void LoadTitleData();
  void GetTitleDataResult(const kits::backend::GetTitleDataResult& result);
  void DealCommonPromotionMessages(const std::string& message);
  void DealHighlyPromotionMessages(const std::string& message);
  void DownLoadCommonPromotionImageFromFileManagement(const std::string& textureName);
  void DownLoadHighlyPromotionImageFromFileManagement(const std::string& textureName);
  /// Drops the session (at quit); every online feature is off afterwards.
  void ClearPlayFabData();

  // Profile.
  bool IsLoginedPlayFab() const { return isLoginedPlayFab; }
  bool IsFirstDownDownData() const override { return isFirstDownDownData; }
  void SetPlayfabDataSavedVersion(int32_t version) override { playfabDataSavedVersion = version; }
  std::string GetSelfDisPlayName();
  void SetSelfName(const std::string& name);
  /// Normalises the name, stores it at once and asks the backend to take it.
  void UpdateDisplayName(const std::string& name, bool isMust);
  /// The stored head icon (1-based); draws one when none is stored.
  int32_t GetHeadIconIndex(bool isUpdateNum);
  void ChangeHeadIconIndex(int32_t index) override;
  /// Empty before login.
  std::string GetSelfPlayFabId() const;
  /// Adds `num` to the lifetime total and sends the new total to its board.
  void UpdateCurrentGameLeaderboard(int32_t num, bool isHeadShoot);
  void UpdatePlayerStatistics(int32_t value, const std::string& statisticName);
  /// Queues an analytics event stamped with the game's clock; nothing when the player turned
  /// analytics off. Never waits: the queue goes out from Update in small batches once logged in,
  /// and what could not be sent (no network) waits for the next batch.
  void TriggerCustomEvent(const std::string& name);
  /// Events waiting to be sent (not those in flight).
  size_t QueuedAnalyticsEvents() const { return analyticsQueue_.size(); }

  /// Most events kept while they cannot be sent; the oldest give way. [events]
  static constexpr size_t kMaxQueuedAnalyticsEvents = 200;
  /// Events sent in one batch. [events]
  static constexpr size_t kAnalyticsBatch = 10;
  /// A batch goes out this long after the first waiting event, or at once when a batch is full. [s]
  static constexpr float kAnalyticsFlushSeconds = 5.0f;
  /// Longest wait after failed sends (each failure doubles the wait from the flush interval). [s]
  static constexpr float kAnalyticsMaxBackoffSeconds = 120.0f;

  // Leaderboards.
  void GetLeaderboardForUserCharacters(const std::string& statisticName);
  void GetLeaderboard(const std::string& statisticName);
  void GetPlayerLeaderBoardResult(const kits::backend::GetLeaderboardResult& result, const std::string& statisticName);
  void DownloadGlobalLeaderBoard();
  void DownloadSelfCountryLeaderBoard();
  std::vector<PlayFabPlayerInfoPtr> GetHeadShotLeadboardInfoList() const;
  std::vector<PlayFabPlayerInfoPtr> GetSelfCountryLeaderBoardInfoList() const;
  PlayFabPlayerInfoPtr GetSelfHeadShotRankInfo() const { return selfHeadShotRankInfo; }
  PlayFabPlayerInfoPtr GetSelfKillRankInfo() const { return selfKillRankInfo; }
  void ClearLeaderBoardInfo(LeaderBoardType type);
  void UpdateHeadShotLeaderBoard() { isNeedDownLoadGlobaHeadShotLeaderboard = true; }
  void UpdatKillLeaderBoard() { isNeedDownLoadGlobaKillLeaderboard = true; }
  /// Fetches a player's avatar and puts it on that player's row.
  void LoadImgFromInternet(const std::string& playFabId, const std::string& url);

  /// The client every request goes through (the engine's service).
  static kits::backend::BackendClient& Client();

  /// Display names longer than this are cut. [characters]
  static constexpr size_t kMaxDisplayNameChars = 20;
  /// Avatars wider or taller than this are not decoded. [px]
  static constexpr int kMaxAvatarSide = 2048;

  // Fields, as the screens read them.
  std::optional<kits::backend::LoginResult> loginResult;  ///< without the session ticket, which the client keeps
  int32_t maxDownloadNum = 100;
  bool isLoginedPlayFab = false;
  std::string bkPlayerData = GamePlayData::kBKPlayerData;
  int32_t playfabDataSavedVersion = 0;
  bool isFirstDownDownData = false;
  bool isCanLoadNativeAds = true;
  bool isDownLoadingGlobalHeadShotLeaderBoard = false;
  bool isDownLoadingGlobalKillLeaderBoard = false;
  bool isNeedDownLoadGlobaHeadShotLeaderboard = true;
  bool isNeedDownLoadGlobaKillLeaderboard = true;
  std::string globardHeadShotLeaderBoardName = "GlobalHeadShotLeaderboard_MaxNum";
  std::string globardKillLeaderBoardName = "GlobalKillLeaderboard_MaxNum";
  PlayFabPlayerInfoMap globalHeadShotLeaderBoardInfos;
  PlayFabPlayerInfoMap globalKillLeaderBoardInfos;
  PlayFabPlayerInfoPtr selfHeadShotRankInfo;
  PlayFabPlayerInfoPtr selfKillRankInfo;
  std::string selfDisPlayName;
  int32_t headIconIndex = -1;
  bool isAdHighlyRecommentedImgDownLoadSuccess = false;
  bool isHighlyRecommentedDataAlreadyDownload = false;
  int32_t showInterval = 1;

 private:
  // Both promotion picture downloads: ask for the content URL, hand it to the promotion layer.
  void DownLoadPromotionImage(const std::string& textureName, PromotionType type);
  void SendUserData(std::string key, std::string value);
  void OnUserDataSent();

  struct AnalyticsEvent {
    std::string name;
    int64_t timeStamp;  // Unix seconds from the game's clock
  };
  void FlushAnalytics();
  void OnAnalyticsSent(std::optional<AnalyticsEvent> retry);
  std::deque<AnalyticsEvent> analyticsQueue_;
  size_t analyticsInFlight_ = 0;
  bool analyticsBatchFailed_ = false;
  float analyticsWait_ = 0.0f;     // unscaled seconds until the next batch may go
  float analyticsBackoff_ = 0.0f;  // the wait after the last failed batch; 0 after a good one

  // Cloud uploads go one at a time, so an older record can never land after a newer one.
  bool uploadInFlight_ = false;
  std::optional<std::pair<std::string, std::string>> queuedUpload_;
};

/// Registers PlayFabManager and the leaderboard window and its row. Safe to call again.
void RegisterOnlineComponents();

}  // namespace game
