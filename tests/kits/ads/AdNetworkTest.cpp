// The ad network against the shipped house-ad layouts: what each fill mode delivers, in which
// order, what the viewer sees, and the banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runtime/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/image/Texture.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "kits/ads/AdNetwork.h"
#include "support/EngineFixture.h"

namespace {

using kits::ads::AdNetwork;
using kits::ads::FillMode;

// Drives one ad network through a stepped engine and records what it reports. Start installs the
// network as an engine service with a known creative, a half-second load time and a listener that
// appends one word per notification to events, then initialises it. Tests advance time with
// Seconds, act as the viewer, and compare events or the text that Shown reads from the overlay.
// Notifications arrive in later frames, so a test has to step at least once between an action and
// its check. The last test needs no engine and checks how settings are parsed.
class AdNetworkTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {OUTBREAK_TEST_CONTENT_DIR, OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
  void SetUp() override {
    EngineTest::SetUp();
    outbreak::RegisterGameRuntime();  // the shipped layouts use the game's UI components
  }

  AdNetwork& Start(FillMode mode) {
    kits::ads::AdSettings settings;
    settings.fill = mode;
    // Half a second is 30 frames. The tests wait 0.6 s, or 36 frames, for a load, which leaves six
    // frames of slack.
    settings.loadSeconds = 0.5f;
    auto& ads = engine->SetService(std::make_unique<AdNetwork>(*engine, settings));
    // The source and the listener are both in place before Init, so nothing the network does after
    // starting can miss them.
    ads.SetCreativeSource([] {
      auto picture = std::make_shared<engine::Texture2D>(64, 36);
      return std::vector<kits::ads::Creative>{{"Rust Harbor", "com.example.rust", picture, "market://details?id=x"}};
    });
    ads.SetRewardedVideoListener({
        .opened = [this] { events.push_back("opened"); },
        .started = [this] { events.push_back("started"); },
        .ended = [this] { events.push_back("ended"); },
        .rewarded = [this](const kits::ads::Placement&) { events.push_back("rewarded"); },
        .closed = [this] { events.push_back("closed"); },
        .showFailed = [this](const kits::ads::AdError&) { events.push_back("failed"); },
        .availabilityChanged = [this](bool on) { events.push_back(on ? "available" : "unavailable"); },
        .clicked = [this](const kits::ads::Placement&) { events.push_back("clicked"); },
    });
    ads.Init("3b2e5a1f");
    return ads;
  }
  // Counts 60 frames to the second and rounds to the nearest frame, so float error cannot lose
  // one: 0.6 s gives 36 frames and 4.2 s gives 252.
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
  // Returns a marker instead of failing when something is absent: "<no video>" if the overlay root
  // does not exist, "<no text>" if the named part is missing or has no Text. A failed comparison
  // then says which of the two happened.
  std::string Shown(const char* name) {
    engine::GameObject* found = engine::GameObject::Find(std::string("HouseAdVideo/") + name);
    if (!found) {
      // The parts sit at some depth below the root.
      auto* root = engine::GameObject::Find("HouseAdVideo");
      if (!root) return "<no video>";
      // Depth-first search with an explicit stack. The last child pushed is visited first, so if
      // two parts share a name the later sibling's branch wins.
      std::vector<engine::Transform*> todo{root->transform()};
      while (!todo.empty() && !found) {
        auto* t = todo.back();
        todo.pop_back();
        if (t->gameObject()->name == name) found = t->gameObject();
        for (auto* c : t->children()) todo.push_back(c);
      }
    }
    auto* text = found ? found->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->text() : "<no text>";
  }

