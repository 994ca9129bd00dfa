#pragma once
// One pack of the shop (template "Shop/ShopItem"): its picture, localised name, count and gold price;
// its buy button asks the shop to confirm.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"
#include "game/core/UIShopData.h"

namespace game {

class UIShop;

class UIShopItemToggle : public MonoBehaviour {
 public:
  Ref<engine::ui::Button> btn_Buy;
  Ref<GameObject> tx_Rmb;  ///< a real-money price; never shown, every pack costs gold
  Ref<GameObject> Gold;    ///< the gold price tag
  Ref<GameObject> Cash;    ///< a cash price tag; hidden
  Ref<engine::ui::Text> tx_Gold;
  Ref<engine::ui::Image> img_Item;
  Ref<engine::ui::Text> tx_ItemName;  ///< shows the pack's term
  Ref<engine::ui::Text> tx_ItemCount;
  int32_t itemIndex = -1;  ///< position in its tab
  ShopDataItem Item;

  int32_t ItemIndex() const { return itemIndex; }
  /// Fills the card from `item`; `shop` gives the pictures.
  void SetUI(const ShopDataItem& item, const UIShop& shop);
  void OnBuyClick();

  void Awake() override;

 private:
  void FindParts();
  bool found_ = false;
};

}  // namespace game
