#pragma once
// What the weapon code asks of the mission controller (GameManager), which is built on top of it.
// The controller registers itself while it exists; until then MissionControl::Current() is nullptr
// and the weapon code falls back to the player kit or skips the call. Main thread only.
#include <cstdint>

#include "game/core/Registered.h"

namespace game {

class MissionControl : public Registered<MissionControl> {
 public:
  virtual ~MissionControl() = default;

  virtual bool IsSniper() const = 0;  ///< a sniper rifle is held
  virtual void SetIsSniper(bool value) = 0;
  /// The scope is up (or down); arms the controller's reload check.
  virtual void SetIsSniperZoom(bool value) = 0;
  /// After rounds were taken from the held weapon's magazine.
  virtual void TryReload() = 0;
  virtual void SetPlayerHealth() = 0;  ///< heals the player to full
  virtual int32_t GetPlayerHealth() const = 0;
  virtual int32_t GetMaxPlayerHealth() const = 0;
};

}  // namespace game
