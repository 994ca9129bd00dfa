/*
 * Fills one weapon card from its catalogue record and reports its selection to the weapon screen.
 * A click goes through the toggle's listener to UIWeapon::UpdateWeaponUI, while SetUI switches the
 * card on silently and calls the screen itself.
 */
#include "game/menus/UIWeaponItemToggle.h"

#include "game/core/GameUtility.h"
#include "game/core/UIBattleData.h"
#include "game/menus/UIWeapon.h"
#include "game/ui/EventTriggerListener.h"
#include "game/weapons/WeaponItem.h"

namespace game {

void UIWeaponItemToggle::Awake() { FindParts(); }

void UIWeaponItemToggle::FindParts() {
  // A second run would attach the toggle listener again, and each change would then reach the
  // screen twice.
  if (found_) return;
  found_ = true;
  Transform* t = transform();
  auto go = [t](const char* name) -> GameObject* {
    Transform* found = GameUtility::FindDeepChild(t, name);
    return found ? found->gameObject() : nullptr;
  };
  tog_Toggle = gameObject()->GetComponent<engine::ui::Toggle>();
  img_WeaponItem = GameUtility::FindDeepChild<engine::ui::Image>(t, "img_WeaponItem");
  img_Light = go("img_Light");
  img_BiaoJi = go("img_BiaoJi");
  img_Lock = go("img_Lock");
  EventTriggerListener::OnToggleValueChangedListener(
      tog_Toggle,
      [this](bool on) {
        if (img_Light) img_Light->SetActive(on);
        if (on && UIWeapon::Instance) UIWeapon::Instance->UpdateWeaponUI(itemIndex);
      },
      false);
}

bool UIWeaponItemToggle::IsOn() const { return tog_Toggle && tog_Toggle->isOn(); }

void UIWeaponItemToggle::IsOn(bool on) {
  // The listener doesn't run for this change, so the glow has to be set here as well.
  if (tog_Toggle) tog_Toggle->SetIsOnWithoutNotify(on);
  if (img_Light) img_Light->SetActive(on);
}

void UIWeaponItemToggle::SetUI(const WeaponItem& record, int32_t selectIndex) {
  // The card may be filled before its Awake has run.
  FindParts();
  if (img_WeaponItem) img_WeaponItem->SetSprite(record.whiteGunSprite);
  bool marked = false;
  for (const auto& slot : UIBattleData::Instance().equipmentWeaponNameList)
    if (slot == record.WeaponName()) marked = true;
  // Only switches on: a card that isn't selected keeps its toggle state and glow.
  if (selectIndex == record.weaponIndex) {
    IsOn(true);
    if (UIWeapon::Instance) UIWeapon::Instance->UpdateWeaponUI(selectIndex);
  }
  if (img_BiaoJi) img_BiaoJi->SetActive(record.owned && marked);
  if (img_Lock) img_Lock->SetActive(!record.owned);
}

}  // namespace game
