/*
 * Works out from the saved day number and time stamp which day of the cycle is on offer, passes
 * that to the day items, and pays out when RecieveDayReward is called. Awake binds the parts and
 * buttons once, while OnEnable resets the window and refreshes the items on each visit. A payout
 * writes the day, the stamp and the reward in one preference batch; the items, the money event and
 * the reward panel follow only after the commit. Closing that panel leads through an optional
 * interstitial and a fade to Close, with two flags holding off further presses.
 */
#include "game/rewards/SignInPlane.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/core/NumberText.h"
#include "game/persistence/ArchiveData.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/rewards/RewardCalendar.h"
#include "game/rewards/SignInItem.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIFade.h"
#include "game/ui/UIMainController.h"
#include "game/weapons/WeaponManager.h"

namespace game {

SignInPlane* SignInPlane::Instance = nullptr;

namespace {

// The weapon a weapon day gives: the first sign-in reward weapon (by signInRewardWakes) that is
// neither owned nor the grenade; nullptr when there is none, or when ownership cannot be saved.
WeaponItem* NextRewardWeapon() {
  WeaponManager* weapons = WeaponManager::Instance;
  if (!weapons || !weapons->IndicesIntact()) return nullptr;
  auto& list = weapons->signInRewardWeaponList;
  // The list is the manager's own, taken by reference, so this reorders it in place. The stable
  // sort keeps weapons with equal signInRewardWakes in their earlier order, so the choice does not
  // vary between calls.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->signInRewardWakes < b->signInRewardWakes; });
  for (const auto& w : list)
    if (!w->owned && !w->isGrenade) return w.get();
  return nullptr;
}

void SetShown(const Ref<engine::ui::Image>& image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}

}  // namespace

void SignInPlane::FindParts() {
  // Only empty references are looked up, so a part that is already assigned is kept.
  Transform* t = transform();
  if (!closedBtn) closedBtn = GameUtility::FindDeepChild<engine::ui::Button>(t, kCloseName);
  if (!signInItemParent) signInItemParent = GameUtility::FindDeepChild(t, kItemParentName);
  if (!recievePlane)
    if (Transform* panel = GameUtility::FindDeepChild(t, kRecievePlaneName)) recievePlane = panel->gameObject();
  if (!closeRecievedBtn) closeRecievedBtn = GameUtility::FindDeepChild<engine::ui::Button>(t, kCloseGiftName);
  if (!recieveNumTxt) recieveNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(t, kRecievedNumName);
  if (!recieveIconImg) recieveIconImg = GameUtility::FindDeepChild<engine::ui::Image>(t, kCoinImgName);
  if (!img_Grenade) img_Grenade = GameUtility::FindDeepChild<engine::ui::Image>(t, kGrenadeImgName);
  if (!img_Weapon) img_Weapon = GameUtility::FindDeepChild<engine::ui::Image>(t, kWeaponImgName);
  if (!doAnimationTrans) doAnimationTrans = GameUtility::FindDeepChild(t, kDoAnimationName);
  if (!cg_CanvasGroup) cg_CanvasGroup = gameObject()->GetComponent<engine::ui::CanvasGroup>();
  if (signInItemsList.empty() && signInItemParent) {
    for (SignInItem* item : signInItemParent->gameObject()->GetComponentsInChildren<SignInItem>(true))
      signInItemsList.emplace_back(item);
    // Gives signInItemsList the ascending day order that the header promises, whatever order the
    // layout holds the items in.
    std::stable_sort(signInItemsList.begin(), signInItemsList.end(),
                     [](const Ref<SignInItem>& a, const Ref<SignInItem>& b) { return a->rewardDay < b->rewardDay; });
  }
}

void SignInPlane::Awake() {
  Instance = this;
  FindParts();
  if (!closedBtn || !signInItemParent || !recievePlane || !closeRecievedBtn || !recieveNumTxt || !doAnimationTrans)
    Debug::LogError(std::string("SignInPlane: the layout lacks one of \"") + kCloseName + "\", \"" + kItemParentName +
                    "\", \"" + kRecievePlaneName + "\", \"" + kCloseGiftName + "\", \"" + kRecievedNumName + "\", \"" +
                    kDoAnimationName + "\"");
  // A wrong count is only logged; the window carries on with the items it found.
  if (signInItemsList.size() != kCycleDays)
    Debug::LogError("SignInPlane: the layout has " + std::to_string(signInItemsList.size()) + " day items, not " +
                    std::to_string(kCycleDays));
  EventTriggerListener::OnClickAddListener(
      closedBtn.get(), [this] { Close(); }, true);
  EventTriggerListener::OnClickAddListener(
      closeRecievedBtn.get(), [this] { OnClickedCloseRecievedBtn(); }, true);
}

void SignInPlane::OnEnable() {
  // A fade left running by an earlier visit must not close this one.
  fade_.Kill();
  // A killed fade leaves the group at whatever alpha it had reached, so without this the window
  // could reopen half transparent.
  if (cg_CanvasGroup) cg_CanvasGroup->SetAlpha(1.0f);
  closing_ = false;
  isCanClosedRecievePlane = false;
  if (recievePlane) recievePlane->SetActive(false);
  UpdateSignInDay();
}

void SignInPlane::OnDestroy() {
  // Cleared only while it still points here, so destroying an old window does not wipe the pointer
  // a newer one set in its Awake.
  if (Instance == this) Instance = nullptr;
}

void SignInPlane::UpdateSignInDay() {
  // The save holds the next day to collect, one ahead of the day last taken. After day 3 is
  // collected it holds 4.
  ArchiveData& archive = ArchiveData::Instance();
  int32_t n = archive.GetSignInDay();
  const int32_t stamp = archive.GetLastSignInTimeStamp();
  if (stamp > 0)
    Debug::Log("Time Stamp " + std::to_string(stamp) + "   " + GameUtility::TimeStampToDateTime(stamp).ToString());
  const bool collectedToday = RewardCalendar::SignedInOn(stamp, GameUtility::Now());
  if (n < 1) {
    // No day of the cycle: a damaged entry. Start the cycle again rather than offer nothing forever.
    Debug::LogWarning("SignInPlane: stored sign-in day " + std::to_string(n) + " is not a day of the cycle; day 1");
    n = 1;
    archive.SetSignInDay(n);
  }
  // Collecting day 7 stores 8. That 8 has to stay for the rest of the date so that the line for
  // `next` still yields 7; only on a later date does the cycle return to 1.
  if (n > kCycleDays && !collectedToday) {
    n = 1;  // the cycle after day 7 starts again on the next date
    archive.SetSignInDay(n);
  }
  // With 4 stored, the items get 3 marked as collected on the same date, and 4 as collectable on
  // the next one.
  const int32_t next = collectedToday ? n - 1 : n;
  for (const Ref<SignInItem>& item : signInItemsList)
    if (item) item->InitReward(next, collectedToday);
}

void SignInPlane::RecieveDayReward(int32_t /*day*/, SignInGiftType giftType, int32_t rewardNum) {
  ArchiveData& archive = ArchiveData::Instance();
  // The save decides, not what the items showed: a date change or a second press finds it taken.
  if (RewardCalendar::HasSignedInToday()) {
    UpdateSignInDay();
    return;
  }
  // Read before the payout because OnMoneyNumChanged carries the balance from before the reward.
  const int32_t oldMoney = archive.GetPlayerCash();
  SignInGiftType shownType = giftType;
  int32_t shownNum = rewardNum;
  WeaponItem* weapon = nullptr;
  {
    engine::PlayerPrefs::Batch batch;
    // A stored day below 1 counts as day 1, so 0 becomes 2. Day 7 becomes 8, which UpdateSignInDay
    // wraps later.
    archive.SetSignInDay(std::max(archive.GetSignInDay(), 1) + 1);
    archive.SetLastSignInTimeStamp(GameUtility::ConvertDateTimeInt(GameUtility::Now()));
    switch (giftType) {
      case SignInGiftType::Coin:
        archive.UsePlayerCash(-rewardNum, false);  // announced once the batch landed
        break;
      case SignInGiftType::Grenade: archive.SetGrenadeNum(archive.GetGrenadeNum() + rewardNum); break;
      case SignInGiftType::Gun:
        weapon = NextRewardWeapon();
        if (weapon) {
          weapon->owned = true;
          // The weapon file goes into the batch with the rest; false holds back the upload until
          // the commit has succeeded.
          WeaponManager::Instance->Save2File(false);
        } else {
          // With no weapon left to give, the shown type changes as well, so the second switch and
          // the panel report the ten grenades. It also means that shownType is Gun only when
          // `weapon` is not null, which the Gun case below relies on.
          shownType = SignInGiftType::Grenade;
          shownNum = SignInItem::kAllOwnedGrenades;
          archive.SetGrenadeNum(archive.GetGrenadeNum() + shownNum);
        }
        break;
      case SignInGiftType::MedicalBag: break;  // gives nothing; the day still counts
    }
    if (!batch.Commit()) {
      // The owned flag lives in memory, outside the batch, so it has to be undone by hand.
      // Otherwise the weapon would count as owned for this session although it was never saved.
      if (weapon) weapon->owned = false;
      Debug::LogError("SignInPlane: the sign-in reward could not be saved; nothing was given");
      UpdateSignInDay();
      return;
    }
  }
  // Must come after the commit, since it reads the day and stamp back from the save to mark the
  // item as collected.
  UpdateSignInDay();
  // Switches on what was really given, not on the day's giftType; a weapon day may have turned
  // into grenades.
  switch (shownType) {
    case SignInGiftType::Coin:
      EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnMoneyNumChanged,
                                                                            oldMoney);
      ShowRecievedPlane(shownType, shownNum, "");
      break;
    case SignInGiftType::Grenade: ShowRecievedPlane(shownType, shownNum, ""); break;
    case SignInGiftType::Gun:
      WeaponManager::Instance->Save2File(true);  // now the upload
      // The 10 is never displayed, because for a weapon the panel prints the name instead of the
      // number.
      ShowRecievedPlane(shownType, 10, weapon->WeaponName());
      break;
    case SignInGiftType::MedicalBag: break;
  }
}

