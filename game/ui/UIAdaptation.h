#pragma once
// On the UI root that carries the canvas scaler: screens wider than the
// layout's reference ratio match the height (so nothing is cut at the sides),
// others match the width.
#include "engine/ui/Canvas.h"
#include "game/core/GameCommon.h"

namespace game {

class UIAdaptation : public MonoBehaviour {
 public:
  /// The active instance: set when it becomes active, cleared when it becomes
  /// inactive.
  static UIAdaptation* defaultManager;

  /// Size of the active instance's rectangle [UI units]; 0 without one.
  static float Width();
  static float Height();
  /// Its canvas's scale factor [px per unit]; 1 without one.
  static float ScaleFactor();

  /// 1 (match height) when width / height > GameConfig::standard_aspect, else 0
  /// (match width).
  static float MatchFor(int screenWidth, int screenHeight);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};

}  // namespace game
