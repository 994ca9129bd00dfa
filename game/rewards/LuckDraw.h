#pragma once
// One board of the luck-draw window: a ring of prize cells and its spin button. The common board
// spins free once a day and then for a rewarded video; the uncommon board costs 20 gold a spin.
//
// A spin picks its cell first (weighted over the cells in play), puts the prize and the payment in
// the save in one batch, and only then sets the light running: it speeds up to its top speed,
// holds it for 3 s, slows down to a crawl and stops on the picked cell, which blinks. A kill at
// any moment of the spin loses no prize and grants none twice.
//
// Speeds are in cells per second, accelerations in cells per second per second.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

class LuckDrawItem;
class LuckDrawPlane;

class LuckDraw : public MonoBehaviour {
 public:
  Ref<Transform> itemParent;                          ///< "ItemParent": the cells below it
  Ref<engine::ui::Button> luckDrawStartBtn;           ///< "Button_LuckDraw"
  Ref<engine::ui::Text> luckDrawBtnContentTxt;        ///< "Text_Content" under the button: the free label
  Ref<engine::ui::Image> luckDrawBtnContentWatchImg;  ///< "Image_Watch" under the button: the video icon
  LuckyDrawType luckyDrawType = LuckyDrawType::Common;
  std::vector<Ref<LuckDrawItem>> luckDrawItemList;  ///< itemIndex ascending
  int32_t totalLuckDrawWeight = 0;                  ///< sum of the weights in play, at the last pick
  int32_t chooseLuckDrawItemIndex = -1;             ///< the picked cell
  float maxContainMaxSpeedTime = 3.0f;              ///< the top speed is held this long [s]
  float maxRotateSpeed = 5.0f;                      ///< top speed [cells/s]
  float minRotateSpeed = 1.0f;                      ///< final crawl [cells/s]
  float normalRoteSpeed = 1.0f;                     ///< idle and start speed [cells/s]
  float addRotateSpeed = 1.0f;                      ///< [cells/s^2]
  float reduceRotateSpeed = 1.0f;                   ///< [cells/s^2]
  float middleRotateSpeed = 0.0f;                   ///< current speed [cells/s]
  float middleSelectedIndex = 0.0f;                 ///< progress towards the next cell (a step above 1)
  bool isReduceRotateSpeed = false;
  bool isAddRotateSpeed = false;
  bool isNormalRotateSpeed = false;
  bool isMaxRotateSpeed = false;
  bool isMinRotateSpeed = false;
  int32_t currentSelectedIndex = 0;        ///< the highlighted cell
  float middleContainMaxSpeedTime = 0.0f;  ///< game time at which the hold at top speed ends [s]
  Ref<LuckDrawItem> currentluckDrawItem;   ///< the picked cell
  Ref<LuckDrawItem> lastSelecteditem;      ///< the cell highlighted last

  /// The spin button: pays (gold, the free spin of the day, or a video) and spins; ignored while
  /// a spin runs.
  void OnClickStartLuckDrawBtn();
  /// Locks the window, picks, grants the prize and starts the wheel; `pay` writes the price in the
  /// same batch. False (nothing written, the window unlocked) when the save refused the batch.
  bool StartLuckDraw(const std::function<void()>& pay = {});
  /// A weighted pick over the cells in play with a fresh random number.
  int GetLuckDrawItemIndex();
  /// The same for a given r in [0, GetTotalLuckDrawWeight()): the itemIndex of the cell whose weight
  /// interval holds r, walking the ring in order; 0 (with an error) when none does.
  int GetLuckDrawItemIndex(int32_t r);
  /// Sum of the weights of the cells in play.
  int GetTotalLuckDrawWeight() const;
  /// The common board's button: the free label while today's free spin is left, else the video icon.
  void UpdateFreeLuckDrawBtnState();
  /// Stores today as the day of the free spin.
  void SetFreeLuckDrawDay();

  // Phases of the wheel.
  void SetStarteAddRotateSpeed();
  void SetStarteReduceRotateSpeed();
  void SetNormalRotateSpeed();
  void RotateLocal() { SetNormalRotateSpeed(); }
  void SetNoRotate();
  /// Moves the light one cell on, wrapping after the last.
  void AddCurrentIndex();
  /// Highlights cell `index` and takes the light off the one before; `isCurrentIndex`: it is the result.
  void UpdateSelectedItemState(int32_t index, bool isCurrentIndex, bool isPlayAudio);
  bool IsSpinning() const { return isAddRotateSpeed || isReduceRotateSpeed; }
  /// Shows every cell's prize again (a weapon won shows as owned).
  void RefreshCells();

  /// The random number source of the pick: a value in [0, total). Tests replace it.
  static std::function<int32_t(int32_t total)> randomRange;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Serialize(Archive& ar) override;

  static constexpr const char* kItemParentName = "ItemParent";
  static constexpr const char* kStartButtonName = "Button_LuckDraw";
  static constexpr const char* kContentTextName = "Text_Content";
  static constexpr const char* kWatchImageName = "Image_Watch";
  static constexpr int32_t kUncommonSpinGold = 20;

 private:
  void FindParts();
  LuckDrawPlane* Plane() const;
  void Step(bool audible, bool mayStop);
  bool waitingForVideo_ = false;
};

}  // namespace game