void SignInPlane::ShowRecievedPlane(SignInGiftType giftType, int32_t num, const std::string& name) {
  // Returning before the flag is set means the close button stays without effect when no panel was
  // opened.
  if (giftType == SignInGiftType::MedicalBag || !recievePlane) return;
  isCanClosedRecievePlane = true;
  recievePlane->SetActive(true);
  SetShown(recieveIconImg, giftType == SignInGiftType::Coin);
  SetShown(img_Grenade, giftType == SignInGiftType::Grenade);
  SetShown(img_Weapon, giftType == SignInGiftType::Gun);
  // The panel knows the weapon only by name, so its sprite is looked up again here. If either is
  // missing, the image keeps the sprite it has.
  if (giftType == SignInGiftType::Gun && img_Weapon && WeaponManager::Instance)
    if (WeaponItem* weapon = WeaponManager::Instance->FindWeapon(name); weapon && weapon->whiteGunSprite)
      img_Weapon->SetSprite(weapon->whiteGunSprite);
  if (recieveNumTxt) recieveNumTxt->SetText(giftType == SignInGiftType::Gun ? name : "X" + FormatString(num));
  if (doAnimationTrans) {
    // Stops a pop-in that is still running, so two tweens do not drive the same scale. The part
    // then grows from nothing and, with OutBack, overshoots full size slightly before settling.
    DOKill(doAnimationTrans.get());
    doAnimationTrans->SetLocalScale({0, 0, 1});
    DOScale(doAnimationTrans.get(), 1.0f, 0.35f).SetEase(Ease::OutBack);
  }
}

