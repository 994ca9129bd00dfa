// The promotion views and the rating window on the real game: booted from scene "Loading" on the
// shipped content, windows opened the way the screens open them.
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameUtility.h"
#include "game/online/PlayFabManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/promotion/AdHighlyRecommented.h"
#include "game/promotion/AdsPromotionIcon.h"
#include "game/promotion/BlingGif.h"
#include "game/promotion/MoreGamePlane.h"
#include "game/promotion/PromotionGameManager.h"
#include "game/promotion/RatePlane.h"
#include "game/startup/BootFixture.h"
#include "game/startup/LoadingOnces.h"
#include "game/ui/GameUIRoot.h"
#include "game/ui/UIGameController.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowManager.h"

namespace {

using game::PromotionGameManager;
using game::UIType;
using testing::ElementsAre;

// Boots the real game for every test and checks the promotion views through their own fields and
// the list of opened links. Boot() comes first in each test because Catalogue(), the driver and
// the controllers' Instance pointers are used with no further setup. After that PlaceInMainScreen
// adds a view to the menu, or EnterMission changes to a mission scene, and Press clicks a button
// and steps a frame so that the outcome can be read at once. Tests that need a picture on the
// corner icon or the pop-up load the local catalogue themselves, since the fixture's client is
// offline.
class ViewsTest : public startup_test::BootTest {
 protected:
  PromotionGameManager& Catalogue() { return *PromotionGameManager::Instance; }
  /// One of our templates, placed in the main screen as the menu places it.
  engine::GameObject* PlaceInMainScreen(const char* path) {
    // A wrong path or a call before "UIMain" exists gives null here instead of a crash, and the
    // caller has to check for it.
    auto tpl = engine::Resources::Load<engine::Template>(path);
    engine::GameObject* main = engine::GameObject::Find("UIMain");
    return tpl && main ? engine::Instantiate(*tpl, main->transform()) : nullptr;
  }
  void Press(engine::GameObject* root, const char* name) {
    auto* b = game::GameUtility::FindDeepChild<engine::ui::Button>(root->transform(), name);
    // A failed ASSERT leaves Press but not the calling test, which goes on to its next line; the
    // streamed name tells which button was missing.
    ASSERT_NE(b, nullptr) << name;
    b->Press();
    // One frame lets the windows react to the click before the caller looks at them.
    driver->Step(1);
  }
  /// The mission scene of map 1 with its window controller (added here while the scene has none yet,
  /// as the mission scenes will carry it: a controller over the one window layer "UIRootMain").
  void EnterMission() {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Scene12"));
    driver->Step(3);
    if (!game::UIGameController::Instance) {
      // The layer named kRootName gets its components and its parent first, and the
      // UIGameController component is added last, so the layer is complete by the time the
      // controller starts.
      engine::GameObject* controller = engine::GameObject::Create("UIGameController");
      engine::GameObject* root = engine::GameObject::Create(game::UIGameController::kRootName);
      root->AddComponent<engine::ui::RectTransform>();
      root->AddComponent<engine::ui::Canvas>();
      root->AddComponent<game::GameUIRoot>();
      root->transform()->SetParent(controller->transform(), false);
      controller->AddComponent<game::UIGameController>();
      driver->Step(1);
    }
    // Tests dereference Instance right after this call, so a missing controller is reported here,
    // next to its cause.
    ASSERT_NE(game::UIGameController::Instance, nullptr);
  }
};

TEST_F(ViewsTest, TheCornerIconStaysHiddenUntilAPictureArrivesThenGrowsSparklesAndRotates) {
  Boot();
  // The main screen carries the corner icon.
  engine::Transform* shipped =
      game::GameUtility::FindDeepChild(engine::GameObject::Find("UIMain")->transform(), "AdsPromotionIcon");
  engine::GameObject* go = shipped ? shipped->gameObject() : nullptr;
  ASSERT_NE(go, nullptr);
  auto* icon = go->GetComponent<game::AdsPromotionIcon>();
  driver->Step(2);
  // Hidden means three separate switches: the icon's graphic and its button are disabled, while
  // the ads image has its whole object inactive. Each is checked, because one left on would show a
  // blank icon or take clicks.
  EXPECT_FALSE(icon->iconImage->enabled()) << "nothing to show yet";
  EXPECT_FALSE(icon->image_Ads->gameObject()->activeSelf());
  EXPECT_FALSE(icon->iconBtn->enabled());
  ASSERT_NE(game::BlingGif::instance, nullptr);
  EXPECT_FALSE(game::BlingGif::instance->blingImage->enabled());

  Catalogue().LocalLoadJsonData();  // the first pictures come in
  driver->Step(1);
  ASSERT_TRUE(icon->adsMessageItem);
  EXPECT_EQ(icon->adsMessageItem->gameName, "Rust Harbor Defenders");
  EXPECT_TRUE(icon->iconImage->enabled());
  EXPECT_TRUE(icon->image_Ads->gameObject()->activeSelf());
  // Just one frame has passed since the data came in, so the scale is still close to its start;
  // checked much later, this would fail.
  EXPECT_LT(go->transform()->localScale().x, 0.5f) << "it grows in from 0.3";
  driver->RunFor(0.6f);
  EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 0.01f);
  EXPECT_TRUE(game::BlingGif::instance->isBlingBling);
  EXPECT_TRUE(game::BlingGif::instance->blingImage->enabled());

