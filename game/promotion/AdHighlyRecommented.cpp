/*
 * Picks one featured game by weight and shows it in a pop-up body whose layer pulses until the
 * pop-up is hidden. CheckIsShowAdHighlyRecommented decides between showing and hiding from the
 * finished-mission count. Showing draws an index, switches the body on, stores the entry in adhrm
 * and starts the tween. Hiding stops the tween and switches the body off but leaves adhrm set, and
 * the download handler relies on that because it hides first and opens the store page afterwards.
 */
#include "game/promotion/AdHighlyRecommented.h"

#include <algorithm>

#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "game/core/BootState.h"
#include "game/core/GameUtility.h"
#include "game/online/PlayFabManager.h"
#include "game/promotion/OpenGoogleStore.h"
#include "game/promotion/PromotionGameManager.h"
#include "game/ui/EventTriggerListener.h"

namespace game {

void AdHighlyRecommented::Awake() {
  // Mixing in the instance id gives two pop-ups that awake at the same clock value different
  // draws. A seed set through SeedRandom before Awake is overwritten here.
  random_.seed(static_cast<uint32_t>(WallClock::Now()) ^ static_cast<uint32_t>(GetInstanceID()));
  recommentedSonTrans = GameUtility::FindDeepChild(transform(), "RecommentedSonTrans");
  animationLayerTrans = GameUtility::FindDeepChild(transform(), "AnimationLayerTrans");
  recommentedImg = GameUtility::FindDeepChild<engine::ui::RawImage>(transform(), "Image_App");
  gameNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(transform(), "Text_GameName");
  closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(transform(), "Button_Close");
  recommentedBgBtn = GameUtility::FindDeepChild<engine::ui::Button>(transform(), "Button_Bg");
  openBtn = GameUtility::FindDeepChild<engine::ui::Button>(transform(), "Button_DownLoad");
  // The picture's button may sit on the picture itself or, failing that, on its direct parent.
  selfAppBtn = recommentedImg ? recommentedImg->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
  if (!selfAppBtn && recommentedImg && recommentedImg->transform()->parent())
    selfAppBtn = recommentedImg->transform()->parent()->gameObject()->GetComponent<engine::ui::Button>();
  Ref<AdHighlyRecommented> self(this);
  EventTriggerListener::OnClickAddListener(
      closeBtn.get(),
      [self] {
        if (self) self->HideAdHighlyRecommented();
      },
      true);
  for (engine::ui::Button* b : {openBtn.get(), selfAppBtn.get()})
    EventTriggerListener::OnClickAddListener(
        b,
        [self] {
          if (self) self->OnClickOpenBtn();
        },
        true);
  // Switching off the body rather than this component's own object keeps Update running and lets a
  // later check show the pop-up again.
  if (recommentedSonTrans) recommentedSonTrans->gameObject()->SetActive(false);
}

// The pulse loops without end, so it has to be killed here; it would not finish by itself.
void AdHighlyRecommented::OnDisable() { animationTweener.Kill(); }

void AdHighlyRecommented::Update() {
  // A desktop test aid: Space shows the pop-up whatever the count.
  if (Input::GetKeyDown(KeyCode::Space)) CheckIsShowAdHighlyRecommented(true);
}

// With an interval of 3 and `false`, a count of 2 hides the pop-up, while a count of 3 resets the
// count to 0 and shows it. With `true` and a count of 2 it shows as well, but the count stays 2,
// so a forced opening does not delay the next regular one.
void AdHighlyRecommented::CheckIsShowAdHighlyRecommented(bool isNoCheckPlayTimes) {
  PromotionGameManager* catalogue = PromotionGameManager::Instance;
  const size_t offered = catalogue ? catalogue->HighlyPromotionGameInfoList().size() : 0;
  Debug::Log("highlyRecommended count " + std::to_string(offered));
  // An empty catalogue ends the check before either branch, so the pop-up's state and the count
  // stay untouched.
  if (offered == 0) return;
  const int32_t interval = PlayFabManager::instance ? PlayFabManager::instance->showInterval : 1;
  // The count lives on the boot object; without one (a scene started on its own) it reads 0.
  BootState* boot = BootState::Current();
  const int32_t played = boot ? boot->AlreadyPlayTimesAdHighly() : 0;
  if (played >= interval) {
    if (boot) boot->SetAlreadyPlayTimesAdHighly(0);
    ShowAdHighlyRecommented();
  } else if (isNoCheckPlayTimes) {
    ShowAdHighlyRecommented();
  } else {
    HideAdHighlyRecommented();
  }
}

int AdHighlyRecommented::GetShowIndex(const std::vector<HighlyPromotionGameInfoPtr>& infoList) {
  if (infoList.empty()) return -1;
  int64_t total = 0;
  // Negative weights count as 0, and the 64-bit sum cannot overflow from adding 32-bit weights.
  // The total covers the whole list, including entries past kMaxDrawn.
  for (const auto& e : infoList) total += std::max<int32_t>(e->showWeight, 0);
  if (total <= 0) return 0;  // no weights at all: the first one
  const int64_t r = std::uniform_int_distribution<int64_t>(1, total)(random_);
  Debug::Log("random   " + std::to_string(r) + "     totalNum  " + std::to_string(total));
  int64_t running = 0;
  // Walks the running sum until it reaches r. Weights 5, 0, 3 give a total of 8: r from 1 to 5
  // picks index 0, r from 6 to 8 picks index 2, and the zero weight is passed over. With ten
  // entries of weight 1, r of 9 or 10 runs off the eighth entry and ends at the final return, so
  // index 0 wins 3 draws in 10.
  for (size_t i = 0; i < infoList.size() && i < kMaxDrawn; ++i) {
    running += std::max<int32_t>(infoList[i]->showWeight, 0);
    if (running >= r) return static_cast<int>(i);
  }
  return 0;
}

void AdHighlyRecommented::ShowAdHighlyRecommented() {
  PromotionGameManager* catalogue = PromotionGameManager::Instance;
  if (!catalogue) return;
  auto list = catalogue->HighlyPromotionGameInfoList();
  if (list.empty()) return;
  const int index = GetShowIndex(list);
  if (recommentedSonTrans) recommentedSonTrans->gameObject()->SetActive(true);
  HighlyPromotionGameInfoPtr entry =
      index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : list.front();
  Debug::Log("last show ShowAdHighlyRecommented    " + std::to_string(index));
  UpdateRecommentedMessage(entry);
  DoAnimations();
}

void AdHighlyRecommented::HideAdHighlyRecommented() {
  animationTweener.Kill();
  if (recommentedSonTrans) recommentedSonTrans->gameObject()->SetActive(false);
}

void AdHighlyRecommented::UpdateRecommentedMessage(const HighlyPromotionGameInfoPtr& info) {
  // Stored before the null check: a null entry also clears adhrm, so the download button then just
  // closes the pop-up, while the old picture and name stay in place.
  adhrm = info;
  if (!info) return;
  if (recommentedImg) recommentedImg->SetTexture(info->highlyGameIconTexture);
  if (gameNameTxt) gameNameTxt->SetText(info->gameName);
}

void AdHighlyRecommented::DoAnimations() {
  // Ends a pulse that may still run from an earlier showing, so two tweens don't drive the same
  // layer. The scale reset below is needed because a killed tween can stop midway, for instance at
  // 0.98, and the next pulse would then start from there.
  animationTweener.Kill();
  if (!animationLayerTrans) return;
  animationLayerTrans->SetLocalScale({1, 1, 1});
  // Unscaled: the menu may sit behind a paused game's time scale.
  animationTweener = engine::DOScale(animationLayerTrans.get(), 0.97f, 0.5f)
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Yoyo)
                         .SetUpdate(true);
}

void AdHighlyRecommented::OnClickOpenBtn() {
  HideAdHighlyRecommented();
  if (adhrm) OpenGoogleStore::OpenReferrerLink(adhrm->highlyGamePackageId, "Highly");
}

}  // namespace game
