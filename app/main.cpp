// Outbreak Front: the game's entry point.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Showcase.h"
#include "app/runtime/GameRuntime.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "engine/core/WallClock.h"
#include "engine/image/Texture.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UI.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/campaign/CampaignBot.h"
#include "game/mission/bot/MissionRun.h"
#include "game/startup/GameAutomation.h"
#include "game/startup/LoadingOnces.h"
#include "game/ui/GameUI.h"
#include "kits/ads/AdNetwork.h"
#include "kits/backend/BackendClient.h"
#include "kits/crash/CrashReporter.h"
#include "kits/localization/LocalizationManager.h"
#include "kits/notifications/LocalNotifications.h"
#include "kits/pool/SpawnPool.h"
#include "kits/store/StoreLinks.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Turns the command line into one run of the game and returns its exit code. Parse fills an
// Options, main checks which options go together, builds the engine and its services, and loads a
// scene or begins a mission. Control then passes to a window loop, a script, a boot measurement, a
// mission, the campaign or a plain timed run. Order matters in main: the clock, backend and ad
// choices are put in place before the first scene or mission starts, so that game code finds them
// there.
struct Options {
  bool headless = false;
  bool help = false;
  bool fullscreen = false;
  fs::path dataDir;
  std::vector<fs::path> content;
  float seconds = -1.0f;          // < 0: headless 5 s, windowed until closed
  std::string scene = "Loading";  // the real start: splash, boot object, then "Start"
  // Tells a scene the user named from the default "Loading". MissionOptionsOf hands the scene on
  // only when this is set.
  bool sceneGiven = false;
  bool windowFlag = false;  // --window: a real window even for --script
  std::string clock;        // --clock "YYYY-MM-DD HH:MM:SS"
  // The parsed form of `clock`. main applies it only when that text is non-empty, so 0 here does
  // not have to mean "not given".
  int64_t clockSeconds = 0;
  std::string backend;  // --backend URL
  bool offline = false;
  // Left unset, main installs no ad service of its own; with a value it registers an AdNetwork
  // with this fill mode.
  std::optional<kits::ads::FillMode> ads;  // --ads fill|nofill|close|fail
  std::string language;                    // --language NAME
  std::string osVersion;                   // --os-version TEXT
  bool fps = false;
  bool printNotifications = false;
  bool measureBoot = false;  // --measure-boot
  fs::path frameTimes;       // --frame-times FILE
  bool mission = false;
  // Parse lets 0 to 1000 through for both; whether such a level exists is for
  // ValidateMissionOptions to say, before the engine is made.
  int missionMap = 0, missionLevel = 0;
  // An idle bot is still a bot: Parse sets both for --bot-idle, so tests on `bot` alone cover the
  // two options.
  bool bot = false, botIdle = false;
  bool seedGiven = false;
  uint64_t seed = 0;      // --seed N: every random draw of the run derives from it
  fs::path missionLog;    // --mission-log FILE
  bool campaign = false;  // --campaign [--campaign-until MAP LEVEL]
  game::campaign::CampaignOptions campaignOptions;
  int showcase = 0;  // zombies placed around the player by --showcase
  std::string screenshot;
  fs::path script;
  // Read only when `screenshot` is set; on its own it changes nothing.
  float screenshotAfter = 1.0f;
  int width = 1280, height = 720;
};

