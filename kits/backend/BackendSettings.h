#pragma once
// Where the backend is and how the client talks to it. Values come, highest first, from explicit
// overrides, the environment (OUTBREAK_BACKEND_URL, OUTBREAK_TITLE_ID), a JSON settings file,
// then the defaults below. A bad value is logged with its source and field and the next source wins.
//
// Settings file (every field optional):
//   {"baseUrl": "http://127.0.0.1:8787", "port": 8787, "titleId": "OUTBRK", "timeoutSeconds": 8,
//    "sdk": "OutbreakFront-0.1.0", "workerThreads": 2, "maxDownloadBytes": 8388608}
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace kits::backend {

struct BackendSettings {
  static constexpr int kDefaultPort = 8787;

  /// "http(s)://host[:port]", no trailing slash. "{TitleId}" is replaced by the title id, so a real
  /// title reads "https://{TitleId}.playfabapi.com". Default: the local server on `port`.
  std::string baseUrl = "http://127.0.0.1:8787";
  int port = kDefaultPort;                  ///< used only to build the default baseUrl. [Limit: 1..65535]
  std::string titleId = "OUTBRK";           ///< the title every call is made for
  double timeoutSeconds = 8.0;              ///< connect, send and read each. [Limit: (0, 120]]
  std::string sdk = "OutbreakFront-0.1.0";  ///< X-PlayFabSDK value; empty: not sent
  int workerThreads = 2;                    ///< HTTP worker pool size. [Limit: 1..8]
  size_t maxDownloadBytes = 8u << 20;       ///< Download() fails past this. [Limit: >= 1]
  /// No request leaves the game: every call and download fails at once (on the next frame) with
  /// ConnectionError, as with no network. Set by the game's --offline; not read from file or env.
  bool offline = false;

  /// Explicit values; each set field beats every other source.
  struct Overrides {
    std::optional<std::string> baseUrl;
    std::optional<int> port;
    std::optional<std::string> titleId;
    std::optional<double> timeoutSeconds;
    std::optional<std::string> sdk;
    std::optional<int> workerThreads;
    std::optional<size_t> maxDownloadBytes;
    std::optional<bool> offline;
  };

  /// Defaults <- file (when given and present) <- environment <- overrides. Never throws.
  static BackendSettings Load(const Overrides& overrides = {}, const std::filesystem::path& file = {});

  /// baseUrl with "{TitleId}" filled in.
  std::string ResolvedBaseUrl() const;
};

}  // namespace kits::backend