  // About 0.6 s have gone by since the first picture, so this ends near 15.6 s: past the first
  // change and well before a second one at 30 s.
  driver->RunFor(15.0f);
  EXPECT_EQ(icon->adsMessageItem->gameName, "Skyline Drift") << "the next game 15 s later";
  icon->iconBtn->Press();
  // In the encoded referrer %3D stands for "=" and %26 for "&", so it reads as a utm_source
  // followed by utm_medium=Common. The prefix match leaves open what may come after it.
  EXPECT_THAT(engine::Application::openedUrls().back(),
              testing::StartsWith("market://details?id=com.brassmoor.skylinedrift&referrer=utm_source%3D"
                                  "com.brassmoor.outbreak%26utm_medium%3DCommon"));
}

TEST_F(ViewsTest, TheMoreGamesWindowFillsFromTheShippedCopyAndReusesItsRowsInBothScenes) {
  Boot();
  auto* menu = game::UIMainController::Instance;
  // HttpPush belongs with GetCurrentHTTPUIType, which is asked after the close below; the mission
  // part uses Push with GetCurrentUIType instead.
  menu->HttpPush(UIType::MoreGame);
  driver->Step(2);
  // This pointer is used again after the window is closed and reopened, so closing must keep the
  // window alive. After the scene change the static is read afresh, as the menu's window belongs
  // to the scene left behind.
  auto* window = game::MoreGamePlane::Insatance;
  ASSERT_NE(window, nullptr);
  // Reads the list anew at each call and skips null or inactive rows, so spare rows kept for reuse
  // don't count as games on show.
  auto activeRows = [&] {
    std::vector<std::string> names;
    for (const auto& row : window->moreGameItemList)
      if (row && row->gameObject()->activeSelf()) names.push_back(row->gameNameTxt->text());
    return names;
  };
  EXPECT_THAT(activeRows(), ElementsAre("Rust Harbor Defenders", "Skyline Drift", "Hollow Pines"));
  EXPECT_FALSE(window->loadingTips->activeSelf());
  Press(window->gameObject(), "Button_Close");
  EXPECT_EQ(menu->GetCurrentHTTPUIType(), UIType::UnKnown);

  menu->HttpPush(UIType::MoreGame);
  driver->Step(2);
  // Had the second opening appended its rows, the list would hold 6 here.
  EXPECT_EQ(window->moreGameItemList.size(), 3u) << "rows are reused, not added again";
  EXPECT_THAT(activeRows(), ElementsAre("Rust Harbor Defenders", "Skyline Drift", "Hollow Pines"));
  // Row 1 is the second game. Its link carries no referrer, unlike the corner icon's, so the whole
  // string is compared.
  window->moreGameItemList[1]->installBtn->Press();
  EXPECT_EQ(engine::Application::openedUrls().back(), "market://details?id=com.brassmoor.skylinedrift");
  Press(window->gameObject(), "Button_MoreGames");
  EXPECT_EQ(engine::Application::openedUrls().back(), "market://search?q=pub:Brassmoor");

  // Over a mission it goes on the mission's stack and closes from there.
  EnterMission();
  game::UIGameController::Instance->Push(UIType::MoreGame);
  driver->Step(2);
  ASSERT_NE(game::MoreGamePlane::Insatance, nullptr);
  EXPECT_THAT(game::MoreGamePlane::Insatance->moreGameItemList.size(), 3u);
  Press(game::MoreGamePlane::Insatance->gameObject(), "Button_Close");
  EXPECT_EQ(game::UIGameController::Instance->GetCurrentUIType(), UIType::UnKnown);
}

