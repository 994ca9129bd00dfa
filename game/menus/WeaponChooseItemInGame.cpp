/*
 * Shows one weapon in the choice panel and forwards a click on its button to WeaponChooseInGame.
 * The panel reuses rows, so InitInfo may run many times with different weapons, while the parts
 * and the listener are set up once in Awake.
 */
#include "game/menus/WeaponChooseItemInGame.h"

#include "game/core/GameUtility.h"
#include "game/menus/WeaponChooseInGame.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/EventTriggerListener.h"
#include "game/weapons/WeaponItem.h"
#include "game/weapons/WeaponManager.h"

namespace game {

void WeaponChooseItemInGame::FindParts() {
  Transform* root = transform();
  weaponIconImg = GameUtility::FindDeepChild<engine::ui::Image>(root, "Image_Weapon");
  weaponNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(root, "Text_WeaponName");
  equipBtn = GameUtility::FindDeepChild<engine::ui::Button>(root, "Button_Buy");
  if (Transform* t = GameUtility::FindDeepChild(root, "Image_CostMoney")) buyTipsAndPriceImg = t->gameObject();
}

void WeaponChooseItemInGame::Awake() {
  FindParts();
  // The listener reads currentItem and isOwnedWeapon at click time, so one registration serves
  // every weapon the row later shows.
  EventTriggerListener::OnClickAddListener(
      equipBtn.get(),
      [this] {
        if (WeaponChooseInGame::instance) WeaponChooseInGame::instance->ChooseWeapon(currentItem, isOwnedWeapon);
      },
      true);
}

void WeaponChooseItemInGame::InitInfo(WeaponItem* weapon) {
  currentItem = weapon;
  // With null the row keeps its old look, but a click then does nothing because ChooseWeapon
  // ignores a null weapon.
  if (!weapon) return;
  const std::string& name = weapon->WeaponName();
  isOwnedWeapon = weapon->isGrenade ? ArchiveData::Instance().GetGrenadeNum() > 0 : weapon->owned;
  // The lent weapon counts as owned here, so it is drawn white and ChooseWeapon accepts it. The
  // empty check keeps a weapon without a name from matching when nothing is lent.
  if (WeaponManager::Instance && !WeaponManager::Instance->TryWeaponName().empty() &&
      name == WeaponManager::Instance->TryWeaponName())
    isOwnedWeapon = true;
  const Color shade = isOwnedWeapon ? Color::White() : unOwnedColor;
  if (weaponIconImg) {
    weaponIconImg->SetSprite(weapon->whiteGunSprite);
    weaponIconImg->SetColor(shade);
  }
  if (weaponNameTxt) {
    weaponNameTxt->SetText(name);
    weaponNameTxt->SetColor(shade);
  }
  if (buyTipsAndPriceImg) buyTipsAndPriceImg->SetActive(false);
}

void WeaponChooseItemInGame::Serialize(Archive& ar) { ar.Field("unOwnedColor", unOwnedColor); }

}  // namespace game
