/*
 * Drives one day of the sign-in window: it shows the reward, marks the day as collected or
 * collectable, and passes a valid click on to SignInPlane. InitReward sets the day's state, and
 * the sign-in event runs it again with the stored next day, so the item redraws itself after a
 * collection. A special weapon day also runs a carousel over the reward weapons. The pulse and its
 * flag belong together and are reset when the item is disabled.
 */
#include "game/rewards/SignInItem.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/core/NumberText.h"
#include "game/core/ResourceManager.h"
#include "game/rewards/SignInPlane.h"
#include "game/startup/LoadingOnces.h"
#include "game/ui/EventTriggerListener.h"
#include "game/weapons/WeaponManager.h"

namespace game {

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

// The code point at `index` of a UTF-8 text, or "" past its end.
std::string CodePointAt(std::string_view text, int32_t index) {
  size_t at = 0;
  for (int32_t i = 0; at < text.size(); ++i) {
    // Bytes whose top two bits are 10 continue a UTF-8 character, so the step runs to the next
    // lead byte. The numerals used here take three bytes each: index 2 is found at byte 6.
    size_t next = at + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    if (i == index) return std::string(text.substr(at, next - at));
    at = next;
  }
  return "";
}

}  // namespace

void SignInItem::Serialize(Archive& ar) {
  ar.Field("noRecievedColor", noRecievedColor);
  ar.Field("currentDayColor", currentDayColor);
  ar.Field("rewardNum", rewardNum);
  ar.Field("signInGiftType", signInGiftType);
  ar.Field("rewardDay", rewardDay);
  ar.Field("isSpecialGunReward", isSpecialGunReward);
  ar.Field("isNeedDoAnimation", isNeedDoAnimation);
  ar.Field("doScaleDuration", doScaleDuration);
  ar.Field("specialMoveSpeed", specialMoveSpeed);
}

void SignInItem::FindParts() {
  Transform* t = transform();
  // The background and the button sit on the item's own object; the other parts are children found
  // by name.
  if (!signInBgImg) signInBgImg = gameObject()->GetComponent<engine::ui::Image>();
  if (!rewardBtn) rewardBtn = gameObject()->GetComponent<engine::ui::Button>();
  if (!rewardIconImg) rewardIconImg = GameUtility::FindDeepChild<engine::ui::Image>(t, kRewardIconName);
  if (!alreadyRecievedImg) alreadyRecievedImg = GameUtility::FindDeepChild(t, kAlreadyRecievedName);
  if (!todaySelectedFrame) todaySelectedFrame = GameUtility::FindDeepChild<engine::ui::Image>(t, kSelectedName);
  if (!rewardNumTxt) rewardNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(t, kRewardNumName);
  if (!dayNumTxt) dayNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(t, kDayNumName);
  if (isSpecialGunReward && !firstRewardShowImg) {
    if (Transform* gun = GameUtility::FindDeepChild(t, kGunItemName)) {
      // The icon and text names are searched again below the gun area, which yields that area's
      // own pair and not the item's general ones.
      firstRewardShowImg = gun->gameObject()->GetComponent<engine::ui::RectTransform>();
      gunRewardImg = GameUtility::FindDeepChild<engine::ui::Image>(gun, kRewardIconName);
      gunRewardNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(gun, kRewardNumName);
    }
  }
}

void SignInItem::Awake() {
  FindParts();
  if (!alreadyRecievedImg || !todaySelectedFrame || !rewardNumTxt || !dayNumTxt)
    Debug::LogError("SignInItem " + gameObject()->name + ": the layout lacks one of \"" + kAlreadyRecievedName +
                    "\", \"" + kSelectedName + "\", \"" + kRewardNumName + "\", \"" + kDayNumName + "\"");
  if (isSpecialGunReward && !firstRewardShowImg)
    Debug::LogError("SignInItem " + gameObject()->name + ": a weapon day needs its \"" + kGunItemName + "\"");
  EventTriggerListener::OnClickAddListener(
      rewardBtn.get(), [this] { OnClickRecievedBtn(); }, true);
}

void SignInItem::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnSignInDayChanged, this, &SignInItem::OnSignInDayStateChanged);
  ShowReward();
  if (isSpecialGunReward && WeaponManager::Instance && !WeaponManager::Instance->signInRewardWeaponList.empty()) {
    // The order the weapon day grants them in.
    auto& list = WeaponManager::Instance->signInRewardWeaponList;
    // Sorts the manager's own list in place, so its other users see the new order too. The stable
    // sort keeps weapons with equal signInRewardWakes in their previous order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->signInRewardWakes < b->signInRewardWakes; });
    rewardWeaponItemList = list;
    carousel_ = StartCoroutine(Carousel());
  }
}

void SignInItem::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnSignInDayChanged, this, &SignInItem::OnSignInDayStateChanged);
  // A pulse cut short could leave the item slightly enlarged and the flag set, and DoAnimation
  // would then refuse to start again; hence the flag and the scale are reset by hand.
  pulse_.Kill();
  isPlayingDoAnimation = false;
  transform()->SetLocalScale({1, 1, 1});
}

void SignInItem::ShowReward() {
  if (rewardNumTxt) rewardNumTxt->SetText("X" + GroupThousands(rewardNum));
  if (dayNumTxt) dayNumTxt->SetText(GetDayNumDifferent(rewardDay));
  // Gun rewards get no icon here, since the carousel supplies the weapon pictures. If no icon is
  // found, the layout's picture stays.
  if (signInGiftType != SignInGiftType::Gun && rewardIconImg) {
    if (auto icon = ResourceManager::Instance().GetSignInRewardIcon(signInGiftType)) {
      rewardIconImg->SetSprite(icon);
      rewardIconImg->SetNativeSize();
    }
  }
}

