#pragma once
// The game's one door to rewarded videos and the banner. Callers never talk to the ad network:
// they ask whether a video is available and hand over a one-shot callback that learns whether
// the reward was earned.
//
//   if (auto* ads = AdIronSourcesManager::Instance; ads && ads->IsRewardVideoLoaded())
//     ads->ShowRewardVideo([](bool rewarded) { if (rewarded) GrantTheReward(); });
//
// `Instance` is empty until the manager's object exists (it lives on the boot object and
// survives scene loads); every caller treats an empty Instance as "no video, no banner".
//
// The callback contract: the first decisive notification of a showing (rewarded: true; closed or
// show-failed: false) calls the stored callback and clears it, so every callback runs exactly once
// and a reward that arrives after the close is lost. With no video available the callback runs
// at once with false. The banner is loaded at start and held hidden until a window shows it.
#include <functional>
#include <string>

#include "game/core/GameCommon.h"

namespace kits::ads {
class AdNetwork;
}

namespace game {

class AdIronSourcesManager : public MonoBehaviour {
 public:
  /// The live manager; nullptr while there is none.
  static AdIronSourcesManager* Instance;

  /// Whether a rewarded video can be shown now.
  bool IsRewardVideoLoaded();
  /// Plays a rewarded video; `callBack(true)` once when the reward is earned, `callBack(false)`
  /// once otherwise (at once when none is available). A second call before the first completes
  /// replaces the first callback, which is then never called.
  void ShowRewardVideo(std::function<void(bool)> callBack);
  /// True when a banner is held; otherwise starts loading one and returns false.
  bool IsBannerLoaded();
  /// Shows the held banner; false when none is loaded.
  bool ShowBanner();
  void HideBanner();
  /// No full-screen ad is ever kept ready: runs `callBack` at once.
  void ShowInterstitial(const std::function<void()>& callBack);
  bool IsInterstitialReady() const { return false; }
  /// Subscribes the rewarded-video notifications (again after a map unlocked by video: harmless).
  void RewardvideoEventInit();
  /// Asks the network for a banner of its rectangle size at the top.
  void LoadBanner();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  std::string appKey;                ///< the network's application key, from the ad settings
  std::string userId = "playfabId";  ///< the device's advertiser id once started
  bool isBannerLoaded = false;       ///< a banner is held, hidden until a window shows it
  bool isCanReloadBanner = true;
  std::function<void(bool)> rewardVideoCallBack;  ///< the pending callback; at most one
  bool isRewardVideoReady = false;

 private:
  static kits::ads::AdNetwork& Network();
  /// The pending callback, cleared; empty when there is none.
  std::function<void(bool)> TakeCallBack();
  Routine RestoreOrientation();
};

/// Names of the custom analytics events, passed to PlayFabManager::TriggerCustomEvent.
struct Analytics {
  static constexpr const char* watchRewardVideoAds = "Event_WatchRewardVideoAds";
  static constexpr const char* watchVideoAdsSuccess = "Event_WatchVideoAdsSuccess";
  static constexpr const char* unlockMapLevelPlane = "Event_Unlock_MapLevelPlane";
  static constexpr const char* revivalSuccess = "Event_Game_WatchAds_Revival_Success";
  static constexpr const char* playMapLevel = "Event_PlayMapLevel";
  static constexpr const char* playMapLevelSuccess = "Event_PlayMapLevelSuccess";
  static constexpr const char* startPlayMapEvent = "Event_Start_Play_Map_";
  static constexpr const char* endPlayMapEvent = "Event_GameEnd_Play_Map_";
};

}  // namespace game
