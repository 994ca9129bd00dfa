#pragma once
// The player inventory, with the automatic reload timed for sniper weapons.
#include "game/core/GameCommon.h"
#include "kits/fps/PlayerInventory.h"

namespace game {

class ZoomReload : public kits::fps::PlayerInventory {
 public:
  static constexpr float kReloadDelay = 0.3f;              ///< [s] other weapons
  static constexpr float kSniperZoomedReloadDelay = 2.3f;  ///< [s] sniper, scope raised
  static constexpr float kSniperReloadDelay = 1.3f;        ///< [s] sniper, scope down

 protected:
  bool DoRemoveUnits(kits::fps::Weapon& bank, int amount) override;
};

}  // namespace game
