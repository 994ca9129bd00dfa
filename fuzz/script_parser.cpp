// UI automation scripts: any text through the runner's parser, with every command it knows.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/ui/automation/ScriptRunner.h"

namespace {
// Member order matters: destruction runs in reverse, so the runner goes before the stream and the
// engine it holds references to.
struct World {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::HeadlessDriver> driver;
  std::ostringstream out;
  std::unique_ptr<engine::ui::automation::ScriptRunner> runner;
  World() {
    engine::Log::SetEcho(false);
    engine::EngineConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "outbreak-fuzz-script";
    engine = std::make_unique<engine::Engine>(config);
    driver = std::make_unique<engine::HeadlessDriver>(*engine);
    runner = std::make_unique<engine::ui::automation::ScriptRunner>(*engine, *driver, out);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and reused afterwards; Parse is const, so the runner's command table
  // stays the same between inputs.
  static World world;
  try {
    // Parsing runs no command, so no frame is stepped. ScriptError is the normal answer to a
    // malformed script; another exception type would escape.
    world.runner->Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  } catch (const engine::ui::automation::ScriptError&) {
  }
  return 0;
}