// The whole text is a printf format whose single %s takes Application::identifier. A literal
// percent sign added to it has to be written as %%.
void PrintHelp() {
  std::printf(
      "Outbreak Front\n"
      "usage: outbreak [options]\n"
      "  --headless         run without a window, frame by frame at 60 fps game time\n"
      "                     (also the default when there is no display)\n"
      "  --window           a real window even with --script (SDL_VIDEODRIVER=offscreen needs no\n"
      "                     display); the script then steps a fixed 1/60 s a frame and its\n"
      "                     screenshot command writes real pictures at --size\n"
      "  --seconds N        how long the run lasts in game seconds (headless default 5;\n"
      "                     windowed: until the window is closed)\n"
      "  --scene NAME       the scene to start in (default Loading: the splash, then the menu\n"
      "                     scene Start; RenderDemo is the render demo)\n"
      "  --size WxH         window size in pixels (default 1280x720)\n"
      "  --fullscreen       start fullscreen (F11 or Alt+Enter toggles)\n"
      "  --screenshot FILE  write a PNG of the window, then exit\n"
      "  --after SECONDS    game time before the screenshot (default 1)\n"
      "  --fps              show the frame-rate meter (top left)\n"
      "\n"
      "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
      "                     the game's local wall clock starts at that time and runs on with\n"
      "                     unscaled game time; every date and time-stamp rule reads it\n"
      "                     (default: the machine's clock)\n"
      "  --backend URL      the backend server (same as $OUTBREAK_BACKEND_URL; default the local\n"
      "                     server, http://127.0.0.1:8787)\n"
      "  --offline          no backend requests at all: the game plays from the local save\n"
      "  --ads fill|nofill|close|fail\n"
      "                     what the ad network offers (default fill): fill, videos that reward when\n"
      "                     watched to the end; nofill, no video or banner; close, videos closed\n"
      "                     before they reward; fail, videos that fail to start\n"
      "  --language NAME    the system language name the boot compares (English, Chinese,\n"
      "                     ChineseSimplified, ChineseTraditional, Japanese, Portuguese; any\n"
      "                     other name plays in English); default: the OS locale\n"
      "  --os-version TEXT  the OS description the device reports (a phone's reads like\n"
      "                     \"Android OS 8.0.0 / API-26 (...)\"; default this machine's, which has no\n"
      "                     API level)\n"
      "  --measure-boot     headless: time from the start of main to the first interactive frame\n"
      "                     of Start, and where it went; then exit\n"
      "  --frame-times FILE each frame's wall time (from one engine tick to the next) to FILE, one\n"
      "                     'FRAME MS' a line ('load' after frames that load a scene), and a\n"
      "                     summary line at exit\n"
      "  --print-notifications\n"
      "                     print the pending reminders, one a line: due local time\n"
      "                     YYYY-MM-DD HH:MM:SS, a tab, the title, a tab, the message; then exit\n"
      "\n"
      "  --script FILE      run a UI automation script (headless unless --window), one command a\n"
      "                     line; exit 0 when every command passes, 1 when one fails, 2 when the\n"
      "                     script cannot be read. Commands:\n"
      "                       step FRAMES | wait SECONDS | clock +SECONDS\n"
      "                       wait-scene NAME SECONDS | wait-visible NAME SECONDS | expect-scene NAME\n"
      "                       click NAME | toggle NAME on|off | drag NAME DX DY | type NAME TEXT\n"
      "                       key KEYNAME | expect-text NAME TEXT | expect-visible NAME true|false\n"
      "                       expect-interactable NAME true|false | expect-pref KEY VALUE\n"
      "                       set-pref KEY int|float|string VALUE | expect-toast TEXT | expect-url TEXT\n"
      "                       bot on|idle|off | print-text NAME | print-stacks | screenshot FILE\n"
      "                       push-window TYPE (opens a window by its type, e.g. SignInPlane)\n"
      "                       mission MAP LEVEL (starts that level as --mission does; bot on plays it)\n"
      "                     NAME is an object name, a path \"Window/child\", or NAME#K (the K-th\n"
      "                     match, 0-based, in the topmost window that has one); a plain name is\n"
      "                     the first match active in the hierarchy, else the first match.\n"
      "                     wait-* fail after SECONDS naming what was there instead.\n"
      "  --showcase N       with a mission --scene: its map's first level, played by the bot, with N\n"
      "                     more of the map's zombies coming at the player at once (pictures)\n"
      "  --mission MAP LEVEL  play that level (map 0-3, level 0-11) on the current save; mouse\n"
      "                     and keyboard drive the on-screen touch controls. Headless, it ends\n"
      "                     with one line: 'result: Win|Fail kills=N headshots=N frames=N'\n"
      "  --mission-log FILE with a headless --mission: one line a frame (time, player, counters,\n"
      "                     a digest of the enemies); two runs with the same --seed give the same file\n"
      "  --seed N           the run's random seed (default: a fresh one, printed to the log)\n"
      "  --bot              a bot plays the mission (a test and demo aid)\n"
      "  --bot-idle         the bot stands still and does nothing\n"
      "  --campaign         headless: a bot plays the campaign from the save in --data through the\n"
      "                     real screens (sign-in, main screen, map screen, mission, result screen,\n"
      "                     weapon screen and shop); one line per mission, then\n"
      "                     'campaign: levels=N/48 missions=M losses=L cash=C gold=G' (a test and\n"
      "                     balance aid)\n"
      "  --campaign-until MAP LEVEL\n"
      "                     the same, stopping once that level (map 0-3, level 0-11) is won\n"
      "  --data-dir DIR     where saves live (default $OUTBREAK_DATA_DIR, else ~/.local/share/%s)\n"
      "  --data DIR         the same as --data-dir\n"
      "  --content DIR      a content folder to search first (may be repeated)\n"
      "  --help             this text\n",
      Application::identifier);
}

