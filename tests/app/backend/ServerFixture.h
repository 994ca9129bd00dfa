#pragma once
// A local backend on a free loopback port with its own data and content folders, plus a raw
// HTTP client speaking to it, so tests see exactly what goes over the wire.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/backend/BackendServer.h"
#include "support/EngineFixture.h"

namespace backend_test {
using nlohmann::json;

struct Reply {
  int status = 0;
  json body;
  std::string error() const { return body.value("error", ""); }
  const json& data() const { return body.at("data"); }
};

struct Player {
  std::string ticket;
  std::string id;
};

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing_support::MakeTempDir("backend");
    std::filesystem::create_directories(root / "content" / "TitleData");
    std::filesystem::create_directories(root / "content" / "Downloads" / "Promotion");
    WriteFile(root / "content" / "TitleData" / "Promotion.json", R"({"games":[{"name":"Other"}]})");
    WriteFile(root / "content" / "TitleData" / "Broken.json", "{not json");
    WriteFile(root / "content" / "Downloads" / "Promotion" / "icon.png", "PNGDATA");
    config.port = 0;
    config.dataDir = root / "data";
    config.contentDir = root / "content";
    config.threads = 4;
    StartServer();
  }
  void TearDown() override {
    http.reset();
    server.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  void StartServer() {
    http.reset();
    server = std::make_unique<backend::BackendServer>(config);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    http = std::make_unique<httplib::Client>(server->baseUrl());
    http->set_tcp_nodelay(true);
    http->set_read_timeout(10, 0);
  }
  void RestartServer() {
    http.reset();
    server.reset();
    StartServer();
  }

  static void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }

  Reply Raw(const std::string& call, const std::string& body, const std::string& ticket = {},
            const std::string& contentType = "application/json") {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    auto res = http->Post(("/Client/" + call).c_str(), headers, body, contentType.c_str());
    Reply r;
    if (!res) {
      ADD_FAILURE() << call << ": no reply (" << httplib::to_string(res.error()) << ")";
      return r;
    }
    r.status = res->status;
    r.body = json::parse(res->body, nullptr, false);
    EXPECT_FALSE(r.body.is_discarded()) << call << " answered non-JSON: " << res->body.substr(0, 200);
    return r;
  }
  Reply Call(const std::string& call, const json& body, const std::string& ticket = {}) {
    return Raw(call, body.dump(), ticket);
  }
  Player Login(const std::string& customId, bool create = true) {
    Reply r = Call("LoginWithCustomID", {{"TitleId", "OUTBRK"}, {"CustomId", customId}, {"CreateAccount", create}});
    EXPECT_EQ(r.status, 200) << r.body.dump();
    if (r.status != 200) return {};
    return {r.data()["SessionTicket"].get<std::string>(), r.data()["PlayFabId"].get<std::string>()};
  }

  std::filesystem::path root;
  backend::ServerConfig config;
  std::unique_ptr<backend::BackendServer> server;
  std::unique_ptr<httplib::Client> http;
};

}  // namespace backend_test