Routine SignInItem::Carousel() {
  while (true) {
    ShowCarouselWeapon();
    co_await WaitForSeconds(kCarouselInterval);
  }
}

void SignInItem::ShowCarouselWeapon() {
  // Must come before the ownership test, because all_of is true for an empty list and would show
  // the grenades.
  if (rewardWeaponItemList.empty()) return;
  // Grenade entries count as owned, so they alone cannot keep the carousel running.
  const bool allOwned = std::all_of(rewardWeaponItemList.begin(), rewardWeaponItemList.end(),
                                    [](const auto& w) { return w->owned || w->isGrenade; });
  if (allOwned) {
    // What the day gives once every reward weapon is owned: show that instead of guns the player has.
    if (gunRewardImg) gunRewardImg->SetSprite(ResourceManager::Instance().GetSignInRewardIcon(SignInGiftType::Grenade));
    if (gunRewardNameTxt) gunRewardNameTxt->SetText("X" + GroupThousands(kAllOwnedGrenades));
    return;
  }
  // shownIndex outlives a single enable while the list is taken afresh, so it is brought back into
  // range before it is used.
  shownIndex = std::clamp<int32_t>(shownIndex, 0, static_cast<int32_t>(rewardWeaponItemList.size()) - 1);
  const WeaponItem& weapon = *rewardWeaponItemList[static_cast<size_t>(shownIndex)];
  if (gunRewardImg && weapon.whiteGunSprite) gunRewardImg->SetSprite(weapon.whiteGunSprite);
  if (gunRewardNameTxt) gunRewardNameTxt->SetText(weapon.WeaponName());
  // Moves on after showing: three weapons appear as 0, 1, 2, 0. Owned weapons are shown as well
  // while at least one is still missing.
  shownIndex = (shownIndex + 1) % static_cast<int32_t>(rewardWeaponItemList.size());
}

void SignInItem::UpdateSpecialRewardPosition(bool /*isFirst*/) {
  // The carousel swaps its picture in place; the area does not move.
}

void SignInItem::InitReward(int32_t next, bool receivedToday) {
  // Makes the call work even if Awake has not yet resolved the parts.
  FindParts();
  nextRewardDay = next;
  isRecievedToday = receivedToday;
  // Asked only after both fields above are stored, since CanCollect takes no arguments and has to
  // work from the item's state.
  const bool canCollect = CanCollect();
  if (alreadyRecievedImg)
    alreadyRecievedImg->gameObject()->SetActive((receivedToday && rewardDay == next) || rewardDay < next);
  if (todaySelectedFrame) todaySelectedFrame->gameObject()->SetActive(canCollect);
  if (rewardNumTxt) rewardNumTxt->SetText("X" + GroupThousands(rewardNum));
  if (signInBgImg) signInBgImg->SetColor(canCollect ? currentDayColor : noRecievedColor);
  if (canCollect && isNeedDoAnimation) DoAnimation();
}

// The event carries only the flag, so the next day given to the last InitReward is reused.
void SignInItem::OnSignInDayStateChanged(bool receivedToday) { InitReward(nextRewardDay, receivedToday); }

void SignInItem::OnClickRecievedBtn() {
  // The button is never disabled here, so clicks on past, future or collected days are filtered
  // out at this point.
  if (!CanCollect()) return;
  if (SignInPlane* plane = SignInPlane::Instance) plane->RecieveDayReward(0, signInGiftType, rewardNum);
}

void SignInItem::DoAnimation() {
  // Repeated InitReward calls must not stack pulses, and a disabled item must not start one, as
  // OnDisable has already done its reset.
  if (isPlayingDoAnimation || !isActiveAndEnabled()) return;
  isPlayingDoAnimation = true;
  Transform* t = transform();
  // Two beats of 1.05 and back, four steps in all: with doScaleDuration at 0.25 the pulse lasts
  // one second.
  pulse_ = Tween::Sequence();
  pulse_.Append(DOScale(t, 1.05f, doScaleDuration).SetEase(Ease::Linear))
      .Append(DOScale(t, 1.0f, doScaleDuration).SetEase(Ease::Linear))
      .Append(DOScale(t, 1.05f, doScaleDuration).SetEase(Ease::Linear))
      .Append(DOScale(t, 1.0f, doScaleDuration).SetEase(Ease::Linear))
      .SetTarget(this)
      .OnComplete([this] { isPlayingDoAnimation = false; });
}

std::string SignInItem::GetDayNumDifferent(int32_t num) const {
  return GetDayNumDifferent(
      num, LoadingOnces::Instance ? LoadingOnces::Instance->currentGameLanguage : GameLanguage::English);
}

std::string SignInItem::GetDayNumDifferent(int32_t num, GameLanguage language) {
  const std::string digits = std::to_string(num);
  switch (language) {
    case GameLanguage::ChineseSimplified:
    case GameLanguage::ChineseTraditional: {
      const char* numerals =
          language == GameLanguage::ChineseSimplified ? "一二三四五六七八九" : "壹贰叁肆伍陆柒捌玖拾";
      // Days count from 1 and the numerals from 0. The simplified list ends at nine, so day 10
      // comes back empty and is written with digits, while the traditional list still has a
      // numeral for it. A day below 1 also falls back to digits.
      std::string numeral = num >= 1 ? CodePointAt(numerals, num - 1) : "";
      return "第" + (numeral.empty() ? digits : numeral) + "天";
    }
    case GameLanguage::Japanese: return digits + "日目";
    case GameLanguage::Portuguese: return "DIA" + digits;
    default: return "DAY" + digits;
  }
}

}  // namespace game
