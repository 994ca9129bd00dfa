/*
 * Runs the luck-draw window around its two boards: it picks the board to show, grants and presents
 * prizes, and clears the reward panel away afterwards. A prize passes through RecieveDayReward
 * twice, first to be written and later to be shown, and both passes read the prize cell from
 * currentLuckDraw, so the board must not change in between. The lock guards that: the tab, close
 * and back handlers return early while it is set, and ShowRecievedPlane releases it. From then on
 * isCanClosedRecievePlane decides when the reward panel accepts its closing tap.
 */
#include "game/rewards/LuckDrawPlane.h"

#include "engine/ui/Effects.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/core/NumberText.h"
#include "game/core/ResourceManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/rewards/LuckDraw.h"
#include "game/rewards/LuckDrawItem.h"
#include "game/rewards/RewardCalendar.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIMainController.h"
#include "game/weapons/WeaponManager.h"

namespace game {

LuckDrawPlane* LuckDrawPlane::Instance = nullptr;

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

// An image the layout lacks is skipped, so callers need no test of their own.
void SetShown(const Ref<engine::ui::Image>& image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}

}  // namespace

// Only the colours and clips go through the archive; the widget references are resolved by name in
// FindParts.
void LuckDrawPlane::Serialize(Archive& ar) {
  ar.Field("selectedBtnColor", selectedBtnColor);
  ar.Field("commonBtnColor", commonBtnColor);
  ar.Field("selectedTxtColor", selectedTxtColor);
  ar.Field("commonTxtColor", commonTxtColor);
  ar.Field("selectedOutlineColor", selectedOutlineColor);
  ar.Field("commonOutlineColor", commonOutlineColor);
  ar.Field("luckDrawClip", luckDrawClip);
  ar.Field("luckDrawSuccessClip", luckDrawSuccessClip);
}

// Each part is searched for only while its reference is empty, so one that is already set is kept
// and a repeated call changes nothing.
void LuckDrawPlane::FindParts() {
  Transform* t = transform();
  if (!closeBtn) closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(t, kCloseName);
  if (!luckDrawAudioSources) luckDrawAudioSources = GameUtility::FindDeepChild<AudioSource>(t, kAudioName);
  if (!recievePlane)
    if (Transform* panel = GameUtility::FindDeepChild(t, kRecievePlaneName)) recievePlane = panel->gameObject();
  if (!closeRecievedBtn) closeRecievedBtn = GameUtility::FindDeepChild<engine::ui::Button>(t, kCloseGiftName);
  if (!recieveNumTxt) recieveNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(t, kRecievedNumName);
  if (!recieveIconImg) recieveIconImg = GameUtility::FindDeepChild<engine::ui::Image>(t, kCoinImgName);
  if (!img_WeaponIcon) img_WeaponIcon = GameUtility::FindDeepChild<engine::ui::Image>(t, kWeaponIconName);
  if (!doAnimationTrans) doAnimationTrans = GameUtility::FindDeepChild(t, kDoAnimationName);
  if (!closTipsTxt) closTipsTxt = GameUtility::FindDeepChild<engine::ui::Text>(t, kCloseTipName);
  if (!recievedParticle)
    if (Transform* particle = GameUtility::FindDeepChild(t, kParticleName)) recievedParticle = particle->gameObject();
  if (!commonLuckDrawBtn) commonLuckDrawBtn = GameUtility::FindDeepChild<engine::ui::Button>(t, kCommonTabName);
  if (!uncommonLuckDrawBtn) uncommonLuckDrawBtn = GameUtility::FindDeepChild<engine::ui::Button>(t, kUncommonTabName);
  if (!commonLuckDrawPlane) commonLuckDrawPlane = GameUtility::FindDeepChild<LuckDraw>(t, kCommonBoardName);
  if (!unCommonLuckDrawPlane) unCommonLuckDrawPlane = GameUtility::FindDeepChild<LuckDraw>(t, kUncommonBoardName);
  if (!goldNumTxt) goldNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(t, kGoldNumName);
}

void LuckDrawPlane::RefreshGold() {
  if (goldNumTxt) goldNumTxt->SetText(GroupThousands(ArchiveData::Instance().GetPlayerGold()));
}

