#include "kits/backend/PlayFabError.h"

namespace kits::backend {

std::string_view ErrorName(PlayFabErrorCode code) {
  switch (code) {
    case PlayFabErrorCode::Success: return "Success";
    case PlayFabErrorCode::Unknown: return "Unknown";
    case PlayFabErrorCode::ConnectionError: return "ConnectionError";
    case PlayFabErrorCode::JsonParseError: return "JsonParseError";
    case PlayFabErrorCode::ConnectionTimeout: return "ConnectionTimeout";
    case PlayFabErrorCode::DownloadTooLarge: return "DownloadTooLarge";
    case PlayFabErrorCode::RequestQueueFull: return "RequestQueueFull";
    case PlayFabErrorCode::InvalidParams: return "InvalidParams";
    case PlayFabErrorCode::AccountNotFound: return "AccountNotFound";
    case PlayFabErrorCode::InvalidTitleId: return "InvalidTitleId";
    case PlayFabErrorCode::NameNotAvailable: return "NameNotAvailable";
    case PlayFabErrorCode::InvalidRequest: return "InvalidRequest";
    case PlayFabErrorCode::NotAuthenticated: return "NotAuthenticated";
    case PlayFabErrorCode::NotAuthorized: return "NotAuthorized";
    case PlayFabErrorCode::InvalidSessionTicket: return "InvalidSessionTicket";
    case PlayFabErrorCode::InternalServerError: return "InternalServerError";
    case PlayFabErrorCode::InvalidContentType: return "InvalidContentType";
    case PlayFabErrorCode::KeyLengthExceeded: return "KeyLengthExceeded";
    case PlayFabErrorCode::DataLengthExceeded: return "DataLengthExceeded";
    case PlayFabErrorCode::TooManyKeys: return "TooManyKeys";
    case PlayFabErrorCode::APIClientRequestRateLimitExceeded: return "APIClientRequestRateLimitExceeded";
    case PlayFabErrorCode::InvalidJSONContent: return "InvalidJSONContent";
    case PlayFabErrorCode::ProfaneDisplayName: return "ProfaneDisplayName";
    case PlayFabErrorCode::ProfileDoesNotExist: return "ProfileDoesNotExist";
  }
  return "Unknown";
}

std::string PlayFabError::GenerateErrorReport() const {
  std::string out = UrlPath.empty() ? std::string("Backend call failed") : UrlPath + " failed";
  out += ": " + (Error.empty() ? std::string(ErrorName(ErrorCode)) : Error);
  out += " (" + std::to_string(static_cast<int>(ErrorCode)) + ")";
  if (HttpCode != 0) out += ", HTTP " + std::to_string(HttpCode) + (HttpStatus.empty() ? "" : " " + HttpStatus);
  if (!ErrorMessage.empty()) out += ": " + ErrorMessage;
  for (const auto& [field, messages] : ErrorDetails) {
    out += "\n  " + field + ":";
    for (const auto& m : messages) out += " " + m;
  }
  return out;
}

PlayFabError PlayFabError::Local(PlayFabErrorCode code, std::string message, std::string urlPath) {
  PlayFabError e;
  e.ErrorCode = code;
  e.Error = std::string(ErrorName(code));
  e.ErrorMessage = std::move(message);
  e.UrlPath = std::move(urlPath);
  return e;
}

}  // namespace kits::backend
