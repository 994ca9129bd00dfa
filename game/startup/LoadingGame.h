#pragma once
// The loading window (window type Loading, layout "UIInterface/Loading"): a progress bar with a
// tip while a mission scene loads in the background, its activation held until the bar is full.
//
//   UIMainController::Instance->Push(UIType::Loading);
//   auto* loading = dynamic_cast<LoadingGame*>(UIWindowManager::GetInstance().GetWindow(UIType::Loading));
//   StartCoroutine(loading->LoadScene(UIMapData::Instance().GetSceneName()));   // a routine of the caller
//
// Timing. Without a banner the bar fills in 18 steps of 0.05 s of scaled game time (about 0.9 s),
// then one frame, the bar full, the music stopped, and 0.1 s later the scene activates. With the
// ad manager's banner shown (AdIronSourcesManager, when it exists), the bar follows the load's progress over at least 5
// s so the banner stays up that long.
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class LoadingGame : public UIBaseWindow {
 public:
  Ref<engine::ui::Image> image_SliderContent;  ///< "Image_SliderContent": the bar, filled horizontally
  Ref<engine::ui::Image> image_BigBg;          ///< "Image_BigImg": full-screen art, shown without a banner
  Ref<engine::ui::Text> tipsTxt;               ///< "Text_Tips"
  bool isShowBanner = false;
  float showRectangleBannerDelayTime = 5.0f;      ///< least time the banner stays up [s]
  float onEnableTime = 0.0f;                      ///< game time the load began [s]
  float async_progress = 0.0f;                    ///< the simulated progress without a banner [0, 1]
  std::shared_ptr<engine::AsyncOperation> async;  ///< the pending load

  /// Loads `sceneName` behind the bar; start it as a routine (of this window or of the caller).
  Routine LoadScene(std::string sceneName);
  /// The same for the scene of the current map selection (UIMapData::GetSceneName).
  Routine ReloadNowScene();
  /// The bar's fill [0, 1].
  void SetBulletPosition(float value);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static constexpr const char* kSliderName = "Image_SliderContent";
  static constexpr const char* kTipsName = "Text_Tips";
  static constexpr const char* kBigImageName = "Image_BigImg";
  static constexpr float kStep = 0.05f;            ///< simulated progress per step, and the step's wait [s]
  static constexpr float kActivationDelay = 0.1f;  ///< [s]

 private:
  Routine Load(std::string sceneName, bool towardsLoadProgress);
  void FindParts();
};

}  // namespace game
