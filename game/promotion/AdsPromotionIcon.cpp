/*
 * Shows one catalogue entry at a time on a small icon and moves to the next on a timer. Enabling
 * asks for an entry at once, and the icon-changed event asks again while none is shown.
 * ChangeSprite reveals the parts, restarts the grow tween and arms the timer; Update disarms it
 * when it expires and requests another entry.
 */
#include "game/promotion/AdsPromotionIcon.h"

#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/promotion/BlingGif.h"
#include "game/promotion/OpenGoogleStore.h"
#include "game/promotion/PromotionGameManager.h"
#include "game/ui/EventTriggerListener.h"

namespace game {

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void AdsPromotionIcon::Awake() {
  iconImage = gameObject()->GetComponent<engine::ui::Image>();
  if (Transform* badge = transform()->Find("Image_Ads"))
    image_Ads = badge->gameObject()->GetComponent<engine::ui::Image>();
  iconBtn = gameObject()->GetComponent<engine::ui::Button>();
  tween = gameObject()->GetComponent<engine::TweenAnimation>();
  // Nothing shows until there is an entry.
  if (iconImage) iconImage->SetEnabled(false);
  if (image_Ads) image_Ads->gameObject()->SetActive(false);  // the badge with its label
  if (tween) tween->SetEnabled(false);
  if (iconBtn) iconBtn->SetEnabled(false);
  Ref<AdsPromotionIcon> self(this);
  EventTriggerListener::OnClickAddListener(
      iconBtn.get(),
      [self] {
        // The entry is read at the press, so this one listener serves every entry the rotation
        // brings.
        if (self && self->adsMessageItem)
          OpenGoogleStore::OpenReferrerLink(self->adsMessageItem->commonGamePackageId, "Common");
      },
      true);
}

void AdsPromotionIcon::OnEnable() {
  // Asking before subscribing picks up pictures that arrived while the icon was disabled, when the
  // event could not reach it.
  UpdateShowMessage();
  Bus().AddEventListener(EventStringEnum::OnCommonRecommentedIconChanged, this, &AdsPromotionIcon::OnIconChanged);
}

void AdsPromotionIcon::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnCommonRecommentedIconChanged, this, &AdsPromotionIcon::OnIconChanged);
}

void AdsPromotionIcon::OnIconChanged() {
  // The first picture that arrives makes the icon appear; later ones wait for the rotation.
  if (!adsMessageItem) UpdateShowMessage();
}

void AdsPromotionIcon::UpdateShowMessage() {
  PromotionGameManager* catalogue = PromotionGameManager::Instance;
  if (!catalogue) return;
  // With no entry to offer, the icon keeps what it shows.
  if (CommonPromotionGameInfoPtr item = catalogue->GetIconAdsMessageItem()) ChangeSprite(item);
}

void AdsPromotionIcon::ChangeSprite(const CommonPromotionGameInfoPtr& item) {
  adsMessageItem = item;
  if (iconImage) {
    iconImage->SetEnabled(true);
    iconImage->SetSprite(item->commonGameIconTexture ? Sprite::Whole(item->commonGameIconTexture) : nullptr);
  }
  if (image_Ads) image_Ads->gameObject()->SetActive(true);
  if (iconBtn) iconBtn->SetEnabled(true);
  // At game time 100 with the default 15 s, the next change falls due just after 115.
  nextUpdateTime = Time::time() + updateSpakeTime;
  isStartTiming = true;
  if (tween) {
    tween->SetEnabled(true);
    transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
    tween->DORestart();
  }
  Invoke(
      [] {
        // The sparkle is looked up when the delay ends, so one that awakes in the meantime is
        // still found.
        if (BlingGif::instance) BlingGif::instance->BlingBling(true);
      },
      0.1f);
}

void AdsPromotionIcon::Update() {
  if (!isStartTiming || Time::time() <= nextUpdateTime) return;
  // Must come before the update: ChangeSprite sets the flag again, and clearing it afterwards
  // would stop the rotation after one change.
  isStartTiming = false;
  UpdateShowMessage();
}

}  // namespace game
