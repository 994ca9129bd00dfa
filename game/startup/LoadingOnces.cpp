/*
 * Boots the run and keeps the state that later scenes share. Awake publishes the object through
 * Instance, BootState and the language source, and OnDestroy withdraws it again. Start loads the
 * tables and ends in DealSystemLangugae, which picks the language, queues the reminders, lets the
 * splash move on and applies the device settings. The language has to be set before a reminder is
 * built, because its text is picked by currentGameLanguage. Update only feeds the optional
 * frame-rate meter.
 */
#include "game/startup/LoadingOnces.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Serialize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameConfig.h"
#include "game/core/GameConst.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/persistence/ArchiveData.h"
#include "game/startup/LocalNotificationManager.h"
#include "game/startup/NotificationInfo.h"
#include "game/startup/Splash.h"
#include "kits/localization/LocalizationManager.h"

namespace game {

LoadingOnces* LoadingOnces::Instance = nullptr;
// Copied once at program start, so a later change of GameConfig::isShowFps does not reach the
// meter.
bool LoadingOnces::isShowFps = GameConfig::isShowFps;

namespace {

// The system language's name -> the game's language and the localisation kit's name for it.
struct LanguageRow {
  const char* systemName;
  GameLanguage language;
  const char* kitName;
};
// Matched by exact text, first hit wins. English has no row: it and every unlisted name fall to
// the default set in DealSystemLangugae.
constexpr LanguageRow kLanguages[] = {
    {"Chinese", GameLanguage::ChineseSimplified, "Chinese"},
    {"ChineseSimplified", GameLanguage::ChineseSimplified, "Chinese"},
    {"ChineseTraditional", GameLanguage::ChineseTraditional, "ChineseTraditional"},
    {"Japanese", GameLanguage::Japanese, "Japanese"},
    {"Portuguese", GameLanguage::Portuguese, "Portuguese"},
};

// Strict integer reading of a short text: optional blanks, an optional sign, digits, blanks.
std::optional<int> ParseWhole(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  // The sign is consumed here whichever it is; only a minus makes the result negative.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  size_t digits = 0;
  int value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // There is no overflow check. ApiLevel passes at most two characters, so the value stays at 99
    // or below.
    value = value * 10 + (s[i++] - '0');
    ++digits;
  }
  while (i < s.size() && s[i] == ' ') ++i;
  // Rejects a text without digits and one with anything left over: "2 " gives 2, while "8." gives
  // nullopt.
  if (!digits || i != s.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::optional<int> LoadingOnces::ApiLevel(std::string_view os) {
  const size_t dash = os.find('-');
  // With no dash, -1 makes pos + 1 the start of the text, so the same arithmetic serves both
  // cases.
  const long long pos = dash == std::string_view::npos ? -1 : static_cast<long long>(dash);
  const long long length = static_cast<long long>(os.size());
  // At least one more character must follow the two that are read. "API-26 (" has its dash at 3
  // and length 8, and 8 > 6 passes; a text ending right after "26" has length 6 and gives nullopt.
  if (length <= 3 || length <= pos + 3) return std::nullopt;
  return ParseWhole(os.substr(static_cast<size_t>(pos + 1), 2));
}

// ---- lifecycle ------------------------------------------------------------------------------

void LoadingOnces::Awake() {
  currentGameLanguage = GameLanguage::English;
  Instance = this;
  BootState::Register(this);
  if (!isLogEnabled) engine::Log::SetMinLevel(engine::LogLevel::Error);  // errors always reach the log
  DontDestroyOnLoad(gameObject());
  // Instance is read at each call, so GameConst follows later language changes and gets English
  // once the boot object is gone.
  GameConst::SetLanguageSource([] { return Instance ? Instance->currentGameLanguage : GameLanguage::English; });
  if (Transform* label = transform()->Find(kFpsLabelName))
    fpsText_ = label->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
}

void LoadingOnces::OnDestroy() {
  BootState::Unregister(this);
  // An object that is no longer the published one must not clear its successor's pointer and
  // language source.
  if (Instance != this) return;
  Instance = nullptr;
  GameConst::SetLanguageSource({});
}

void LoadingOnces::Start() {
  ResourceManager& resources = ResourceManager::Instance();
  resources.LoadWeaponMessageThings();
  resources.LoadTipesMessage();
  resources.LoadEnemy();
  resources.LoadShopText();
  resources.LoadWeaponAttributes();
  UIBattleData::Instance().EquipmentWeaponList();
  Application::SetTargetFrameRate(GameConfig::targetFrameRate);
  // Comes last because it lets the splash leave for the next scene; the tables and the weapon list
  // are loaded by then.
  DealSystemLangugae();
}

void LoadingOnces::DealSystemLangugae() {
  const std::string& system = Application::device().systemLanguage;
  const char* kitName = "English";
  // Reset first, so a repeated call on a device whose language has no row does not keep the
  // earlier choice.
  currentGameLanguage = GameLanguage::English;
  for (const LanguageRow& row : kLanguages)
    if (system == row.systemName) {
      currentGameLanguage = row.language;
      kitName = row.kitName;
      break;
    }
  kits::loc::LocalizationManager::Instance().SetCurrentLanguage(kitName);

  // Reminders: the old ones go, three new ones follow a moment later.
  LocalNotificationManager::Instance().CancelAllNotifications();
  // The waits are nested so that the reminders are built strictly in turn, about 0.2, 0.3 and 0.4
  // s from now. NotificationInfo hands out its texts by call order, so this order ties the first
  // text to the one-day delay, the second to three days and the third to five.
  DelayTimeCallback(0.2f, [this] {
    ScheduleReminder(DelayTime_Day());
    DelayTimeCallback(0.1f, [this] {
      ScheduleReminder(DelayTime_ThreeDay());
      DelayTimeCallback(0.1f, [this] { ScheduleReminder(DelayTime_FiveDay()); });
    });
  });

  // The splash waits a frame before it loads the scene, so the device settings below are applied
  // first.
  if (Splash::instance) Splash::instance->LoadScene();
  if (IsChangeQualityLevel()) Application::SetQualityLevel(1);
  ChangeSensivityBySystemVersion();
}

void LoadingOnces::ScheduleReminder(double delaySeconds) {
  Info info = NotificationInfo::GetInstance().GetNotificationInfo(currentGameLanguage);
  LocalNotificationManager::Instance().SendCustomSchedule(info, delaySeconds);
}

void LoadingOnces::DelayTimeCallback(float seconds, std::function<void()> action) {
  Invoke(std::move(action), seconds);
}

// ---- device settings ------------------------------------------------------------------------

bool LoadingOnces::IsChangeQualityLevel() {
  std::optional<int> api = ApiLevel(Application::device().operatingSystem);
  // An unreadable API level counts as "no change", the same as a level below 26.
  if (!api || *api < 26) return false;
  PlayerPrefs::SetInt(kLowEnemyNumKey, 1);
  return true;
}

void LoadingOnces::ChangeSensivityBySystemVersion() {
  if (PlayerPrefs::GetInt(kChangedSensivityKey, 0) != 0) return;  // once per install
  // Stored before the version is read, so a device without a readable API level keeps its defaults
  // and is not examined again.
  PlayerPrefs::SetInt(kChangedSensivityKey, 1);
  std::optional<int> api = ApiLevel(Application::device().operatingSystem);
  if (!api) return;
  // Levels 24 and 25 get the high-quality AI here but no quality change, which starts at 26.
  if (*api <= 23)
    ArchiveData::Instance().SetSensivityValue(0.3f);
  else
    ArchiveData::Instance().SetIsUseHighAIQuality(true);
}

// ---- run-wide state -------------------------------------------------------------------------

bool LoadingOnces::IsCanShowRatePlane() {
  isLocalPlayerRateUs = ArchiveData::Instance().GetRateUs();
  // With no window allowed yet, the gate first opens at 3 finished missions. If it is first asked
  // at 4, that becomes the new mark and the next opening is at 7.
  if (isLocalPlayerRateUs || InGamePlayTimes < lastShowRatePlane + 3) return false;
  lastShowRatePlane = InGamePlayTimes;
  return true;
}

void LoadingOnces::OnApplicationPause(bool paused) {
  if (paused) {
    Debug::Log("Game Pause 一切停止");
    return;
  }
  Time::SetTimeScale(1.0f);
  Debug::Log("Game Enter 一切开始");
}

// ---- frame-rate meter -----------------------------------------------------------------------

void LoadingOnces::Update() {
  if (isShowFps) UpdateFpsMeter();
}

void LoadingOnces::UpdateFpsMeter() {
  ++m_FrameCount;
  // Unscaled time keeps the rate right while the game's time scale is 0 or altered.
  timePassed += Time::unscaledDeltaTime();
  // A sample closes on the first frame past the limit and is divided by the real time passed: 61
  // frames in 1.02 s give 59.8. Until the first sample closes the label shows 0.00.
  if (timePassed > fpsMeasuringDelta) {
    m_FPS = static_cast<float>(m_FrameCount) / timePassed;
    m_FrameCount = 0;
    timePassed = 0.0f;
  }
  if (engine::ui::Text* text = fpsText_.get()) {
    if (!text->gameObject()->activeInHierarchy()) {
      // One inactive ancestor is enough to hide the label, so each object from the text up to, but
      // not including, the boot object is switched on.
      for (Transform* t = text->transform(); t && t != transform(); t = t->parent()) t->gameObject()->SetActive(true);
    }
    char label[48];
    std::snprintf(label, sizeof label, "FPS: %.2f", static_cast<double>(m_FPS));
    text->SetText(label);
  }
}

void LoadingOnces::Serialize(Archive& ar) {
  // Read once, in Awake; a value loaded after that no longer changes the log level.
  ar.Field("isLogEnabled", isLogEnabled);
  ar.Field("fpsMeasuringDelta", fpsMeasuringDelta);
}

}  // namespace game
