#pragma once
// Starts the real game on the shipped content, as a player's start does: scene "Loading", the
// splash, the boot object, then "Start". Each Boot() is one run of the game (its own engine) on the
// same data folder, so a test can start the game twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/runtime/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialize.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Platform.h"
#include "game/core/ResourceManager.h"
#include "game/startup/NotificationInfo.h"
#include "game/ui/UIBaseWindow.h"
#include "kits/ads/AdNetwork.h"
#include "kits/backend/BackendClient.h"
#include "support/EngineFixture.h"

namespace startup_test {

// The sign-in window's stand-in: the real one is another screen's work.
struct StartupFixtureWindow : game::UIBaseWindow {};

struct RunOptions {
  std::string language = "English";
  std::string os = "Linux 6.1.0 x86_64";
  std::string clock;                                    ///< "" = the machine's clock
  bool signInFixture = false;                           ///< package a sign-in window
  kits::ads::FillMode ads = kits::ads::FillMode::Fill;  ///< what the ad network offers (the game's --ads)
};

class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    dataDir = testing_support::MakeTempDir("boot");
    outbreak::RegisterGameRuntime();
    engine::ComponentRegistry::Instance().Register<StartupFixtureWindow>("StartupFixtureWindow");
  }
  void TearDown() override {
    End();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    engine::Log::SetEcho(true);
  }

  /// A new run of the game on the data folder, in scene "Loading"; nothing stepped yet.
  void Launch(const RunOptions& o = {}) {
    End();
    game::NotificationInfo::GetInstance().messageIndex = 0;  // one per process: a new run starts over
    engine::EngineConfig config;
    if (o.signInFixture)
      config.contentRoots.emplace_back(std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "startup" / "content");
    config.contentRoots.emplace_back(OUTBREAK_TEST_CONTENT_DIR);
    config.contentRoots.emplace_back(OUTBREAK_TEST_GENERATED_CONTENT_DIR);
    config.dataDir = dataDir;
    engine = std::make_unique<engine::Engine>(config);
    driver = std::make_unique<engine::HeadlessDriver>(*engine, 1.0f / 60.0f);
    game::ResourceManager::Instance().ClearCache();
    engine::Platform::OverrideDevice(*engine, o.language, o.os);
    if (!o.clock.empty()) {
      int64_t at = 0;
      ASSERT_TRUE(engine::WallClock::ParseLocal(o.clock, at));
      engine::WallClock::Set(at);
    }
    kits::backend::BackendSettings::Overrides offline;
    offline.offline = true;
    engine->SetService(
        std::make_unique<kits::backend::BackendClient>(*engine, kits::backend::BackendSettings::Load(offline)));
    kits::ads::AdSettings::Overrides ads;
    ads.fill = o.ads;
    engine->SetService(std::make_unique<kits::ads::AdNetwork>(*engine, kits::ads::AdSettings::Load(ads)));
    ASSERT_TRUE(engine::SceneManager::LoadScene("Loading"));
  }
  /// Launch, then frames until "Start" is the scene and the reminders are out (1 s more).
  void Boot(const RunOptions& o = {}) {
    Launch(o);
    ASSERT_TRUE(driver->RunUntil([] { return engine::SceneManager::GetActiveScene().name == "Start"; }, 120))
        << "still in " << engine::SceneManager::GetActiveScene().name;
    driver->RunFor(1.0f);
  }
  void End() {
    driver.reset();
    engine.reset();
  }

  std::filesystem::path dataDir;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::HeadlessDriver> driver;
};

}  // namespace startup_test
