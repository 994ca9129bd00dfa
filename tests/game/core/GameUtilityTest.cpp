/*
 * Covers the game's general helpers: finding objects by name in a hierarchy, delayed calls,
 * floating messages, copying a texture into a sprite, and converting time stamps to local time.
 * Most tests run on the engine fixture, with content from the tables fixture directory and a fake
 * message display. The missing-template test builds its own engine, and the time tests need none
 * but switch the process's time zone while they run.
 */
#include "game/core/GameUtility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/core/Serialize.h"
#include "game/core/ResourceManager.h"
#include "game/core/TipsDisplay.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using engine::GameObject;

class Marker : public engine::MonoBehaviour {};

class FakeTips : public TipsDisplay {
 public:
  // Static because the utility creates the display itself and the test holds no pointer to it. It
  // therefore outlives a test, and SetUp has to clear it.
  static inline std::vector<std::pair<std::string, float>> shown;
  void ShowTips(const std::string& content, float waittingTime) override { shown.emplace_back(content, waittingTime); }
};

class GameUtilityTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "game" / "tables"};
  }
  void SetUp() override {
    EngineTest::SetUp();
    RegisterCoreComponents();
    // Registered by name so that loaded content can ask for this component.
    engine::ComponentRegistry::Instance().Register<FakeTips>("FakeTips");
    FakeTips::shown.clear();
  }
  static GameObject* Child(GameObject* parent, const std::string& name) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
};

TEST_F(GameUtilityTest, FindDeepChildSearchesDepthFirstAfterTheDirectLookup) {
  auto* root = GameObject::Create("Window");
  auto* panelA = Child(root, "PanelA");
  auto* panelB = Child(root, "PanelB");
  // Neither btn_Close is a direct child of the window, so the order of the panels decides: PanelA
  // is searched first.
  auto* first = Child(panelA, "btn_Close");
  Child(panelB, "btn_Close");
  auto* deep = Child(Child(panelB, "Inner"), "tx_Gold");
  auto* direct = Child(root, "tx_Gold");  // a direct child wins over a deeper one found earlier

  Transform* t = root->transform();
  EXPECT_EQ(GameUtility::FindDeepChild(t, "btn_Close"), first->transform());
  EXPECT_EQ(GameUtility::FindDeepChild(t, "tx_Gold"), direct->transform());
  EXPECT_EQ(GameUtility::FindDeepChild(panelB->transform(), "tx_Gold"), deep->transform());
  // A name with a slash is followed as a path of children.
  EXPECT_EQ(GameUtility::FindDeepChild(t, "PanelB/Inner"), deep->transform()->parent());
  EXPECT_EQ(GameUtility::FindDeepChild(t, "Missing"), nullptr);
  EXPECT_EQ(GameUtility::FindDeepChild(nullptr, "tx_Gold"), nullptr);

  first->AddComponent<Marker>();
  EXPECT_EQ(GameUtility::FindDeepChild<Marker>(t, "btn_Close"), first->GetComponent<Marker>());
  EXPECT_EQ(GameUtility::FindDeepChild<Marker>(t, "tx_Gold"), nullptr);  // found, but without the component
  EXPECT_EQ(GameUtility::FindDeepChild<Marker>(t, "Missing"), nullptr);
}

TEST_F(GameUtilityTest, TheInstanceLivesWithItsComponent) {
  auto* host = GameObject::Create("Boot");
  auto* utility = host->AddComponent<GameUtility>();
  EXPECT_EQ(GameUtility::GetInstance(), utility);
  // The pointer must be null afterwards, so that later callers do not reach a destroyed component.
  engine::Component::DestroyImmediate(host);
  EXPECT_EQ(GameUtility::GetInstance(), nullptr);
}

TEST_F(GameUtilityTest, DelayTimeDropsInGameCallsOnceTheMissionIsLeft) {
  auto* utility = GameObject::Create("Boot")->AddComponent<GameUtility>();
  // An object with this name is what marks a running mission; the calls flagged true depend on it.
  auto* mission = GameObject::Create(GameUtility::kMissionObjectName);
  std::vector<std::string> calls;
  utility->DelayTime(
      1.0f, [&] { calls.push_back("menu"); }, false);
  utility->DelayTime(
      1.0f, [&] { calls.push_back("in game, left"); }, true);
  utility->DelayTime(
      0.5f, [&] { calls.push_back("in game, still there"); }, true);
  // An empty callback falls due at 0.1 s and must pass without effect.
  utility->DelayTime(0.1f, nullptr, true);

  driver->RunFor(0.4f);
  EXPECT_TRUE(calls.empty());
  driver->RunFor(0.2f);
  EXPECT_THAT(calls, ::testing::ElementsAre("in game, still there"));
  // About 0.6 s have passed, so both 1.0 s calls are still pending. By 1.2 s the menu call has run
  // and the in-game one has been dropped.
  engine::Component::Destroy(mission);  // back to the menu
  driver->RunFor(0.6f);
  EXPECT_THAT(calls, ::testing::ElementsAre("in game, still there", "menu"));
}

