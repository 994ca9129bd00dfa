#pragma once
// The one persistent boot object. The splash makes it from the resource "LoadingOnce/LoadingOnce"
// in scene "Loading"; it lives across every later scene load and holds the run-wide state the
// menus, the settlement screen and the promotion layer share.
//
// When it starts it loads the game's tables, builds the equipped-weapon list, sets the frame rate
// and detects the language; then it reschedules the three reminders, has the splash load scene
// "Start" and applies the device settings that depend on the phone's API level.
//
//   LoadingOnces::Instance->currentGameLanguage     the language every text is picked in
//   LoadingOnces::Instance->IsCanShowRatePlane()    the rating window's gate (settlement)
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/ui/Text.h"
#include "game/core/BootState.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

class LoadingOnces : public MonoBehaviour, public BootState {
 public:
  /// The live boot object, or nullptr before the splash made it.
  static LoadingOnces* Instance;
  /// Draw the frame-rate meter (GameConfig::isShowFps; the game's --fps turns it on).
  static bool isShowFps;

  bool isLogEnabled = true;  ///< off: the log keeps only errors from creation on
  int32_t currentLevel = 0;  ///< level number of the running mission (the mission controller writes it)
  GameLanguage currentGameLanguage = GameLanguage::English;
  float screenWidth = 0.0f;              ///< width of the splash's full-screen panel [UI units], taken once at boot
  float screenHeight = 0.0f;             ///< its height [UI units]
  bool isShowAdsFromSettlement = false;  ///< left a mission for the menu; the main menu consumes it
  bool isFirstAppShowHighRecommented = false;  ///< the featured-game pop-up may open at the first menu visit
  int32_t alreadyPlayTimes_AdHighly = 0;       ///< missions finished since the featured game last opened
  int32_t InGamePlayTimes = 0;                 ///< missions finished in this run (the settlement counts them)
  float fpsMeasuringDelta = 1.0f;              ///< seconds per frame-rate sample [s]
  float timePassed = 0.0f;                     ///< [s] into the current sample
  int32_t m_FrameCount = 0;                    ///< frames in the current sample
  float m_FPS = 0.0f;                          ///< the last sample [frames/s]
  int32_t lastShowRatePlane = 0;               ///< InGamePlayTimes when the rating window was last allowed
  bool isLocalPlayerRateUs = false;            ///< the archive's rated-us flag as last read

  /// Reminder delays [s].
  double DelayTime_Day() const { return 86400.0; }
  double DelayTime_ThreeDay() const { return 259200.0; }
  double DelayTime_FiveDay() const { return 432000.0; }

  // What mission play reaches through BootState while the boot object exists.
  void SetCurrentLevel(int32_t level) override { currentLevel = level; }
  float ScreenHeight() const override { return screenHeight; }
  void SetFirstAppShowHighRecommented(bool show) override { isFirstAppShowHighRecommented = show; }
  int32_t AlreadyPlayTimesAdHighly() const override { return alreadyPlayTimes_AdHighly; }
  void SetAlreadyPlayTimesAdHighly(int32_t missions) override { alreadyPlayTimes_AdHighly = missions; }

  /// Sets the language from the device's, reschedules the reminders, loads "Start" through the
  /// splash and applies the device settings (the rest of the boot chain).
  void DealSystemLangugae();
  /// True (and "IsLowEnemyNum" stored as 1) on API level 26 or more.
  bool IsChangeQualityLevel();
  /// Once per install: API level 23 or less sets sensitivity 0.3, above 23 the high-quality enemy AI.
  void ChangeSensivityBySystemVersion();
  /// Calls `action` after `seconds` of scaled game time, as a routine of the boot object.
  void DelayTimeCallback(float seconds, std::function<void()> action);
  /// The rating window's gate: at most once every three finished missions in a run, never after
  /// the player rated.
  bool IsCanShowRatePlane();

  /// The device's API level from its OS description ("Android OS 8.0.0 / API-26 (...)" gives 26):
  /// the two characters after the first "-" (the first two when there is none) read as an
  /// integer. nullopt when the text is 3 characters or shorter, ends before those two characters,
  /// or they are not a number.
  static std::optional<int> ApiLevel(std::string_view osDescription);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void Serialize(Archive& ar) override;

  static constexpr const char* kResourcePath = "LoadingOnce/LoadingOnce";
  static constexpr const char* kObjectName = "LoadingOnces";
  static constexpr const char* kLowEnemyNumKey = "IsLowEnemyNum";
  static constexpr const char* kChangedSensivityKey = "IsChangedSensivity";
  static constexpr const char* kFpsLabelName = "FpsLabel";  ///< inactive child carrying the meter's Text

 private:
  void ScheduleReminder(double delaySeconds);
  void UpdateFpsMeter();
  Ref<engine::ui::Text> fpsText_;
};

}  // namespace game
