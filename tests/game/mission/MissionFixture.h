#pragma once
// A fresh engine with the mission fixtures first, then the game's content and its generated sounds;
// every mission component registered, a recording HUD, map 0 level 0 selected.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/runtime/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/mission/bot/MissionRun.h"
#include "game/persistence/UIMapData.h"
#include "support/EngineFixture.h"
#include "support/RecordingHud.h"

namespace mission_test {

class MissionTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    outbreak::RegisterGameRuntime();  // the mission scenes carry the HUD and the window layer too
    game::ResourceManager::Instance().ClearCache();
    auto& map = game::UIMapData::Instance();
    map.currentMap = 0;
    map.currentMapName = map.GoNameList()[0];
    map.currentMapLevel = 0;
    map.mapHeadshots = 3;
    game::UIBattleData::Instance().CurrentWeaponItem = nullptr;
  }
  void TearDown() override {
    game::ResourceManager::Instance().ClearCache();
    EngineTest::TearDown();
  }
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "mission" / "content", OUTBREAK_TEST_CONTENT_DIR,
            OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
  /// The fixture yard as a mission of map `map`, level `level`, with or without the bot.
  game::mission::MissionOptions Yard(int map = 0, int level = 0, bool bot = true, bool idle = false) {
    game::mission::MissionOptions o;
    o.map = map;
    o.level = level;
    o.bot = bot;
    o.idle = idle;
    o.scene = "MissionYard";
    return o;
  }
};

/// The same on the game's own content only: a fixture template of the same path must not stand in
/// for a shipped one.
class ShippedMissionTest : public MissionTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {OUTBREAK_TEST_CONTENT_DIR, OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
};

}  // namespace mission_test