TEST_F(GameUtilityTest, FloatingMessagesShowForTwoSeconds) {
  auto* utility = GameObject::Create("Boot")->AddComponent<GameUtility>();
  utility->CreateDoMoveTips("You Got 1000Coins");
  EXPECT_THAT(FakeTips::shown, ::testing::ElementsAre(std::make_pair(std::string("You Got 1000Coins"), 2.0f)));
  EXPECT_NE(GameObject::Find("Tips"), nullptr);
}

TEST_F(GameUtilityTest, TextureToSpriteMakesAnOpaqueCopyCoveringTheWholePicture) {
  engine::Texture2D source(3, 2);
  // A quarter-opaque red pixel: the copy has to keep the colour but raise alpha from 0.25 to 1.
  source.SetPixel(1, 1, engine::Color{1.0f, 0.0f, 0.0f, 0.25f});
  auto sprite = GameUtility::TextureToSprite(&source);
  ASSERT_TRUE(sprite);
  ASSERT_TRUE(sprite->texture);
  // The sprite has its own texture instead of pointing to the caller's, which here lives on the
  // stack.
  EXPECT_NE(sprite->texture.get(), &source);
  EXPECT_EQ(sprite->texture->width(), 3);
  EXPECT_EQ(sprite->texture->height(), 2);
  EXPECT_FLOAT_EQ(sprite->width, 3);
  EXPECT_FLOAT_EQ(sprite->height, 2);
  EXPECT_FLOAT_EQ(sprite->texture->GetPixel(1, 1).r, 1.0f);
  EXPECT_FLOAT_EQ(sprite->texture->GetPixel(1, 1).a, 1.0f);
  EXPECT_FLOAT_EQ(sprite->texture->GetPixel(0, 0).a, 1.0f);
  EXPECT_EQ(GameUtility::TextureToSprite(nullptr), nullptr);
}

TEST(GameUtilityPlainTest, AMissingFloatingMessageTemplateIsLogged) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  auto dir = testing_support::MakeTempDir("tips");
  {
    engine::EngineConfig config;
    // The fresh directory has no message template, so loading it fails. The inner scope ends the
    // engine before the directory is deleted.
    config.dataDir = dir;
    engine::Engine engine(config);
    auto* utility = GameObject::Create("Boot")->AddComponent<GameUtility>();
    utility->CreateDoMoveTips("hello");
    EXPECT_TRUE(engine::Log::Contains("UIInterface/Common/Tips", engine::LogLevel::Error));
  }
  std::filesystem::remove_all(dir);
  engine::Log::SetEcho(true);
}

/// Sets TZ for one test and puts the previous zone back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The text is copied because setenv may invalidate the pointer from getenv. An empty optional
    // means TZ was not set, which differs from set but empty.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // The C library takes over a changed TZ for its local time functions here.
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(TimeStampTest, StampsConvertToLocalTimeAndBack) {
  // Central European time with summer time, written as a rule so no zone database is needed.
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    int64_t stamp;
    const char* local;
  };
  const Case cases[] = {
      {0, "1970-01-01 01:00:00"},
      {1720000000, "2024-07-03 11:46:40"},  // summer time: UTC+2
      {1735689599, "2025-01-01 00:59:59"},  // winter time: UTC+1
      {1711846799, "2024-03-31 01:59:59"},  // the second before clocks go forward
      {1711846800, "2024-03-31 03:00:00"},
      {1729987200, "2024-10-27 02:00:00"},  // the repeated hour, first time (summer time)
      {1729990800, "2024-10-27 02:00:00"},  // and second time (winter time)
  };
  for (const auto& c : cases) {
    DateTime local = GameUtility::TimeStampToDateTime(c.stamp);
    EXPECT_EQ(local.ToString(), c.local) << c.stamp;
    // The two 02:00:00 rows print alike but must give stamps 3600 seconds apart, so a DateTime has
    // to carry more than its printed text.
    EXPECT_EQ(GameUtility::ConvertDateTimeInt(local), c.stamp) << c.stamp;
  }
  EXPECT_EQ(GameUtility::TimeStampToDateTime(1720000000).Day, 3);
  // Walks almost 28 hours across the spring clock change, which lies 46800 seconds after the
  // start. The step of 997 does not divide an hour, so minutes and seconds vary too.
  for (int64_t s = 1711800000; s < 1711900000; s += 997)
    ASSERT_EQ(GameUtility::ConvertDateTimeInt(GameUtility::TimeStampToDateTime(s)), s);
}

}  // namespace
}  // namespace game