// Reads the words from left to right, so a repeated option replaces its earlier value, except
// --content, which adds a folder each time. On false the reason has already been printed and `o`
// may be half filled. It judges each value by itself; which options go together is decided in
// main, since they may come in any order. --help does not end the loop, so a bad option after it
// still fails.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next word and moves `i` past it. nullptr means there was none and the message is
    // already out, so callers just return false. The word is not inspected: "--data --fps" names a
    // folder called "--fps".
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
      // "2s" leaves `end` on the s and is refused. Writing !(x > 0) instead of x <= 0 also refuses
      // NaN, which strtof accepts as text and which compares false with everything.
      if (!end || *end || !(o.seconds > 0)) {
        std::fprintf(stderr, "outbreak: --seconds wants a positive number, got '%s'\n", v);
        return false;
      }
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      // sscanf counts the numbers it matched: "1280x720" gives 2, while "1280" gives 1 and is
      // refused before its height is looked at. Both sides must lie in 64 to 16384.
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
      // Unlike --seconds, 0 is allowed here. The negated comparison refuses NaN as well as
      // negative numbers.
      if (!end || *end || !(o.screenshotAfter >= 0)) {
        std::fprintf(stderr, "outbreak: --after wants a number of seconds, got '%s'\n", v);
        return false;
      }
    } else if (a == "--script") {
      const char* v = value("--script");
      if (!v) return false;
      o.script = v;
    } else if (a == "--window") {
      o.windowFlag = true;
    } else if (a == "--clock") {
      const char* v = value("--clock");
      if (!v) return false;
      std::string why;
      if (!WallClock::ParseLocal(v, o.clockSeconds, &why)) {
        std::fprintf(stderr, "outbreak: --clock: %s\n", why.c_str());
        return false;
      }
      o.clock = v;
    } else if (a == "--backend") {
      const char* v = value("--backend");
      if (!v) return false;
      std::string url = v;
      bool scheme = url.starts_with("http://") || url.starts_with("https://");
      size_t host = url.find("://") + 3;
      if (!scheme || host >= url.size() || url.find_first_of(" \t\r\n") != std::string::npos) {
        std::fprintf(stderr, "outbreak: --backend wants http://HOST[:PORT] or https://..., got '%s'\n", v);
        return false;
      }
      while (url.size() > host && url.back() == '/') url.pop_back();
      o.backend = url;
    } else if (a == "--ads") {
      const char* v = value("--ads");
      if (!v) return false;
      kits::ads::FillMode mode;
      if (!kits::ads::ParseFillMode(v, mode)) {
        std::fprintf(stderr, "outbreak: --ads wants fill, nofill, close or fail, got '%s'\n", v);
        return false;
      }
      o.ads = mode;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--language") {
      const char* v = value("--language");
      if (!v) return false;
      o.language = v;
      // In Options an empty text stands for "not given", so an explicitly empty name is refused
      // instead of being quietly ignored.
      if (o.language.empty()) {
        std::fprintf(stderr, "outbreak: --language wants a name, like Japanese\n");
        return false;
      }
    } else if (a == "--os-version") {
      const char* v = value("--os-version");
      if (!v) return false;
      o.osVersion = v;
      if (o.osVersion.empty()) {
        std::fprintf(stderr, "outbreak: --os-version wants a text\n");
        return false;
      }
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--frame-times") {
      const char* v = value("--frame-times");
      if (!v) return false;
      o.frameTimes = v;
    } else if (a == "--print-notifications") {
      o.printNotifications = true;
    } else if (a == "--measure-boot") {
      o.measureBoot = true;
      // The measurement steps a HeadlessDriver, which main makes only after the windowed ways out,
      // so the option has to rule out a window.
      o.headless = true;
    } else if (a == "--scene") {
      const char* v = value("--scene");
      if (!v) return false;
      o.scene = v;
      o.sceneGiven = true;
    } else if (a == "--data-dir" || a == "--data") {
      // Passes the flag as it was typed, so that the message about a lacking value names the
      // spelling the user chose.
      const char* v = value(a.c_str());
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--mission") {
      // Two words must follow. With "--mission 0 3" as the only arguments, argc is 4 and i is 1: i
      // + 2 is 3, the last valid index.
      if (i + 2 >= argc) {
        std::fprintf(stderr, "outbreak: --mission needs MAP and LEVEL\n");
        return false;
      }
      // Accepts a text that is a number from 0 to 1000 to its last character. `end == text`
      // catches a text without digits, such as an empty one. The upper bound keeps the cast from
      // long to int exact, and `out` stays as it was on failure.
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
    } else if (a == "--campaign") {
      o.campaign = true;
      o.headless = true;
    } else if (a == "--campaign-until") {
      if (i + 2 >= argc) {
        std::fprintf(stderr, "outbreak: --campaign-until needs MAP and LEVEL\n");
        return false;
      }
      const char* map = argv[++i];
      const char* level = argv[++i];
      char* end = nullptr;
      long m = std::strtol(map, &end, 10);
      // `end` is used again for the level just below, so the verdict on the map has to be stored
      // before that call overwrites it.
      const bool mapOk = end && end != map && !*end;
      long l = std::strtol(level, &end, 10);
      if (!mapOk || !end || end == level || *end || m < 0 || m > 1000 || l < 0 || l > 1000) {
        std::fprintf(stderr, "outbreak: --campaign-until wants two whole numbers MAP LEVEL, got '%s %s'\n", map, level);
        return false;
      }
      // Naming a stopping level is enough to ask for the campaign; --campaign need not be given as
      // well.
      o.campaign = true;
      o.headless = true;
      o.campaignOptions.untilMap = static_cast<int>(m);
      o.campaignOptions.untilLevel = static_cast<int>(l);
    } else if (a == "--showcase") {
      const char* v = value("--showcase");
      std::string why;
      if (!v || !outbreak::ParseShowcaseCount(v, o.showcase, why)) {
        // When `v` is null the value helper has already printed its message, so only a number that
        // ParseShowcaseCount turned down is reported here.
        if (v) std::fprintf(stderr, "outbreak: %s\n", why.c_str());
        return false;
      }
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v) return false;
      char* end = nullptr;
      o.seed = std::strtoull(v, &end, 10);
      // strtoull takes a leading minus and wraps the number, so "-1" would quietly become the
      // largest 64-bit seed; the test for '-' refuses it.
      if (!end || end == v || *end || *v == '-') {
        std::fprintf(stderr, "outbreak: --seed wants a whole number, got '%s'\n", v);
        return false;
      }
      // 0 is a seed like any other, so a flag, not the number, tells main whether to draw a fresh
      // one.
      o.seedGiven = true;
    } else if (a == "--mission-log") {
      const char* v = value("--mission-log");
      if (!v) return false;
      o.missionLog = v;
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

// Builds the mission's options anew for the early check, the windowed start and the headless run,
// so the three cannot drift apart. The scene is copied only when the user named one; otherwise the
// default "Loading" would be passed as if it had been asked for. The log is not set here: only the
// headless run has one and adds it itself.
game::mission::MissionOptions MissionOptionsOf(const Options& o) {
  game::mission::MissionOptions mo;
  mo.map = o.missionMap;
  mo.level = o.missionLevel;
  mo.bot = o.bot;
  mo.idle = o.botIdle;
  if (o.sceneGiven) mo.scene = o.scene;
  return mo;
}

// The backend client with the run's --backend and --offline, made before anything asks for it.
void ConfigureBackend(Engine& engine, const Options& o) {
  if (o.backend.empty() && !o.offline) return;  // the settings' own sources decide, when first used
  kits::backend::BackendSettings::Overrides overrides;
  if (!o.backend.empty()) overrides.baseUrl = o.backend;
  if (o.offline) overrides.offline = true;
  engine.SetService(
      std::make_unique<kits::backend::BackendClient>(engine, kits::backend::BackendSettings::Load(overrides)));
}

// --script FILE in a real window: every frame is a fixed 1/60 s, events are handled, and a
// screenshot is read from the frame just drawn (it is shown at the start of the next step).
int RunScriptInWindow(Engine& engine, const Options& options) {
  WindowOptions opts;
  opts.width = options.width;
  opts.height = options.height;
  opts.fullscreen = options.fullscreen;
  Window window(engine);
  std::string error;
  if (!window.Open(opts, &error)) {
    std::fprintf(stderr, "outbreak: --script --window: %s\n", error.c_str());
    // A code of its own, because the help gives 0, 1 and 2 to the results of a script.
    return 3;
  }
  constexpr float kFrame = 1.0f / 60.0f;
  bool drawn = false, closed = false;
  // Shows the previous frame, handles events, then ticks, and so leaves the newest frame drawn but
  // not yet shown. A first step(3) runs tick, present, tick, present, tick: frame 3 waits there
  // for a screenshot. Presenting right after the tick would take that frame away from
  // SaveScreenshot.
  auto step = [&](int frames) {
    for (int i = 0; i < frames && !closed; ++i) {
      if (drawn) window.Present();
      // Closing the window does not cut the current frame short: its tick still runs and the loop
      // ends before the next one. `closed` is never reset, so later script commands that ask for
      // frames get none.
      if (!window.PumpEvents() || engine.app().quitRequested) closed = true;
      window.UpdateSwapInterval();
      engine.Tick(kFrame);
      drawn = true;
    }
  };
  ui::automation::ScriptRunner runner(engine, step, kFrame, std::cout);
  game::AttachGameAutomation(runner);
  // The provider answers with an empty string for success and with the reason otherwise. It holds
  // references to locals of this function, which is fine because the runner is a local here too.
  runner.SetScreenshotProvider([&](const fs::path& file) -> std::string {
    // A script may ask for a picture as its first command, when nothing has been drawn; one frame
    // is run so that there is something to read.
    if (!drawn) step(1);
    std::error_code ec;
    // A bare file name has no parent path and needs no folder. The error code is not looked at: if
    // the folder could not be made, the save fails and its message names the file.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    return engine.Service<Renderer>().SaveScreenshot(file.string()) ? std::string()
                                                                    : "the renderer could not write " + file.string();
  });
  int code = runner.RunFile(options.script);
  window.Close();
  return code;
}

// --measure-boot: frames until the first one of "Start" has run (its controller and windows take
// input from then on), with the time of each step of the way.
int MeasureBoot(Engine& engine, HeadlessDriver& driver, std::chrono::steady_clock::time_point processStart,
                std::chrono::steady_clock::time_point engineMade) {
  using Clock = std::chrono::steady_clock;
  // Milliseconds since main began. The steps in the report are differences of two such values, so
  // the five of them add up to the total.
  auto ms = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - processStart).count(); };
  // main has loaded the first scene before calling this function, so this moment closes the step
  // that ends with the scene and its boot object.
  const auto loadingLoaded = Clock::now();
  Clock::time_point firstFrame{}, startLoaded{};
  engine.scenes().AddSceneLoaded([&](const Scene& s) {
    // A default time_point means "not yet", here and in the loop below; the test keeps the first
    // load of Start and ignores later ones.
    if (s.name == "Start" && startLoaded == Clock::time_point{}) startLoaded = Clock::now();
  });
  int frames = 0;
  // The driver runs 60 frames per game second, so 600 frames are ten seconds of game time. A boot
  // that gets stuck ends in an error instead of running on for good.
  while (startLoaded == Clock::time_point{} && frames < 600) {
    driver.Step(1);
    if (++frames == 1) firstFrame = Clock::now();
  }
  if (startLoaded == Clock::time_point{}) {
    std::fprintf(stderr, "outbreak: --measure-boot: Start was not reached in 600 frames\n");
    return 1;
  }
  driver.Step(1);  // Start's first frame: its components start and take input
  const auto interactive = Clock::now();
  // The count is frames + 1 because of the extra step after the loop: if Start is loaded during
  // frame 2, the report says 3 frames.
  std::printf(
      "boot: %.1f ms from main to the first interactive frame of Start (%d frames)\n"
      "  start-up and the engine     %6.1f ms\n"
      "  crash reporter, save, scene Loading, boot object  %6.1f ms\n"
      "  first frame: tables, weapons, language, reminders cancelled  %6.1f ms\n"
      "  splash frame and scene Start  %6.1f ms\n"
      "  Start's first frame         %6.1f ms\n",
      ms(interactive), frames + 1, ms(engineMade), ms(loadingLoaded) - ms(engineMade),
      ms(firstFrame) - ms(loadingLoaded), ms(startLoaded) - ms(firstFrame), ms(interactive) - ms(startLoaded));
  return 0;
}

