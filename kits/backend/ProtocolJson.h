#pragma once
// Request bodies and reply decoding for the backend's client calls. Decoding is strict: a reply
// that is not JSON, not the envelope, or lacks a field or has one of the wrong type becomes a
// JsonParseError naming the field, never a partly filled result.
#include <nlohmann/json.hpp>
#include <string_view>
#include <variant>

#include "kits/backend/Models.h"
#include "kits/backend/PlayFabError.h"

namespace kits::backend {

nlohmann::json ToJson(const LoginWithCustomIDRequest& r);
nlohmann::json ToJson(const GetPlayerProfileRequest& r);
nlohmann::json ToJson(const UpdateUserTitleDisplayNameRequest& r);
nlohmann::json ToJson(const GetUserDataRequest& r);
nlohmann::json ToJson(const UpdateUserDataRequest& r);
nlohmann::json ToJson(const GetTitleDataRequest& r);
nlohmann::json ToJson(const UpdatePlayerStatisticsRequest& r);
nlohmann::json ToJson(const WriteClientPlayerEventRequest& r);
nlohmann::json ToJson(const GetLeaderboardRequest& r);
nlohmann::json ToJson(const GetLeaderboardAroundPlayerRequest& r);
nlohmann::json ToJson(const GetContentDownloadUrlRequest& r);
nlohmann::json ToJson(const PlayerProfileViewConstraints& c);

/// Fills `out` from the envelope's `data`; throws ReplyFormatError naming the bad field.
void FromData(const nlohmann::json& data, LoginResult& out);
void FromData(const nlohmann::json& data, GetPlayerProfileResult& out);
void FromData(const nlohmann::json& data, UpdateUserTitleDisplayNameResult& out);
void FromData(const nlohmann::json& data, GetUserDataResult& out);
void FromData(const nlohmann::json& data, UpdateUserDataResult& out);
void FromData(const nlohmann::json& data, GetTitleDataResult& out);
void FromData(const nlohmann::json& data, UpdatePlayerStatisticsResult& out);
void FromData(const nlohmann::json& data, WriteEventResponse& out);
void FromData(const nlohmann::json& data, GetLeaderboardResult& out);
void FromData(const nlohmann::json& data, GetLeaderboardAroundPlayerResult& out);
void FromData(const nlohmann::json& data, GetContentDownloadUrlResult& out);

struct ReplyFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// True when `text`, read as JSON, never nests arrays and objects deeper than `maxDepth`. A linear
/// scan that allocates nothing: run it before parsing text from the network, since parsing a deep
/// nest builds one value per bracket.
bool NestingWithin(std::string_view text, int maxDepth);
/// Deepest nesting a protocol body or reply may have; the real ones stay under 6.
constexpr int kMaxJsonNesting = 32;

/// Reads an HTTP reply: a success envelope (with a 2xx status) gives a result, an error envelope
/// gives its error, anything else a JsonParseError. Never throws.
template <class Result>
std::variant<Result, PlayFabError> DecodeReply(int httpStatus, std::string_view body, std::string_view urlPath);

/// The envelope checks shared by every call: the `data` object of a success, or the error.
std::variant<nlohmann::json, PlayFabError> DecodeEnvelope(int httpStatus, std::string_view body,
                                                          std::string_view urlPath);

template <class Result>
std::variant<Result, PlayFabError> DecodeReply(int httpStatus, std::string_view body, std::string_view urlPath) {
  auto envelope = DecodeEnvelope(httpStatus, body, urlPath);
  if (auto* err = std::get_if<PlayFabError>(&envelope)) return std::move(*err);
  Result result;
  try {
    FromData(std::get<nlohmann::json>(envelope), result);
  } catch (const std::exception& e) {
    PlayFabError err =
        PlayFabError::Local(PlayFabErrorCode::JsonParseError,
                            std::string("The reply's data is not usable: ") + e.what(), std::string(urlPath));
    err.HttpCode = httpStatus;
    return err;
  }
  return result;
}

}  // namespace kits::backend
