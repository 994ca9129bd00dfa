#pragma once
// The ad network: rewarded videos and a banner, with the calls and notifications of a real
// mediation SDK. Its inventory is the publisher's own house ads: a video is a full-screen overlay
// showing one promoted game (picture, name, a "Reward in N s" count-down, an install button and a
// close button); the banner is a strip at the top of the screen drawn over the UI while shown.
// Where the house ads come from is the game's business (SetCreativeSource).
//
//   auto& ads = kits::ads::AdNetwork::Instance();
//   ads.SetRewardedVideoListener({.rewarded = [](const Placement&) { ... }, .closed = [] { ... }});
//   ads.Init(appKey);
//   if (ads.IsRewardedVideoAvailable()) ads.ShowRewardedVideo();
//
// Notifications are delivered on the main thread at the start of a later frame, never inside the
// call that caused them, in a real network's order: a video watched to the end gives opened,
// started, ended, rewarded, then closed when the viewer closes it; closed early it gives opened,
// started, closed; a showing that cannot start gives show-failed only. One listener per kind:
// setting one again replaces the earlier one, so a second subscription never delivers twice.
//
// The network keeps time on the unscaled clock, so a video plays to its end while the game is
// paused. What it offers is set by AdSettings::fill (see FillMode).
//
// Lifetime: an engine service (Instance()), made on first use from AdSettings::Load(); what it
// shows are objects of its own that survive scene loads and go with the engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "kits/ads/AdSettings.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

namespace kits::ads {

/// One house ad.
struct Creative {
  std::string gameName;
  std::string packageId;
  std::shared_ptr<engine::Texture2D> picture;  ///< may be empty: the card shows the name alone
  std::string clickUrl;                        ///< opened when the viewer taps the ad; empty: nothing opens
};

struct Placement {
  std::string placementName = "DefaultRewardedVideo";
  std::string rewardName = "Reward";
  int rewardAmount = 1;
};

struct AdError {
  int code = 0;
  std::string description;
};

/// Error codes the network reports.
enum AdErrorCode : int {
  kNotInitialised = 508,
  kNoFill = 509,
  kShowFailed = 520,
  kAlreadyShowing = 521,
  kNoLayout = 522,
};

struct RewardedVideoListener {
  std::function<void()> opened;
  std::function<void()> started;
  std::function<void()> ended;
  std::function<void(const Placement&)> rewarded;
  std::function<void()> closed;
  std::function<void(const AdError&)> showFailed;
  std::function<void(bool available)> availabilityChanged;
  std::function<void(const Placement&)> clicked;
};

struct BannerListener {
  std::function<void()> loaded;
  std::function<void(const AdError&)> loadFailed;
  std::function<void()> clicked;
  std::function<void()> screenPresented;
  std::function<void()> screenDismissed;
  std::function<void()> leftApplication;
};

enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

class AdNetwork : public engine::EngineSystem {
 public:
  /// The version string the network reports about itself.
  static constexpr const char* kVersion = "HouseAds 1.0";
  /// Names in the two layouts the network fills; every one may be missing.
  static constexpr const char* kVideoPicture = "Image_Game";         ///< RawImage
  static constexpr const char* kVideoName = "Text_GameName";         ///< Text
  static constexpr const char* kVideoCountdown = "Text_Countdown";   ///< Text
  static constexpr const char* kVideoProgress = "Image_Progress";    ///< filled Image, 0 to 1 while it plays
  static constexpr const char* kVideoClose = "Button_CloseAd";       ///< Button
  static constexpr const char* kVideoInstall = "Button_InstallAd";   ///< Button
  static constexpr const char* kBannerPicture = "Image_BannerGame";  ///< RawImage
  static constexpr const char* kBannerName = "Text_BannerName";      ///< Text
  static constexpr const char* kBannerInstall = "Button_BannerAd";   ///< Button: the whole strip
  /// Terms of the count-down ("{0}" is the seconds left) and of the line shown once it rewarded.
  static constexpr const char* kCountdownTerm = "广告奖励倒计时";
  static constexpr const char* kRewardedTerm = "广告奖励已获得";

  /// Uses Engine::Current() and AdSettings::Load().
  AdNetwork();
  AdNetwork(engine::Engine& engine, AdSettings settings);
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  /// The current engine's network, made on first use.
  static AdNetwork& Instance();

  const AdSettings& settings() const { return settings_; }
  /// Changes what the network offers from now on; NoFill also takes back a video held for a showing.
  void SetFillMode(FillMode mode);

  // ---- start-up ----
  void SetClientSideCallbacks(bool on) { clientSideCallbacks_ = on; }
  /// A stable advertising id for this install, in the 8-4-4-4-12 form of a phone's.
  std::string GetAdvertiserId() const;
  /// Logs whether the network has what it needs (key, user, layouts, a source of ads).
  void ValidateIntegration() const;
  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  /// Starts the network; videos load from now on. A second call is ignored.
  void Init(std::string appKey);
  bool initialised() const { return initialised_; }
  const std::string& appKey() const { return appKey_; }
  const std::string& userId() const { return userId_; }
  void OnApplicationPause(bool paused);

  /// Where house ads come from; asked each time a video or banner needs one.
  void SetCreativeSource(std::function<std::vector<Creative>()> source) { source_ = std::move(source); }

  // ---- notifications ----
  void SetRewardedVideoListener(RewardedVideoListener listener) { videoListener_ = std::move(listener); }
  void SetBannerListener(BannerListener listener) { bannerListener_ = std::move(listener); }

  // ---- banner ----
  /// Loads one banner (hidden); loaded or load-failed follows. A banner already held is replaced.
  void LoadBanner(BannerSize size, BannerPosition position);
  void DisplayBanner();
  void HideBanner();
  void DestroyBanner();
  bool bannerLoaded() const;
  bool bannerShown() const;

  // ---- rewarded video ----
  bool IsRewardedVideoAvailable() const { return videoAvailable_; }
  void ShowRewardedVideo(const std::string& placementName = "DefaultRewardedVideo");
  /// A video is on screen.
  bool videoShowing() const;
  /// The viewer's close button (also what a script's click on it does).
  void CloseVideo();

  void BeginFrame() override;

 private:
  enum class VideoPhase { Idle, Playing, Finished };
  void Queue(std::function<void()> notification);
  Creative NextCreative();
  double Now() const;
  engine::GameObject* BuildView(const std::string& layout, const Creative& creative, bool video);
  void UpdateVideo();
  void EndVideo();
  void OpenClick(const Creative& creative);

  engine::Engine& engine_;
  AdSettings settings_;
  bool clientSideCallbacks_ = false;
  bool initialised_ = false;
  std::string appKey_;
  std::string userId_;
  std::function<std::vector<Creative>()> source_;
  size_t rotation_ = 0;
  RewardedVideoListener videoListener_;
  BannerListener bannerListener_;
  std::vector<std::function<void()>> queued_;

  bool videoAvailable_ = false;
  double videoLoadsAt_ = -1;  ///< unscaled time a video becomes available; < 0: none loading
  VideoPhase phase_ = VideoPhase::Idle;
  double videoOpenedAt_ = 0;
  int shownSeconds_ = -1;  ///< the count-down value on screen
  Placement placement_;
  Creative videoCreative_;
  engine::Ref<engine::GameObject> video_;

  double bannerLoadsAt_ = -1;
  Creative bannerCreative_;
  engine::Ref<engine::GameObject> banner_;
};

}  // namespace kits::ads
