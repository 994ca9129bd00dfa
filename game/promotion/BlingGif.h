#pragma once
// The sparkle over the corner promotion icon: the frames of "BlingBling/" in name order, one
// every 0.1 s while it runs. It runs while the catalogue has a corner entry ("ON_Promotion_Ads_On").
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/core/GameCommon.h"

namespace game {

class BlingGif : public MonoBehaviour {
 public:
  /// The live sparkle; nullptr while there is none.
  static BlingGif* instance;
  static constexpr const char* kFramesFolder = "BlingBling/";

  Ref<engine::ui::Image> blingImage;
  float waitingTime = 0.0f;
  bool isBlingBling = false;     ///< animating
  float eachWaitingTime = 0.1f;  ///< per frame [s]
  float nextChangeTime = 0.0f;   ///< game time of the next frame [s]
  int32_t gifIndex = 0;
  std::vector<std::shared_ptr<Sprite>> gifSpriteList;
  bool isDisable = false;

  /// Shows and runs the sparkle, or hides and stops it.
  void BlingBling(bool isLoadOk);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
};

}  // namespace game
