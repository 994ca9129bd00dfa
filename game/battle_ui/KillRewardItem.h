#pragma once
// The floating kill reward: "+N" rising from where the template sits until it leaves the top of
// the screen, then gone. The HUD keeps one inactive as the template ("KillReward") and shows copies.
#include <cstdint>

#include "game/core/GameCommon.h"

namespace engine::ui {
class Text;
}

namespace game {

class KillRewardItem : public MonoBehaviour {
 public:
  Ref<engine::ui::Text> killRewardTxt;  ///< "Text_KillRewardNum"
  float doMoveTime = 3.0f;              ///< the rise [s]

  /// Shows "+`rewardNum`", activates the copy and sends it up; it destroys itself at the top.
  void InitReward(int32_t rewardNum);
  /// Where the rise ends: half the screen height and 100 units above the screen's middle [canvas units].
  static float RiseHeight();

  void Awake() override;
  void Serialize(Archive& ar) override;
};
}  // namespace game
