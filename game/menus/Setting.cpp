/*
 * Runs one settings window for two scenes and tells them apart by whether UIGameController exists.
 * Awake finds the widgets by name and wires the clicks; OnEnable then chooses the buttons for the
 * scene, reloads the switch states and listens for the back key until OnDisable. A switch click
 * flips its flag, stores it, passes it to the audio manager, announces it and moves the knob. The
 * handlers that close, restart or leave reset the time scale before they act.
 */
#include "game/menus/Setting.h"

#include "engine/core/Application.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/mission/GameManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/startup/LoadingOnces.h"
#include "game/startup/LoadingScenesManager.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIGameController.h"
#include "game/ui/UIMainController.h"

namespace game {

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

void Show(const Ref<engine::ui::Button>& b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}

}  // namespace

bool Setting::InMission() { return UIGameController::Instance != nullptr; }

// The clicks are wired here and not in OnEnable, so reopening the window does not add the
// listeners a second time.
void Setting::Awake() {
  Transform* root = transform();
  auto button = [root](const char* name) { return GameUtility::FindDeepChild<engine::ui::Button>(root, name); };
  btn_Close = button("Button_Close");
  btn_Reload = button("Button_Reload");
  btn_BackMainIn = button("Button_BackMainIn");
  btn_Music = button("Button_Music");
  img_MusicKnob = GameUtility::FindDeepChild<engine::ui::Image>(root, "Checkmark_Music");
  btn_Sound = button("Button_Sound");
  img_SoundKnob = GameUtility::FindDeepChild<engine::ui::Image>(root, "Checkmark_Sound");
  btn_MoreGame = button("Button_MoreGame");
  btn_QuitGame = button("Button_QuitGame");
  tx_Version = GameUtility::FindDeepChild<engine::ui::Text>(root, "Text_Version");

  auto on = [](const Ref<engine::ui::Button>& b, std::function<void()> fn) {
    EventTriggerListener::OnClickAddListener(b.get(), std::move(fn), true);
  };
  on(btn_Close, [this] { OnClickCloseBtn(); });
  on(btn_Reload, [this] { OnClickReloadBtn(); });
  on(btn_BackMainIn, [this] { OnClickMainInterFaceBtn(); });
  on(btn_QuitGame, [this] { OnClickLeaveGame(); });
  on(btn_Music, [this] { OnClickMusicToggleBtn(); });
  on(btn_Sound, [this] { OnClickSoundToggleBtn(); });
  on(btn_MoreGame, [this] { OnclickMoreGameBtn(); });
}

void Setting::OnEnable() {
  const bool mission = InMission();
  Show(btn_Reload, mission);
  Show(btn_BackMainIn, mission);
  Show(btn_MoreGame, !mission);
  Show(btn_QuitGame, !mission);
  if (tx_Version) tx_Version->SetText(Application::version);
  auto& archive = ArchiveData::Instance();
  // Read again at each opening, because the click handlers flip these flags and must start from
  // the stored state.
  _isMusicOn = archive.GetMusicIsOn();
  _isSoundOn = archive.GetSoundIsOn();
  UpdateButtonToggle(_isMusicOn, img_MusicKnob.get(),
                     btn_Music ? btn_Music->gameObject()->GetComponent<engine::ui::Image>() : nullptr);
  UpdateButtonToggle(_isSoundOn, img_SoundKnob.get(),
                     btn_Sound ? btn_Sound->gameObject()->GetComponent<engine::ui::Image>() : nullptr);
  // Registered only while the window is enabled, so the back key does not reach a hidden settings
  // window.
  Bus().AddEventListener(EventStringEnum::OnAndroidBackClose, this, &Setting::OnBackClose);
}

void Setting::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &Setting::OnBackClose);
}

// The back key takes the close button's path and so restarts a paused mission's time as well.
void Setting::OnBackClose(const std::string&) { OnClickCloseBtn(); }

// Knob and track are handled separately, so either may be null.
void Setting::UpdateButtonToggle(bool isOn, engine::ui::Image* knob, engine::ui::Image* background) {
  if (knob) {
    if (auto* rect = engine::ui::RectTransform::Of(knob->transform()))
      rect->SetAnchoredPosition({isOn ? -kKnobX : kKnobX, 0});
  }
  if (background) background->SetSprite(isOn ? _onBgSprite.ptr : _offBgSprite.ptr);
}

void Setting::OnClickMusicToggleBtn() {
  _isMusicOn = !_isMusicOn;
  ArchiveData::Instance().SetMusicIsOn(_isMusicOn);
  if (AudioManager::instance) AudioManager::instance->isMusicVolumeOn(_isMusicOn);
  // Sent after the archive is written, so a listener that reads the setting there gets the new
  // state.
  Bus().TriggerEvent(EventStringEnum::OnVolumeChanged);
  UpdateButtonToggle(_isMusicOn, img_MusicKnob.get(),
                     btn_Music ? btn_Music->gameObject()->GetComponent<engine::ui::Image>() : nullptr);
}

void Setting::OnClickSoundToggleBtn() {
  _isSoundOn = !_isSoundOn;
  ArchiveData::Instance().SetSoundIsOn(_isSoundOn);
  if (AudioManager::instance) AudioManager::instance->isSoundVolumeOn(_isSoundOn);
  Bus().TriggerEvent(EventStringEnum::OnVolumeChanged);
  UpdateButtonToggle(_isSoundOn, img_SoundKnob.get(),
                     btn_Sound ? btn_Sound->gameObject()->GetComponent<engine::ui::Image>() : nullptr);
}

void Setting::OnClickCloseBtn() {
  Time::SetTimeScale(1.0f);
  if (UIMainController::Instance)
    UIMainController::Instance->Pop();
  else if (UIGameController::Instance)
    UIGameController::Instance->Pop();
}

void Setting::OnClickReloadBtn() {
  Time::SetTimeScale(1.0f);
  LoadingScenesManager::GetInstance().ReloadNowScene();
}

void Setting::OnClickMainInterFaceBtn() {
  Time::SetTimeScale(1.0f);
  // UIMain::CheckReturnFromMission reads and clears this flag once the menu is back, to decide
  // about the featured game.
  if (LoadingOnces::Instance) LoadingOnces::Instance->isShowAdsFromSettlement = true;
  if (UIGameController::Instance) UIGameController::Instance->Pop();
  if (mission::GameManager* mission = mission::GameManager::Instance) {
    // Leaving early ends the mission as a failed one.
    mission->SetCurrentGameState(GameState::GameEnd);
    mission->SetCurrentGameResult(GameResult::Fail);
  }
}

void Setting::OnClickLeaveGame() {
  Time::SetTimeScale(1.0f);
  // Needs the menu's controller; in a mission OnEnable hides the button that leads here.
  if (UIMainController::Instance) {
    UIMainController::Instance->Pop();
    UIMainController::Instance->HttpPush(UIType::QuitGame);
  }
}

// Leaves the time scale alone, unlike the ways out: the settings window is not popped, so a paused
// mission stays paused.
void Setting::OnclickMoreGameBtn() {
  if (UIMainController::Instance)
    UIMainController::Instance->HttpPush(UIType::MoreGame);
  else if (UIGameController::Instance)
    UIGameController::Instance->Push(UIType::MoreGame);
}

// Only the track sprites come from the layout data; Awake looks up the widgets.
void Setting::Serialize(Archive& ar) {
  ar.Field("_onBgSprite", _onBgSprite);
  ar.Field("_offBgSprite", _offBgSprite);
}

}  // namespace game
