#pragma once
// Settings fixed when the game is built; nothing changes them at run time.
#include <cstdint>

#include "game/core/GameCommon.h"

namespace game {

struct GameConfig {
  /// Reference width/height of the UI layout: wider screens match the height, others the width.
  static constexpr float standard_aspect = 1.7786666f;
  /// Draw the frame-rate overlay.
  static constexpr bool isShowFps = false;
  static constexpr int32_t targetFrameRate = 60;        ///< [frames/s]
  static constexpr int32_t watchVideoRewardNum = 1000;  ///< cash for a video watched from the main menu
  static constexpr int32_t totalMapNum = 4;             ///< maps written to the cloud save record
};

}  // namespace game
