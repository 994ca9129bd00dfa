#pragma once
// The calls of the client protocol, without HTTP: validate a request, check who asks, act on the
// store, answer with the envelope. Every failure is an error envelope, never an exception.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app/backend/Security.h"
#include "app/backend/Store.h"
#include "kits/backend/PlayFabError.h"

namespace backend {

struct ApiLimits {
  size_t maxUserDataKeysPerCall = 10;
  size_t maxUserDataValueBytes = 300000;
  size_t maxUserDataKeyBytes = 100;
  size_t maxUserDataKeysPerPlayer = 100;
  size_t maxUserDataBytesPerPlayer = 3001000;  ///< keys and values together: ten full values with their keys
  size_t maxKeysPerRead = 100;                 ///< Keys of GetUserData / GetTitleData
  size_t maxStatisticsPerCall = 25;
  size_t maxStatisticNameBytes = 50;
  size_t maxCustomIdBytes = 100;
  size_t maxEventNameBytes = 64;
  size_t maxEventBodyBytes = 4096;        ///< the Body object as JSON text
  size_t maxEventsKeptPerPlayer = 10000;  ///< older analytics events of a player give way
  int sessionHours = 24;
  int maxSessionsPerPlayer = 10;
  double rateLimitBurst = 300;     ///< requests a session may make at once
  double rateLimitPerSecond = 30;  ///< sustained; <= 0 turns the limit off
  // Per client address, so no ticket is needed to be held back. <= 0 per second turns one off.
  double loginBurstPerAddress = 60;
  double loginsPerSecondPerAddress = 2;
  double accountBurstPerAddress = 20;
  double accountsPerSecondPerAddress = 0.2;  ///< one new account every 5 s once the burst is used
};

/// One call as the HTTP layer hands it over.
struct ApiRequest {
  std::string_view call;  ///< the name after /Client/
  std::string_view body;
  const std::string* ticket = nullptr;  ///< the X-Authorization header; nullptr when absent
  std::string_view contentType;
  std::string_view peer;  ///< the client's address for per-address limits; "" in-process
};

struct ApiReply {
  int status = 200;
  std::string body;  ///< the JSON envelope
};

class BackendApi {
 public:
  /// `urlBase` is "http://host:port", the start of every URL this server hands out (never taken
  /// from a request).
  BackendApi(Store& store, std::string titleId, std::string countryCode, std::string urlBase, ApiLimits limits = {});

  /// Thread-safe: the HTTP layer calls it from several threads at once.
  ApiReply Handle(const ApiRequest& request);

  /// The error envelope for a status the HTTP layer produced itself (404, 413...).
  static ApiReply Error(int status, int errorCode, std::string_view name, std::string_view message);

  const std::string& titleId() const { return titleId_; }

  struct Context;  // one call being answered; defined in the .cpp
  using CallFn = nlohmann::json (BackendApi::*)(Context&);

 private:
  nlohmann::json Login(Context& c);
  nlohmann::json GetPlayerProfile(Context& c);
  nlohmann::json UpdateUserTitleDisplayName(Context& c);
  nlohmann::json GetUserData(Context& c);
  nlohmann::json UpdateUserData(Context& c);
  nlohmann::json GetTitleData(Context& c);
  nlohmann::json UpdatePlayerStatistics(Context& c);
  nlohmann::json WritePlayerEvent(Context& c);
  nlohmann::json GetLeaderboard(Context& c);
  nlohmann::json GetLeaderboardAroundPlayer(Context& c);
  nlohmann::json GetContentDownloadUrl(Context& c);
  PlayerRow Target(Context& c, kits::backend::PlayFabErrorCode notFound);

  struct Call {
    std::string_view name;
    bool needsSession;
    CallFn run;
  };
  static const Call kCalls[];

  Store& store_;
  std::string titleId_;
  std::string countryCode_;
  std::string urlBase_;
  ApiLimits limits_;
  RateLimiter rateLimiter_;
  RateLimiter loginLimiter_;
  RateLimiter accountLimiter_;
};

}  // namespace backend
