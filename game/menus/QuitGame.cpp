/*
 * Asks whether to leave the game, in one of two layouts whose buttons share the same two handlers.
 * OnEnable chooses the layout each time the prompt opens and notes whether it put a banner up;
 * continuing closes the window and takes down only that banner. Leaving clears the PlayFab data
 * first and quits shortly after.
 */
#include "game/menus/QuitGame.h"

#include "engine/core/Application.h"
#include "game/core/GameUtility.h"
#include "game/online/PlayFabManager.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIMainController.h"

namespace game {

void QuitGame::Awake() {
  Transform* root = transform();
  auto button = [root](const char* name) { return GameUtility::FindDeepChild<engine::ui::Button>(root, name); };
  if (Transform* t = GameUtility::FindDeepChild(root, "Image_MiddleContent")) img_MiddleContent = t->gameObject();
  if (Transform* t = GameUtility::FindDeepChild(root, "Image_DownContent")) img_DownContent = t->gameObject();
  btn_LeaveGame = button("Button_LeaveGame");
  btn_ContinuePlay = button("Button_ContinuePlay");
  btn_DownLeaveGame = button("Button_DownLeaveGame");
  btn_DownContinuePlay = button("Button_DownContinuePlay");
  for (auto* b : {btn_ContinuePlay.get(), btn_DownContinuePlay.get()})
    EventTriggerListener::OnClickAddListener(
        b, [this] { OnClikNoQuitBtn(); }, true);
  for (auto* b : {btn_LeaveGame.get(), btn_DownLeaveGame.get()})
    EventTriggerListener::OnClickAddListener(
        b, [this] { OnClickQuitGameBtn(); }, true);
}

void QuitGame::OnEnable() {
  isShowBanner = false;
  bool lower = false;
  if (AdIronSourcesManager* ads = AdIronSourcesManager::Instance; ads && ads->IsBannerLoaded()) {
    isShowBanner = ads->ShowBanner();
    // The layout follows the banner being loaded, not the result of ShowBanner: if that returns
    // false, the lower layout still shows, but isShowBanner stays false and continuing hides
    // nothing.
    lower = true;
  }
  if (img_DownContent) img_DownContent->SetActive(lower);
  if (img_MiddleContent) img_MiddleContent->SetActive(!lower);
}

void QuitGame::OnClikNoQuitBtn() {
  if (UIMainController::Instance) UIMainController::Instance->HttpPop();
  if (isShowBanner) {
    if (AdIronSourcesManager* ads = AdIronSourcesManager::Instance) ads->HideBanner();
    isShowBanner = false;
  }
}

void QuitGame::OnClickQuitGameBtn() {
  if (quitting_) return;  // one quit, however often it is pressed
  quitting_ = true;
  if (PlayFabManager::instance) PlayFabManager::instance->ClearPlayFabData();
  // The flag above is never reset, so once this 0.1 s timer is set further presses do nothing.
  Invoke([] { Application::Quit(); }, kQuitDelay);
}

void QuitGame::Serialize(Archive&) {}

}  // namespace game
