// Outbreak Front: the game's entry point.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Showcase.h"
#include "app/runtime/GameRuntime.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "engine/image/Texture.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UI.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/mission/bot/MissionRun.h"
#include "game/ui/GameUI.h"
#include "game/ui/UIAutomation.h"
#include "kits/pool/SpawnPool.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

struct Options {
  bool headless = false;
  bool help = false;
  bool fullscreen = false;
  fs::path dataDir;
  std::vector<fs::path> content;
  float seconds = -1.0f;  // < 0: headless 5 s, windowed until closed
  std::string scene = "RenderDemo";
  bool sceneGiven = false;
  bool mission = false;
  int missionMap = 0, missionLevel = 0;
  bool bot = false, botIdle = false;
  int showcase = 0;  // zombies placed around the player by --showcase
  std::string screenshot;
  fs::path script;
  float screenshotAfter = 1.0f;
  int width = 1280, height = 720;
};

void PrintHelp() {
  std::printf(
      "Outbreak Front\n"
      "usage: outbreak [options]\n"
      "  --headless         run without a window, frame by frame at 60 fps game time\n"
      "                     (also the default when there is no display)\n"
      "  --seconds N        how long the run lasts in game seconds (headless default 5;\n"
      "                     windowed: until the window is closed)\n"
      "  --scene NAME       the scene to start in (default RenderDemo)\n"
      "  --size WxH         window size in pixels (default 1280x720)\n"
      "  --fullscreen       start fullscreen (F11 or Alt+Enter toggles)\n"
      "  --screenshot FILE  write a PNG of the window, then exit\n"
      "  --script FILE      run a UI automation script headless (one command a line:\n"
      "                     step, wait, click, toggle, drag, type, key, expect-text,\n"
      "                     expect-visible, expect-interactable, expect-pref, print-text,\n"
      "                     print-stacks, screenshot); exit 0 when every command passes\n"
      "  --after SECONDS    game time before the screenshot (default 1)\n"
      "  --showcase N       with a mission --scene: its map's first level, played by the bot, with N\n"
      "                     more of the map's zombies coming at the player at once (pictures)\n"
      "  --mission MAP LEVEL  play that level (map 0-3, level 0-11) on the current save; mouse\n"
      "                     and keyboard drive the on-screen touch controls. Headless, it ends\n"
      "                     with one line: 'result: Win|Fail kills=N headshots=N frames=N'\n"

      "  --bot              a bot plays the mission (a test and demo aid)\n"
      "  --bot-idle         the bot stands still and does nothing\n"
      "  --data-dir DIR     where saves live (default $OUTBREAK_DATA_DIR, else ~/.local/share/%s)\n"
      "  --data DIR         the same as --data-dir\n"
      "  --content DIR      a content folder to search first (may be repeated)\n"
      "  --help             this text\n",
      Application::identifier);
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "outbreak: %s needs a value\n", flag);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      const char* v = value("--seconds");
      if (!v) return false;
      char* end = nullptr;
      o.seconds = std::strtof(v, &end);
      if (!end || *end || !(o.seconds > 0)) {
        std::fprintf(stderr, "outbreak: --seconds wants a positive number, got '%s'\n", v);
        return false;
      }
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64 || o.width > 16384 ||
          o.height > 16384) {
        std::fprintf(stderr, "outbreak: --size wants WIDTHxHEIGHT, got '%s'\n", v);
        return false;
      }
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--after") {
      const char* v = value("--after");
      if (!v) return false;
      char* end = nullptr;
      o.screenshotAfter = std::strtof(v, &end);
      if (!end || *end || !(o.screenshotAfter >= 0)) {
        std::fprintf(stderr, "outbreak: --after wants a number of seconds, got '%s'\n", v);
        return false;
      }
    } else if (a == "--script") {
      const char* v = value("--script");
      if (!v) return false;
      o.script = v;
      o.headless = true;
    } else if (a == "--scene") {
      const char* v = value("--scene");
      if (!v) return false;
      o.scene = v;
      o.sceneGiven = true;
    } else if (a == "--data-dir" || a == "--data") {
      const char* v = value(a.c_str());
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--mission") {
      if (i + 2 >= argc) {
        std::fprintf(stderr, "outbreak: --mission needs MAP and LEVEL\n");
        return false;
      }
      auto whole = [](const char* text, int& out) {
        char* end = nullptr;
        long n = std::strtol(text, &end, 10);
        if (!end || end == text || *end || n < 0 || n > 1000) return false;
        out = static_cast<int>(n);
        return true;
      };
      const char* map = argv[++i];
      const char* level = argv[++i];
      if (!whole(map, o.missionMap) || !whole(level, o.missionLevel)) {
        std::fprintf(stderr, "outbreak: --mission wants two whole numbers MAP LEVEL, got '%s %s'\n", map, level);
        return false;
      }
      o.mission = true;
    } else if (a == "--showcase") {
      const char* v = value("--showcase");
      std::string why;
      if (!v || !outbreak::ParseShowcaseCount(v, o.showcase, why)) {
        if (v) std::fprintf(stderr, "outbreak: %s\n", why.c_str());
        return false;
      }
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--bot-idle") {
      o.bot = true;
      o.botIdle = true;
    } else if (a == "--content") {
      const char* v = value("--content");
      if (!v) return false;
      o.content.emplace_back(v);
    } else {
      std::fprintf(stderr, "outbreak: unknown option '%s' (see --help)\n", a.c_str());
      return false;
    }
  }
  return true;
}

