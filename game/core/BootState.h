#pragma once
// What mission play, the weapons and the promotion layer read from and write to the persistent boot object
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
  /// The featured-game pop-up may open at the first menu visit of the run (the promotion data says).
  virtual void SetFirstAppShowHighRecommented(bool show) = 0;
  /// Missions finished since the featured-game pop-up last opened.
  virtual int32_t AlreadyPlayTimesAdHighly() const = 0;
  virtual void SetAlreadyPlayTimesAdHighly(int32_t missions) = 0;
};

}  // namespace game
