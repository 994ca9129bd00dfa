// The game's real start on the shipped scenes: the boot order, the language and device rules, the
// start's sign-in prompt, the reminders, the loading window and the rating gate.
#include <gmock/gmock.h>

#include "BootFixture.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameConst.h"
#include "game/core/UIBattleData.h"
#include "game/core/UIWeaponData.h"
#include "game/persistence/ArchiveData.h"
#include "game/startup/LoadingGame.h"
#include "game/startup/LoadingOnces.h"
#include "game/startup/Splash.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowManager.h"
#include "kits/localization/LocalizationManager.h"
#include "kits/notifications/LocalNotifications.h"

namespace startup_test {
namespace {

using namespace game;
using engine::Application;
using engine::Log;
using engine::PlayerPrefs;

// Position of the first log line containing `text`; -1 when there is none.
int LogIndex(std::string_view text) {
  // SetUp clears the log once, before the first Launch, so the lines of a test's first start are
  // still in front when it boots again.
  auto entries = Log::Entries();
  // The scan stops at the first match, so a text logged several times is placed by its earliest
  // line, which is what the comparisons of order need.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].message.find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// Uses Launch rather than Boot so that the state before the first frame, after one frame and after
// the switch to "Start" can each be checked on its own.
TEST_F(BootTest, TheRealStartReachesTheMenuInItsOrderAndRunsCleanly) {
  Launch();
  // The splash made the boot object at once, in scene "Loading".
  ASSERT_NE(Splash::instance, nullptr);
  // An ASSERT, because the lines below dereference the pointer; a failure has to end the test
  // here.
  ASSERT_NE(LoadingOnces::Instance, nullptr);
  EXPECT_EQ(LoadingOnces::Instance->gameObject()->name, "LoadingOnces");
  Ref<GameObject> boot = LoadingOnces::Instance->gameObject();
  driver->Step(1);  // the boot object starts: tables, weapons, frame rate, language, reminders cancelled
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Loading") << "the splash waits one frame";
  ASSERT_TRUE(driver->RunUntil([] { return engine::SceneManager::GetActiveScene().name == "Start"; }, 10));
  driver->RunFor(1.0f);

  ASSERT_TRUE(boot) << "the boot object survives the load of Start";
  // Comparing with the component found through the object kept from scene "Loading" shows that the
  // instance is still the same one and that loading "Start" did not put another in its place.
  EXPECT_EQ(LoadingOnces::Instance, boot->GetComponent<LoadingOnces>());
  EXPECT_FALSE(GameConst::GetInstance().listTips.empty());
  EXPECT_EQ(UIBattleData::Instance().enemyDic.size(), 4u);
  EXPECT_FALSE(UIWeaponData::Instance().weaponAttributeDic.empty());
  EXPECT_EQ(UIBattleData::Instance().equipmentWeaponNameList, (std::vector<std::string>{"Desert", "MP5K"}));
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_GT(LoadingOnces::Instance->screenWidth, 0.0f);
  EXPECT_GT(LoadingOnces::Instance->screenHeight, 0.0f);
  // Tables (their loader logs each weapon), then the reminders cancelled, then Start, then the three.
  int tables = LogIndex("Minigun"), cancel = LogIndex("CancelAll"), start = LogIndex("Scene 'Start' loaded"),
      scheduled = LogIndex("ScheduleRepeated");
  // Only the first position needs its own check against -1: each later one must exceed the one
  // before, so a missing line fails the chain. With tables at 5 and no "CancelAll", 5 < -1 is
  // false.
  EXPECT_TRUE(tables >= 0 && tables < cancel && cancel < start && start < scheduled)
      << tables << " " << cancel << " " << start << " " << scheduled;
  EXPECT_EQ(kits::notify::LocalNotifications::Instance().Pending().size(), 3u);

  // The menu scene: the controller with its layers and cameras, the main screen, no splash.
  UIMainController* menu = UIMainController::Instance;
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->uiRootBack && menu->uiRootFrontMain && menu->uiRootHelp);
  EXPECT_TRUE(menu->frontUICamera && menu->backUICamera);
  EXPECT_NE(GameObject::Find("UIMain"), nullptr);
  EXPECT_EQ(Splash::instance, nullptr);
  // Read only after the menu is up and has run for a second, so errors logged by the boot, the
  // scene switch or the first menu frames all count.
  EXPECT_TRUE(Log::Errors().empty()) << testing::PrintToString(Log::Errors());

  // Resuming from the background sets the time scale back to 1.
  engine::Time::SetTimeScale(0.0f);
  // The time scale was set to 0 just before, so the 1 expected below can only come from handling
  // the pause and resume, not from the start value.
  Application::SetPaused(true);
  Application::SetPaused(false);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Log::Contains("Game Enter 一切开始"));
}

// Two answers are checked for each system language, because they are not named alike:
// "ChineseSimplified" gives the game language of that name but the term language "Chinese". German
// has no row of its own in either and ends up as English.
TEST_F(BootTest, TheSystemLanguagePicksTheGameAndTermLanguage) {
  struct Case {
    const char* system;
    GameLanguage language;
    const char* terms;
  } cases[] = {
      {"Chinese", GameLanguage::ChineseSimplified, "Chinese"},
      {"ChineseSimplified", GameLanguage::ChineseSimplified, "Chinese"},
      {"ChineseTraditional", GameLanguage::ChineseTraditional, "ChineseTraditional"},
      {"Japanese", GameLanguage::Japanese, "Japanese"},
      {"Portuguese", GameLanguage::Portuguese, "Portuguese"},
      {"English", GameLanguage::English, "English"},
      {"German", GameLanguage::English, "English"},
  };
  for (const Case& c : cases) {
    // The data folder is kept between the cases, so each start must take the language from the
    // system again and not stay with the one of the previous run.
    Boot({.language = c.system});
    ASSERT_NE(LoadingOnces::Instance, nullptr);
    EXPECT_EQ(LoadingOnces::Instance->currentGameLanguage, c.language) << c.system;
    EXPECT_EQ(GameConst::CurrentLanguage(), c.language) << c.system;
    EXPECT_EQ(kits::loc::LocalizationManager::Instance().CurrentLanguage(), c.terms) << c.system;
  }
}

// The level is the two characters after the "-". The rows pin the limits: 25 leaves the enemy
// number alone and 26 lowers it, while the low sensitivity applies at 23 and the high AI quality
// at 25. Text that yields no number changes none of the settings.
TEST_F(BootTest, TheApiLevelOfTheOsDescriptionSetsQualityEnemiesAndSensitivity) {
  struct Case {
    const char* os;
    bool lowEnemies;    // "IsLowEnemyNum" 1 and quality level 1, at every start
    // A value of -1 means that the start must not store a sensitivity at all.
    float sensitivity;  // after the first start
    bool highAI;
  } cases[] = {
      {"Android OS 6.0.1 / API-23 (MMB29M/G920F)", false, 0.3f, false},
      {"Android OS 7.1.1 / API-25 (NMF26X/G930F)", false, -1, true},
      {"Android OS 8.0.0 / API-26 (R16NW/G950F)", true, -1, true},
      {"Android OS 12 / API-31 (SP1A)", true, -1, true},
      {"Linux 6.1.0 x86_64", false, -1, false},  // no "-": the first two letters, not a number
      {"30 no dash", true, -1, true},            // no "-": the first two characters are read
      {"ab-", false, -1, false},                 // 3 characters: too short
      {"API-2", false, -1, false},               // ends before the two characters
      {"API-xy and more", false, -1, false},     // not a number
  };
  for (const Case& c : cases) {
    // Emptying the folder makes every case a first start; otherwise the once-per-install rules
    // would run for the first row only.
    std::filesystem::remove_all(dataDir);
    Boot({.os = c.os});
    // The default of 0 lets a key that was never written and a stored 0 both count as "not
    // lowered".
    EXPECT_EQ(PlayerPrefs::GetInt("IsLowEnemyNum", 0), c.lowEnemies ? 1 : 0) << c.os;
    EXPECT_EQ(Application::qualityLevel(), c.lowEnemies ? 1 : Application::kDefaultQualityLevel) << c.os;
    EXPECT_EQ(ArchiveData::Instance().GetIsUseHighAIQuality(), c.highAI) << c.os;
    if (c.sensitivity > 0) {
      EXPECT_FLOAT_EQ(ArchiveData::Instance().GetSensivityValue(), c.sensitivity) << c.os;
    } else {
      // Asks for the key itself, so a default value returned by a getter cannot pass for a stored
      // one.
      EXPECT_FALSE(PlayerPrefs::HasKey(ArchiveData::kSensivity)) << c.os;
    }
  }

  // The sensitivity rule runs once per install; the quality rule at every start.
  std::filesystem::remove_all(dataDir);
  Boot({.os = "Android OS 6.0.1 / API-23 (MMB29M)"});
  // Stands for the player's own choice. It differs from the 0.3 that the first start sets at API
  // 23, so a rule that ran again would show.
  ArchiveData::Instance().SetSensivityValue(0.8f);
  Boot({.os = "Android OS 6.0.1 / API-23 (MMB29M)"});
  EXPECT_FLOAT_EQ(ArchiveData::Instance().GetSensivityValue(), 0.8f);
  // Same install, now reporting 26: the quality rule follows the new level, but the AI quality
  // stays false, although a fresh install at 26 gets true.
  Boot({.os = "Android OS 8.0.0 / API-26 (R16NW)"});
  EXPECT_EQ(Application::qualityLevel(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("IsLowEnemyNum", 0), 1);
  EXPECT_FALSE(ArchiveData::Instance().GetIsUseHighAIQuality()) << "the AI rule ran at the first start only";
}

// Calendar days count, not elapsed time: 00:30 to 23:10 is 22 h 40 min apart and gives no offer,
// while 23:59 to 00:01 is two minutes apart and gives one. The month and year rows would catch a
// comparison of the day number alone.
TEST_F(BootTest, TheStartOffersTheSignInUnlessThePlayerSignedInThatCalendarDay) {
  struct Case {
    const char* name;
    const char* lastSignIn;  // "" = never
    const char* now;
    bool offered;
  } cases[] = {
      {"never signed in", "", "2024-02-05 09:00:00", true},
      {"earlier the same day", "2024-02-05 00:30:00", "2024-02-05 23:10:00", false},
      {"the same day of the month before", "2024-01-05 12:00:00", "2024-02-05 12:00:00", true},
      {"the same day of the year before", "2023-02-05 12:00:00", "2024-02-05 12:00:00", true},
      {"yesterday just before midnight", "2024-02-04 23:59:00", "2024-02-05 00:01:00", true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dataDir);
    // Launch instead of Boot, because the last sign-in has to be written after the engine exists
    // but before any frame leads to the menu, where the offer is made.
    Launch({.clock = c.now, .signInFixture = true});
    // Stays 0 for "never signed in", and that 0 is stored like any other stamp.
    int64_t stamp = 0;
    if (*c.lastSignIn) {
      ASSERT_TRUE(engine::WallClock::ParseLocal(c.lastSignIn, stamp));
    }
    ArchiveData::Instance().SetLastSignInTimeStamp(static_cast<int32_t>(stamp));
    ASSERT_TRUE(driver->RunUntil([] { return engine::SceneManager::GetActiveScene().name == "Start"; }, 10));
    ASSERT_NE(UIMainController::Instance, nullptr);
    // Comparing two booleans checks both directions: the window is on top when it is due and is
    // not when it is not.
    EXPECT_EQ(UIMainController::Instance->GetCurrentUIType() == UIType::SignInPlane, c.offered) << c.name;
    // With -1 as the default, a missing key cannot be mistaken for the stored 0 of the "never"
    // case.
    EXPECT_EQ(PlayerPrefs::GetInt(ArchiveData::kSignInTimeStamp, -1), static_cast<int>(stamp))
        << "same key, same seconds";
  }
}

// The starts lie 7.5 hours apart, so the first run's reminders are all still ahead when the second
// begins; three pending ones afterwards mean that they were replaced, not added to.
TEST_F(BootTest, ASecondStartWithinADayLeavesThreeRemindersFromTheSecondStartInItsLanguage) {
  Boot({.language = "Japanese", .clock = "2024-03-05 10:00:00"});
  auto first = kits::notify::LocalNotifications::Instance().Pending();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].params.title, " 毎日の報酬！ ");

