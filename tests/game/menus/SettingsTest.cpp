// The settings window and the quit prompt, opened from the main screen as a player does.
#include "BootedMenusFixture.h"
#include "engine/core/Application.h"
#include "game/core/EventStringEnum.h"
#include "game/menus/SensivitySlider.h"
#include "game/menus/Setting.h"

namespace menus_test {
namespace {

using namespace game;

// Opens the settings window through the main screen's fold-out panel and checks its switches,
// slider and exit path. Each change is followed from the control to the save, to the event that
// announces it and to what is drawn. The boot comes first, then OpenSettings, and listeners are
// added after that so they count only the test's own changes. The quit prompt is a popup, tracked
// apart from the window stack.
class SettingsTest : public MenusTest {
 protected:
  Setting* OpenSettings() {
    driver->RunFor(1.2f);  // past the main screen's second refresh, which would hide the panel
    Tap("btn_ZhanKai");
    // Gives the panel time to unfold before its button is tapped.
    driver->RunFor(0.6f);
    Tap("btn_Setting");
    EXPECT_EQ(Top(), UIType::Setting);
    return Window<Setting>(UIType::Setting);
  }
  // The knob's side tells the state: x = -26 is on and x = 26 is off.
  static float KnobX(const char* knob) {
    return engine::ui::RectTransform::Of(Control(knob)->transform())->anchoredPosition().x;
  }
};

TEST(SensivitySliderTest, TheLabelIsXAndTheValueTimesAHundred) {
  struct Case {
    float value;
    const char* label;
  } cases[] = {{0.2f, "X20"}, {0.0f, "X0"}, {1.0f, "X100"}, {0.555f, "X55.5"}, {0.05f, "X5"}};
  for (const Case& c : cases) EXPECT_EQ(SensivitySlider::Label(c.value), c.label) << c.value;
}

TEST_F(SettingsTest, FromTheMenuTheWindowOffersMoreGamesAndLeavingButNotTheMissionButtons) {
  BootMenu();
  Setting* setting = OpenSettings();
  ASSERT_NE(setting, nullptr);
  for (const char* shown : {"Button_Close", "Button_Music", "Button_Sound", "Button_MoreGame", "Button_QuitGame"})
    EXPECT_TRUE(Visible(shown)) << shown;
  for (const char* hidden : {"Button_Reload", "Button_BackMainIn"}) EXPECT_FALSE(Visible(hidden)) << hidden;
  EXPECT_EQ(TextOf("Text_Version"), Application::version);
  EXPECT_EQ(TextOf("Text_SetValue"), "X20") << "the stored default sensitivity";

  Tap("Button_Close");
  EXPECT_EQ(Top(), UIType::UnKnown);
  // Closing must leave the game clock running at normal speed.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SettingsTest, TurningTheMusicOffIsStoredAnnouncedOnceAndDrawnOff) {
  BootMenu();
  Setting* setting = OpenSettings();
  int announced = 0;
  auto token = EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      EventStringEnum::OnVolumeChanged, std::function<void()>([&] { ++announced; }));
  EXPECT_FLOAT_EQ(KnobX("Checkmark_Music"), -26.0f) << "on";
  Tap("Button_Music");
  // Exactly one event per press; a second would make listeners apply the change twice.
  EXPECT_EQ(announced, 1);
  EXPECT_FALSE(ArchiveData::Instance().GetMusicIsOn());
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ArchiveData::kMusicOn, -1), 0);
  EXPECT_FLOAT_EQ(KnobX("Checkmark_Music"), 26.0f);
  EXPECT_EQ(Get<engine::ui::Image>("Button_Music")->sprite(), setting->_offBgSprite.ptr);
  ASSERT_NE(AudioManager::instance, nullptr);
  EXPECT_FALSE(AudioManager::instance->isMusicVolumeOn());
  EXPECT_TRUE(ArchiveData::Instance().GetSoundIsOn()) << "the sound switch is its own";

  Tap("Button_Music");
  EXPECT_EQ(announced, 2);
  EXPECT_TRUE(ArchiveData::Instance().GetMusicIsOn());
  EXPECT_FLOAT_EQ(KnobX("Checkmark_Music"), -26.0f);
  // The listener refers to a local variable, so it must go before the test ends.
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnVolumeChanged, token);
}

TEST_F(SettingsTest, TheSliderAtZeroStoresZeroButTellsTheLookControlTheLeastSensitivity) {
  BootMenu();
  OpenSettings();
  std::vector<float> told;
  auto token = EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      EventStringEnum::OnSensitivityValueChanged, std::function<void(float)>([&](float v) { told.push_back(v); }));
  Get<engine::ui::Slider>("Slider_Sensitivity")->SetValue(0.0f);
  ASSERT_EQ(told.size(), 1u);
  // The announced value has a floor of 0.05, so the player can still turn, while the label and the
  // save keep the 0 that was chosen.
  EXPECT_FLOAT_EQ(told[0], 0.05f);
  EXPECT_EQ(TextOf("Text_SetValue"), "X0");
  EXPECT_FLOAT_EQ(ArchiveData::Instance().GetSensivityValue(), 0.0f);
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(
      EventStringEnum::OnSensitivityValueChanged, token);
}

TEST_F(SettingsTest, LeavingAsksFirstAndTheQuitPromptLeavesOrStays) {
  BootMenu({}, {.ads = kits::ads::FillMode::NoFill});  // no banner: the prompt in the middle
  OpenSettings();
  Tap("Button_QuitGame");
  EXPECT_EQ(Top(), UIType::UnKnown) << "the settings closed";
  // The prompt is looked for with TopPopup, because Top reports no window once the settings have
  // closed.
  ASSERT_EQ(TopPopup(), UIType::QuitGame);
  Tap("Button_ContinuePlay");
  EXPECT_EQ(TopPopup(), UIType::UnKnown);
  // Staying closes the prompt and must not leave a quit request behind.
  EXPECT_FALSE(Application::isQuitRequested());

  Tap("btn_Close");  // the main screen's quit button
  ASSERT_EQ(TopPopup(), UIType::QuitGame);
  Tap("Button_LeaveGame");
  EXPECT_FALSE(Application::isQuitRequested()) << "the quit waits 0.1 s";
  // 0.15 s is just past the 0.1 s delay.
  driver->RunFor(0.15f);
  EXPECT_TRUE(Application::isQuitRequested());
}

}  // namespace
}  // namespace menus_test
