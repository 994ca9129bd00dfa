// Draws one layout (a window, a row template, a toast: any resource path) in a chosen language and screen
// size and writes it as a PNG; tools/ui/preview.sh runs it under SDL's offscreen driver. With the game's
// components registered the screen's own code runs on it; with --data-only (or for component types that
// do not exist yet) the layout shows as authored, sample texts included. It also prints what the text-fit
// check finds.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/runtime/GameRuntime.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UI.h"
#include "kits/localization/LocalizationManager.h"
#include "tools/ui/LayoutProbe.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// The layout and the output file have no usable default and Parse insists on both; the rest may be
// left out.
struct Options {
  std::string layout;
  std::string language = "English";
  int width = 1280, height = 720;
  std::string out;
  float after = 0.5f;
  bool dataOnly = false;
  std::string scene;
  std::vector<fs::path> content;
};

void Usage() {
  std::printf(
      "usage: outbreak_ui_preview RESOURCE_PATH --out FILE.png [options]\n"
      "  RESOURCE_PATH      a layout, e.g. UIInterface/Setting or Shop/ShopItem\n"
      "  --language NAME    English (default), Chinese, ChineseTraditional, Japanese, Portuguese\n"
      "  --size WxH         the screen in pixels (default 1280x720)\n"
      "  --out FILE         where the PNG goes\n"
      "  --after SECONDS    game time before the picture, so opening motions have ended (default 0.5)\n"
      "  --data-only        only the engine's components: the layout as authored, without screen code\n"
      "  --scene NAME       a scene to show behind it (e.g. Start); default a dark backdrop\n"
      "  --content DIR      a content folder to search first (may be repeated)\n");
}

// Options and the layout path may come in any order. False means the reason or the usage text has
// been printed and main should exit with 2; --help ends the program here with 0.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves the loop's own index forward, so the value is not read again as an option. Whatever
    // word follows is taken, even one that starts with a dash.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "preview: %s needs a value\n", a.c_str());
        return nullptr;
      }
      return argv[++i];
    };
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      Usage();
      std::exit(0);
    } else if (a == "--language") {
      if (!(v = value())) return false;
      o.language = v;
    } else if (a == "--size") {
      if (!(v = value())) return false;
      // Both numbers must be read and lie within 64 to 8192: "1280x720" passes, while "1280"
      // yields one number and is refused.
      if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64 || o.width > 8192 ||
          o.height > 8192) {
        std::fprintf(stderr, "preview: --size wants WIDTHxHEIGHT, got '%s'\n", v);
        return false;
      }
    } else if (a == "--out") {
      if (!(v = value())) return false;
      o.out = v;
    } else if (a == "--after") {
      if (!(v = value())) return false;
      char* end = nullptr;
      o.after = std::strtof(v, &end);
      // The end pointer must have reached the end of the text, so "0.5s" is refused. Writing the
      // range test as a negation also refuses NaN, which a plain "less than 0" would let through.
      if (!end || *end || !(o.after >= 0)) {
        std::fprintf(stderr, "preview: --after wants seconds, got '%s'\n", v);
        return false;
      }
    } else if (a == "--data-only") {
      o.dataOnly = true;
    } else if (a == "--scene") {
      if (!(v = value())) return false;
      o.scene = v;
    } else if (a == "--content") {
      if (!(v = value())) return false;
      o.content.emplace_back(v);
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "preview: unknown option '%s' (see --help)\n", a.c_str());
      return false;
    } else if (o.layout.empty()) {
      o.layout = a;
    } else {
      std::fprintf(stderr, "preview: one layout at a time ('%s' and '%s')\n", o.layout.c_str(), a.c_str());
      return false;
    }
  }
  if (o.layout.empty() || o.out.empty()) {
    Usage();
    return false;
  }
  return true;
}

