/*
 * Runs the rating window from showing to closing. Awake finds the parts and wires the buttons, and
 * OnEnable clears the previous choice. A click on a star reaches UpdateStarNumState through the
 * static Instance, which lights the stars and sets the two flags that the rate and mail buttons
 * read later. Both of those buttons close the window before they open a link.
 */
#include "game/promotion/RatePlane.h"

#include "engine/tween/Tween.h"
#include "game/core/GameUtility.h"
#include "game/persistence/ArchiveData.h"
#include "game/promotion/RateManager.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIGameController.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowPanel.h"

namespace game {

RatePlane* RatePlane::Instance = nullptr;

void RatePlane::Serialize(Archive& ar) {
  ar.Field("starList", starList);
  ar.Field("normalSprite", normalSprite);
  ar.Field("noClickedSprite", noClickedSprite);
  ar.Field("starOnSprite", starOnSprite);
  ar.Field("starOffSprite", starOffSprite);
}

void RatePlane::Awake() {
  Instance = this;
  closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(transform(), "Button_Close");
  rateBtn = GameUtility::FindDeepChild<engine::ui::Button>(transform(), "Button_RateUs");
  sendEmailBtn = GameUtility::FindDeepChild<engine::ui::Button>(transform(), "Button_SendEmail");
  textTips = GameUtility::FindDeepChild<engine::ui::Text>(transform(), "Text_StarTips");
  content = GameUtility::FindDeepChild(transform(), "Content");
  // The listeners hold a Ref and test it on each click, so a click that arrives after the window
  // is gone does nothing.
  Ref<RatePlane> self(this);
  EventTriggerListener::OnClickAddListener(
      closeBtn.get(),
      [self] {
        if (self) self->OnClickCloseBtn();
      },
      true);
  EventTriggerListener::OnClickAddListener(
      rateBtn.get(),
      [self] {
        if (self) self->OnClickRateBtn();
      },
      true);
  EventTriggerListener::OnClickAddListener(
      sendEmailBtn.get(),
      [self] {
        if (self) self->OnClickEmailBtn();
      },
      true);
}

void RatePlane::OnDestroy() {
  // Clears the pointer only if it is still this window's, so a late destroy cannot wipe out a
  // newer window that has already registered itself.
  if (Instance == this) Instance = nullptr;
}

void RatePlane::OnEnable() {
  if (content) {
    // The body starts at zero size on each showing and grows to full size in half a second, with
    // OutBack carrying it slightly past 1 before it settles.
    content->SetLocalScale({0, 0, 0});
    engine::DOScale(content.get(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetUpdate(true);
  }
  // Every showing starts before any choice, as its unlit stars say.
  isChangeStar = false;
  starNum = 0;
  isNeedSendEmail = true;
  isToAppStore = false;
  for (engine::ui::Button* b : {rateBtn.get(), sendEmailBtn.get()})
    if (b) b->gameObject()->SetActive(true);
  if (sendEmailBtn)
    if (auto* look = sendEmailBtn->gameObject()->GetComponent<engine::ui::Image>(); look && normalSprite)
      look->SetSprite(normalSprite.ptr);
  if (textTips) textTips->gameObject()->SetActive(true);
  LightStars(0);
}

// Star i is lit when i < lit, so 3 lights indices 0, 1 and 2, and 0 lights none. Empty slots are
// skipped, and a star whose sprite is not set keeps its present picture.
void RatePlane::LightStars(int32_t lit) {
  for (size_t i = 0; i < starList.size(); ++i) {
    engine::ui::Image* star = starList[i].get();
    if (!star) continue;
    const bool on = static_cast<int32_t>(i) < lit;
    if (on ? starOnSprite.ptr : starOffSprite.ptr) star->SetSprite(on ? starOnSprite.ptr : starOffSprite.ptr);
  }
}

void RatePlane::UpdateStarNumState(int32_t chosen) {
  LightStars(chosen);
  isChangeStar = true;
  starNum = chosen;
  CheckIsNeedSendEmail(chosen);
}

// The two flags are always opposites: 3 stars allow the mail, 4 lead to the store. The mail button
// stays visible either way and only changes its sprite; OnClickEmailBtn is what ignores the click.
void RatePlane::CheckIsNeedSendEmail(int32_t chosen) {
  isNeedSendEmail = chosen < 4;
  isToAppStore = chosen > 3;
  for (engine::ui::Button* b : {rateBtn.get(), sendEmailBtn.get()})
    if (b) b->gameObject()->SetActive(true);
  if (textTips) textTips->gameObject()->SetActive(false);
  if (sendEmailBtn)
    if (auto* look = sendEmailBtn->gameObject()->GetComponent<engine::ui::Image>()) {
      const auto& sprite = chosen < 4 ? normalSprite : noClickedSprite;
      if (sprite) look->SetSprite(sprite.ptr);
    }
}

// Closes through whichever controller reports this window as its current one, so that controller's
// own record stays in step. Hiding the objects directly is the fallback when none does.
void RatePlane::PopSelf() {
  if (UIGameController* mission = UIGameController::Instance;
      mission && mission->GetCurrentUIType() == UIType::RatePlane) {
    mission->Pop();
    return;
  }
  if (UIMainController* menu = UIMainController::Instance) {
    if (menu->GetCurrentHTTPUIType() == UIType::RatePlane) return menu->HttpPop();
    if (menu->GetCurrentUIType() == UIType::RatePlane) return menu->Pop();
  }
  if (uiWindowPanel) uiWindowPanel->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
}

void RatePlane::OnClickCloseBtn() { PopSelf(); }

void RatePlane::OnClickRateBtn() {
  PopSelf();
  // Without a chosen star the click just closes the window. With 1 to 3 stars the store is
  // skipped, but the player is still marked as having rated.
  if (!isChangeStar) return;
  if (isToAppStore) RateManager::GetInstance().RateGame();
  ArchiveData::Instance().SetRateUs();
}

void RatePlane::OnClickEmailBtn() {
  if (!isNeedSendEmail) return;
  PopSelf();
  RateManager::GetInstance().SendEmail("My Body");
}

// ---- one star --------------------------------------------------------------------------------

void RateButton::Serialize(Archive& ar) { ar.Field("starNum", starNum); }

void RateButton::Awake() {
  btn = gameObject()->GetComponent<engine::ui::Button>();
  Ref<RateButton> self(this);
  EventTriggerListener::OnClickAddListener(
      btn.get(),
      [self] {
        // The window is looked up at click time, so it does not matter whether the star or the
        // window wakes first.
        if (self && RatePlane::Instance) RatePlane::Instance->UpdateStarNumState(self->starNum);
      },
      true);
}

}  // namespace game
