#pragma once
// The weapon screen (window UIType::UIWeapon, layout "UIInterface/UIWeapon"): every weapon of the
// catalogue but the grenade as cards, the selected one as a turning model with its name, ammunition,
// description and four attribute bars, and what can be done with it: buy it for cash or gold (after a
// confirmation), upgrade it with cash up to level 5, buy a magazine of ammunition with cash, and put
// it into one of the two equipment slots.
//
// Whoever opens it pushes the window and then calls UpdateLeftUI with the weapon to select:
//
//   UIMainController::Instance->Push(UIType::UIWeapon);
//   if (UIWeapon::Instance) UIWeapon::Instance->UpdateLeftUI(weaponIndex);
//
// Every purchase and upgrade is one save batch: nothing is paid without its goods. Closing the screen
// destroys it; the next opening builds it anew.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class RotateModel;
class UIWeaponAttributes;
class UIWeaponItemToggle;
class WeaponItem;

class UIWeapon : public UIBaseWindow {
 public:
  /// The live screen, or nullptr.
  static UIWeapon* Instance;

  // Found below the window by name when it is created.
  Ref<RotateModel> rotateModel;            ///< "rm_RotateModel"
  Ref<GameObject> rawImage;                ///< "RawImage_UIWeapon"
  Ref<engine::ui::RectTransform> content;  ///< "WeaponContent", the list grid
  Ref<engine::ui::ToggleGroup> toggleGroup;
  Ref<engine::ui::Text> tx_WeaponName, tx_BulletCount, tx_BulletCure, tx_WeaponDes, tx_Tip, tx_UpgradeCure,
      tx_CoreBuyCount, tx_GoldBuyCount, tx_LeftWeaponName, tx_RightWeaponName;
  Ref<engine::ui::Text> tx_GoldNum;    ///< the gold balance in the title bar (the cash counts by itself)
  Ref<UIWeaponAttributes> attributes;  ///< the four bars, their previews and the "+n" gains
  Ref<engine::ui::Image> img_LeftWeapon, img_RightWeapon;
  Ref<GameObject> TureBuyTanChuang, EquipTanChuang, trans_OverUpgrade, trans_OverEquip, wuqihuoxing1;
  Ref<GameObject> btn_Equip, btn_Upgrade, btn_CoreBuy, btn_GoldBuy;

  /// The cards, in catalogue order (the grenade has none).
  std::vector<Ref<UIWeaponItemToggle>> weaponItemList;
  /// The weapon shown, or none. The record belongs to the catalogue.
  std::shared_ptr<WeaponItem> _weaponItem;
  bool isCure = false;                ///< the pending purchase pays gold (false: cash)
  bool isCanUpgrade = true;           ///< false during the upgrade effect
  float upgradeEffectSeconds = 1.0f;  ///< how long the upgrade effect shows [s]
  float listStep = 87.0f;             ///< one card and its gap in the list [units]

  static constexpr int kMaxUpgradeLevel = 5;
  /// A bar is full at these values: damage, precision, rate of fire, magazine size.
  static constexpr float kHurtScale = 50, kPreciseScale = 60, kRateScale = 10, kClipScale = 100;

  /// Rebuilds the list and selects the weapon whose weaponIndex is `weaponIndex`.
  void UpdateLeftUI(int weaponIndex);
  /// Shows catalogue entry `index` (a position out of range changes nothing).
  void UpdateWeaponUI(int index);
  /// A toast.
  void ShowTips(const std::string& text);

  // Button handlers (attached when the window is created).
  void OnAddBulletClick();
  void OnCoreBuyClick();
  void OnGoldBuyClick();
  void OnPiFuClick();
  void OnCloseClick();
  void OnTureBuyTureClick();
  void OnTureBuyNoClick();
  void OnEquipClick();
  void OnUpgradeClick();
  void OnLeftEquipWeaponClick();
  void OnRightEquipWeaponClick();
  void OnCloseEquipTanChuangClick();

  void OnWindowEnable() override;
  void OnWindwoDisable() override;
  void OnWindowEnter() override;
  void OnWindowExit() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

  /// The texts of the screen's messages, in the current game language.
  enum class Message { NotEnoughCash, NotEnoughGold, BuyWeaponFirst, SkinsClosed, ConfirmBuy };
  static std::string MessageText(Message message);

 private:
  void FindParts();
  void OnAndroidBackClose(const std::string&);
  /// Shows the description of `name` in the current language (empty when there is none).
  void UpdateWeponDes(const std::string& name);
  /// Equips the shown weapon into `slot` (0 left, 1 right) unless it is in a slot already.
  void EquipInto(int slot);
  void FillEquipPanel();
  /// Refreshes the card of catalogue position `position`.
  void RefreshCard(int position);
  /// The in-mission bridge: a weapon bought during a mission joins the player's inventory.
  void CheckIsInGameAddWeapon(WeaponItem& record);
  void ShowModelPicture(bool show);
  void UpdateGold();
  Routine UpgradeEffect();
  RoutineHandle upgradeRoutine_;
};

}  // namespace game