// --frame-times FILE: records from the engine's first frame and reports on every way out of main.
class FrameTimesReport {
 public:
  // An empty path turns the object into a no-op, here and in the destructor, so main can create it
  // without asking whether the option was given.
  explicit FrameTimesReport(fs::path file) : file_(std::move(file)) {
    if (!file_.empty()) FrameTimes::Process().Enable();
  }
  // Runs after main's return value is settled, so a file that cannot be written gives a message
  // but does not change the exit code. The summary is printed in that case too.
  ~FrameTimesReport() {
    if (file_.empty()) return;
    FrameTimes& record = FrameTimes::Process();
    record.Close();
    std::string error;
    if (!record.WriteFile(file_, error)) std::fprintf(stderr, "outbreak: --frame-times: %s\n", error.c_str());
    std::printf("%s\n", record.Summary().c_str());
    std::fflush(stdout);
  }
  // The report is tied to the destructor, so a copy would write the file and print the summary a
  // second time.
  FrameTimesReport(const FrameTimesReport&) = delete;
  FrameTimesReport& operator=(const FrameTimesReport&) = delete;

 private:
  fs::path file_;
};

}  // namespace

int main(int argc, char** argv) {
  // Taken before the options are parsed, so that --measure-boot counts everything main does.
  const auto processStart = std::chrono::steady_clock::now();
  Options options;
  if (!Parse(argc, argv, options)) return 2;
  if (options.help) {
    PrintHelp();
    return 0;
  }
  outbreak::RegisterGameRuntime();

  // Checked here and not in Parse because --mission may come after --mission-log on the command
  // line. Without this the log would be left out without a word, since only the mission branch
  // opens it.
  if (!options.missionLog.empty() && !options.mission) {
    std::fprintf(stderr, "outbreak: --mission-log goes with --mission MAP LEVEL\n");
    return 2;
  }
  if (options.bot && !options.mission) {
    std::fprintf(stderr, "outbreak: --bot and --bot-idle play a mission; give --mission MAP LEVEL too\n");
    return 2;
  }
  if (options.campaign && (options.mission || !options.script.empty() || options.showcase > 0)) {
    std::fprintf(stderr, "outbreak: --campaign plays on its own; leave out --mission, --script and --showcase\n");
    return 2;
  }
  if (options.campaign) {
    Log::SetMinLevel(LogLevel::Warning);  // the run's own lines, not the game's chatter
    // The validators return an empty string for good options. Both are called before the engine is
    // built, so a wrong level costs no start-up and leaves no launch counted.
    if (std::string bad = game::campaign::ValidateCampaignOptions(options.campaignOptions); !bad.empty()) {
      std::fprintf(stderr, "outbreak: --campaign-until: %s\n", bad.c_str());
      return 2;
    }
  }
  if (options.mission) {
    game::mission::MissionOptions mo = MissionOptionsOf(options);
    if (std::string bad = game::mission::ValidateMissionOptions(mo); !bad.empty()) {
      std::fprintf(stderr, "outbreak: --mission: %s\n", bad.c_str());
      return 2;
    }
  }

  // A script runs headless by default: "--script f" gives false, "--script f --window" gives true.
  // --headless and --print-notifications win over --window.
  const bool wantWindow =
      !options.printNotifications && !options.headless && (options.script.empty() || options.windowFlag);
  // Wanting a window is not enough: without a display the run goes on headless, after the line
  // printed below. Everything further down tests `windowed`, never the wish.
  const bool windowed = wantWindow && Platform::HasDisplay();
  if (wantWindow && !windowed) std::printf("outbreak: no display found, running headless\n");
  // Stops each headless run that asks for a picture, whether it came from --headless, from a
  // script without --window or from a lacking display.
  if (!windowed && !options.screenshot.empty()) {
    std::fprintf(stderr, "outbreak: --screenshot needs a window (a display, or SDL_VIDEODRIVER=offscreen)\n");
    return 2;
  }

  EngineConfig config;
  // The user's folders come first because, as the help says, they are searched first; the two
  // compiled-in folders follow them as the fallback.
  config.contentRoots = options.content;
  config.contentRoots.emplace_back(OUTBREAK_CONTENT_DIR);
  config.contentRoots.emplace_back(OUTBREAK_GENERATED_CONTENT_DIR);
  config.dataDir = options.dataDir;
  config.headless = !windowed;
  // A fresh seed each launch unless the run names one; the log keeps it so a run can be replayed.
  config.randomSeed =
      options.seedGiven ? options.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
  Engine engine(config);
  Log::Write(LogLevel::Info, "Random seed " + std::to_string(config.randomSeed));
  // The end of the step "start-up and the engine" in the report of --measure-boot; for other runs
  // the value is not used.
  const auto engineMade = std::chrono::steady_clock::now();
  // Declared after the engine and so destroyed before it: the report is written on each return
  // below while the engine still exists.
  FrameTimesReport frameTimes(options.frameTimes);

  // Reports of fatal signals and uncaught exceptions go to the data folder from here on.
  kits::crash::CrashConfig crash;
  crash.folder = Application::persistentDataPath() / "crashes";
  crash.product = Application::productName;
  crash.version = Application::version;
  kits::crash::CrashReporter::Install(crash);

  // What the device reports: this machine, unless the run says otherwise.
  Platform::OverrideDevice(engine, options.language, options.osVersion);
  Platform::FillDeviceProfile(engine, 0, 0);
  if (!options.clock.empty()) WallClock::Set(options.clockSeconds);
  ConfigureBackend(engine, options);
  if (options.ads) {
    kits::ads::AdSettings::Overrides ads;
    ads.fill = options.ads;
    engine.SetService(std::make_unique<kits::ads::AdNetwork>(engine, kits::ads::AdSettings::Load(ads)));
  }
  // No store app on a desktop: its links open the web store's pages.
  kits::store::UseWebStore(engine);
  // The term tables load now, so every way in (a mission started directly too) shows translated
  // texts; the boot still picks the language.
  engine.Service<kits::loc::LocalizationManager>();

  // Has to come before a scene is loaded: the boot cancels the pending reminders in its first
  // frame, and the list would then be empty. Leaving here also keeps LaunchCount as it was.
  if (options.printNotifications) {
    std::fputs(kits::notify::FormatPendingList(kits::notify::LocalNotifications::Instance().Pending()).c_str(), stdout);
    return 0;
  }

  Log::Write(LogLevel::Info, std::string(Application::productName) + " " + Application::version + ", saves in " +
                                 Application::persistentDataPath().string());
  // The default of 0 makes the first launch number 1. Runs that returned before this point are not
  // counted.
  int launches = PlayerPrefs::GetInt("LaunchCount", 0) + 1;
  PlayerPrefs::SetInt("LaunchCount", launches);
  game::LoadingOnces::isShowFps = options.fps;

  if (options.showcase > 0) {
    // The scene's own mission, played by the bot, with the horde brought in at once.
    outbreak::ShowcaseOptions show;
    show.count = options.showcase;
    // Only one side of the conditional is evaluated, so with --mission given the showcase mission
    // is not started at all. An empty error means that it began.
    std::string error = options.mission ? "showcase: goes with --scene, not --mission"
                                        : outbreak::StartShowcaseMission(options.scene, show).error;
    if (!error.empty()) {
      std::fprintf(stderr, "outbreak: %s\n", error.c_str());
      return 2;
    }
  } else if (options.mission && windowed) {
    // This only begins the mission; the window loop or the script further down plays it. A
    // headless --mission takes none of these branches and loads no scene here, because RunMission
    // starts it later.
    game::mission::MissionOptions mo = MissionOptionsOf(options);
    if (std::string error = game::mission::BeginMission(mo); !error.empty()) {
      std::fprintf(stderr, "outbreak: --mission: %s\n", error.c_str());
      return 1;
    }
  } else if (!options.mission && !SceneManager::LoadScene(options.scene)) {
    return 1;
  }
  // Must stand before the general windowed case, which would open the window and never read the
  // script.
  if (windowed && !options.script.empty()) return RunScriptInWindow(engine, options);
  if (windowed) {
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    // Still -1 when --seconds was not given, which stands for a window that stays open until it is
    // closed.
    window.maxSeconds = options.seconds;
    if (!options.screenshot.empty()) {
      window.screenshotFile = options.screenshot;
      window.screenshotAfterSeconds = options.screenshotAfter;
      window.fixedDeltaTime = 1.0f / 60.0f;  // repeatable pictures
    }
    return RunWindowed(engine, window);
  }
  // From here on the run is headless, 60 frames to a second of game time. The tests below are made
  // in order and the first that matches decides the run, so --measure-boot goes before a mission.
  HeadlessDriver driver(engine, 1.0f / 60.0f);
  if (options.measureBoot) return MeasureBoot(engine, driver, processStart, engineMade);
  if (options.mission) {
    game::mission::MissionOptions mo = MissionOptionsOf(options);
    std::ofstream log;
    if (!options.missionLog.empty()) {
      log.open(options.missionLog, std::ios::trunc);
      if (!log) {
        std::fprintf(stderr, "outbreak: --mission-log: cannot write %s\n", options.missionLog.string().c_str());
        return 2;
      }
      // The options keep a plain pointer, so the stream is declared outside the inner block and
      // lives until RunMission has returned.
      mo.log = &log;
    }
    game::mission::MissionOutcome out = game::mission::RunMission(driver, mo);
    // `ended` is about reaching a result, not about winning: a lost mission prints its "Fail" line
    // and returns 0, and 1 is kept for a run that never got to a result.
    if (!out.ended) {
      std::fprintf(stderr, "outbreak: --mission: %s\n", out.error.c_str());
      return 1;
    }
    std::printf("%s\n", game::mission::FormatOutcome(out).c_str());
    return 0;
  }
  if (options.campaign) {
    auto start = std::chrono::steady_clock::now();
    // The code is held back so that the wall time can be printed after the campaign's own lines,
    // whether it went well or not.
    int code = game::campaign::RunCampaign(engine, driver, options.campaignOptions, std::cout);
    std::printf("campaign: wall time %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return code;
  }
  if (!options.script.empty()) {
    // Scripts see the game's open windows, its toasts and its bot.
    ui::automation::ScriptRunner runner(engine, driver, std::cout);
    game::AttachGameAutomation(runner);
    return runner.RunFile(options.script);
  }
  auto start = std::chrono::steady_clock::now();
  // Negative means that --seconds was not given, as Parse refuses such values. The default of 5 s
  // makes 300 frames.
  if (options.seconds < 0) options.seconds = 5.0f;
  driver.RunFor(options.seconds);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: ran scene '%s' headless for %.1f s of game time (%lld frames, %zu objects) in %.3f s; launch #%d\n",
              Application::productName, SceneManager::GetActiveScene().name.c_str(), options.seconds,
              static_cast<long long>(Time::frameCount()), engine.world().objectCount(), wall, launches);
  // A plain run also fails when errors were logged on the way, even though it got to its end, so a
  // script calling it can test the exit code alone.
  return Log::Errors().empty() ? 0 : 1;
}