void LuckDrawPlane::Awake() {
  Instance = this;
  FindParts();
  // The tint has to be read before the first prize is shown, because ShowRecievedPlane paints this
  // image white for grenades and needs the layout's colour back for the next gun.
  if (img_WeaponIcon) weaponIconColor_ = img_WeaponIcon->color;
  // Only the parts named here are reported. The audio source, both icons, the closing tip, the
  // sparkle and the gold text are optional, and their uses test for null. A missing part is logged
  // but does not stop Awake, so the click listeners below are still added.
  if (!closeBtn || !recievePlane || !closeRecievedBtn || !recieveNumTxt || !doAnimationTrans || !commonLuckDrawBtn ||
      !uncommonLuckDrawBtn || !commonLuckDrawPlane || !unCommonLuckDrawPlane)
    Debug::LogError(std::string("LuckDrawPlane: the layout lacks one of \"") + kCloseName + "\", \"" +
                    kRecievePlaneName + "\", \"" + kCloseGiftName + "\", \"" + kRecievedNumName + "\", \"" +
                    kDoAnimationName + "\", \"" + kCommonTabName + "\", \"" + kUncommonTabName + "\", \"" +
                    kCommonBoardName + "\", \"" + kUncommonBoardName + "\"");
  EventTriggerListener::OnClickAddListener(
      closeBtn.get(), [this] { OnClickClose(); }, true);
  EventTriggerListener::OnClickAddListener(
      closeRecievedBtn.get(), [this] { OnClickedCloseRecievedBtn(); }, true);
  EventTriggerListener::OnClickAddListener(
      commonLuckDrawBtn.get(), [this] { OnClickTab(LuckyDrawType::Common); }, true);
  EventTriggerListener::OnClickAddListener(
      uncommonLuckDrawBtn.get(), [this] { OnClickTab(LuckyDrawType::Uncommon); }, true);
}

// Resets the reward panel on each enable, so a panel left open when the window was last disabled
// does not reappear. The back-key listener is added here and removed in OnDisable, which keeps the
// two calls paired.
void LuckDrawPlane::OnEnable() {
  if (recievePlane) recievePlane->SetActive(false);
  if (recievedParticle) recievedParticle->SetActive(false);
  isCanClosedRecievePlane = false;
  RefreshGold();
  Bus().AddEventListener(EventStringEnum::OnAndroidBackClose, this, &LuckDrawPlane::OnBackClose);
}

void LuckDrawPlane::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &LuckDrawPlane::OnBackClose);
  // Never leave the menu silent behind a window that is gone.
  MuteMusic(false);
}

void LuckDrawPlane::OnDestroy() {
  // Cleared only if it still points here: a newer window may have put itself in Instance during
  // its own Awake, and that pointer must survive.
  if (Instance == this) Instance = nullptr;
}

void LuckDrawPlane::OnWindowEnable() { OnPlaneShow(); }

void LuckDrawPlane::OnPlaneShow() {
  // A player whose free spin is used up lands on the gold board, though the common tab can still
  // be chosen by hand.
  UpdateLuckDrawType(IsCanFreeLuckDrawToday() ? LuckyDrawType::Common : LuckyDrawType::Uncommon);
}

bool LuckDrawPlane::IsCanFreeLuckDrawToday() const { return !RewardCalendar::HasUsedFreeSpinToday(); }

// ---- boards and tabs -----------------------------------------------------------------------------

void LuckDrawPlane::UpdateLuckDrawType(LuckyDrawType type) {
  currentShowLuckDrawType = static_cast<int32_t>(type);
  const bool common = type == LuckyDrawType::Common;
  if (commonLuckDrawPlane) commonLuckDrawPlane->gameObject()->SetActive(common);
  if (unCommonLuckDrawPlane) unCommonLuckDrawPlane->gameObject()->SetActive(!common);
  // RecieveDayReward and the closing of the reward panel both work on this reference, so it must
  // follow the board that was just activated.
  currentLuckDraw = common ? commonLuckDrawPlane : unCommonLuckDrawPlane;
  MarkTab(commonLuckDrawBtn.get(), common);
  MarkTab(uncommonLuckDrawBtn.get(), !common);
  RefreshGold();
}

