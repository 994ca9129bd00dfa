#include "game/promotion/AdIronSourcesManager.h"

#include "engine/core/Engine.h"

namespace game {

AdIronSourcesManager* AdIronSourcesManager::Instance = nullptr;

void AdIronSourcesManager::Awake() {
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void AdIronSourcesManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Until the ad network is attached there is never a video or a banner.
bool AdIronSourcesManager::IsRewardVideoLoaded() { return false; }

void AdIronSourcesManager::ShowRewardVideo(std::function<void(bool)> callBack) {
  Debug::Log("AdIronSourcesManager: no rewarded video is available");
  if (callBack) callBack(false);
}

bool AdIronSourcesManager::IsBannerLoaded() { return false; }

bool AdIronSourcesManager::ShowBanner() { return false; }

void AdIronSourcesManager::HideBanner() {}

void AdIronSourcesManager::ShowInterstitial(const std::function<void()>& callBack) {
  if (callBack) callBack();
}

}  // namespace game
