#pragma once
// The local backend: the client protocol at POST /Client/{Call} and content files at
// GET /content/{key}, over HTTP on a thread pool, storage in SQLite.
//
// Content folder layout: TitleData/<key>.json seeds title data at every start (the file wins over
// the stored value; keys only in the store stay), Downloads/<key> are the files content keys name.
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/backend/BackendApi.h"
#include "app/backend/Store.h"

namespace httplib {
class Server;
}

namespace backend {

struct ServerConfig {
  std::string bindAddress = "127.0.0.1";   ///< loopback unless told otherwise
  int port = 8787;                         ///< 0: any free port (read it back with port())
  std::filesystem::path dataDir;           ///< empty: DefaultDataDir()
  std::string titleId = "OUTBRK";          ///< [Limit: 1..32 letters or digits]
  std::filesystem::path contentDir;        ///< empty: no title data seeding and no downloads
  std::string countryCode = "Unknown";     ///< the location reported in profiles
  size_t maxBodyBytes = 4u << 20;          ///< request bodies past this get 413; fits ten full 300,000-byte values
  size_t maxContentFileBytes = 64u << 20;  ///< larger files under Downloads/ are not served
  int threads = 8;                         ///< HTTP worker threads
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

  /// Opens the store, seeds title data, binds and starts listening on a thread; returns once the
  /// server answers. false with `error` filled when any step fails (nothing keeps running then).
  bool Start(std::string* error = nullptr);
  /// Stops listening and joins the threads; safe to call twice.
  void Stop();
  bool running() const;

  int port() const { return port_; }
  /// "http://127.0.0.1:<port>" (or the bind address when it is not a wildcard).
  std::string baseUrl() const;
  const ServerConfig& config() const { return config_; }
  Store& store() { return *store_; }

  /// Title data files read at the last Start (for the log).
  int seededTitleDataKeys() const { return seeded_; }

 private:
  void SeedTitleData();
  void Routes();

  ServerConfig config_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<BackendApi> api_;
  std::unique_ptr<httplib::Server> http_;
  std::thread listener_;
  int port_ = 0;
  int seeded_ = 0;
};

}  // namespace backend
