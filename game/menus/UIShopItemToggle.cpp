/*
 * Fills one shop card from a pack and, when its buy button is clicked, passes the stored copy of
 * that pack to the live UIShop for confirmation.
 */
#include "game/menus/UIShopItemToggle.h"

#include "game/core/GameUtility.h"
#include "game/core/NumberText.h"
#include "game/menus/UIShop.h"
#include "game/ui/EventTriggerListener.h"

namespace game {

void UIShopItemToggle::Awake() { FindParts(); }

void UIShopItemToggle::FindParts() {
  // SetUI calls this too, so a card can be filled whether or not Awake has run. The flag keeps the
  // second call from adding another click listener, which would report one click twice.
  if (found_) return;
  found_ = true;
  Transform* t = transform();
  auto go = [](Transform* parent, const char* name) -> GameObject* {
    Transform* found = parent ? GameUtility::FindDeepChild(parent, name) : nullptr;
    return found ? found->gameObject() : nullptr;
  };
  btn_Buy = GameUtility::FindDeepChild<engine::ui::Button>(t, "btn_Buy");
  // The price tags are searched below the buy button; a card without that button is searched from
  // its root.
  Transform* buy = btn_Buy ? btn_Buy->transform() : t;
  tx_Rmb = go(buy, "tx_Rmb");
  Gold = go(buy, "Gold");
  Cash = go(buy, "Cash");
  tx_Gold = GameUtility::FindDeepChild<engine::ui::Text>(buy, "tx_Gold");
  img_Item = GameUtility::FindDeepChild<engine::ui::Image>(t, "img_Item");
  tx_ItemName = GameUtility::FindDeepChild<engine::ui::Text>(t, "tx_ItemName");
  tx_ItemCount = GameUtility::FindDeepChild<engine::ui::Text>(t, "tx_ItemCount");
  EventTriggerListener::OnClickAddListener(
      btn_Buy, [this] { OnBuyClick(); }, true);
}

void UIShopItemToggle::SetUI(const ShopDataItem& item, const UIShop& shop) {
  FindParts();
  Item = item;
  if (tx_ItemName) tx_ItemName->SetTerm(item.shopName);
  if (tx_ItemCount) tx_ItemCount->SetText(FormatCount(item.shopCount));
  if (tx_Rmb) tx_Rmb->SetActive(false);
  if (Gold) Gold->SetActive(true);
  if (Cash) Cash->SetActive(false);
  std::shared_ptr<Sprite> picture;
  if (item.shopType == 0) {
    if (itemIndex >= 0 && static_cast<size_t>(itemIndex) < shop.cashList.size())
      picture = shop.cashList[static_cast<size_t>(itemIndex)].ptr;
  } else {
    // Outside the cash type the position decides: indices 0 to 3 take the grenade picture, 4 and
    // up the medical-kit one. Reordering the tab's packs in the table therefore changes their
    // pictures.
    size_t which = itemIndex <= 3 ? 0 : 1;
    if (which < shop.bombCureList.size()) picture = shop.bombCureList[which].ptr;
  }
  if (img_Item) img_Item->SetSprite(picture);
  if (tx_Gold) tx_Gold->SetText(UIShop::PriceText(item.shopPrice));
}

void UIShopItemToggle::OnBuyClick() {
  if (UIShop::Instance) UIShop::Instance->UpdateTanChuang(Item);
}

}  // namespace game
