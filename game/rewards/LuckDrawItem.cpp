/*
 * Holds one prize of the board: what it is, whether it can still be drawn, and how it looks. The
 * board asks IsInPlay and drawWeight for its pick, then drives the highlight through SetIsSelected
 * as the light passes. When the light stops here, the same call starts the Blink coroutine, which
 * ends by reporting the prize to the window.
 */
#include "game/rewards/LuckDrawItem.h"

#include "engine/core/Serialize.h"
#include "game/core/GameUtility.h"
#include "game/core/NumberText.h"
#include "game/core/ResourceManager.h"
#include "game/rewards/LuckDrawPlane.h"
#include "game/weapons/WeaponManager.h"

namespace game {

void LuckDrawItem::Serialize(Archive& ar) {
  ar.Field("itemIndex", itemIndex);
  ar.Field("drawWeight", drawWeight);
  ar.Field("selectedColor", selectedColor);
  ar.Field("normalColor", normalColor);
  ar.Field("giftType", giftType);
  ar.Field("rewardNum", rewardNum);
  ar.Field("rewardWeaponItem", rewardWeaponItem);
  ar.Field("blingBlingTimes", blingBlingTimes);
}

void LuckDrawItem::Awake() {
  Transform* t = transform();
  normalBGImg = gameObject()->GetComponent<engine::ui::Image>();
  selectedImg = GameUtility::FindDeepChild<engine::ui::Image>(t, kSelectedFrameName);
  icon_ = GameUtility::FindDeepChild<engine::ui::Image>(t, kIconName);
  num_ = GameUtility::FindDeepChild<engine::ui::Text>(t, kNumName);
  if (Transform* owned = GameUtility::FindDeepChild(t, kOwnedName)) owned_ = owned->gameObject();
  if (!selectedImg) Debug::LogError("LuckDrawItem " + gameObject()->name + ": no \"" + kSelectedFrameName + "\"");
  // RewardWeapon is also null while there is no weapon manager, so the error is logged only when a
  // catalogue exists to be searched.
  if (giftType == SignInGiftType::Gun && !RewardWeapon() && WeaponManager::Instance)
    Debug::LogError("LuckDrawItem " + gameObject()->name + ": the weapon \"" + rewardWeaponItem +
                    "\" is not in the catalogue");
  SetIsSelected(false, false, false);
}

void LuckDrawItem::OnEnable() { ShowPrize(); }

WeaponItem* LuckDrawItem::RewardWeapon() const {
  return WeaponManager::Instance && !rewardWeaponItem.empty() ? WeaponManager::Instance->FindWeapon(rewardWeaponItem)
                                                              : nullptr;
}

// Only an owned weapon leaves the draw; cash and grenades can be won again and again. A weapon
// that cannot be found counts as not owned and stays in play.
bool LuckDrawItem::IsInPlay() const {
  if (giftType != SignInGiftType::Gun) return true;
  const WeaponItem* weapon = RewardWeapon();
  return !weapon || !weapon->owned;
}

void LuckDrawItem::ShowPrize() {
  const WeaponItem* weapon = RewardWeapon();
  if (icon_) {
    // A weapon shows its own picture; cash and grenades their reward icons (the grenade's silhouette
    // reads poorly on a card).
    std::shared_ptr<Sprite> sprite = giftType == SignInGiftType::Gun && weapon && weapon->whiteGunSprite
                                         ? weapon->whiteGunSprite
                                         : ResourceManager::Instance().GetSignInRewardIcon(giftType);
    if (sprite) icon_->SetSprite(sprite);
  }
  // A weapon shows its name, or the raw rewardWeaponItem text if it is not found. Coins show the
  // bare number, and other prizes get an "X" in front, such as "X3".
  if (num_) {
    if (giftType == SignInGiftType::Gun)
      num_->SetText(weapon ? weapon->WeaponName() : rewardWeaponItem);
    else
      num_->SetText((giftType == SignInGiftType::Coin ? "" : "X") + GroupThousands(rewardNum));
  }
  // The owned mark is the exact opposite of IsInPlay, so a marked cell is one the pick skips.
  if (owned_) owned_->SetActive(!IsInPlay());
}

void LuckDrawItem::SetIsSelected(bool isSelected, bool isResult, bool isPlayAudio) {
  isLuckDrawReslutChoose = isResult;
  if (selectedImg) selectedImg->gameObject()->SetActive(isSelected);
  if (normalBGImg) normalBGImg->SetColor(isSelected ? selectedColor : normalColor);
  if (isSelected && isPlayAudio)
    if (LuckDrawPlane* plane = LuckDrawPlane::Instance) plane->PlayLuckDrawAudioSources(false);
  if (isResult) SetBlingBling();
}

void LuckDrawItem::SetBlingBling() {
  // A blink still running is stopped first, otherwise two coroutines would count down the same
  // blingBlingTimes.
  StopCoroutine(blink_);
  blingBlingTimes = kBlinks;
  blink_ = StartCoroutine(Blink());
}

Routine LuckDrawItem::Blink() {
  bool lit = true;
  while (blingBlingTimes > 0) {
    lit = !lit;
    if (selectedImg) selectedImg->gameObject()->SetActive(lit);
    if (normalBGImg) normalBGImg->SetColor(lit ? selectedColor : normalColor);
    // The counter equals kBlinks only on the first pass, so the result sound plays once.
    if (blingBlingTimes == kBlinks)
      if (LuckDrawPlane* plane = LuckDrawPlane::Instance) plane->PlayLuckDrawAudioSources(true);
    --blingBlingTimes;
    co_await WaitForSeconds(kBlinkInterval);
  }
  // An odd number of toggles would leave the cell dark, so the lit look is set explicitly.
  if (selectedImg) selectedImg->gameObject()->SetActive(true);
  if (normalBGImg) normalBGImg->SetColor(selectedColor);
  // The same call as in StartLuckDraw, but with true: that one ran inside the save batch before
  // the wheel moved, this one follows the blinking.
  if (LuckDrawPlane* plane = LuckDrawPlane::Instance) plane->RecieveDayReward(giftType, rewardNum, true);
}

}  // namespace game
