#pragma once
// One day of the seven-day sign-in calendar, authored in the sign-in window's layout with its day
// number, reward type and amount. The window tells it which day is offered and whether today's
// reward was taken (InitReward); a press on the offered day collects it.
//
// A weapon day ("isSpecialGunReward") shows the catalogue's sign-in reward weapons one after the
// other under "GunItem", every 0.3 s.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

class WeaponItem;

class SignInItem : public MonoBehaviour {
 public:
  Color noRecievedColor{1, 1, 1, 1};  ///< background of the other days (the layout sets it)
  Color currentDayColor{1, 1, 1, 1};  ///< background of the day that can be collected now

  Ref<engine::ui::Image> rewardIconImg;       ///< "Image_RewardImg": the reward type's icon
  Ref<Transform> alreadyRecievedImg;          ///< "Image_AlreadyRecieved": the collected mark
  Ref<engine::ui::Image> todaySelectedFrame;  ///< "Image_Selected": the frame on today's day
  Ref<engine::ui::Image> signInBgImg;         ///< the item's own image
  Ref<engine::ui::Text> rewardNumTxt;         ///< "Text_RewardNum": "X" + amount
  Ref<engine::ui::Button> rewardBtn;          ///< the item's own button: collect
  Ref<engine::ui::Text> dayNumTxt;            ///< "Text_DayNun": the day label

  int32_t rewardNum = 100;  ///< amount of cash or grenades. [Limit: >= 0]
  SignInGiftType signInGiftType = SignInGiftType::Coin;
  int32_t rewardDay = 1;      ///< day of the cycle. [Limit: 1..7]
  int32_t nextRewardDay = 1;  ///< the cycle day the window offers now
  bool isRecievedToday = false;
  bool isPlayingDoAnimation = false;                              ///< the pulse is running
  bool isSpecialGunReward = false;                                ///< this day shows the weapon carousel
  bool isNeedDoAnimation = false;                                 ///< pulse when it is today's day
  float doScaleDuration = 0.1f;                                   ///< each step of the pulse [s]
  Ref<engine::ui::RectTransform> firstRewardShowImg;              ///< "GunItem": the carousel's area
  int32_t shownIndex = 0;                                         ///< carousel position
  std::vector<std::shared_ptr<WeaponItem>> rewardWeaponItemList;  ///< the sign-in reward weapons, sorted
  float specialMoveSpeed = 2.0f;                                  ///< kept for layouts; not used
  Ref<engine::ui::Image> gunRewardImg;                            ///< "GunItem/Image_RewardImg"
  Ref<engine::ui::Text> gunRewardNameTxt;                         ///< "GunItem/Text_RewardNum"

  /// Shows the day as offered (`nextRewardDay`) or not, collected or not.
  void InitReward(int32_t nextRewardDay, bool isRecievedToday);
  /// "On_SignIn_Day_Changed": the same with the offered day kept.
  void OnSignInDayStateChanged(bool isRecievedToday);
  /// Collects this day's reward when it is the one offered and today's was not taken yet.
  void OnClickRecievedBtn();
  /// Whether a press would collect now.
  bool CanCollect() const { return !isRecievedToday && rewardDay == nextRewardDay; }
  /// The day label in the current language ("DAY3", "第三天", "3日目" ...).
  std::string GetDayNumDifferent(int32_t num) const;
  static std::string GetDayNumDifferent(int32_t num, GameLanguage language);
  /// The pulse: 1.05, 1, 1.05, 1, each step doScaleDuration, linear; once at a time.
  void DoAnimation();
  void UpdateSpecialRewardPosition(bool isFirst);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

  static constexpr const char* kRewardIconName = "Image_RewardImg";
  static constexpr const char* kAlreadyRecievedName = "Image_AlreadyRecieved";
  static constexpr const char* kSelectedName = "Image_Selected";
  static constexpr const char* kRewardNumName = "Text_RewardNum";
  static constexpr const char* kDayNumName = "Text_DayNun";
  static constexpr const char* kGunItemName = "GunItem";
  static constexpr float kCarouselInterval = 0.3f;  ///< [s]
  static constexpr int32_t kAllOwnedGrenades = 10;  ///< what a weapon day gives once every reward weapon is owned

 private:
  void FindParts();
  void ShowReward();
  void ShowCarouselWeapon();
  Routine Carousel();
  RoutineHandle carousel_;
  engine::Sequence pulse_;
};

}  // namespace game
