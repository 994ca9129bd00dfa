// The ad manager's contract with its callers: every callback once, with what the showing earned.
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/promotion/PromotionFixture.h"

namespace {

using game::AdIronSourcesManager;
using kits::ads::FillMode;
using testing::ElementsAre;
using testing::IsEmpty;

class AdManagerTest : public promotion_test::PromotionTest {
 protected:
  AdIronSourcesManager* StartManager(FillMode mode) {
    UseAds(mode);
    auto* go = engine::GameObject::Create("AdIronSourcesManager");
    auto* ads = go->AddComponent<AdIronSourcesManager>();
    Step(1);  // Start: the network is initialised, a banner and a video start loading
    return ads;
  }
  std::function<void(bool)> Record(std::vector<bool>& into) {
    return [&into](bool rewarded) { into.push_back(rewarded); };
  }
};

TEST_F(AdManagerTest, EveryShowingCallsItsCallbackOnceWithWhatItEarned) {
  struct Case {
    FillMode mode;
    bool waitsForALoad;  // false: no video was ever available
    std::vector<bool> atOnce, atEnd;
  };
  const std::vector<Case> cases = {
      {FillMode::NoFill, false, {false}, {false}},  // no video: false at once
      {FillMode::Close, true, {}, {false}},         // closed before the reward: false once
      {FillMode::Fill, true, {}, {true}},           // watched to the end: true once
      {FillMode::Fail, true, {}, {false}},          // the show failed: false once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kits::ads::FillModeName(c.mode));
    AdIronSourcesManager* ads = StartManager(c.mode);
    ASSERT_EQ(AdIronSourcesManager::Instance, ads);
    Seconds(0.6f);
    EXPECT_EQ(ads->IsRewardVideoLoaded(), c.waitsForALoad);
    std::vector<bool> calls;
    ads->ShowRewardVideo(Record(calls));
    EXPECT_EQ(calls, c.atOnce);
    Seconds(6);
    kits::ads::AdNetwork::Instance().CloseVideo();  // the viewer closes what is still on screen
    Seconds(2);
    EXPECT_EQ(calls, c.atEnd);
    EXPECT_FALSE(ads->rewardVideoCallBack) << "nothing waits after the decision";
    engine::Component::DestroyImmediate(ads->gameObject());
    EXPECT_EQ(AdIronSourcesManager::Instance, nullptr);
  }
}

TEST_F(AdManagerTest, ASecondShowReplacesTheFirstCallbackWhichIsNeverCalled) {
  AdIronSourcesManager* ads = StartManager(FillMode::Fill);
  Seconds(0.6f);
  std::vector<bool> first, second;
  ads->ShowRewardVideo(Record(first));
  Step(2);
  ads->ShowRewardVideo(Record(second));  // the first video still plays: none is available
  EXPECT_THAT(second, ElementsAre(false));
  Seconds(6);
  kits::ads::AdNetwork::Instance().CloseVideo();
  Seconds(1);
  EXPECT_THAT(first, IsEmpty());
  EXPECT_THAT(second, ElementsAre(false));
  // Subscribing again (the map screen does after an unlock) delivers no second time.
  ads->RewardvideoEventInit();
  Seconds(0.6f);
  std::vector<bool> third;
  ads->ShowRewardVideo(Record(third));
  Seconds(5.5f);
  EXPECT_THAT(third, ElementsAre(true));
}

TEST_F(AdManagerTest, TheFirstBannerAskFindsNoneAndStartsALoadTheNextOneShows) {
  AdIronSourcesManager* ads = StartManager(FillMode::NoFill);
  Seconds(1);
  EXPECT_FALSE(ads->isBannerLoaded);  // the start-up load found no banner
  kits::ads::AdNetwork::Instance().SetFillMode(FillMode::Fill);
  EXPECT_FALSE(ads->IsBannerLoaded()) << "the first loading window finds none and starts a load";
  EXPECT_FALSE(ads->ShowBanner());
  Seconds(0.6f);
  EXPECT_TRUE(ads->IsBannerLoaded()) << "the next loading window finds it";
  EXPECT_FALSE(kits::ads::AdNetwork::Instance().bannerShown()) << "held hidden until a window shows it";
  EXPECT_TRUE(ads->ShowBanner());
  EXPECT_TRUE(kits::ads::AdNetwork::Instance().bannerShown());
  ads->HideBanner();
  EXPECT_FALSE(kits::ads::AdNetwork::Instance().bannerShown());
  EXPECT_TRUE(engine::Log::Contains("Banner 加载成功"));
}

TEST_F(AdManagerTest, StartsTheNetworkWithTheKeyAndTheAdvertiserId) {
  AdIronSourcesManager* ads = StartManager(FillMode::Fill);
  auto& network = kits::ads::AdNetwork::Instance();
  EXPECT_TRUE(network.initialised());
  EXPECT_EQ(network.appKey(), "3b2e5a1f");
  EXPECT_EQ(ads->userId, network.GetAdvertiserId());
  EXPECT_EQ(network.userId(), ads->userId);
  EXPECT_EQ(ads->userId.size(), 36u);
}

TEST_F(AdManagerTest, BackFromTheBackgroundUprightTheGameTurnsToLandscapeASecondLater) {
  engine::DeviceProfile phone = engine::Application::device();
  phone.screenWidth = 1080;
  phone.screenHeight = 2400;
  engine::Application::SetDeviceProfile(phone);
  StartManager(FillMode::Fill);
  engine->time().timeScale = 0;
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  Seconds(0.9f);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
  Seconds(0.2f);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(engine::Log::Contains("Game Enter 一切开始"));
}

}  // namespace
