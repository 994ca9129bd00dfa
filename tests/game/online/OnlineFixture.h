#pragma once
// The online manager against real backends: the outbreak-backend executable as a child process,
// and three broken stand-ins (a closed port, a port that never answers, a server answering
// garbage). A raw HTTP client plays a second device of the same player to seed the cloud.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/Time.h"
#include "engine/image/Texture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EventManager.h"
#include "game/core/ResourceManager.h"
#include "game/online/PlayFabManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/GamePlayData.h"
#include "support/EngineFixture.h"
#include "support/SilentPort.h"

namespace online_test {

using nlohmann::json;
namespace fs = std::filesystem;

inline void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string PngBytes(int w, int h) {
  engine::Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, engine::Color(0.2f, 0.6f, 0.9f, 1.0f));
  auto png = t.EncodeToPNG();
  return std::string(png.begin(), png.end());
}

/// The built outbreak-backend, run as a child on a free port until the test ends.
class BackendProcess {
 public:
  BackendProcess(const fs::path& dataDir, const fs::path& contentDir, const std::string& country) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::string data = dataDir.string(), content = contentDir.string();
      execl(OUTBREAK_BACKEND_EXE, OUTBREAK_BACKEND_EXE, "--port", "0", "--data", data.c_str(), "--content",
            content.c_str(), "--country", country.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    // The server prints "... at http://127.0.0.1:PORT (...)" once it answers.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    auto at = line.find(" at ");
    if (at != std::string::npos) url_ = line.substr(at + 4, line.find(' ', at + 4) - at - 4);
  }
  ~BackendProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  /// "http://127.0.0.1:PORT"; empty when the server did not come up.
  const std::string& url() const { return url_; }

 private:
  pid_t pid_ = -1;
  std::string url_;
};

using testing_support::ClosedPortUrl;
using testing_support::SilentPort;

/// Answers every request with a page that is not the backend's JSON, and counts them.
class GarbageServer {
 public:
  GarbageServer() {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(1);  // or stopping waits out the client's kept-alive connection
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      lastPath = req.path;
      res.set_content("<html>502 bad gateway</html>", "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~GarbageServer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::atomic<int> requests{0};
  std::string lastPath;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

/// Another device of a player, talking raw protocol.
class RawPlayer {
 public:
  RawPlayer(const std::string& url, const std::string& customId) : http_(url) {
    http_.set_tcp_nodelay(true);
    http_.set_read_timeout(10, 0);
    json r = Call("LoginWithCustomID", {{"TitleId", "OUTBRK"}, {"CustomId", customId}, {"CreateAccount", true}});
    ticket = r["data"].value("SessionTicket", "");
    playFabId = r["data"].value("PlayFabId", "");
  }
  /// The reply envelope; "code" holds the HTTP status.
  json Call(const std::string& name, const json& body, std::optional<std::string> withTicket = std::nullopt) {
    httplib::Headers headers;
    std::string t = withTicket.value_or(ticket);
    if (!t.empty()) headers.emplace("X-Authorization", t);
    auto res = http_.Post(("/Client/" + name).c_str(), headers, body.dump(), "application/json");
    if (!res) return {{"code", 0}};
    json j = json::parse(res->body, nullptr, false);
    if (j.is_discarded()) return {{"code", res->status}};
    j["code"] = res->status;
    return j;
  }
  void PutRecord(const std::string& value) {
    Call("UpdateUserData", {{"Data", {{"BKPlayerData", value}}}, {"Permission", "Public"}});
  }
  /// The player's stored record, or "" when there is none.
  std::string Record(const std::string& ofPlayer = {}) {
    json body = json::object();
    if (!ofPlayer.empty()) body["PlayFabId"] = ofPlayer;
    json r = Call("GetUserData", body);
    const json& data = r["data"]["Data"];
    return data.contains("BKPlayerData") ? data["BKPlayerData"]["Value"].get<std::string>() : "";
  }
  uint32_t DataVersion() { return Call("GetUserData", json::object())["data"].value("DataVersion", 0u); }
  std::string DisplayName() {
    json r = Call("GetPlayerProfile", {{"PlayFabId", playFabId}, {"ProfileConstraints", {{"ShowDisplayName", true}}}});
    return r["data"]["PlayerProfile"].value("DisplayName", "");
  }
  void SetStatistic(const std::string& name, int value) {
    Call("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", name}, {"Value", value}}}}});
  }

  std::string ticket;
  std::string playFabId;

 private:
  httplib::Client http_;
};

