// The cloud save record merged into the local save: any text under "BKPlayerData". The save is
// reset to version 0 before each input, so every record that parses is applied, all of it or none.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/GamePlayData.h"

namespace {

struct World {
  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> engine;
  World() {
    engine::Log::SetEcho(false);
    // Memory-backed when the machine has it: a merge that applies commits to the file.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    dir = base / ("outbreak-fuzz-merge-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::EngineConfig config;
    config.dataDir = dir;
    engine = std::make_unique<engine::Engine>(config);
    game::GamePlayData::SetWeaponCatalogue({[] { return std::vector<std::string>{"Desert", "MP5K", "AK47"}; }, [] {}});
  }
  ~World() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  auto& archive = game::ArchiveData::Instance();
  archive.SetLocalSavedVersion(0);
  const int32_t cashBefore = archive.GetPlayerCash();
  const std::map<std::string, std::string> userData = {
      {game::GamePlayData::kBKPlayerData, std::string(reinterpret_cast<const char*>(data), size)}};
  const auto outcome = game::GamePlayData::DealPlayFabSavedData(userData);
  // A record that was not taken leaves the save as it was.
  if (outcome == game::GamePlayData::MergeResult::Rejected && archive.GetPlayerCash() != cashBefore) __builtin_trap();
  // Cash is never stored negative.
  if (archive.GetPlayerCash() < 0) __builtin_trap();
  engine::Log::Clear();
  return 0;
}
