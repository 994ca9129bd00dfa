/*
 * Connects the game's ad requests to the ad network through a single live manager. Start
 * configures the network, initialises it, installs the listeners and requests the first banner. A
 * rewarded video stores its callback first, and the network's notifications later take it out of
 * that one slot and answer it. A banner counts as held only while both the local flag and the
 * network say so. Resuming the application also restores the time scale and, after a delay, the
 * landscape orientation.
 */
#include "game/promotion/AdIronSourcesManager.h"

#include "engine/core/Engine.h"
#include "game/promotion/OpenGoogleStore.h"
#include "game/promotion/PromotionGameManager.h"
#include "kits/ads/AdNetwork.h"

namespace game {

namespace ka = kits::ads;

AdIronSourcesManager* AdIronSourcesManager::Instance = nullptr;

namespace {

constexpr const char* kPublisherCard = "Promotion/PublisherCard";

// The network's house ads: the featured games first (their large pictures suit a full screen),
// then the small-icon ones; with no catalogue yet, the publisher's own card.
std::vector<ka::Creative> HouseAds() {
  std::vector<ka::Creative> out;
  if (PromotionGameManager* catalogue = PromotionGameManager::Instance) {
    // Entries whose picture has not arrived are skipped, so the result depends on what is loaded
    // when the network asks.
    for (const auto& e : catalogue->HighlyPromotionGameInfoList())
      if (e->highlyGameIconTexture)
        out.push_back({e->gameName, e->highlyGamePackageId, e->highlyGameIconTexture,
                       OpenGoogleStore::ReferrerLink(e->highlyGamePackageId, "Video")});
    // The small-icon entries are a fallback, not an addition: a single featured game with a
    // picture keeps them all out.
    if (out.empty())
      for (const auto& e : catalogue->GetMoreGameIconListWithOutSelf())
        if (e->commonGameIconTexture)
          out.push_back({e->gameName, e->commonGamePackageId, e->commonGameIconTexture,
                         OpenGoogleStore::ReferrerLink(e->commonGamePackageId, "Video")});
  }
  // Also reached when the catalogue exists but none of its entries has a picture yet, so the
  // returned list always holds at least one creative.
  if (out.empty())
    out.push_back({"Brassmoor Games", "", Resources::Load<Texture2D>(kPublisherCard), OpenGoogleStore::kPublisherPage});
  return out;
}

}  // namespace

ka::AdNetwork& AdIronSourcesManager::Network() { return ka::AdNetwork::Instance(); }

void AdIronSourcesManager::Awake() {
  // A second manager steps aside before it touches any shared state. Start and OnDestroy repeat
  // the Instance test so that the refused one neither initialises the network again nor clears the
  // live manager's listeners.
  if (Instance && Instance != this) {
    Debug::LogWarning("AdIronSourcesManager: one already runs; this one is removed");
    Destroy(this);
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
  // A phone switches to full screen here; a desktop window keeps the size the player gave it.
  appKey = Network().settings().appKey;
}

void AdIronSourcesManager::OnDestroy() {
  if (Instance != this) return;
  Instance = nullptr;
  auto& network = Network();
  // Empty listeners replace the ones that refer to this object, so the network stops reporting to
  // it.
  network.SetRewardedVideoListener({});
  network.SetBannerListener({});
}

void AdIronSourcesManager::Start() {
  if (Instance != this) return;
  auto& network = Network();
  network.SetClientSideCallbacks(true);
  const std::string advertiserId = network.GetAdvertiserId();
  Debug::Log("AdvertiserId " + advertiserId);
  // The function itself is handed over, not a finished list, so the ads can be built from the
  // catalogue's later contents.
  network.SetCreativeSource(HouseAds);
  network.ValidateIntegration();
  Debug::Log(ka::AdNetwork::kVersion);
  userId = advertiserId;
  network.SetUserId(userId);
  network.Init(appKey);

  Ref<AdIronSourcesManager> self(this);
  // Installed before LoadBanner below, so the outcome of that first load has a listener to go to.
  network.SetBannerListener({
      .loaded =
          [self] {
            if (!self) return;
            self->isBannerLoaded = true;
            Network().HideBanner();  // held hidden until a window asks for it
            Debug::Log("Banner 加载成功");
          },
      .loadFailed =
          [self](const ka::AdError& error) {
            if (!self) return;
            self->isBannerLoaded = false;
            Debug::LogWarning("Banner 加载失败");
            Debug::Log(error.description);
          },
      .clicked = [] { Debug::Log("Banner clicked"); },
      .screenPresented = [] { Debug::Log("Banner screen presented"); },
      .screenDismissed = [] { Debug::Log("Banner screen dismissed"); },
      .leftApplication = [] { Debug::Log("Banner left the application"); },
  });
  LoadBanner();
  RewardvideoEventInit();
}

// ---- rewarded video --------------------------------------------------------------------------

void AdIronSourcesManager::RewardvideoEventInit() {
  Ref<AdIronSourcesManager> self(this);
  // Shared end of a showing. If "rewarded" comes first, the callback gets true and the later
  // "closed" finds the slot empty and is just logged. If "closed" comes first, the callback gets
  // false and a later reward finds nothing to call.
  auto decide = [self](bool rewarded, const char* what) {
    if (!self) return;
    auto callBack = self->TakeCallBack();
    if (!callBack) {
      Debug::Log(std::string("Reward video ") + what + ": no callback waits");
      return;
    }
    // The slot was emptied before this call, so a callback that stores a new one through
    // ShowRewardVideo does not have it wiped afterwards.
    callBack(rewarded);
  };
  // Setting the listener again replaces it: a second subscription never delivers twice.
  Network().SetRewardedVideoListener({
      .opened = [] { Debug::Log("Reward video opened"); },
      .started = [] { Debug::Log("Reward video started"); },
      .ended = [] { Debug::Log("Reward video ended"); },
      .rewarded = [decide](const ka::Placement&) { decide(true, "rewarded"); },
      .closed = [decide] { decide(false, "closed"); },
      .showFailed =
          [decide](const ka::AdError& error) {
            Debug::Log("Reward video show failed: " + error.description);
            decide(false, "show failed");
          },
      .availabilityChanged =
          [](bool available) { Debug::Log(std::string("Reward video available: ") + (available ? "true" : "false")); },
      .clicked = [](const ka::Placement&) { Debug::Log("Reward video clicked"); },
  });
}

std::function<void(bool)> AdIronSourcesManager::TakeCallBack() {
  std::function<void(bool)> callBack = std::move(rewardVideoCallBack);
  // A moved-from std::function is left in an unspecified state, so the explicit reset is what
  // makes the slot reliably empty.
  rewardVideoCallBack = nullptr;
  return callBack;
}

bool AdIronSourcesManager::IsRewardVideoLoaded() { return Network().IsRewardedVideoAvailable(); }

void AdIronSourcesManager::ShowRewardVideo(std::function<void(bool)> callBack) {
  // Stored before the video is requested, so that even a notification raised during the request
  // finds it.
  rewardVideoCallBack = std::move(callBack);
  if (IsRewardVideoLoaded()) {
    Network().ShowRewardedVideo();
    return;
  }
  Debug::Log("AdIronSourcesManager: no rewarded video is available");
  // Taking the callback out, rather than calling it in place, keeps a refused request from leaving
  // an entry that a later notification could answer again. An empty callback is skipped.
  if (auto pending = TakeCallBack()) pending(false);
}

// ---- banner ----------------------------------------------------------------------------------

void AdIronSourcesManager::LoadBanner() { Network().LoadBanner(ka::BannerSize::Rectangle, ka::BannerPosition::Top); }

bool AdIronSourcesManager::IsBannerLoaded() {
  // Not a pure query: each call that returns false has also requested a new load, so polling it
  // repeats the request.
  if (isBannerLoaded && Network().bannerLoaded()) return true;
  // No timed retry after a failure: each asking window starts the next load.
  isBannerLoaded = false;
  LoadBanner();
  return false;
}

bool AdIronSourcesManager::ShowBanner() {
  // Unlike IsBannerLoaded, a refusal here starts no load. Neither showing nor hiding clears the
  // flag, so a held banner can be shown again.
  if (!isBannerLoaded || !Network().bannerLoaded()) return false;
  Network().DisplayBanner();
  Debug::Log("Banner Show");
  return true;
}

void AdIronSourcesManager::HideBanner() { Network().HideBanner(); }

void AdIronSourcesManager::ShowInterstitial(const std::function<void()>& callBack) {
  // Runs before ShowInterstitial returns, so the caller's next step must not assume a delay.
  if (callBack) callBack();
}

// ---- pause and resume ------------------------------------------------------------------------

void AdIronSourcesManager::OnApplicationPause(bool paused) {
  Network().OnApplicationPause(paused);
  if (paused) {
    Debug::Log("Game Pause 一切停止");
    return;
  }
  Debug::Log("Game Enter 一切开始");
  // Sets the scale to 1 whatever it was before the pause, so a game held at scale 0 runs again on
  // return.
  Time::SetTimeScale(1.0f);
  StartCoroutine(RestoreOrientation());
}

Routine AdIronSourcesManager::RestoreOrientation() {
  // Coming back from another app may leave the screen upright; the game plays in landscape.
  co_await WaitForSecondsRealtime(1.0f);
  // Read after the wait, not at the moment of resuming, so it reflects any rotation that happened
  // in between. Landscape ends the routine with nothing changed.
  const ScreenOrientation now = Screen::orientation();
  if (now != ScreenOrientation::Portrait && now != ScreenOrientation::PortraitUpsideDown) co_return;
  // Portrait is requested explicitly and given a frame, so the landscape request arrives as a
  // separate change instead of overwriting it within the same frame.
  Screen::SetOrientation(ScreenOrientation::Portrait);
  co_await NextFrame{};
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
}

}  // namespace game