void SignInPlane::OnClickedCloseRecievedBtn() {
  // The first flag requires an open reward panel; closing_ covers the whole time from the press
  // through the ad to the end of the fade.
  if (!isCanClosedRecievePlane || closing_) return;
  isCanClosedRecievePlane = false;
  closing_ = true;
  auto fade = [this] {
    fade_ = DOFadeUI(gameObject(), 0.0f, kCloseFadeTime);
    fade_.SetEase(Ease::Linear).OnComplete([this] {
      // Panel, alpha and closing_ are put back before Close, so the window is not left invisible
      // or locked for its next showing.
      if (recievePlane) recievePlane->SetActive(false);
      if (cg_CanvasGroup) cg_CanvasGroup->SetAlpha(1.0f);
      closing_ = false;
      Close();
    });
  };
  // The ad manager receives the fade as a callback; without a manager the fade starts at once.
  if (AdIronSourcesManager* ads = AdIronSourcesManager::Instance)
    ads->ShowInterstitial(fade);
  else
    fade();
}

void SignInPlane::Close() {
  if (UIMainController::Instance) UIMainController::Instance->Pop();
}

std::string SignInPlane::FormatString(int32_t num) { return GroupThousands(num); }

void SignInPlane::UpdateItemDisplay(const std::string& /*name*/) {}

}  // namespace game
