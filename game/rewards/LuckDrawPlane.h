#pragma once
// The luck-draw window (window type LuckDrawPlane, layout "UIInterface/LuckDrawPlane"): two prize
// wheels, the common board (a free spin a day, then one per rewarded video) and the uncommon board
// (20 gold a spin), chosen by the tabs "Button_Common" and "Button_UnCommon".
//
//   UIMainController::Instance->Push(UIType::LuckDrawPlane);
//
// From the press of a spin button until the prize is presented the window is locked: the tabs,
// the close button and the back key do nothing, and the back key's double press does not quit
// (the window controller asks IsCanChangedOrClosedLuckDrawPlane). The prize is in the save before
// the wheel moves, so leaving the game mid-spin loses nothing. The menu music is muted while the
// wheel runs and until the reward panel is closed.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Serialize.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class LuckDraw;

class LuckDrawPlane : public UIBaseWindow {
 public:
  /// The window while it exists.
  static LuckDrawPlane* Instance;

  Ref<engine::ui::Button> closeBtn;             ///< "Button_Close"
  Ref<AudioSource> luckDrawAudioSources;        ///< the audio source on "Image_BG": ticks and success
  Ref<GameObject> recievePlane;                 ///< "RecieveReward": the reward panel
  Ref<engine::ui::Button> closeRecievedBtn;     ///< "Button_CloseGift"
  Ref<engine::ui::Text> recieveNumTxt;          ///< "Text_RecievedNum"
  Ref<engine::ui::Image> recieveIconImg;        ///< "Image_CoinImg": the cash icon
  Ref<engine::ui::Image> img_WeaponIcon;        ///< "img_WeaponIcon": a weapon's or the grenade's icon
  Ref<Transform> doAnimationTrans;              ///< "DoAnimation": the part of the panel that scales in
  Ref<engine::ui::Text> closTipsTxt;            ///< "Text_Close": "tap to close", shown once it may close
  Ref<GameObject> recievedParticle;             ///< "shanxian1": the sparkle over the prize
  Ref<engine::ui::Button> commonLuckDrawBtn;    ///< "Button_Common"
  Ref<engine::ui::Button> uncommonLuckDrawBtn;  ///< "Button_UnCommon"
  Ref<LuckDraw> commonLuckDrawPlane;            ///< "CommonLuckDraw"
  Ref<LuckDraw> unCommonLuckDrawPlane;          ///< "UnCommonLuckDraw"
  Color selectedBtnColor{1, 1, 1, 1};           ///< the chosen tab's button
  Color commonBtnColor{1, 1, 1, 1};             ///< the other tab's button
  Color selectedTxtColor{1, 1, 1, 1};           ///< the chosen tab's label and its outline
  Color commonTxtColor{1, 1, 1, 1};
  Color selectedOutlineColor{0, 0, 0, 0.69f};
  Color commonOutlineColor{0, 0, 0, 0.69f};
  Asset<AudioClip> luckDrawClip;         ///< the tick of each step
  Asset<AudioClip> luckDrawSuccessClip;  ///< the first blink of the result
  bool isCanClosedRecievePlane = false;
  int32_t oldMoney = 0;                          ///< cash before a cash prize, announced with the panel
  int32_t currentShowLuckDrawType = 0;           ///< LuckyDrawType of the board shown
  bool isCanChangeOrClosedLuckDrawPlane = true;  ///< no spin in progress
  Ref<LuckDraw> currentLuckDraw;                 ///< the board shown
  Ref<engine::ui::Text> goldNumTxt;              ///< "Text_GoldNum": the player's gold, what the gold wheel costs

  /// True while no spin is in progress: the window may change boards, close, or let the back key quit.
  bool IsCanChangedOrClosedLuckDrawPlane() const { return isCanChangeOrClosedLuckDrawPlane; }
  bool AllowsBackKeyQuit() const override { return IsCanChangedOrClosedLuckDrawPlane(); }
  /// Whether today's free spin is left (decided on the full local date).
  bool IsCanFreeLuckDrawToday() const;

  /// Shows the board of `type` and marks its tab.
  void UpdateLuckDrawType(LuckyDrawType type);
  /// Shown by the window manager: the common board while today's free spin is left, else the uncommon.
  void OnPlaneShow();
  /// Grants (`isShowRecievePlane` false, inside the spin's batch) or presents (true, after the
  /// blinks) a prize.
  void RecieveDayReward(SignInGiftType giftType, int32_t rewardNum, bool isShowRecievePlane);
  void SetLuckDrawItemContent(SignInGiftType giftType, int32_t num, bool isShowRecievePlane) {
    RecieveDayReward(giftType, num, isShowRecievePlane);
  }
  /// The reward panel: cash with "X" + `num`, grenades with "X" + `num`, or the weapon `name`.
  void ShowRecievedPlane(SignInGiftType giftType, int32_t num, const std::string& name);
  /// Plays the tick, or the success sound.
  void PlayLuckDrawAudioSources(bool isSuccess);
  LuckDraw* GetCurrentLuckDraw() const { return currentLuckDraw.get(); }
  /// Shows a weapon model; this window has no model view, so it does nothing.
  void UpdateItemDisplay(const std::string& name);
  static std::string FormatString(int32_t num);

  /// Shows the stored gold.
  void RefreshGold();
  /// A board's wheel started: the menu music is muted until the reward panel closes.
  void OnSpinStarted();
  /// Locks or unlocks the window (the boards do it around a spin and a pending video).
  void SetLocked(bool locked) { isCanChangeOrClosedLuckDrawPlane = !locked; }

  void OnWindowEnable() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

  static constexpr const char* kCloseName = "Button_Close";
  static constexpr const char* kAudioName = "Image_BG";
  static constexpr const char* kRecievePlaneName = "RecieveReward";
  static constexpr const char* kCloseGiftName = "Button_CloseGift";
  static constexpr const char* kRecievedNumName = "Text_RecievedNum";
  static constexpr const char* kCoinImgName = "Image_CoinImg";
  static constexpr const char* kWeaponIconName = "img_WeaponIcon";
  static constexpr const char* kDoAnimationName = "DoAnimation";
  static constexpr const char* kCloseTipName = "Text_Close";
  static constexpr const char* kParticleName = "shanxian1";
  static constexpr const char* kCommonTabName = "Button_Common";
  static constexpr const char* kUncommonTabName = "Button_UnCommon";
  static constexpr const char* kCommonBoardName = "CommonLuckDraw";
  static constexpr const char* kUncommonBoardName = "UnCommonLuckDraw";
  static constexpr const char* kGoldNumName = "Text_GoldNum";

 private:
  void FindParts();
  void OnClickTab(LuckyDrawType type);
  void OnClickClose();
  void OnBackClose(const std::string&);
  void OnClickedCloseRecievedBtn();
  void MarkTab(engine::ui::Button* tab, bool selected);
  void MuteMusic(bool mute);
  bool musicMuted_ = false;
  Color weaponIconColor_{1, 1, 1, 1};  ///< the layout's tint of weapon pictures
  TweenHandle panelScale_;
};

}  // namespace game
