#pragma once
// The featured-game pop-up of the main menu: one featured game, drawn by weight among the first
// eight the catalogue offers, with its large picture gently pulsing and a download button that
// opens its store page (attributed to this game, "Highly").
//
// The main menu asks for it at the first menu visit of a run (CheckIsShowAdHighlyRecommented(true))
// and on every return from a mission (false): then it opens only once `showInterval` missions
// (PlayFabManager) have been finished since it last opened, counted by the boot object.
//
//   if (AdHighlyRecommented* popup = adHighlyRecommentedPlane) popup->CheckIsShowAdHighlyRecommented(false);
#include <cstdint>
#include <random>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"
#include "game/promotion/PromotionGameInfo.h"

namespace game {

class AdHighlyRecommented : public MonoBehaviour {
 public:
  Ref<Transform> recommentedSonTrans;        ///< "RecommentedSonTrans": the body, shown or hidden
  Ref<Transform> animationLayerTrans;        ///< "AnimationLayerTrans": pulsed
  Ref<engine::ui::RawImage> recommentedImg;  ///< "Image_App"
  Ref<engine::ui::Text> gameNameTxt;         ///< "Text_GameName", when the layout has one
  Ref<engine::ui::Button> closeBtn;          ///< "Button_Close"
  Ref<engine::ui::Button> recommentedBgBtn;  ///< "Button_Bg"
  Ref<engine::ui::Button> openBtn;           ///< "Button_DownLoad"
  Ref<engine::ui::Button> selfAppBtn;        ///< the button on the picture
  HighlyPromotionGameInfoPtr adhrm;          ///< the entry shown
  engine::TweenHandle animationTweener;      ///< the running pulse

  /// Shows the pop-up when the catalogue offers a featured game and either `isNoCheckPlayTimes`
  /// or enough missions were finished since it last opened (the count then restarts); hides it
  /// otherwise.
  void CheckIsShowAdHighlyRecommented(bool isNoCheckPlayTimes);
  void ShowAdHighlyRecommented();
  void HideAdHighlyRecommented();
  /// A weighted pick over the first eight entries: weight w of total W wins w/W of the draws.
  /// A draw that falls beyond the eighth gives 0. -1 for an empty list.
  int GetShowIndex(const std::vector<HighlyPromotionGameInfoPtr>& infoList);
  void UpdateRecommentedMessage(const HighlyPromotionGameInfoPtr& info);
  void DoAnimations();
  void OnClickOpenBtn();

  /// Entries that take part in the weighted pick.
  static constexpr size_t kMaxDrawn = 8;
  /// Makes the draws repeat (tests).
  void SeedRandom(uint32_t seed) { random_.seed(seed); }

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::mt19937 random_;
};

}  // namespace game
