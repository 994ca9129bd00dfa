/*
 * Shows a weapon's picture, name, ownership and price, and leads from a weapon not owned to the
 * screen that sells it. InitInfo stores the record and the ownership result, which the click
 * handler later uses to decide where to go. Nothing is paid here: the handler only opens the shop
 * or the weapon screen and selects the entry there.
 */
#include "game/menus/WeaponItem_Profile.h"

#include "game/core/GameUtility.h"
#include "game/core/NumberText.h"
#include "game/menus/UIShop.h"
#include "game/menus/UIWeapon.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIMainController.h"
#include "game/weapons/WeaponItem.h"
#include "game/weapons/WeaponManager.h"

namespace game {

namespace {
const Color kNotOwnedName{0.69f, 0.745f, 0.773f, 1};  // the secondary text colour
}  // namespace

void WeaponItem_Profile::Awake() { FindParts(); }

void WeaponItem_Profile::FindParts() {
  // Awake and InitInfo both call this. A second run would add another click listener and could
  // record the not-owned name colour as the original one.
  if (found_) return;
  found_ = true;
  Transform* t = transform();
  Image_Weapon = GameUtility::FindDeepChild<engine::ui::Image>(t, "Image_Weapon");
  Button_Buy = GameUtility::FindDeepChild<engine::ui::Button>(t, "Button_Buy");
  Text_WeaponName = GameUtility::FindDeepChild<engine::ui::Text>(t, "Text_WeaponName");
  Transform* cost = GameUtility::FindDeepChild(t, "Image_CostMoney");
  Image_CostMoney = cost ? cost->gameObject() : nullptr;
  // Searched below the cost object, so a Text_Cost elsewhere in the entry isn't picked up.
  Text_Cost = cost ? GameUtility::FindDeepChild<engine::ui::Text>(cost, "Text_Cost") : nullptr;
  Transform* mask = GameUtility::FindDeepChild(t, "img_BgMask");
  img_BgMask = mask ? mask->gameObject() : nullptr;
  background = gameObject()->GetComponent<engine::ui::Image>();
  // The colours set in the layout are recorded before InitInfo changes any, so that a reused entry
  // can return to them.
  if (background) _ownedColor_WeaponBg = background->color;
  if (Text_WeaponName) _ownedColor_WeaponName = Text_WeaponName->color;
  EventTriggerListener::OnClickAddListener(
      Button_Buy, [this] { OnClickMoneyCostBuy(); }, true);
}

void WeaponItem_Profile::InitInfo(std::shared_ptr<WeaponItem> weapon) {
  // An entry may be filled before its Awake; without the parts and recorded colours the fill would
  // have nothing to work on.
  FindParts();
  _currentItem = std::move(weapon);
  if (!_currentItem) return;
  const WeaponItem& w = *_currentItem;
  const bool isGrenade = WeaponManager::Instance && w.WeaponName() == WeaponManager::Instance->GrenadeName();
  if (img_BgMask) img_BgMask->SetActive(!w.owned);
  // Stored grenades count as owned for the click only; the mask and the name colour follow the
  // record's own flag. With 3 grenades and the flag unset, the entry still looks locked but a
  // click does nothing.
  _isOwnedWeapon = w.owned || (isGrenade && ArchiveData::Instance().GetGrenadeNum() > 0);
  if (Image_Weapon) Image_Weapon->SetSprite(w.whiteGunSprite);
  if (Text_WeaponName) {
    Text_WeaponName->SetText(w.WeaponName());
    Text_WeaponName->color = w.owned ? _ownedColor_WeaponName : kNotOwnedName;
  }
  if (background) background->color = _ownedColor_WeaponBg;
  // The price appears only for guns still to be bought; the text is left untouched while its
  // parent is hidden.
  const bool hint = w.isGun && !w.owned;
  if (Image_CostMoney) Image_CostMoney->SetActive(hint);
  if (Text_Cost && hint) Text_Cost->SetText(FormatCount(w.cashPrice));
}

void WeaponItem_Profile::OnClickMoneyCostBuy() {
  if (_isOwnedWeapon || !_currentItem || !UIMainController::Instance) return;
  // Grenades have no card on the weapon screen, so they are sent to the shop instead.
  if (WeaponManager::Instance && _currentItem->WeaponName() == WeaponManager::Instance->GrenadeName()) {
    UIMainController::Instance->Push(UIType::UIShop);
    if (UIShop::Instance) UIShop::Instance->InitItemIndex(2, 0);
    return;
  }
  UIMainController::Instance->Push(UIType::UIWeapon);
  // Instance is read after the push because the weapon screen exists only while open. It selects
  // by weaponIndex, not by list position.
  if (UIWeapon::Instance) UIWeapon::Instance->UpdateLeftUI(_currentItem->weaponIndex);
}

}  // namespace game