  std::vector<std::string> events;
};

// The same network runs through all the cases, so each one also proves that the showing before it
// left the network able to load and show again.
TEST_F(AdNetworkTest, EachFillModeDeliversItsNotificationsInOrder) {
  struct Case {
    FillMode mode;
    float watch;        // seconds the video is on screen
    bool viewerCloses;  // then the viewer presses close
    std::vector<std::string> expected;
  };
  // The reward takes the default 5 s. Watching for 6 s therefore passes it and yields "ended" and
  // "rewarded", while closing at 2 s yields neither. Close mode ends the video without a press,
  // and Fail mode never opens it. In all four, "unavailable" comes first because the showing uses
  // up the loaded video.
  const std::vector<Case> cases = {
      {FillMode::Fill, 6.0f, true, {"unavailable", "opened", "started", "ended", "rewarded", "closed"}},
      {FillMode::Fill, 2.0f, true, {"unavailable", "opened", "started", "closed"}},
      {FillMode::Close, 1.6f, false, {"unavailable", "opened", "started", "closed"}},
      {FillMode::Fail, 0.1f, false, {"unavailable", "failed"}},
  };
  AdNetwork& ads = Start(FillMode::Fill);
  for (const Case& c : cases) {
    SCOPED_TRACE(kits::ads::FillModeName(c.mode) + std::string(" on screen ") + std::to_string(c.watch) + " s");
    ads.SetFillMode(c.mode);
    Seconds(0.6f);
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    // Drops the "available" from loading, so that the comparison covers this showing alone.
    events.clear();
    ads.ShowRewardedVideo();
    EXPECT_TRUE(events.empty()) << "notifications come in a later frame, never inside the call";
    Seconds(c.watch);
    if (c.viewerCloses) ads.CloseVideo();
    // Twelve frames let the closing notifications arrive but stay short of the 30-frame load, so
    // the next "available" cannot slip into the list compared here.
    Seconds(0.2f);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(ads.videoShowing());
    EXPECT_EQ(engine::GameObject::Find("HouseAdVideo"), nullptr) << "the overlay goes with the showing";
    events.clear();
    Seconds(0.6f);
    EXPECT_EQ(events, std::vector<std::string>{"available"}) << "the next video loads after a showing";
  }
}

TEST_F(AdNetworkTest, NoFillNeverOffersAVideoOrABanner) {
  AdNetwork& ads = Start(FillMode::NoFill);
  std::vector<std::string> banner;
  ads.SetBannerListener({.loaded = [&] { banner.push_back("loaded"); },
                         .loadFailed = [&](const kits::ads::AdError&) { banner.push_back("failed"); }});
  ads.LoadBanner(kits::ads::BannerSize::Rectangle, kits::ads::BannerPosition::Top);
  // Six times the load time, so a video or banner that was merely slow would have turned up by
  // now.
  Seconds(3);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  ads.ShowRewardedVideo();
  Step(2);
  // There is no "unavailable" before the failure, because availability never changed from its
  // initial state.
  EXPECT_EQ(events, std::vector<std::string>{"failed"});
  EXPECT_EQ(banner, std::vector<std::string>{"failed"});
  EXPECT_FALSE(ads.bannerLoaded());
}

TEST_F(AdNetworkTest, TheViewerSeesTheGameAndACountdownOnTheUnscaledClock) {
  AdNetwork& ads = Start(FillMode::Fill);
  Seconds(0.6f);
  engine->time().timeScale = 0;  // a paused mission: the video still plays out
  ads.ShowRewardedVideo();
  // The overlay is looked up only after a frame has run, since showing takes effect later than the
  // call.
  Step(1);
  EXPECT_EQ(Shown("Text_GameName"), "Rust Harbor");
  EXPECT_EQ(Shown("Text_Countdown"), "Reward in 5 s");
  Seconds(1.0f);
  // The countdown rounds up. After 61 frames about 3.98 s remain, which reads as 4, just as the
  // first frame's 4.98 s read as 5.
  EXPECT_EQ(Shown("Text_Countdown"), "Reward in 4 s");
  // Brings the total to 313 frames, about 5.2 s, just past the reward.
  Seconds(4.2f);
  EXPECT_EQ(Shown("Text_Countdown"), "Reward earned!");
  EXPECT_TRUE(ads.videoShowing()) << "the viewer closes it";

  // The install button opens the game's store page and counts as a click.
  auto* install = engine::GameObject::Find("HouseAdVideo")->transform();
  engine::ui::Button* button = nullptr;
  for (auto* b : install->gameObject()->GetComponentsInChildren<engine::ui::Button>())
    if (b->gameObject()->name == AdNetwork::kVideoInstall) button = b;
  ASSERT_NE(button, nullptr);
  button->Press();
  // The click is reported in a later frame, like the other notifications.
  Step(1);
  EXPECT_EQ(engine::Application::openedUrls().back(), "market://details?id=x");
  // Looks for the click anywhere in the list, since the notifications of the showing itself are in
  // there too.
  EXPECT_NE(std::find(events.begin(), events.end(), "clicked"), events.end());
}

TEST_F(AdNetworkTest, TheBannerLoadsHiddenAndShowsOnlyWhenAsked) {
  AdNetwork& ads = Start(FillMode::Fill);
  int loaded = 0;
  ads.SetBannerListener({.loaded = [&] { ++loaded; }});
  ads.LoadBanner(kits::ads::BannerSize::Rectangle, kits::ads::BannerPosition::Top);
  ads.LoadBanner(kits::ads::BannerSize::Rectangle, kits::ads::BannerPosition::Top);  // joins the one in flight
  EXPECT_FALSE(ads.bannerLoaded());
  Seconds(0.6f);
  // Two load calls but one notification: the second call neither restarts the load nor reports
  // separately.
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(ads.bannerLoaded());
  // Loading and showing are separate states, and a finished load must not put the banner on screen
  // by itself.
  EXPECT_FALSE(ads.bannerShown());
  ads.DisplayBanner();
  EXPECT_TRUE(ads.bannerShown());
  ads.HideBanner();
  EXPECT_FALSE(ads.bannerShown());
}

TEST(AdSettingsTest, FillModesParseAndBadOverridesAreIgnored) {
  FillMode mode = FillMode::Fill;
  for (auto [text, want] : std::vector<std::pair<const char*, FillMode>>{{"fill", FillMode::Fill},
                                                                         {"nofill", FillMode::NoFill},
                                                                         {"close", FillMode::Close},
                                                                         {"fail", FillMode::Fail}}) {
    ASSERT_TRUE(kits::ads::ParseFillMode(text, mode)) << text;
    EXPECT_EQ(mode, want);
  }
  // Names match by exact case, and text that is no mode name is refused.
  EXPECT_FALSE(kits::ads::ParseFillMode("Fill", mode));
  EXPECT_FALSE(kits::ads::ParseFillMode("", mode));
  kits::ads::AdSettings::Overrides o;
  o.appKey = "not a key!";
  o.rewardSeconds = -1.0f;
  auto s = kits::ads::AdSettings::Load(o);
  // Each bad override is dropped by itself and the default stays: the key with spaces and "!" is
  // refused, and -1 s leaves the reward at 5 s.
  EXPECT_EQ(s.appKey, "3b2e5a1f");
  EXPECT_EQ(s.rewardSeconds, 5.0f);
}

}  // namespace
