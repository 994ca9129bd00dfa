#pragma once
// One prize cell of a luck-draw board, authored in the luck-draw window's layout: its place on the
// ring, its weight in the pick and its prize (cash, grenades or a weapon). The board highlights it
// as the light runs past, and makes it blink six times when the wheel stops on it.
//
// Children: "Image_SelectedFrame" (the running highlight), and for the look "Image_Icon",
// "Text_Num" and "Image_Owned" (shown on a weapon cell once the weapon is owned: it is out of play).
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

class WeaponItem;

class LuckDrawItem : public MonoBehaviour {
 public:
  Ref<engine::ui::Image> normalBGImg;  ///< the cell's own image
  Ref<engine::ui::Image> selectedImg;  ///< "Image_SelectedFrame"
  int32_t itemIndex = 0;               ///< place on the ring; a board's cells run 0, 1, 2 ... [Limit: >= 0]
  int32_t drawWeight = 5;              ///< weight in the pick; 0 never wins. [Limit: >= 0]
  Color selectedColor{1, 1, 1, 1};     ///< background while highlighted
  Color normalColor{1, 1, 1, 1};       ///< background otherwise
  SignInGiftType giftType = SignInGiftType::Coin;
  int32_t rewardNum = 0;                ///< cash or grenades won. [Limit: >= 0]
  std::string rewardWeaponItem;         ///< weapon name: the weapon won (Gun), the grenade's icon (Grenade)
  bool isLuckDrawReslutChoose = false;  ///< the wheel stopped here
  int32_t blingBlingTimes = 6;          ///< blinks left

  /// The catalogue's record of rewardWeaponItem, or nullptr.
  WeaponItem* RewardWeapon() const;
  /// In the pick: every cell but a weapon cell whose weapon is owned.
  bool IsInPlay() const;

  /// Highlights the cell (or not); with `isPlayAudio` a highlight ticks; the result cell blinks.
  void SetIsSelected(bool isSelected, bool isLuckDrawReslutChoose, bool isPlayAudio);
  /// Six blinks 0.2 s apart (the first with the success sound), then the frame stays on and the
  /// window presents the prize.
  void SetBlingBling();
  /// Shows the prize's icon and amount, and whether a weapon cell is owned.
  void ShowPrize();

  void Awake() override;
  void OnEnable() override;
  void Serialize(Archive& ar) override;

  static constexpr const char* kSelectedFrameName = "Image_SelectedFrame";
  static constexpr const char* kIconName = "Image_Icon";
  static constexpr const char* kNumName = "Text_Num";
  static constexpr const char* kOwnedName = "Image_Owned";
  static constexpr float kBlinkInterval = 0.2f;  ///< [s]
  static constexpr int32_t kBlinks = 6;

 private:
  Routine Blink();
  RoutineHandle blink_;
  Ref<engine::ui::Image> icon_;
  Ref<engine::ui::Text> num_;
  Ref<GameObject> owned_;
};

}  // namespace game
