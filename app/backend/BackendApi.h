#pragma once
// The calls of the client protocol, without HTTP: validate a request, check who asks, act on the
// store, answer with the envelope. Every failure is an error envelope, never an exception.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/backend/Security.h"
#include "app/backend/Store.h"

namespace backend {

struct ApiLimits {
  size_t maxUserDataKeysPerCall = 10;
  size_t maxUserDataValueBytes = 300000;
  size_t maxUserDataKeyBytes = 100;
  size_t maxUserDataKeysPerPlayer = 1000;
  size_t maxKeysPerRead = 100;  ///< Keys of GetUserData / GetTitleData
  size_t maxStatisticsPerCall = 25;
  size_t maxStatisticNameBytes = 50;
  size_t maxCustomIdBytes = 100;
  int sessionHours = 24;
  int maxSessionsPerPlayer = 10;
  double rateLimitBurst = 300;     ///< requests a session may make at once
  double rateLimitPerSecond = 30;  ///< sustained; <= 0 turns the limit off
};

struct ApiReply {
  int status = 200;
  std::string body;  ///< the JSON envelope
};

class BackendApi {
 public:
  BackendApi(Store& store, std::string titleId, std::string countryCode, ApiLimits limits = {});

  /// `call` is the name after /Client/; `ticket` the X-Authorization header (nullptr when absent);
  /// `urlBase` is "http://host:port" for URLs this server hands out.
  ApiReply Handle(std::string_view call, std::string_view body, const std::string* ticket, std::string_view contentType,
                  std::string_view urlBase);

  /// The error envelope for a status the HTTP layer produced itself (404, 413...).
  static ApiReply Error(int status, int errorCode, std::string_view name, std::string_view message);

  const std::string& titleId() const { return titleId_; }

 private:
  Store& store_;
  std::string titleId_;
  std::string countryCode_;
  ApiLimits limits_;
  RateLimiter rateLimiter_;
};

}  // namespace backend