  Boot({.language = "Portuguese", .clock = "2024-03-05 17:30:00"});
  int64_t second = 0;
  ASSERT_TRUE(engine::WallClock::ParseLocal("2024-03-05 17:30:00", second));
  auto pending = kits::notify::LocalNotifications::Instance().Pending();
  ASSERT_EQ(pending.size(), 3u);
  const int64_t day = 86400;
  const char* titles[] = {" Recompensa diária！ ", " Sorteio grátis！ ", " Guerreiro heróico! "};
  for (int i = 0; i < 3; ++i) {
    // The offsets are 1, 3 and 5 days: for i = 1, 86400 * 3 = 259200 seconds. A reminder left from
    // the first start would be due 27000 seconds too early, far outside the tolerance of one
    // second.
    EXPECT_NEAR(static_cast<double>(pending[static_cast<size_t>(i)].dueUnixSeconds - second),
                static_cast<double>(day * (2 * i + 1)), 1.0)
        << i;
    EXPECT_EQ(pending[static_cast<size_t>(i)].params.title, titles[i]);
    EXPECT_EQ(pending[static_cast<size_t>(i)].params.ticker, "Come back and have fun!");
    EXPECT_EQ(pending[static_cast<size_t>(i)].params.importance, kits::notify::Importance::High);
    EXPECT_EQ(pending[static_cast<size_t>(i)].params.channelId, Application::identifier);
  }
}

