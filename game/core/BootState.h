#pragma once
// What mission play and the weapons read from and write to the persistent boot object
// (LoadingOnces), which sits above them. The boot object registers itself while it exists; until
// then BootState::Current() is nullptr (a mission scene started on its own) and callers measure or
// skip for themselves. Main thread only.
#include <cstdint>

#include "game/core/Registered.h"

namespace game {

class BootState : public Registered<BootState> {
 public:
  virtual ~BootState() = default;

  /// The level number of the running mission, written when a mission sets up.
  virtual void SetCurrentLevel(int32_t level) = 0;
  /// Height of the splash's full-screen panel, taken once at boot. [canvas units]
  virtual float ScreenHeight() const = 0;
};

}  // namespace game
