// The backend's request handler over an in-memory store: any call, ticket, content type and body.
// Input: byte 0 picks the call, byte 1 the ticket (a live one, none, a forged one), byte 2 the
// content type; the rest is the body.
#include <cstdint>
#include <memory>
#include <string>

#include "app/backend/BackendApi.h"
#include "app/backend/Store.h"
#include "engine/core/Log.h"

namespace {

const char* const kCalls[] = {"LoginWithCustomID",
                              "GetPlayerProfile",
                              "UpdateUserTitleDisplayName",
                              "GetUserData",
                              "UpdateUserData",
                              "GetTitleData",
                              "UpdatePlayerStatistics",
                              "GetLeaderboard",
                              "GetLeaderboardAroundPlayer",
                              "GetContentDownloadUrl",
                              "NoSuchCall"};

struct World {
  backend::Store store{":memory:"};
  std::unique_ptr<backend::BackendApi> api;
  std::string ticket;
  World() {
    engine::Log::SetEcho(false);
    backend::ApiLimits limits;
    limits.rateLimitPerSecond = 0;  // every input gets a real answer, not a 429
    api = std::make_unique<backend::BackendApi>(store, "OUTBRK", "Unknown", "http://127.0.0.1:8787", limits);
    store.SetTitleData("Promotion", R"({"games":[]})", 1);
    backend::ApiRequest login;
    login.call = "LoginWithCustomID";
    login.body = R"({"TitleId":"OUTBRK","CustomId":"fuzz-device","CreateAccount":true})";
    login.contentType = "application/json";
    const backend::ApiReply reply = api->Handle(login);
    const size_t at = reply.body.find("\"SessionTicket\":\"");
    if (at != std::string::npos) ticket = reply.body.substr(at + 17, 64);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size < 3) return 0;
  static const std::string forged(64, 'a');
  backend::ApiRequest request;
  request.call = kCalls[data[0] % (sizeof kCalls / sizeof kCalls[0])];
  request.ticket = data[1] % 3 == 0 ? &world.ticket : data[1] % 3 == 1 ? nullptr : &forged;
  request.contentType = data[2] % 8 == 0 ? "text/plain" : "application/json";
  request.body = std::string_view(reinterpret_cast<const char*>(data + 3), size - 3);
  request.peer = "127.0.0.1";
  const backend::ApiReply reply = world.api->Handle(request);
  // Every answer is the envelope, never an empty or half body.
  if (reply.body.empty() || reply.body.front() != '{' || reply.status < 200 || reply.status > 599) __builtin_trap();
  engine::Log::Clear();
  return 0;
}