// Paints one tab as chosen or not. The image, the "Light" child, the label and its outline are
// each optional, so a plainer tab button simply shows fewer of the changes.
void LuckDrawPlane::MarkTab(engine::ui::Button* tab, bool selected) {
  if (!tab) return;
  if (auto* image = tab->gameObject()->GetComponent<engine::ui::Image>())
    image->SetColor(selected ? selectedBtnColor : commonBtnColor);
  if (Transform* light = GameUtility::FindDeepChild(tab->transform(), "Light"))
    light->gameObject()->SetActive(selected);
  if (auto* label = GameUtility::FindDeepChild<engine::ui::Text>(tab->transform(), "Text")) {
    label->SetColor(selected ? selectedTxtColor : commonTxtColor);
    if (auto* outline = label->gameObject()->GetComponent<engine::ui::Outline>())
      outline->effectColor = selected ? selectedOutlineColor : commonOutlineColor;
  }
}

void LuckDrawPlane::OnClickTab(LuckyDrawType type) {
  // A tap on the tab already shown is dropped as well, which avoids switching the same board
  // again.
  if (!isCanChangeOrClosedLuckDrawPlane || currentShowLuckDrawType == static_cast<int32_t>(type)) return;
  UpdateLuckDrawType(type);
}

void LuckDrawPlane::OnClickClose() {
  if (!isCanChangeOrClosedLuckDrawPlane) return;
  UIMainController* menu = UIMainController::Instance;
  // Pop names no window, so it is called only while this one is the current type; otherwise a late
  // click could close whatever lies on top.
  if (menu && menu->GetCurrentUIType() == UIType::LuckDrawPlane) menu->Pop();
}

void LuckDrawPlane::OnBackClose(const std::string&) { OnClickClose(); }

// ---- prizes --------------------------------------------------------------------------------------

void LuckDrawPlane::RecieveDayReward(SignInGiftType giftType, int32_t rewardNum, bool isShowRecievePlane) {
  ArchiveData& archive = ArchiveData::Instance();
  // The weapon comes from the cell the board stopped on, not from the arguments, which carry only
  // a type and an amount. It stays null without a board, a cell or a catalogue record, and the
  // uses below allow for that.
  const LuckDrawItem* cell = currentLuckDraw ? currentLuckDraw->currentluckDrawItem.get() : nullptr;
  WeaponItem* weapon = cell ? cell->RewardWeapon() : nullptr;
  if (!isShowRecievePlane) {
    // Inside the spin's batch: write, announce nothing.
    switch (giftType) {
      case SignInGiftType::Coin:
        // Kept for the second pass, which announces the change. With 1000 cash and a prize of 500,
        // oldMoney holds 1000, and spending -500 brings the archive to 1500.
        oldMoney = archive.GetPlayerCash();
        archive.UsePlayerCash(-rewardNum, false);
        break;
      case SignInGiftType::Grenade: archive.SetGrenadeNum(archive.GetGrenadeNum() + rewardNum); break;
      case SignInGiftType::Gun:
        // A weapon already owned is left alone, so no needless save is made.
        if (weapon && !weapon->owned && WeaponManager::Instance) {
          weapon->owned = true;
          WeaponManager::Instance->Save2File(false);
        }
        break;
      case SignInGiftType::MedicalBag: break;
    }
    return;
  }
  switch (giftType) {
    case SignInGiftType::Coin:
      ShowRecievedPlane(giftType, rewardNum, "");
      // Sent only now, with the amount from before the grant, so listeners hear of the new cash
      // when the panel appears and not while the wheel is still turning.
      Bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, oldMoney);
      break;
    case SignInGiftType::Grenade: ShowRecievedPlane(giftType, rewardNum, weapon ? weapon->WeaponName() : ""); break;
    // The 10 is never displayed: for a gun the panel prints the name in place of the amount.
    case SignInGiftType::Gun: ShowRecievedPlane(giftType, 10, weapon ? weapon->WeaponName() : ""); break;
    // No panel opens for this type, so the lock that ShowRecievedPlane would have released has to
    // be released here.
    case SignInGiftType::MedicalBag: SetLocked(false); break;
  }
}