TEST_F(ViewsTest, TheFeaturedPopUpOpensAfterEverySecondMissionAndOpensTheStorePage) {
  Boot();
  // Without this load the pop-up has no game to choose and stays closed even when forced, as the
  // offline test shows.
  Catalogue().LoadAndCheckLocalJsonTxt(game::PromotionType::Highly);
  // The interval is pinned so that the missions expected below don't depend on a value from the
  // backend.
  game::PlayFabManager::instance->showInterval = 2;
  engine::GameObject* go = PlaceInMainScreen("UIInterface/Promotion/AdHighlyRecommented");
  ASSERT_NE(go, nullptr);
  auto* popup = go->GetComponent<game::AdHighlyRecommented>();
  auto* boot = game::LoadingOnces::Instance;
  std::vector<int> openedAfter;
  // The count reaches 1 after the first mission, which is too few, and 2 after the second, which
  // opens the pop-up and starts the count over. Mission 3 is 1 again, which gives 2, 4 and 6.
  for (int mission = 1; mission <= 6; ++mission) {
    ++boot->alreadyPlayTimes_AdHighly;             // the settlement counts the mission
    popup->CheckIsShowAdHighlyRecommented(false);  // the main menu on the way back
    if (popup->recommentedSonTrans->gameObject()->activeSelf()) openedAfter.push_back(mission);
    // Closed at the end of each round, so a pop-up opened by mission 2 can't be taken for one
    // opened by mission 3.
    popup->HideAdHighlyRecommented();
  }
  EXPECT_THAT(openedAfter, ElementsAre(2, 4, 6));
  EXPECT_EQ(boot->alreadyPlayTimes_AdHighly, 0);

  // The count is 0 and the interval 2, so it is the argument true that opens the pop-up here.
  popup->CheckIsShowAdHighlyRecommented(true);  // the first visit of a run: no count asked
  ASSERT_TRUE(popup->recommentedSonTrans->gameObject()->activeSelf());
  ASSERT_TRUE(popup->adhrm);
  EXPECT_EQ(popup->recommentedImg->texture().get(), popup->adhrm->highlyGameIconTexture.get());
  driver->RunFor(0.25f);
  EXPECT_LT(popup->animationLayerTrans->localScale().x, 0.999f) << "the picture pulses";
  Press(go, "Button_DownLoad");
  EXPECT_FALSE(popup->recommentedSonTrans->gameObject()->activeSelf());
  // The featured game is drawn by weight, so the expected package is read from adhrm, the entry on
  // show, and not written out.
  EXPECT_THAT(engine::Application::openedUrls().back(),
              testing::StartsWith("market://details?id=" + popup->adhrm->highlyGamePackageId + "&referrer="));
  EXPECT_THAT(engine::Application::openedUrls().back(), testing::HasSubstr("utm_medium%3DHighly"));
}

TEST_F(ViewsTest, WeightsDecideHowOftenEachFeaturedGameShows) {
  Boot();
  engine::GameObject* go = PlaceInMainScreen("UIInterface/Promotion/AdHighlyRecommented");
  auto* popup = go->GetComponent<game::AdHighlyRecommented>();
  // A fixed seed makes the same draws on each run, so the shares below can't fail by chance now
  // and then.
  popup->SeedRandom(7);
  auto entry = [](int weight) {
    auto e = std::make_shared<game::HighlyPromotionGameInfo>();
    e->showWeight = weight;
    return e;
  };
  // The weights add up to 10, so the expected shares are 1/10, 3/10 and 6/10.
  const std::vector<game::HighlyPromotionGameInfoPtr> three = {entry(1), entry(3), entry(6)};
  std::vector<int> count(3);
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) ++count[static_cast<size_t>(popup->GetShowIndex(three))];
  // With 20000 draws the standard deviation of a share is at most about 0.0035, so 0.015 leaves
  // more than four of them as room.
  EXPECT_NEAR(count[0] / double(draws), 0.10, 0.015);
  EXPECT_NEAR(count[1] / double(draws), 0.30, 0.015);
  EXPECT_NEAR(count[2] / double(draws), 0.60, 0.015);
  // Only the first eight take part: a draw that falls on the ninth shows the first.
  std::vector<game::HighlyPromotionGameInfoPtr> nine(8, entry(0));
  nine.push_back(entry(5));
  EXPECT_EQ(popup->GetShowIndex(nine), 0);
}

