#pragma once
// The shop (window UIType::UIShop, layout "UIInterface/UIShop"): packs sold for gold in three tabs
// from the shop table (0 cash packs, 1 specials, 2 grenades and medical kits). A pack's buy button
// opens the confirmation panel; confirming spends the gold and grants the pack in one save batch.
//
//   UIMainController::Instance->Push(UIType::UIShop);
//   if (UIShop::Instance) UIShop::Instance->InitItemIndex(2, 4);  // equipment tab, medical kits first
//
// Built once per menu scene and reused; it shows tab 0 each time it becomes active.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/UIShopData.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class UIShop : public UIBaseWindow {
 public:
  /// The live shop, or nullptr.
  static UIShop* Instance;

  // Set in the layout.
  std::vector<Asset<Sprite>> cashList;      ///< one picture per cash pack, by position in its tab
  std::vector<Asset<Sprite>> bombCureList;  ///< [0] grenade pack, [1] medical-kit pack

  // Found below the window by name when it is created.
  Ref<engine::ui::RectTransform> content;  ///< "Content", the item grid
  Ref<engine::ui::Button> btn_Cash, btn_Gold, btn_Equip, btn_Close, btn_Ture, btn_TanChuangClose;
  Ref<engine::ui::Text> tx_Bomb, tx_Cure;  ///< grenade and medical-kit counts
  Ref<engine::ui::Text> tx_ShopGold;       ///< the gold balance in the header (the cash counts itself)
  Ref<GameObject> TanChuang;               ///< the confirmation panel
  Ref<engine::ui::Text> tx_Tip;            ///< its caption
  Ref<engine::ui::Text> tx_TipTerm;        ///< "tx_Tip"'s child "Text": the item's localised name
  Ref<GameObject> tx_Rmb, Gold, Cash;      ///< the panel's price tags
  Ref<engine::ui::Text> tx_Gold;           ///< the panel's gold price

  std::shared_ptr<Template> go_ShopItem;  ///< "Shop/ShopItem"
  ShopDataItem tanChuangItem;             ///< awaiting confirmation
  Ref<engine::ui::Button> _oldButton;     ///< the tab button whose light is on
  int32_t shownTab = -1;                  ///< the tab the grid holds, -1 before the first

  /// Shows tab `_index` with its button lit, scrolled past its first `aindex` items.
  void InitItemIndex(int _index, int aindex);
  /// Opens the confirmation panel for `item`.
  void UpdateTanChuang(const ShopDataItem& item);

  void OnCashClick();
  void OnGoldClick();
  void OnEquipClick();
  void OnCloseClick();
  void OnTureClick();
  void OnTanChuangCloseClick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

  static constexpr float kItemWidth = 320.0f;  ///< one card and its gap along the grid [units]
  /// The caption in the current game language; it ends with a space, the item's name follows.
  static std::string ConfirmCaption();
  static std::string NotEnoughGoldText();
  /// A gold price as the shop writes it: "50", or "0.5" for a price with a fraction.
  static std::string PriceText(float price);

 private:
  void FindParts();
  void OnAndroidBackClose(const std::string&);
  void UpdateCureGold();
  /// Fills the grid with tab `tab`, scrolled past its first `skip` items.
  void InitItem(int tab, int skip = 0);
  /// The tab button of a tab index (1 gold, 0 cash, any other value the equipment tab).
  engine::ui::Button* TabButton(int tab) const;
  void Light(engine::ui::Button* button, bool on);
  void OnTab(int tab);
};

}  // namespace game