void LuckDrawPlane::ShowRecievedPlane(SignInGiftType giftType, int32_t num, const std::string& name) {
  // Comes before the panel test so that a layout without the panel cannot leave the window locked.
  SetLocked(false);
  if (!recievePlane) return;
  // Closing is barred, and the tip and sparkle are hidden, until the grow animation completes; a
  // quick tap therefore cannot dismiss the prize before it is readable.
  isCanClosedRecievePlane = false;
  if (closTipsTxt) closTipsTxt->gameObject()->SetActive(false);
  if (recievedParticle) recievedParticle->SetActive(false);
  recievePlane->SetActive(true);
  const bool cash = giftType == SignInGiftType::Coin;
  SetShown(recieveIconImg, cash);
  SetShown(img_WeaponIcon, !cash);
  if (!cash && img_WeaponIcon) {
    // A weapon in its own picture, lit warm; grenades in their reward icon, as the cells show them.
    const WeaponItem* weapon = WeaponManager::Instance ? WeaponManager::Instance->FindWeapon(name) : nullptr;
    // A weapon that is not found or has no white sprite falls back to the reward icon of its type,
    // drawn untinted like the grenade's.
    const bool gun = giftType == SignInGiftType::Gun && weapon && weapon->whiteGunSprite;
    std::shared_ptr<Sprite> sprite =
        gun ? weapon->whiteGunSprite : ResourceManager::Instance().GetSignInRewardIcon(giftType);
    // Without a sprite the image keeps its previous picture.
    if (sprite) img_WeaponIcon->SetSprite(sprite);
    img_WeaponIcon->SetColor(gun ? weaponIconColor_ : Color::White());
  }
  if (recieveNumTxt) recieveNumTxt->SetText(giftType == SignInGiftType::Gun ? name : "X" + FormatString(num));
  if (!doAnimationTrans) return;
  // Stops a sequence left from an earlier prize, so that two of them never drive the same scale.
  panelScale_.Kill();
  doAnimationTrans->SetLocalScale({0, 0, 1});
  engine::Sequence grow = Tween::Sequence();
  // The panel overshoots to 1.3 in 0.3 s and settles at 1.0 in another 0.06 s, so it can be closed
  // about 0.36 s after it opens.
  grow.Append(DOScale(doAnimationTrans.get(), 1.3f, 0.3f).SetEase(Ease::Linear))
      .Append(DOScale(doAnimationTrans.get(), 1.0f, 0.06f).SetEase(Ease::Linear))
      .SetTarget(this)
      .OnComplete([this, cash] {
        isCanClosedRecievePlane = true;
        if (closTipsTxt) closTipsTxt->gameObject()->SetActive(true);
        if (recievedParticle) recievedParticle->SetActive(true);
        if (cash && AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_GetCoin);
      });
  panelScale_ = grow;
}

void LuckDrawPlane::OnClickedCloseRecievedBtn() {
  if (!isCanClosedRecievePlane) return;
  // Cleared at once, so a second tap cannot ask for another interstitial or run the closing steps
  // twice.
  isCanClosedRecievePlane = false;
  // Shared by both paths below: handed to the interstitial as its callback, or run directly when
  // there is no ad manager. The cells are refreshed because the prize may have changed which
  // weapons are owned.
  auto close = [this] {
    if (recievePlane) recievePlane->SetActive(false);
    if (recievedParticle) recievedParticle->SetActive(false);
    if (currentLuckDraw) {
      currentLuckDraw->RefreshCells();
      currentLuckDraw->SetNormalRotateSpeed();
    }
    MuteMusic(false);
  };
  if (AdIronSourcesManager* ads = AdIronSourcesManager::Instance)
    ads->ShowInterstitial(close);
  else
    close();
}

void LuckDrawPlane::OnSpinStarted() { MuteMusic(true); }

void LuckDrawPlane::MuteMusic(bool mute) {
  // musicMuted_ records this window's own request, so the audio manager is called only on a
  // change. That lets both OnDisable and the panel's closing unmute without checking whether a
  // spin had muted anything.
  if (mute == musicMuted_) return;
  musicMuted_ = mute;
  if (AudioManager* audio = AudioManager::instance) audio->JustMuteGamingMusic(mute);
}

void LuckDrawPlane::PlayLuckDrawAudioSources(bool isSuccess) {
  const Asset<AudioClip>& clip = isSuccess ? luckDrawSuccessClip : luckDrawClip;
  // A missing source or an unset clip just means silence.
  if (luckDrawAudioSources && clip) luckDrawAudioSources->PlayOneShot(clip.ptr);
}

void LuckDrawPlane::UpdateItemDisplay(const std::string& /*name*/) {}

std::string LuckDrawPlane::FormatString(int32_t num) { return GroupThousands(num); }

}  // namespace game