TEST_F(BootTest, TheLoadingWindowHoldsTheSceneForItsBarThenLetsItIn) {
  // Without a banner the bar is simulated (about a second); with one it runs at least 5 s, so the
  // banner is seen, and the art behind it stays hidden.
  struct Case {
    kits::ads::FillMode ads;
    bool banner;
    // Measured in engine time, from starting the load to the scene's arrival; 5.1 with 0.1 accepts
    // 5.0 to 5.2 seconds.
    double seconds, tolerance;
  };
  for (const Case& c :
       {Case{kits::ads::FillMode::NoFill, false, 1.0, 0.08}, Case{kits::ads::FillMode::Fill, true, 5.1, 0.1}}) {
    SCOPED_TRACE(c.banner ? "with a banner" : "no banner");
    RunOptions o;
    o.ads = c.ads;
    Boot(o);
    UIMainController::Instance->Push(UIType::Loading);
    auto* window = dynamic_cast<LoadingGame*>(UIWindowManager::GetInstance().GetWindow(UIType::Loading));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->gameObject()->name, "Loading") << "named after its layout, no \"(Clone)\"";
    ASSERT_TRUE(window->image_SliderContent && window->tipsTxt && window->image_BigBg);
    EXPECT_EQ(window->image_BigBg->gameObject()->activeSelf(), !c.banner) << "the art shows only without a banner";
    EXPECT_EQ(window->isShowBanner, c.banner);
    EXPECT_EQ(kits::ads::AdNetwork::Instance().bannerShown(), c.banner);
    EXPECT_THAT(window->tipsTxt->text(), ::testing::StartsWith("Tips:"));

    // The -1 marks "not loaded yet"; the wait below ends once the handler has replaced it with a
    // time.
    double began = engine::Time::time(), activated = -1;
    // The handler belongs to this run's engine, and the next Boot builds a new one, so handlers do
    // not pile up over the cases.
    engine->scenes().AddSceneLoaded([&](const engine::Scene& s) {
      if (s.name == "RenderDemo") activated = engine::Time::time();
    });
    window->StartCoroutine(window->LoadScene("RenderDemo"));
    // Half a second falls inside both runs, the one of about 1 s and the one of 5.1 s, so the same
    // loose bounds on the bar fit both.
    driver->RunFor(0.5f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Start") << "held while the bar runs";
    float half = window->image_SliderContent->fillAmount();
    EXPECT_GT(half, 0.01f);
    EXPECT_LT(half, 0.9f);
    ASSERT_TRUE(driver->RunUntil([&] { return activated >= 0; }, 60 * 8));
    EXPECT_NEAR(activated - began, c.seconds, c.tolerance);
    EXPECT_FALSE(kits::ads::AdNetwork::Instance().bannerShown()) << "hidden when the window goes";
  }
}

TEST_F(BootTest, TheRatingWindowIsOfferedEveryThirdMissionUntilThePlayerRates) {
  Boot();
  LoadingOnces* boot = LoadingOnces::Instance;
  std::vector<int> offeredAfter;
  for (int mission = 1; mission <= 10; ++mission) {
    // The counter is set directly, so no mission has to be played.
    boot->InGamePlayTimes = mission;
    if (boot->IsCanShowRatePlane()) offeredAfter.push_back(mission);
    // The rating comes after the question for mission 7 has been asked, so 3 and 6 are decided
    // before it and 9 after it.
    if (mission == 7) ArchiveData::Instance().SetRateUs();
  }
  EXPECT_EQ(offeredAfter, (std::vector<int>{3, 6})) << "9 is past the rating at 7";
  // The rating was stored through ArchiveData, so this shows that the boot object has taken it
  // over into its own flag.
  EXPECT_TRUE(boot->isLocalPlayerRateUs);
}

}  // namespace
}  // namespace startup_test
