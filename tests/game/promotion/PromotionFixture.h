#pragma once
// An engine on the shipped content (layouts, pictures, terms) with the game's components
// registered and an ad network that loads in half a second.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/runtime/GameRuntime.h"
#include "game/core/EventManager.h"
#include "game/online/PlayFabManager.h"
#include "kits/ads/AdNetwork.h"
#include "support/EngineFixture.h"

namespace promotion_test {

class PromotionTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {OUTBREAK_TEST_CONTENT_DIR, OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
  void SetUp() override {
    EngineTest::SetUp();
    outbreak::RegisterGameRuntime();
  }
  void TearDown() override {
    game::PlayFabManager::SetHooks({});
    game::EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
    EngineTest::TearDown();
  }
  kits::ads::AdNetwork& UseAds(kits::ads::FillMode mode) {
    kits::ads::AdSettings settings;
    settings.fill = mode;
    settings.loadSeconds = 0.5f;
    return engine->SetService(std::make_unique<kits::ads::AdNetwork>(*engine, settings));
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace promotion_test
