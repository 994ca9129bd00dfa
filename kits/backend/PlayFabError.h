#pragma once
// What a failed call hands its error callback: the backend's error envelope, or a transport
// failure described in the same shape (HttpCode 0) so game code handles both one way.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kits::backend {

/// The backend's error numbers the game meets, plus client-side ones below 100.
enum class PlayFabErrorCode : int {
  Success = 0,
  // Client side (no reply from the backend, or a reply we could not use).
  Unknown = 1,
  ConnectionError = 2,    ///< refused, unreachable, reset
  JsonParseError = 3,     ///< the reply was not JSON, not the envelope, or lacked a field
  ConnectionTimeout = 4,  ///< no answer within the request's timeout
  DownloadTooLarge = 5,   ///< a download went past its size cap
  RequestQueueFull = 6,   ///< too many requests waiting for a worker
  // The backend's.
  InvalidParams = 1000,
  AccountNotFound = 1001,
  InvalidTitleId = 1004,
  NameNotAvailable = 1058,
  InvalidRequest = 1071,
  NotAuthenticated = 1074,
  NotAuthorized = 1089,
  InvalidSessionTicket = 1100,
  InternalServerError = 1110,
  InvalidContentType = 1144,
  KeyLengthExceeded = 1145,
  DataLengthExceeded = 1146,
  TooManyKeys = 1147,
  APIClientRequestRateLimitExceeded = 1199,
  InvalidJSONContent = 1200,
  ProfaneDisplayName = 1234,
  ProfileDoesNotExist = 1298,
};

/// The name the backend uses for a code ("InvalidParams"); "Unknown" for codes not listed above.
std::string_view ErrorName(PlayFabErrorCode code);

struct PlayFabError {
  int HttpCode = 0;        ///< HTTP status; 0 when no reply arrived
  std::string HttpStatus;  ///< reason, e.g. "BadRequest"; empty when no reply arrived
  std::string Error;       ///< the error's name, e.g. "NameNotAvailable"
  PlayFabErrorCode ErrorCode = PlayFabErrorCode::Unknown;
  std::string ErrorMessage;
  std::map<std::string, std::vector<std::string>> ErrorDetails;  ///< field -> messages; often empty
  std::string UrlPath;  ///< the call or URL that failed, e.g. "/Client/GetUserData"

  /// One readable paragraph for logs and support; never contains the session ticket.
  std::string GenerateErrorReport() const;

  /// A client-side error (no usable reply).
  static PlayFabError Local(PlayFabErrorCode code, std::string message, std::string urlPath = {});
};

}  // namespace kits::backend
