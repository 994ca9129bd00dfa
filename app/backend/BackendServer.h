#pragma once
// The local backend: the client protocol at POST /Client/{Call} and content files at
// GET /content/{key}, over HTTP/1.1, storage in SQLite.
//
// Connections are served by a few event threads (libmicrohttpd, epoll), so a connection costs a
// slot and a small buffer, never a thread: idle, slow and kept-alive clients cannot starve the
// others. Every connection has an idle limit, every request a deadline for its headers and one for
// the whole exchange, and every size is bounded before it is buffered (headers, body whether it
// has a length, is chunked or compressed, JSON nesting). Stop() returns promptly whatever the
// clients do.
//
// Content folder layout: TitleData/<key>.json seeds title data at every start (the file wins over
// the stored value; keys only in the store stay), Downloads/<key> are the files content keys name.
#include <filesystem>
#include <memory>
#include <string>

#include "app/backend/BackendApi.h"
#include "app/backend/Store.h"

namespace backend {

struct ServerConfig {
  std::string bindAddress = "127.0.0.1";  ///< loopback unless told otherwise
  int port = 8787;                        ///< 0: any free port (read it back with port())
  std::filesystem::path dataDir;          ///< empty: DefaultDataDir()
  std::string titleId = "OUTBRK";         ///< [Limit: 1..32 letters or digits]
  std::filesystem::path contentDir;       ///< empty: no title data seeding and no downloads
  /// What the build made from contentDir (its SVG pictures as PNG): a download not found under
  /// contentDir/Downloads is looked for under builtContentDir/Downloads. Empty: none.
  std::filesystem::path builtContentDir;
  std::string countryCode = "Unknown";  ///< the location reported in profiles
  /// Start of the URLs handed out ("http://192.168.1.20:8787"), for a server other machines reach;
  /// empty: baseUrl(). A request's Host header is never used for it.
  std::string publicUrl;

  /// Request bodies past this get 413 (at once when announced). Ten 300,000-byte values of which
  /// every byte needs a six-byte escape ("\u0001"), with their keys and the envelope, fit.
  size_t maxBodyBytes = 18u << 20;
  /// Bodies of all requests being received at once; a request that would go past it gets 503.
  size_t maxBufferedBodyBytes = 128u << 20;
  /// Per-connection buffer for the request line, headers and reading; headers past it get 431.
  size_t connectionMemoryBytes = 64u << 10;
  int maxHeaders = 64;                     ///< header fields of one request; more get 431
  size_t maxContentFileBytes = 64u << 20;  ///< larger files under Downloads/ are not served
  int threads = 4;                         ///< event threads, each serving many connections
  int maxConnections = 1000;               ///< past it new connections are closed at once
  int maxConnectionsPerAddress = 32;       ///< one client address's share
  int listenBacklog = 1024;                ///< connections waiting to be accepted (bursts)
  int idleSeconds = 5;                     ///< silence on a connection (between or inside requests) before it is closed
  int headerSeconds = 10;                  ///< a request's line and headers, counted once the idle wait is over
  int requestSeconds = 60;                 ///< a whole request, from its start to the last byte of the reply
  ApiLimits limits;

  /// $XDG_DATA_HOME/com.brassmoor.outbreak-backend, else ~/.local/share/com.brassmoor.outbreak-backend.
  static std::filesystem::path DefaultDataDir();
};

class BackendServer {
 public:
  explicit BackendServer(ServerConfig config);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  /// Opens the store, seeds title data, binds and starts serving; returns once the server
  /// answers. false with `error` filled when any step fails (nothing keeps running then).
  bool Start(std::string* error = nullptr);
  /// Closes every connection and joins the threads, within a fraction of a second; safe twice.
  void Stop();
  bool running() const;

  int port() const { return port_; }
  /// "http://127.0.0.1:<port>" (or the bind address when it is not a wildcard).
  std::string baseUrl() const;
  const ServerConfig& config() const { return config_; }
  Store& store() { return *store_; }

  /// Title data files read at the last Start (for the log).
  int seededTitleDataKeys() const { return seeded_; }

  struct Http;  // the HTTP front end; defined in the .cpp

 private:
  void SeedTitleData();

  ServerConfig config_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<BackendApi> api_;
  std::unique_ptr<Http> http_;
  int port_ = 0;
  int seeded_ = 0;
};

}  // namespace backend
