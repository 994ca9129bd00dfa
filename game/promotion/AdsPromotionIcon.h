#pragma once
// The corner promotion icon: one common entry of the catalogue at a time, the next one every
// 15 s. Nothing shows until the catalogue has an entry with its picture; then the icon appears
// growing from 0.3 with its "ad" badge, and the sparkle starts. A press opens the shown game's
// store page, attributed to this game ("Common").
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameCommon.h"
#include "game/promotion/PromotionGameInfo.h"

namespace game {

class AdsPromotionIcon : public MonoBehaviour {
 public:
  Ref<engine::ui::Image> iconImage;  ///< the image on the icon's own object, if any
  Ref<engine::ui::Image> image_Ads;  ///< child "Image_Ads": the "ad" badge
  Ref<engine::ui::Button> iconBtn;
  CommonPromotionGameInfoPtr adsMessageItem;  ///< the entry shown; none yet
  float updateSpakeTime = 15.0f;              ///< between two entries [s]
  float nextUpdateTime = 12.0f;               ///< game time of the next change [s]
  bool isStartTiming = false;
  Ref<engine::TweenAnimation> tween;  ///< the grow, set in the layout

  /// Shows the catalogue's next corner entry, if it has one.
  void UpdateShowMessage();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ChangeSprite(const CommonPromotionGameInfoPtr& item);
  void OnIconChanged();
};

}  // namespace game
