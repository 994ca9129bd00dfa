#pragma once
// The main screen of the menu scene. It is not a window: it is what the player sees while the
// menu's main stack is empty, and every other menu window opens over it. It shows the player card,
// the cash and gold balances (counting up), the four maps joined by path lines with a marker
// running along the open ones, the chapter on the play button and an expandable panel of
// secondary buttons.
//
// Every control is found by name below the screen when it is created (the layout
// "UIInterface/UIMain" carries them); a missing one is skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Serialize.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"

namespace game {

class AdHighlyRecommented;

class UIMain : public MonoBehaviour {
 public:
  /// The last created main screen; cleared when it goes.
  static UIMain* Instance;

  Ref<TweenAnimation> ani_CureLight, ani_GoldLight;   ///< "CureLight", "GoldLight": looping highlights
  Ref<engine::ui::Button> btn_ZhanKai;                ///< opens or closes the panel
  Ref<engine::ui::Text> tx_CashCount, tx_GoldCount;   ///< "tx_MoneyCount", "tx_GoldCount"
  Ref<engine::ui::Button> btn_Add;                    ///< add currency: the shop
  Ref<engine::ui::Button> btn_SelfInfo;               ///< "Button_SelfInfo" on the player card
  Ref<engine::ui::Image> img_Head, img_Country;       ///< "Image_HeadSprite", "Image_Country"
  Ref<engine::ui::Text> tx_Name;                      ///< "TextPlayerName"
  Ref<engine::ui::Button> btn_Close;                  ///< quit
  Ref<Transform> trans_ZhanKaiTanChuang;              ///< "ZhanKaiTanChuang": the expandable panel
  Ref<engine::ui::CanvasGroup> cg_ZhangKaiTanChuang;  ///< its fade group
  Ref<engine::ui::Button> btn_CloseZhanKai;           ///< inside the panel
  Ref<Transform> trans_ScrollContent;                 ///< "ScrollContent": maps, paths, luck draw
  Ref<engine::ui::Button> btn_Play;
  Ref<engine::ui::Text> tx_PlayZhang;  ///< the chapter on the play button (a term)
  Ref<engine::ui::Button> btn_SelfInfoMain, btn_Shop, btn_Rank, btn_Setting, btn_SignIn;  ///< in the panel
  Ref<engine::ui::Button> btn_Weapon;
  Ref<engine::ui::Button> btn_MapOne, btn_MapTwo, btn_MapThree, btn_MapFour;
  Ref<engine::ui::Button> btn_LuckDraw;
  Ref<engine::ui::Button> btn_FreeCash;  ///< "btn_FreeCash": cash for a rewarded video, shown with an ad manager
  Ref<Transform> trans_XuanWo;           ///< "xuanwo1": decoration
  Ref<Transform> trans_Xian;             ///< "trans_Xian": parent of the path lines
  Ref<engine::ui::Image> img_Xian;       ///< the marker that runs along the open paths
  Ref<AdHighlyRecommented> adHighlyRecommentedPlane;  ///< the featured-game pop-up, set in the layout; may be empty
  /// Line looks: [0] open path, [1] closed path.
  std::vector<Asset<Sprite>> xianMaterialList;
  /// The marker's route: the points of every open path, in order [canvas units, local to trans_Xian].
  std::vector<Vector3> xianList;
  float _moveTime = 0.0f;        ///< [s] since the marker's last step
  int32_t _index = 0;            ///< the marker's point in xianList
  bool isFirst = false;          ///< UpdateXian has run
  float _totalTime = 0.0f;       ///< [s] since creation
  int32_t current_mapIndex = 0;  ///< the highest open map (0-based)
  int32_t currentDisplay = 0;    ///< the value a counter finished on
  bool isZhanKai = false;        ///< the panel is open
  bool isAddClick = false;       ///< never set

  // Button handlers.
  void OnSelfInfoClick();
  void OnZhanKaiClick();
  void OnAddClick();
  void OnPlayClick();
  void OnSelfInfoLeftClick();
  void OnShopClick();
  void OnRankClick();
  void OnWeaponClick();
  void OnSettingClick();
  void OnClickSignInBtn();
  void OnClickLuckDrawBtn();
  void OnCloseZhanKaiClick();
  void OnMapOneClick() { OnMapClick(0); }
  void OnMapTwoClick() { OnMapClick(1); }
  void OnMapThreeClick() { OnMapClick(2); }
  void OnMapFourClick() { OnMapClick(3); }
  /// Opens the quit prompt when no window is open.
  void OnCloseClick();
  /// Free cash for a rewarded video (bound in the layout).
  void OnWatchVideoClick();

  /// Opens the panel with a 0.5 s fade in, or closes it with a fade out.
  void UpdateZhanKai();
  /// Colours the path lines by map state and gathers the marker's route.
  void UpdateXian();
  /// Turns `from` about the view axis to face `to`.
  void LookAt2D(Transform* from, Vector3 to);

  /// The player card: head, name and flag.
  void InitSelfInfo();
  /// Counts the cash text from `oldMoney` to the stored balance in 50 frames.
  void PlayerMoney(int oldMoney);
  /// Sets the gold text from `oldGold` to the stored gold in one frame.
  void PlayerGold(int oldGold);
  /// Locks, "a/12" labels and the chapter of the play button.
  void SetMainMapUI();
  /// Offers the featured-game pop-up, at most once per run.
  void ShowHighRecommentedOnEnable();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

  static constexpr int kCounterSteps = 50;              ///< frames of a cash count
  static constexpr float kPanelFade = 0.5f;             ///< [s]
  static constexpr float kXianDelay = 0.8f;             ///< from creation to the path colouring [s]
  static constexpr float kMarkerStep = 0.1f;            ///< between two marker points [s]
  static constexpr float kMapRefreshDelay = 2.0f;       ///< the second map refresh [s]
  static constexpr float kSettlementCheckDelay = 0.1f;  ///< [s]
  static constexpr float kHighlyOfferDelay = 0.01f;     ///< from the checks to the featured pop-up [s]
  /// Path line colours: open and closed.
  static constexpr Color kOpenPathColor{1, 0, 0, 1};
  static constexpr Color kClosedPathColor{0.5137255f, 0.68235296f, 0.90588236f, 1};

 private:
  void OnMapClick(int mapIndex);
  void CloseZhanKaiIfOpen();
  /// Closes the panel at once, without a fade and keeping isZhanKai.
  void HideZhanKaiNow();
  Routine Counter(Ref<engine::ui::Text> text, int32_t to, int32_t from, int32_t steps, RoutineHandle* slot);
  /// 0.1 s after becoming active: the featured game on a return from a mission.
  void CheckReturnFromMission();
  void OnSelfInfoChanged();
  void OnMoneyChanged(int oldMoney);
  void OnGoldChanged(int oldGold);
  void OnBackClose(const std::string& unused);
  void OnHighlyDataDownload();

  RoutineHandle cashCount_, goldCount_;
  bool listening_ = false;
};

}  // namespace game
