#pragma once
// A fresh engine per test: content from the test fixtures, saves in a temporary folder,
// the log recorded quietly so tests can read errors back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"

namespace testing_support {

/// The screen a headless run reports (Screen::width / height) [px].
inline void SetScreenSize(int width, int height) {
  engine::DeviceProfile d = engine::Application::device();
  d.screenWidth = width;
  d.screenHeight = height;
  engine::Application::SetDeviceProfile(d);
}

inline std::filesystem::path MakeTempDir(const std::string& tag) {
  std::random_device rd;
  auto dir =
      std::filesystem::temp_directory_path() / ("outbreak-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    dataDir = MakeTempDir("data");
    engine::EngineConfig config;
    config.contentRoots = ContentRoots();
    config.dataDir = dataDir;
    engine = std::make_unique<engine::Engine>(config);
    driver = std::make_unique<engine::HeadlessDriver>(*engine, 1.0f / 60.0f);
  }
  void TearDown() override {
    driver.reset();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    engine::Log::SetEcho(true);
  }
  /// Override to use other content.
  virtual std::vector<std::filesystem::path> ContentRoots() {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "content"};
  }
  void Step(int frames = 1) { driver->Step(frames); }

  std::filesystem::path dataDir;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::HeadlessDriver> driver;
};

}  // namespace testing_support
