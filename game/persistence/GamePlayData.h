#pragma once
// The cloud copy of the local save is merged by one version number; local progress raises it.
// (Building, uploading and merging the record come with the online client.)
#include "game/core/GameCommon.h"

namespace game {

class GamePlayData {
 public:
  /// Adds 1 to the local saved version without uploading.
  static void AddLocalDataVersion();
};

}  // namespace game
