#pragma once
// The seven-day sign-in window (window type SignInPlane, layout "UIInterface/SignInPlane"). Once
// per calendar day the player collects the reward of the next day of the cycle: cash, grenades or
// a weapon. The start offers it when the last sign-in was on another date; the main menu opens it
// on request:
//
//   UIMainController::Instance->Push(UIType::SignInPlane);
//
// The day items (SignInItem) are authored under "SignInItemParent". Collecting writes the next
// day, the time stamp and the reward in one preference batch, so a kill at any moment leaves all
// of it or none; the reward panel "RecieveReward" shows what was given, and closing it fades the
// window out and closes it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class SignInItem;

class SignInPlane : public UIBaseWindow {
 public:
  /// The window while it exists.
  static SignInPlane* Instance;

  Ref<engine::ui::Button> closedBtn;             ///< "Button_Close"
  Ref<Transform> signInItemParent;               ///< "SignInItemParent": the day items at any depth below
  Ref<GameObject> recievePlane;                  ///< "RecieveReward": the reward panel
  Ref<engine::ui::Button> closeRecievedBtn;      ///< "Button_CloseGift"
  Ref<engine::ui::Text> recieveNumTxt;           ///< "Text_RecievedNum"
  Ref<engine::ui::Image> recieveIconImg;         ///< "Image_CoinImg": the cash icon
  Ref<engine::ui::Image> img_Grenade;            ///< "Image_Grenade"
  Ref<engine::ui::Image> img_Weapon;             ///< "Image_Weapon": the weapon won
  Ref<Transform> doAnimationTrans;               ///< "DoAnimation": the part of the panel that scales in
  std::vector<Ref<SignInItem>> signInItemsList;  ///< rewardDay ascending
  Ref<engine::ui::CanvasGroup> cg_CanvasGroup;   ///< the window's own group
  bool isCanClosedRecievePlane = false;

  /// Recomputes and shows the state of every day from the save and today's date.
  void UpdateSignInDay();
  /// Collects today's day of the cycle: `giftType` and `rewardNum` of the day offered (`day` is
  /// not used). Does nothing when today's reward was already taken.
  void RecieveDayReward(int32_t day, SignInGiftType giftType, int32_t rewardNum);
  /// Shows the reward panel: cash or grenades with "X" + `num`, or the weapon `name`.
  void ShowRecievedPlane(SignInGiftType giftType, int32_t num, const std::string& name);
  /// Closes the panel (when allowed): the window fades out over 0.6 s and closes.
  void OnClickedCloseRecievedBtn();
  /// "1,000".
  static std::string FormatString(int32_t num);
  void UpdateItemDisplay(const std::string& name);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  static constexpr const char* kCloseName = "Button_Close";
  static constexpr const char* kItemParentName = "SignInItemParent";
  static constexpr const char* kRecievePlaneName = "RecieveReward";
  static constexpr const char* kCloseGiftName = "Button_CloseGift";
  static constexpr const char* kRecievedNumName = "Text_RecievedNum";
  static constexpr const char* kCoinImgName = "Image_CoinImg";
  static constexpr const char* kGrenadeImgName = "Image_Grenade";
  static constexpr const char* kWeaponImgName = "Image_Weapon";
  static constexpr const char* kDoAnimationName = "DoAnimation";
  static constexpr int32_t kCycleDays = 7;
  static constexpr float kCloseFadeTime = 0.6f;  ///< [s]

 private:
  void FindParts();
  void Close();
  bool closing_ = false;
  TweenHandle fade_;
};

}  // namespace game
