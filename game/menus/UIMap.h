#pragma once
// The map screen (window type UIMap): one map's twelve levels as a grid of toggles with stars and
// locks, the chapter, the star total and the level reward, the equipped weapon and the grenade and
// medical-kit counts, and the play button that loads the level behind the loading window. The
// selection it edits is UIMapData's. The window destroys itself when it closes, so every opening
// builds it afresh from the archive.
//
//   UIMainController::Instance->Push(UIType::UIMap);   // after setting UIMapData's map
//   if (UIMap::Instance) { UIMap::Instance->showWeaponIndex = 1; UIMap::Instance->SetShowBelowWeapon(); }
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Serialize.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/menus/WeaponChooseInGame.h"
#include "game/promotion/PromotionGameInfo.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class MapLevelToggle;
class WeaponItem;

class UIMap : public UIBaseWindow {
 public:
  /// The latest created map window; cleared when it goes.
  static UIMap* Instance;

  Ref<Transform> mapLevelGrid;                       ///< "MapLevelGrid", with its toggle group
  Ref<engine::ui::ToggleGroup> mapLevelToggleGroup;  ///< on the grid
  Ref<Transform> mapChooseContent;                   ///< "MapChooseContent": the carousel
  Ref<engine::ui::Button> btn_MoreGame;              ///< "Button_MoreGame"
  Ref<engine::ui::Button> btn_Left, btn_Right;       ///< "LeftButton", "RightButton"
  Ref<engine::ui::Image> img_MapBg;                  ///< "img_MapBg"
  Ref<engine::ui::Button> btn_AdHighlyPromotion;     ///< "AdHighlyPromotion"
  Ref<engine::ui::RawImage> img_AdHighlyPromotion;   ///< its picture
  Ref<engine::ui::Button> btn_Close, btn_Play;
  Ref<engine::ui::Text> tx_ZhangJie;                ///< chapter (a term)
  Ref<engine::ui::Text> tx_GuanKa, tx_GuanKaCount;  ///< stars earned, "/36"
  Ref<engine::ui::Text> tx_WeaponName;
  Ref<engine::ui::Image> img_Weapon;
  Ref<engine::ui::Button> btn_NextWeapon, btn_ChangeWeapon;
  Ref<engine::ui::Text> tx_GrenadeCount, tx_CureCount;
  Ref<engine::ui::Button> btn_AddGrenade, btn_AddCure;
  Ref<engine::ui::Text> tx_CashCount, tx_GoldCount;      ///< the level reward
  Ref<engine::ui::Image> img_BelowLeft, img_BelowRight;  ///< the two weapon-slot dots
  Ref<engine::ui::Text> tx_ShowHeadshots;
  Ref<TweenAnimation> ani_MapCashLight, ani_MapGoldLight;  ///< "MapCashLight", "MapGoldLight"
  Ref<engine::ui::Button> btn_ChooseWeapon;                ///< "btn_ChooseWeapon": opens the weapon choice panel
  Ref<engine::ui::Button> btn_WatchUnlock;                 ///< "btn_WatchUnlock": opens a closed map for a video
  Ref<WeaponChooseInGame> weaponChooseInGame;              ///< the panel, "WeaponChooseInGame" (starts hidden)

  std::vector<Asset<Sprite>> mapBgList;        ///< one background per map (layout)
  Asset<Sprite> baiSprite, kongSprite;         ///< filled and empty dot (layout)
  std::vector<MapLevelToggle*> _mapLevelList;  ///< the twelve level toggles, level 0 first
  /// The equipped slot (0 or 1) whose weapon the screen shows.
  int32_t showWeaponIndex = 0;
  /// The featured game on the button, or none (the catalogue shares it).
  HighlyPromotionGameInfoPtr adhrm;
  std::string _buyMapName;  ///< the map being opened by a video

  // Buttons.
  void OnclickMoreGameBtn();
  void OnClickOpenBtn();
  void LeftClick();
  void RightClick();
  void OnCloseClick();
  void OnPlayClick();
  void OnNextWeaponClick();
  void OnChangeWeaponClick();
  void OnAddGrenadeClick();
  void OnAddCureClick();
  /// The weapon screen on the weapon of equipped slot 1 (bound in the layout).
  void OnClickShopBtn();
  /// Opens the current map for a rewarded video (bound in the layout).
  void OnClickWatchBtn();
  /// Shows the weapon choice panel for the shown slot.
  void OnChooseWeaponClick();

  /// Rebuilds the level grid from the archive.
  void OnChooseMap();
  /// Chapter, stars, weapon, counts, reward and dots.
  void UpdateUI();
  /// The head-shot caption for level `levelIndex` (0-based) in the current language.
  void SetHeadshotsNum(int32_t levelIndex);
  /// Shows the weapon of slot showWeaponIndex: its name, its white picture and the dots.
  void SetShowBelowWeapon();
  /// The dots: slot 0 shown fills the left one, any other the right one.
  void SetBelowLeftRight();
  /// Picks a featured game by weight 0.1 s later and puts its icon on the button.
  void ShowLeftContentPromotion();
  /// The pick itself: nothing without a featured game in the catalogue.
  void ShowAdHighlyRecommented();

  /// The equipped weapon with the greatest catalogue index (the first slot on ties), or nullptr;
  /// stores its slot in the live map window's showWeaponIndex.
  static WeaponItem* GetMaxEquipWeapon();
  /// "Headshots x " and its translations, by language.
  static std::string HeadshotCaption(GameLanguage language);
  /// The entry picked for weights and a draw r in [1, sum]: the first of the first eight whose
  /// running sum reaches r, else 0. -1 for an empty list.
  static int PickByWeight(const std::vector<int32_t>& weights, int32_t r);

  void OnWindowEnter() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

  static constexpr float kLevelScrollStep = 70.0f;  ///< grid scroll per level passed [canvas units]
  static constexpr float kMusicDelay = 0.5f;        ///< [s]
  static constexpr float kPromotionDelay = 0.1f;    ///< [s]
  static constexpr int kWeightedEntries = 8;        ///< entries the weighted pick walks

 private:
  void OnBackClose(const std::string& unused);
  void OnHighlyDataDownload();
  void OnNativeAdsLoaded() {}
  WeaponItem* ShownWeapon() const;
  /// The weapon screen on the weapon of equipped slot `slot`.
  void OpenWeaponScreen(int32_t slot);
  /// The shop on its equipment tab, scrolled past `skip` items.
  void OpenEquipmentShop(int skip);

  engine::Random random_;  ///< the featured game's draw
};

}  // namespace game
