#pragma once
// What the loader targets share: an engine whose first content root is a scratch folder in memory
// (where each input is written as a file, so it goes through the real loader, file reading and all),
// then the shipped content, with every component of the game registered.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fuzz_support {

class LoaderWorld {
 public:
  /// `files`: resource files (paths under the scratch root) that exist from the start, so the
  /// store's index has them; each input then overwrites one.
  explicit LoaderWorld(const std::vector<std::string>& files) {
    engine::Log::SetEcho(false);
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    dir_ = base / ("outbreak-fuzz-loader-" + std::to_string(getpid()));
    for (const std::string& f : files) {
      std::filesystem::create_directories((dir_ / f).parent_path());
      std::ofstream(dir_ / f) << "{}";
    }
    outbreak::RegisterGameRuntime();
    engine::EngineConfig config;
    config.contentRoots = {dir_, OUTBREAK_CONTENT_DIR, OUTBREAK_GENERATED_CONTENT_DIR};
    config.dataDir = dir_ / "data";
    engine_ = std::make_unique<engine::Engine>(config);
  }
  ~LoaderWorld() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  LoaderWorld(const LoaderWorld&) = delete;
  LoaderWorld& operator=(const LoaderWorld&) = delete;

  /// Writes `bytes` as the scratch file `file` and forgets every loaded resource.
  void Put(const std::string& file, const uint8_t* bytes, size_t size) {
    std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    engine_->resources().ClearCache();
  }
  engine::Engine& engine() { return *engine_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fuzz_support
