// outbreak-backend: the game's local backend server.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/backend/BackendServer.h"
#include "engine/core/Log.h"

namespace {
// Turns the command line into a ServerConfig, starts a BackendServer with it, then sleeps in steps
// of 100 ms until a signal arrives or the server no longer runs. The signal handler and the main
// loop share this one atomic flag: the handler does nothing but set it, and the real shutdown
// happens on the main thread. The process returns 0 after the help text or a stop, 1 when the
// server cannot start and 2 for a bad command line.
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

void Usage() {
  std::puts(
      "usage: outbreak-backend [--port PORT] [--data DIR] [--title TITLEID] [--content DIR] [--bind ADDR]\n"
      "                        [--country CODE] [--public-url URL]\n"
      "  --port     TCP port (default 8787; 0 picks a free one)\n"
      "  --data     storage folder (default ~/.local/share/com.brassmoor.outbreak-backend)\n"
      "  --title    title id the server answers for (default OUTBRK)\n"
      "  --content  content folder with TitleData/*.json and Downloads/ (default: the game's content)\n"
      "  --built-content  what the build made of it (its pictures as PNG; default: the game's build)\n"
      "  --bind     address to listen on (default 127.0.0.1; other addresses expose the server)\n"
      "  --country  country code reported in player locations (default Unknown)\n"
      "  --public-url  start of the URLs handed to clients, e.g. http://192.168.1.20:8787 when other\n"
      "                machines reach this one (default: the bound address and port)");
}

// A "content" folder beside the executable wins over the path compiled in; with neither, the
// result is an empty path. The executable is found through /proc/self/exe, so the working
// directory and argv0 play no part.
std::filesystem::path DefaultContentDir(const char* argv0) {
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (!ec && std::filesystem::is_directory(exe.parent_path() / "content", ec)) return exe.parent_path() / "content";
  (void)argv0;
#ifdef OUTBREAK_CONTENT_DIR
  return OUTBREAK_CONTENT_DIR;
#else
  return {};
#endif
}
}  // namespace

int main(int argc, char** argv) {
  backend::ServerConfig config;
  config.contentDir = DefaultContentDir(argv[0]);
#ifdef OUTBREAK_GENERATED_CONTENT_DIR
  if (config.contentDir == OUTBREAK_CONTENT_DIR) config.builtContentDir = OUTBREAK_GENERATED_CONTENT_DIR;
#endif
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    }
    // Every option past --help takes a value, so this test comes before the name is looked at: an
    // unknown word at the very end is reported as lacking its value.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "outbreak-backend: %s needs a value\n", arg.c_str());
      Usage();
      return 2;
    }
    std::string value = argv[++i];
    if (arg == "--port") {
      char* end = nullptr;
      long port = std::strtol(value.c_str(), &end, 10);
      // strtol stops at the first character it cannot use, so "80x" leaves `end` on the x and is
      // refused. An empty text leaves `end` on the terminator, hence its own test.
      if (value.empty() || *end || port < 0 || port > 65535) {
        std::fprintf(stderr, "outbreak-backend: --port must be 0..65535\n");
        return 2;
      }
      config.port = static_cast<int>(port);
    } else if (arg == "--data")
      config.dataDir = value;
    else if (arg == "--title")
      config.titleId = value;
    else if (arg == "--content")
      config.contentDir = value;
    else if (arg == "--built-content")
      config.builtContentDir = value;
    else if (arg == "--bind")
      config.bindAddress = value;
    else if (arg == "--country")
      config.countryCode = value;
    else if (arg == "--public-url")
      config.publicUrl = value;
    else {
      std::fprintf(stderr, "outbreak-backend: unknown option %s\n", arg.c_str());
      Usage();
      return 2;
    }
  }

  backend::BackendServer server(config);
  std::string error;
  if (!server.Start(&error)) {
    std::fprintf(stderr, "outbreak-backend: %s\n", error.c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("outbreak-backend: title %s at %s (data %s, %d title data keys)\n", config.titleId.c_str(),
              server.baseUrl().c_str(),
              (config.dataDir.empty() ? backend::ServerConfig::DefaultDataDir() : config.dataDir).c_str(),
              server.seededTitleDataKeys());
  // Output to a pipe or file is buffered in blocks; without the flush a program waiting for this
  // line could wait until the server exits.
  std::fflush(stdout);
  while (!g_stop && server.running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}
