#pragma once
// The splash: the only script of scene "Loading". It makes the persistent boot object when none
// exists and, when the boot object asks (LoadScene), loads the menu scene "Start" one frame later
// with the start's sign-in check as the scene-loaded callback.
#include "engine/ui/RectTransform.h"
#include "game/core/GameCommon.h"

namespace game {

class Splash : public MonoBehaviour {
 public:
  /// The live splash, or nullptr outside scene "Loading".
  static Splash* instance;

  Ref<engine::ui::RectTransform> bottomGrid;  ///< the splash's own full-screen rectangle

  /// Starts the routine "LoadingStartScene": one frame, then the screen size into the boot object
  /// and "Start" loaded.
  void LoadScene();

  /// The start's sign-in prompt: pushes the sign-in window when the last sign-in was not today
  /// (by the full local calendar date), where the menu controller exists.
  static void CheckSignInOnSceneLoaded();

  void Awake() override;
  void OnDestroy() override;

 private:
  Routine LoadingStartScene();
};

}  // namespace game
