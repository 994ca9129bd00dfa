/*
 * Offers one weapon as a trial and grants it after a rewarded video. Awake looks up the child
 * widgets and wires the button; SetTryWeaponIndex must then name the weapon before a click can do
 * anything. The click starts the video, whose callback first saves the grant and then updates the
 * settlement's flag and the widgets. isTryWeapon blocks a second grant until the next offer.
 */
#include "game/battle_ui/TryWeaponPlane.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/battle_ui/Settlement.h"
#include "game/core/GameUtility.h"
#include "game/persistence/ArchiveData.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/ui/EventTriggerListener.h"
#include "game/weapons/WeaponItem.h"
#include "game/weapons/WeaponManager.h"

namespace game {

void TryWeaponPlane::Awake() {
  Transform* t = transform();
  weaponIcon = GameUtility::FindDeepChild<engine::ui::Image>(t, "Image_WeaponIcon");
  weaponName = GameUtility::FindDeepChild<engine::ui::Text>(t, "Text_WeaponName");
  congratulations = GameUtility::FindDeepChild<engine::ui::Text>(t, "Text_Congratulations");
  grenadeNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(t, "Text_GrenadeNum");
  watchAdsBtn = GameUtility::FindDeepChild<engine::ui::Button>(t, "Button_WatchAds");
  Ref<TryWeaponPlane> self(this);
  EventTriggerListener::OnClickAddListener(
      watchAdsBtn.get(),
      [self] {
        if (TryWeaponPlane* me = self.get()) me->OnClickWatchAds();
      },
      true);
}

// With a null weapon the picture and name are cleared, and a later click returns early because
// weaponItem is null. Resetting isTryWeapon opens the panel for a new grant.
void TryWeaponPlane::SetTryWeaponIndex(WeaponItem* weapon, bool isNoUseWeapon) {
  if (grenadeNumTxt) grenadeNumTxt->gameObject()->SetActive(false);
  weaponItem = weapon;
  isTryWeapon = false;
  if (weaponIcon) {
    weaponIcon->SetSprite(weapon ? weapon->whiteGunSprite : nullptr);
    weaponIcon->gameObject()->SetActive(isNoUseWeapon);
  }
  if (weaponName) weaponName->SetText(weapon ? weapon->WeaponName() : std::string());
  if (watchAdsBtn) watchAdsBtn->gameObject()->SetActive(!isNoUseWeapon);
}

void TryWeaponPlane::OnClickWatchAds() {
  AdIronSourcesManager* ads = AdIronSourcesManager::Instance;
  if (isTryWeapon || !ads || !weaponItem) return;
  Ref<TryWeaponPlane> self(this);
  ads->ShowRewardVideo([self](bool rewarded) {
    TryWeaponPlane* me = self.get();
    // The video ends later, so the conditions are tested again: once one video has granted the
    // trial, a second callback finds isTryWeapon set and grants nothing.
    if (!me || !rewarded || me->isTryWeapon || !me->weaponItem) return;
    const std::string name = me->weaponItem->WeaponName();
    const bool grenade = WeaponManager::Instance && name == WeaponManager::Instance->GrenadeName();
    auto& archive = ArchiveData::Instance();
    {
      engine::PlayerPrefs::Batch grant;  // the trial's mark and its grenades together
      archive.SetPlayerTryWeaponName(name);
      if (grenade) archive.SetGrenadeNum(archive.GetGrenadeNum() + kTrialGrenades);
      // A failed commit leaves before the flags and widgets change, so the button stays for
      // another try. With 2 grenades stored, a successful grenade trial saves 7.
      if (!grant.Commit()) return;
    }
    if (Settlement* result = Settlement::instance) result->hadGotTryWeapon = true;
    me->isTryWeapon = true;
    if (me->watchAdsBtn) me->watchAdsBtn->gameObject()->SetActive(false);
    if (me->weaponIcon) me->weaponIcon->gameObject()->SetActive(true);
    if (me->grenadeNumTxt) me->grenadeNumTxt->gameObject()->SetActive(grenade);
    if (engine::ui::Text* word = me->congratulations.get()) {
      Transform* t = word->transform();
      t->SetLocalScale(engine::Vector3(kCongratulationsScale, kCongratulationsScale, 1.0f));
      engine::DOScale(t, 1.0f, kCongratulationsSeconds).SetEase(engine::Ease::InOutBack);
    }
  });
}

}  // namespace game