// A plain dark screen behind the layout, as the menus' night sky would be.
void Backdrop() {
  GameObject* go = GameObject::Create("PreviewBackdrop");
  // The low sorting order keeps this canvas behind the layout's.
  go->AddComponent<ui::Canvas>()->SetSortingOrder(-100);
  auto* image = go->AddComponent<ui::Image>();
  image->color = Color(0.13f, 0.15f, 0.18f, 1.0f);
  image->raycastTarget = false;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  // Must come before StripUnregistered, which removes every type not registered by then; this
  // choice therefore decides whether the screen's own components survive.
  if (o.dataOnly)
    outbreak::ui_tools::RegisterLayoutComponents();
  else
    outbreak::RegisterGameRuntime();

  // The process id keeps previews that run at the same time out of each other's folders.
  const fs::path data = fs::temp_directory_path() / ("outbreak-preview-" + std::to_string(::getpid()));
  EngineConfig config;
  // Folders from the command line go in first, in the order given, so they are searched before the
  // built-in ones.
  config.contentRoots = o.content;
  config.contentRoots.emplace_back(OUTBREAK_CONTENT_DIR);
  config.contentRoots.emplace_back(OUTBREAK_GENERATED_CONTENT_DIR);
  config.dataDir = data;  // a throwaway save: the preview never touches the player's
  Engine engine(config);

  auto& loc = kits::loc::LocalizationManager::Instance();
  if (!loc.IsLanguageSupported(o.language)) {
    std::fprintf(stderr, "preview: unknown language '%s'\n", o.language.c_str());
    return 2;
  }
  loc.SetCurrentLanguage(o.language);

  std::string error;
  // Has to run before HostLayout, which builds from the same cached template.
  std::vector<std::string> missing = outbreak::ui_tools::StripUnregistered(o.layout, error);
  if (!error.empty()) {
    std::fprintf(stderr, "preview: %s\n", error.c_str());
    return 1;
  }
  // With --data-only, leaving out screen components is the purpose, so they are not listed.
  if (!o.dataOnly)
    for (const std::string& type : missing)
      std::printf("preview: left out component \"%s\" (the game has no such component yet)\n", type.c_str());

  if (!o.scene.empty()) {
    if (!SceneManager::LoadScene(o.scene)) return 1;
  } else {
    Backdrop();
  }
  // Copies the current profile and changes only its size. HostLayout reads the screen size to
  // choose the scaler's match, so the new size must be in force before it runs.
  DeviceProfile device = Application::device();
  device.screenWidth = o.width;
  device.screenHeight = o.height;
  Application::SetDeviceProfile(device);
  outbreak::ui_tools::HostedLayout hosted;
  if (!outbreak::ui_tools::HostLayout(o.layout, hosted, error)) {
    std::fprintf(stderr, "preview: %s\n", error.c_str());
    return 1;
  }

  WindowOptions window;
  window.width = o.width;
  window.height = o.height;
  window.resizable = false;
  window.screenshotFile = o.out;
  window.screenshotAfterSeconds = o.after;
  // A fixed step ties game time to the number of frames instead of the machine's speed: the
  // default 0.5 s comes to about 30 frames.
  window.fixedDeltaTime = 1.0f / 60.0f;
  int frames = 0;
  int code = RunWindowed(engine, window, [&] {
    // Runs the check once, on the second call, when a first frame has already gone by; later calls
    // return here, so no problem is printed twice.
    if (++frames != 2) return;
    // CheckFit reads rectangles as they stand, so the layout is brought up to date first.
    ui::UISystem::Get().Layout();
    for (const auto& p : outbreak::ui_tools::CheckFit(hosted))
      std::printf("preview: %s: %s: %s\n", o.layout.c_str(), p.control.c_str(), p.message.c_str());
  });
  // The error-code overload ignores a folder that cannot be removed, so cleaning up does not alter
  // the exit code.
  std::error_code ec;
  fs::remove_all(data, ec);
  if (code == 0) std::printf("%s\n", o.out.c_str());
  return code;
}
