/*
 * Loads a scene in the background behind a progress bar and holds back its activation until the
 * bar is full. OnEnable settles whether a banner is up, and Load chooses its pacing from that
 * flag, so the window has to be enabled before LoadScene or ReloadNowScene runs.
 */
#include "game/startup/LoadingGame.h"

#include <algorithm>

#include "game/audio/AudioManager.h"
#include "game/core/GameConst.h"
#include "game/core/GameUtility.h"
#include "game/persistence/UIMapData.h"
#include "game/promotion/AdIronSourcesManager.h"

namespace game {

namespace {

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. A
// three-character Chinese text of 9 bytes gives 3.
size_t CodePoints(const std::string& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

void LoadingGame::FindParts() {
  if (!image_SliderContent)
    image_SliderContent = GameUtility::FindDeepChild<engine::ui::Image>(transform(), kSliderName);
  if (!image_BigBg) image_BigBg = GameUtility::FindDeepChild<engine::ui::Image>(transform(), kBigImageName);
  if (!tipsTxt) tipsTxt = GameUtility::FindDeepChild<engine::ui::Text>(transform(), kTipsName);
}

void LoadingGame::Awake() {
  FindParts();
  if (!image_SliderContent || !tipsTxt || !image_BigBg)
    Debug::LogError(std::string("LoadingGame: the layout lacks one of \"") + kSliderName + "\", \"" + kTipsName +
                    "\", \"" + kBigImageName + "\"");
}

void LoadingGame::OnEnable() {
  FindParts();
  isShowBanner = false;
  // The banner goes through the ad manager when it exists (it lives on the boot object).
  if (AdIronSourcesManager* ads = AdIronSourcesManager::Instance; ads && ads->IsBannerLoaded())
    isShowBanner = ads->ShowBanner();
  if (image_BigBg) image_BigBg->gameObject()->SetActive(!isShowBanner);
  const std::string tip = GameConst::GetInstance().GetTipMessage();
  // A tip of three characters or fewer leaves the line blank. Counting bytes would let a
  // two-character Chinese text through.
  if (tipsTxt) tipsTxt->SetText(CodePoints(tip) > 3 ? "Tips:" + tip : std::string());
  SetBulletPosition(0.0f);
}

void LoadingGame::OnDisable() {
  // The timed bar resumes from this value, so leaving it above 0.9 would skip the whole fill on
  // the next visit.
  async_progress = 0.0f;
  if (AdIronSourcesManager* ads = AdIronSourcesManager::Instance) ads->HideBanner();
}

void LoadingGame::SetBulletPosition(float value) {
  if (image_SliderContent) image_SliderContent->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

Routine LoadingGame::LoadScene(std::string sceneName) { return Load(std::move(sceneName), true); }

Routine LoadingGame::ReloadNowScene() { return Load(UIMapData::Instance().GetSceneName(), false); }

Routine LoadingGame::Load(std::string sceneName, bool towardsLoadProgress) {
  onEnableTime = Time::time();
  async = SceneManager::LoadSceneAsync(sceneName);
  // Set right after the load starts, so a scene that loads quickly cannot take over before the bar
  // is full.
  async->allowSceneActivation = false;
  SetBulletPosition(0.0f);
  if (async->failed) co_return;  // logged by the scene loader; nothing to show progress for
  if (isShowBanner) {
    // Slow enough that the banner stays up for its time.
    while (true) {
      const float elapsed = Time::time() - onEnableTime;
      const float t = std::clamp(elapsed / showRectangleBannerDelayTime, 0.0f, 1.0f);
      const float target = towardsLoadProgress ? async->progress : 0.9f;
      // Load progress is scaled by the share of banner time gone: at 2.5 of 5 s with progress 0.6
      // the bar shows 0.3.
      SetBulletPosition(target * t);
      // A reload waits for the time alone; otherwise the load must also reach 0.9, which counts as
      // ready while activation is held.
      const bool waiting = elapsed < showRectangleBannerDelayTime || (towardsLoadProgress && async->progress < 0.9f);
      if (!waiting) break;
      co_await NextFrame{};
    }
  } else {
    // This bar is purely timed and never reads the load's own progress.
    while (async_progress <= 0.9f) {
      co_await WaitForSeconds(kStep);
      async_progress += kStep;
      SetBulletPosition(async_progress);
    }
  }
  co_await NextFrame{};
  SetBulletPosition(1.0f);
  if (AudioManager* audio = AudioManager::instance) audio->StopPlayGameingMusic();
  co_await WaitForSeconds(kActivationDelay);
  if (async) async->allowSceneActivation = true;
}

}  // namespace game