TEST_F(ViewsTest, TheRatingWindowRecordsWhatThePlayerChoseAndOpensTheRightLink) {
  struct Case {
    std::vector<int> stars;  // star buttons pressed, in order
    const char* press;       // then this button
    bool rated;
    std::string url;  // the last link opened ("" = none)
    bool closes;
  };
  const std::vector<Case> cases = {
      {{5, 2}, "Button_RateUs", true, "", true},    // 5 then 2 stars: rated, no store page
      {{}, "Button_RateUs", false, "", true},       // no star: closes, records nothing
      {{4}, "Button_SendEmail", false, "", false},  // 4 stars: the mail button does nothing
      {{5}, "Button_RateUs", true, "market://details?id=com.brassmoor.outbreak", true},
      {{2}, "Button_SendEmail", false, "mailto:support%40brassmoor.example?subject=My%20Subject&body=My%20Body", true},
      {{3}, "Button_Close", false, "", true},
  };
  for (const Case& c : cases) {
    // The number in the trace is how many star buttons were pressed, not the rating: {5, 2} gives
    // 2 and {4} gives 1.
    SCOPED_TRACE(std::string(c.press) + " after " + std::to_string(c.stars.size()) + " stars");
    Boot();
    EnterMission();
    auto* mission = game::UIGameController::Instance;
    mission->Push(UIType::RatePlane);
    driver->Step(2);
    auto* rate = game::RatePlane::Instance;
    ASSERT_NE(rate, nullptr);
    ASSERT_EQ(rate->starList.size(), 5u);
    // Button names count from 1 and starList from 0, so "Button_Star2" belongs to starList[1].
    for (int star : c.stars) Press(rate->gameObject(), ("Button_Star" + std::to_string(star)).c_str());
    if (!c.stars.empty()) {
      // The last press decides. After 5 and then 2, starList[1] is filled and starList[4], filled
      // by the first press, has to be empty again.
      EXPECT_EQ(rate->starList[static_cast<size_t>(c.stars.back() - 1)]->sprite()->name, "Star");
      if (c.stars.back() < 5) {
        EXPECT_EQ(rate->starList[4]->sprite()->name, "Star_Empty");
      }
      EXPECT_FALSE(rate->textTips->gameObject()->activeSelf());
    }
    // Taken right before the press, so "no link" is proved by an unchanged count even when the
    // list already holds older links.
    const size_t opened = engine::Application::openedUrls().size();
    Press(rate->gameObject(), c.press);
    EXPECT_EQ(game::ArchiveData::Instance().GetRateUs(), c.rated);
    if (c.url.empty()) {
      EXPECT_EQ(engine::Application::openedUrls().size(), opened);
    } else {
      EXPECT_EQ(engine::Application::openedUrls().back(), c.url);
    }
    EXPECT_EQ(mission->GetCurrentUIType() == UIType::UnKnown, c.closes);
    // Clears the recorded rating between cases: the first row ends rated, and the second expects
    // no rating.
    engine::PlayerPrefs::DeleteAll();
  }
}

TEST_F(ViewsTest, OfflineThereAreNoPromotionsAndNothingWaitsForThem) {
  Boot();  // the fixture's backend client is offline
  driver->RunFor(3.0f);
  EXPECT_TRUE(Catalogue().CommonPromotionGameInfoList().empty());
  EXPECT_TRUE(Catalogue().HighlyPromotionGameInfoList().empty());
  EXPECT_FALSE(game::PlayFabManager::instance->isHighlyRecommentedDataAlreadyDownload);
  engine::GameObject* go = PlaceInMainScreen("UIInterface/Promotion/AdHighlyRecommented");
  // Passing true skips the mission count, so what keeps the pop-up closed is the empty list.
  go->GetComponent<game::AdHighlyRecommented>()->CheckIsShowAdHighlyRecommented(true);
  EXPECT_FALSE(go->GetComponent<game::AdHighlyRecommented>()->recommentedSonTrans->gameObject()->activeSelf());
  // The game goes on: a mission loads and runs.
  EnterMission();
  const int64_t frame = engine::Time::frameCount();
  driver->RunFor(2.0f);
  // Two seconds at 60 frames a second make 120 frames; 119 allows for one lost to rounding.
  EXPECT_GE(engine::Time::frameCount() - frame, 119);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Scene12");
}

}  // namespace