game::mission::MissionOptions MissionOptionsOf(const Options& o) {
  game::mission::MissionOptions mo;
  mo.map = o.missionMap;
  mo.level = o.missionLevel;
  mo.bot = o.bot;
  mo.idle = o.botIdle;
  if (o.sceneGiven) mo.scene = o.scene;
  return mo;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return 2;
  if (options.help) {
    PrintHelp();
    return 0;
  }
  outbreak::RegisterGameRuntime();

  if (options.bot && !options.mission) {
    std::fprintf(stderr, "outbreak: --bot and --bot-idle play a mission; give --mission MAP LEVEL too\n");
    return 2;
  }
  if (options.mission) {
    game::mission::MissionOptions mo = MissionOptionsOf(options);
    if (std::string bad = game::mission::ValidateMissionOptions(mo); !bad.empty()) {
      std::fprintf(stderr, "outbreak: --mission: %s\n", bad.c_str());
      return 2;
    }
  }

  const bool windowed = !options.headless && Platform::HasDisplay();
  if (!options.headless && !windowed) std::printf("outbreak: no display found, running headless\n");
  if (!windowed && !options.screenshot.empty()) {
    std::fprintf(stderr, "outbreak: --screenshot needs a window (a display, or SDL_VIDEODRIVER=offscreen)\n");
    return 2;
  }

  EngineConfig config;
  config.contentRoots = options.content;
  config.contentRoots.emplace_back(OUTBREAK_CONTENT_DIR);
  config.contentRoots.emplace_back(OUTBREAK_GENERATED_CONTENT_DIR);
  config.dataDir = options.dataDir;
  config.headless = !windowed;
  Engine engine(config);

  Log::Write(LogLevel::Info, std::string(Application::productName) + " " + Application::version + ", saves in " +
                                 Application::persistentDataPath().string());
  int launches = PlayerPrefs::GetInt("LaunchCount", 0) + 1;
  PlayerPrefs::SetInt("LaunchCount", launches);

  if (options.showcase > 0) {
    // The scene's own mission, played by the bot, with the horde brought in at once.
    outbreak::ShowcaseOptions show;
    show.count = options.showcase;
    std::string error = options.mission ? "showcase: goes with --scene, not --mission"
                                        : outbreak::StartShowcaseMission(options.scene, show).error;
    if (!error.empty()) {
      std::fprintf(stderr, "outbreak: %s\n", error.c_str());
      return 2;
    }
  } else if (options.mission && windowed) {
    game::mission::MissionOptions mo = MissionOptionsOf(options);
    if (std::string error = game::mission::BeginMission(mo); !error.empty()) {
      std::fprintf(stderr, "outbreak: --mission: %s\n", error.c_str());
      return 1;
    }
  } else if (!options.mission && !SceneManager::LoadScene(options.scene)) {
    return 1;
  }
  if (windowed) {
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.maxSeconds = options.seconds;
    if (!options.screenshot.empty()) {
      window.screenshotFile = options.screenshot;
      window.screenshotAfterSeconds = options.screenshotAfter;
      window.fixedDeltaTime = 1.0f / 60.0f;  // repeatable pictures
    }
    return RunWindowed(engine, window);
  }
  HeadlessDriver driver(engine, 1.0f / 60.0f);
  if (options.mission) {
    game::mission::MissionOptions mo = MissionOptionsOf(options);
    game::mission::MissionOutcome out = game::mission::RunMission(driver, mo);
    if (!out.ended) {
      std::fprintf(stderr, "outbreak: --mission: %s\n", out.error.c_str());
      return 1;
    }
    std::printf("%s\n", game::mission::FormatOutcome(out).c_str());
    return 0;
  }
  if (!options.script.empty()) {
    // Scripts see the game's open windows and can list its window stacks.
    ui::automation::ScriptRunner runner(engine, driver, std::cout);
    game::AttachWindowAutomation(runner);
    return runner.RunFile(options.script);
  }
  auto start = std::chrono::steady_clock::now();
  if (options.seconds < 0) options.seconds = 5.0f;
  driver.RunFor(options.seconds);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: ran scene '%s' headless for %.1f s of game time (%lld frames, %zu objects) in %.3f s; launch #%d\n",
              Application::productName, SceneManager::GetActiveScene().name.c_str(), options.seconds,
              static_cast<long long>(Time::frameCount()), engine.world().objectCount(), wall, launches);
  return Log::Errors().empty() ? 0 : 1;
}
