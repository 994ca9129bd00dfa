#include "app/backend/BackendServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/backend/Security.h"
#include "engine/core/Log.h"

namespace backend {
namespace fs = std::filesystem;

namespace {

bool ValidTitle(const std::string& t) {
  if (t.empty() || t.size() > 32) return false;
  for (char c : t)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// A Host header is echoed into content URLs only when it looks like host[:port].
bool PlainHost(const std::string& h) {
  if (h.empty() || h.size() > 255) return false;
  for (char c : h) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

std::string MimeType(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".svg") return "image/svg+xml";
  return "application/octet-stream";
}

bool Inside(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q)
    if (q == p.end() || *r != *q) return false;
  return true;
}

bool ReadFile(const fs::path& p, size_t cap, std::string& out) {
  std::error_code ec;
  auto size = fs::file_size(p, ec);
  if (ec || size > cap) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  return static_cast<size_t>(in.gcount()) == size;
}

}  // namespace

fs::path ServerConfig::DefaultDataDir() {
  const char* id = "com.brassmoor.outbreak-backend";
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / id;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share" / id;
  return fs::temp_directory_path() / id;
}

BackendServer::BackendServer(ServerConfig config) : config_(std::move(config)) {}

BackendServer::~BackendServer() { Stop(); }

bool BackendServer::running() const { return http_ && http_->is_running(); }

std::string BackendServer::baseUrl() const {
  std::string host = config_.bindAddress;
  if (host.empty() || host == "0.0.0.0" || host == "::") host = "127.0.0.1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port_);
}

bool BackendServer::Start(std::string* error) {
  auto fail = [&](std::string message) {
    Stop();
    store_.reset();
    api_.reset();
    if (error) *error = std::move(message);
    return false;
  };
  if (running()) return true;
  if (!ValidTitle(config_.titleId)) return fail("The title id must be 1 to 32 letters or digits");
  fs::path dataDir = config_.dataDir.empty() ? ServerConfig::DefaultDataDir() : config_.dataDir;
  try {
    store_ = std::make_unique<Store>(dataDir / (config_.titleId + ".sqlite3"));
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  api_ = std::make_unique<BackendApi>(*store_, config_.titleId, config_.countryCode, config_.limits);
  SeedTitleData();

  http_ = std::make_unique<httplib::Server>();
  int threads = std::max(1, config_.threads);
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http_->set_tcp_nodelay(true);
  // httplib's default also sets SO_REUSEPORT, which lets a second process bind our port and take
  // a share of the connections; plain SO_REUSEADDR only allows a quick restart.
  http_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  http_->set_payload_max_length(config_.maxBodyBytes);
  http_->set_keep_alive_max_count(1000);
  // Idle connections hold a worker and delay Stop(); the client reconnects after 2 s idle anyway.
  http_->set_keep_alive_timeout(3);
  http_->set_read_timeout(10, 0);
  http_->set_write_timeout(10, 0);
  Routes();

  if (config_.port == 0) {
    port_ = http_->bind_to_any_port(config_.bindAddress);
    if (port_ <= 0) return fail("Cannot bind " + config_.bindAddress + " on any port");
  } else {
    if (!http_->bind_to_port(config_.bindAddress, config_.port))
      return fail("Cannot bind " + config_.bindAddress + ":" + std::to_string(config_.port) +
                  " (in use, or not an address of this machine)");
    port_ = config_.port;
  }
  listener_ = std::thread([server = http_.get()] { server->listen_after_bind(); });
  for (int i = 0; i < 5000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!http_->is_running()) return fail("The server did not start listening");
  return true;
}

void BackendServer::Stop() {
  if (http_) http_->stop();
  if (listener_.joinable()) listener_.join();
  http_.reset();
}

void BackendServer::SeedTitleData() {
  seeded_ = 0;
  if (config_.contentDir.empty()) return;
  fs::path dir = config_.contentDir / "TitleData";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                 .count();
  for (const auto& f : files) {
    std::string key = f.stem().string();
    std::string text;
    if (!IsSafeContentKey(key) || key.size() > 100) {
      Debug::LogWarning("Title data " + f.string() + ": the file name is not a usable key; skipped");
      continue;
    }
    if (!ReadFile(f, 1u << 20, text)) {
      Debug::LogWarning("Title data " + f.string() + ": unreadable or larger than 1 MB; skipped");
      continue;
    }
    if (nlohmann::json::parse(text, nullptr, false).is_discarded()) {
      Debug::LogWarning("Title data " + f.string() + ": not valid JSON; skipped");
      continue;
    }
    store_->SetTitleData(key, text, now);
    ++seeded_;
  }
}

void BackendServer::Routes() {
  http_->Post(R"(/Client/([A-Za-z]{1,64}))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string host = req.get_header_value("Host");
    std::string urlBase = PlainHost(host) ? "http://" + host : baseUrl();
    std::string ticket;
    bool hasTicket = req.has_header("X-Authorization");
    if (hasTicket) ticket = req.get_header_value("X-Authorization");
    ApiReply reply = api_->Handle(req.matches[1].str(), req.body, hasTicket ? &ticket : nullptr,
                                  req.get_header_value("Content-Type"), urlBase);
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
  });

  http_->Get(R"(/content/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string key = req.matches[1].str();
    auto notFound = [&] {
      res.status = 404;
      res.set_content("Not found", "text/plain");
    };
    if (!IsSafeContentKey(key) || config_.contentDir.empty()) return notFound();
    std::error_code ec;
    fs::path root = fs::weakly_canonical(config_.contentDir / "Downloads", ec);
    if (ec) return notFound();
    // The key's characters already keep it in the folder; the canonical check also stops symlinks out.
    fs::path file = fs::weakly_canonical(root / key, ec);
    if (ec || !Inside(root, file) || !fs::is_regular_file(file, ec)) return notFound();
    std::string bytes;
    if (!ReadFile(file, config_.maxContentFileBytes, bytes)) return notFound();
    res.set_content(std::move(bytes), MimeType(file).c_str());
  });

  http_->set_error_handler(
      httplib::Server::HandlerWithResponse([this](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string message = res.status == 413
                                  ? "The request body is larger than " + std::to_string(config_.maxBodyBytes) + " bytes"
                              : res.status == 404 ? "Not found"
                                                  : "The request could not be handled";
        ApiReply r = BackendApi::Error(res.status, res.status >= 500 ? 1110 : 1071,
                                       res.status >= 500 ? "InternalServerError" : "InvalidRequest", message);
        res.set_content(r.body, "application/json");
        return httplib::Server::HandlerResponse::Handled;
      }));

  http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    ApiReply r = BackendApi::Error(500, 1110, "InternalServerError", "Internal server error");
    res.status = 500;
    res.set_content(r.body, "application/json");
  });
}

}  // namespace backend