constexpr int kHeadSprites = 10;
constexpr const char* kHeadShotBoard = "GlobalHeadShotLeaderboard_MaxNum";
constexpr const char* kKillBoard = "GlobalKillLeaderboard_MaxNum";

/// An engine with ten head pictures, a PlayFabManager on demand and a frame pump that never
/// blocks on the network.
class OnlineTest : public testing_support::EngineTest {
 protected:
  std::vector<fs::path> ContentRoots() override {
    contentRoot = testing_support::MakeTempDir("online-content");
    std::string png = PngBytes(4, 4);
    for (int i = 1; i <= kHeadSprites; ++i)
      WriteFile(contentRoot / "HeadSprite" / "HeadSprites" / ("HeadSprite" + std::to_string(i) + ".png"), png);
    return {contentRoot};
  }
  void SetUp() override {
    EngineTest::SetUp();
    game::ResourceManager::Instance().ClearCache();
    UseDevice("device-main-0001");
  }
  void TearDown() override {
    DestroyManager();
    game::PlayFabManager::SetHooks({});
    game::GamePlayData::SetOnlineChannel(nullptr);
    game::EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
    EngineTest::TearDown();
    std::error_code ec;
    fs::remove_all(contentRoot, ec);
  }

  void UseDevice(const std::string& id) {
    engine::DeviceProfile device = engine::Application::device();
    device.deviceUniqueIdentifier = id;
    engine::Application::SetDeviceProfile(device);
  }

  /// Points the engine's backend client at `url` (replacing any earlier one).
  void UseBackend(const std::string& url, double timeoutSeconds = 5.0) {
    kits::backend::BackendSettings::Overrides o;
    o.baseUrl = url;
    o.timeoutSeconds = timeoutSeconds;
    engine->SetService(
        std::make_unique<kits::backend::BackendClient>(*engine, kits::backend::BackendSettings::Load(o)));
  }
  kits::backend::BackendClient& client() { return engine->Service<kits::backend::BackendClient>(); }

  /// A new manager object; it logs in at its first frame.
  game::PlayFabManager* StartManager() {
    DestroyManager();
    managerObject = engine::GameObject::Create("PlayFabManager");
    return managerObject->AddComponent<game::PlayFabManager>();
  }
  void DestroyManager() {
    if (managerObject) engine::Component::DestroyImmediate(managerObject);
    managerObject = nullptr;
  }
  game::PlayFabManager* manager() { return game::PlayFabManager::instance; }

  /// Steps frames, yielding between them, until `done` or `seconds` of wall time; the frames
  /// stepped are counted in `frames`.
  bool Pump(const std::function<bool()>& done, double seconds = 15.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  /// Until nothing is in flight for a few frames in a row (replies may start new requests).
  bool Settle(double seconds = 15.0) {
    int quiet = 0;
    return Pump(
        [&] {
          quiet = client().pendingRequests() == 0 ? quiet + 1 : 0;
          return quiet >= 5;
        },
        seconds);
  }
  /// The start-up chain of a fresh manager has run to its end.
  bool StartAndSettle() {
    StartManager();
    bool loggedIn = Pump([&] {
      return manager() && (manager()->IsLoginedPlayFab() || engine::Log::Contains("PlayFab Error CallBack"));
    });
    return loggedIn && Settle();
  }

  fs::path contentRoot;
  engine::GameObject* managerObject = nullptr;
  long frames = 0;
};

}  // namespace online_test
