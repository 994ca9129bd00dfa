#include "kits/backend/ProtocolJson.h"

#include <limits>

namespace kits::backend {
using nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ReplyFormatError(where + ": " + what);
}

const json* Find(const json& obj, const char* name) {
  auto it = obj.find(name);
  return it == obj.end() || it->is_null() ? nullptr : &*it;
}

const json& Require(const json& obj, const char* name, const std::string& where) {
  const json* v = Find(obj, name);
  if (!v) Fail(where + "." + name, "missing");
  return *v;
}

std::string AsString(const json& v, const std::string& where) {
  if (!v.is_string()) Fail(where, "expected a string");
  return v.get<std::string>();
}

int64_t AsInteger(const json& v, const std::string& where, int64_t lo, int64_t hi) {
  if (v.is_number_unsigned()) {
    // nlohmann reads every non-negative literal as unsigned: both bounds still apply.
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(hi) || (lo > 0 && u < static_cast<uint64_t>(lo))) Fail(where, "out of range");
    return static_cast<int64_t>(u);
  }
  if (!v.is_number_integer()) Fail(where, "expected an integer");
  auto i = v.get<int64_t>();
  if (i < lo || i > hi) Fail(where, "out of range");
  return i;
}

std::string ReqString(const json& obj, const char* name, const std::string& where, bool nonEmpty = false) {
  std::string s = AsString(Require(obj, name, where), where + "." + name);
  if (nonEmpty && s.empty()) Fail(where + "." + name, "empty");
  return s;
}

std::string OptString(const json& obj, const char* name, const std::string& where) {
  const json* v = Find(obj, name);
  return v ? AsString(*v, where + "." + name) : std::string();
}

bool OptBool(const json& obj, const char* name, const std::string& where, bool fallback = false) {
  const json* v = Find(obj, name);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(where + "." + name, "expected true or false");
  return v->get<bool>();
}

int32_t ReqInt32(const json& obj, const char* name, const std::string& where) {
  return static_cast<int32_t>(AsInteger(Require(obj, name, where), where + "." + name,
                                        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

DateTime AsDate(const json& v, const std::string& where) {
  auto parsed = ParseIsoDate(AsString(v, where));
  if (!parsed) Fail(where, "not an ISO 8601 UTC date");
  return *parsed;
}

std::optional<DateTime> OptDate(const json& obj, const char* name, const std::string& where) {
  const json* v = Find(obj, name);
  if (!v) return std::nullopt;
  return AsDate(*v, where + "." + name);
}

const json& ReqObject(const json& obj, const char* name, const std::string& where) {
  const json& v = Require(obj, name, where);
  if (!v.is_object()) Fail(where + "." + name, "expected an object");
  return v;
}

const json& ReqArray(const json& obj, const char* name, const std::string& where) {
  const json& v = Require(obj, name, where);
  if (!v.is_array()) Fail(where + "." + name, "expected an array");
  return v;
}

std::optional<double> OptNumber(const json& obj, const char* name, const std::string& where) {
  const json* v = Find(obj, name);
  if (!v) return std::nullopt;
  if (!v->is_number()) Fail(where + "." + name, "expected a number");
  return v->get<double>();
}

PlayerProfileModel ParseProfile(const json& p, const std::string& where) {
  if (!p.is_object()) Fail(where, "expected an object");
  PlayerProfileModel m;
  m.PlayerId = ReqString(p, "PlayerId", where, true);
  m.TitleId = OptString(p, "TitleId", where);
  m.DisplayName = OptString(p, "DisplayName", where);
  m.AvatarUrl = OptString(p, "AvatarUrl", where);
  m.Created = OptDate(p, "Created", where);
  m.LastLogin = OptDate(p, "LastLogin", where);
  if (const json* locs = Find(p, "Locations")) {
    if (!locs->is_array()) Fail(where + ".Locations", "expected an array");
    for (size_t i = 0; i < locs->size(); ++i) {
      const json& l = (*locs)[i];
      std::string at = where + ".Locations[" + std::to_string(i) + "]";
      if (!l.is_object()) Fail(at, "expected an object");
      LocationModel loc;
      loc.ContinentCode = OptString(l, "ContinentCode", at);
      loc.CountryCode = OptString(l, "CountryCode", at);
      loc.City = OptString(l, "City", at);
      loc.Latitude = OptNumber(l, "Latitude", at);
      loc.Longitude = OptNumber(l, "Longitude", at);
      m.Locations.push_back(std::move(loc));
    }
  }
  return m;
}

std::vector<PlayerLeaderboardEntry> ParseBoard(const json& data, int32_t& version) {
  const std::string where = "data";
  const json& rows = ReqArray(data, "Leaderboard", where);
  std::vector<PlayerLeaderboardEntry> board;
  board.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const json& r = rows[i];
    std::string at = where + ".Leaderboard[" + std::to_string(i) + "]";
    if (!r.is_object()) Fail(at, "expected an object");
    PlayerLeaderboardEntry e;
    e.PlayFabId = ReqString(r, "PlayFabId", at, true);
    e.DisplayName = OptString(r, "DisplayName", at);
    e.StatValue = ReqInt32(r, "StatValue", at);
    e.Position = ReqInt32(r, "Position", at);
    if (e.Position < 0) Fail(at + ".Position", "negative");
    if (const json* p = Find(r, "Profile")) e.Profile = ParseProfile(*p, at + ".Profile");
    board.push_back(std::move(e));
  }
  const json* v = Find(data, "Version");
  version = v ? static_cast<int32_t>(AsInteger(*v, where + ".Version", 0, std::numeric_limits<int32_t>::max())) : 0;
  return board;
}

json KeysJson(const std::optional<std::vector<std::string>>& keys) { return keys ? json(*keys) : json(); }

const char* PermissionName(UserDataPermission p) { return p == UserDataPermission::Public ? "Public" : "Private"; }

}  // namespace

// ---- requests ----

json ToJson(const PlayerProfileViewConstraints& c) {
  return {{"ShowAvatarUrl", c.ShowAvatarUrl},     {"ShowCreated", c.ShowCreated},
          {"ShowDisplayName", c.ShowDisplayName}, {"ShowLastLogin", c.ShowLastLogin},
          {"ShowLocations", c.ShowLocations},     {"ShowStatistics", c.ShowStatistics}};
}

json ToJson(const LoginWithCustomIDRequest& r) {
  return {{"TitleId", r.TitleId}, {"CustomId", r.CustomId}, {"CreateAccount", r.CreateAccount}};
}

json ToJson(const GetPlayerProfileRequest& r) {
  json j = json::object();
  if (!r.PlayFabId.empty()) j["PlayFabId"] = r.PlayFabId;
  if (r.ProfileConstraints) j["ProfileConstraints"] = ToJson(*r.ProfileConstraints);
  return j;
}

json ToJson(const UpdateUserTitleDisplayNameRequest& r) { return {{"DisplayName", r.DisplayName}}; }

json ToJson(const GetUserDataRequest& r) {
  json j = json::object();
  if (r.Keys) j["Keys"] = KeysJson(r.Keys);
  if (!r.PlayFabId.empty()) j["PlayFabId"] = r.PlayFabId;
  return j;
}

json ToJson(const UpdateUserDataRequest& r) {
  json data = json::object();
  for (const auto& [k, v] : r.Data) data[k] = v ? json(*v) : json();
  json j = {{"Data", data}};
  if (r.Permission) j["Permission"] = PermissionName(*r.Permission);
  return j;
}

json ToJson(const GetTitleDataRequest& r) {
  json j = json::object();
  if (r.Keys) j["Keys"] = KeysJson(r.Keys);
  return j;
}

json ToJson(const UpdatePlayerStatisticsRequest& r) {
  json stats = json::array();
  for (const auto& s : r.Statistics) {
    json e = {{"StatisticName", s.StatisticName}, {"Value", s.Value}};
    if (s.Version) e["Version"] = *s.Version;
    stats.push_back(std::move(e));
  }
  return {{"Statistics", stats}};
}

json ToJson(const WriteClientPlayerEventRequest& r) {
  json j = {{"EventName", r.EventName}};
  if (!r.Body.empty()) j["Body"] = r.Body;
  if (r.Timestamp) j["Timestamp"] = FormatIsoDate(*r.Timestamp);
  return j;
}

json ToJson(const GetLeaderboardRequest& r) {
  json j = {{"StatisticName", r.StatisticName}, {"StartPosition", r.StartPosition}};
  if (r.MaxResultsCount) j["MaxResultsCount"] = *r.MaxResultsCount;
  if (r.ProfileConstraints) j["ProfileConstraints"] = ToJson(*r.ProfileConstraints);
  return j;
}

json ToJson(const GetLeaderboardAroundPlayerRequest& r) {
  json j = {{"StatisticName", r.StatisticName}};
  if (!r.PlayFabId.empty()) j["PlayFabId"] = r.PlayFabId;
  if (r.MaxResultsCount) j["MaxResultsCount"] = *r.MaxResultsCount;
  if (r.ProfileConstraints) j["ProfileConstraints"] = ToJson(*r.ProfileConstraints);
  return j;
}

json ToJson(const GetContentDownloadUrlRequest& r) {
  json j = {{"Key", r.Key}, {"HttpMethod", r.HttpMethod}};
  if (r.ThruCDN) j["ThruCDN"] = *r.ThruCDN;
  return j;
}

// ---- results ----

void FromData(const json& d, LoginResult& out) {
  out.SessionTicket = ReqString(d, "SessionTicket", "data", true);
  out.PlayFabId = ReqString(d, "PlayFabId", "data", true);
  out.NewlyCreated = OptBool(d, "NewlyCreated", "data");
  out.LastLoginTime = OptDate(d, "LastLoginTime", "data");
}

void FromData(const json& d, GetPlayerProfileResult& out) {
  out.PlayerProfile = ParseProfile(Require(d, "PlayerProfile", "data"), "data.PlayerProfile");
}

void FromData(const json& d, UpdateUserTitleDisplayNameResult& out) {
  out.DisplayName = ReqString(d, "DisplayName", "data", true);
}

void FromData(const json& d, GetUserDataResult& out) {
  const json& data = ReqObject(d, "Data", "data");
  for (const auto& [key, rec] : data.items()) {
    std::string at = "data.Data." + key;
    if (!rec.is_object()) Fail(at, "expected an object");
    UserDataRecord r;
    r.Value = ReqString(rec, "Value", at);
    r.LastUpdated = AsDate(Require(rec, "LastUpdated", at), at + ".LastUpdated");
    std::string perm = OptString(rec, "Permission", at);
    if (perm.empty() || perm == "Private")
      r.Permission = UserDataPermission::Private;
    else if (perm == "Public")
      r.Permission = UserDataPermission::Public;
    else
      Fail(at + ".Permission", "expected \"Private\" or \"Public\"");
    out.Data.emplace(key, std::move(r));
  }
  out.DataVersion = static_cast<uint32_t>(
      AsInteger(Require(d, "DataVersion", "data"), "data.DataVersion", 0, std::numeric_limits<uint32_t>::max()));
}

void FromData(const json& d, UpdateUserDataResult& out) {
  out.DataVersion = static_cast<uint32_t>(
      AsInteger(Require(d, "DataVersion", "data"), "data.DataVersion", 0, std::numeric_limits<uint32_t>::max()));
}

void FromData(const json& d, GetTitleDataResult& out) {
  const json& data = ReqObject(d, "Data", "data");
  for (const auto& [key, value] : data.items()) out.Data.emplace(key, AsString(value, "data.Data." + key));
}

void FromData(const json& /*d*/, UpdatePlayerStatisticsResult& /*out*/) {}

void FromData(const json& d, WriteEventResponse& out) { out.EventId = ReqString(d, "EventId", "data", true); }

void FromData(const json& d, GetLeaderboardResult& out) { out.Leaderboard = ParseBoard(d, out.Version); }

void FromData(const json& d, GetLeaderboardAroundPlayerResult& out) { out.Leaderboard = ParseBoard(d, out.Version); }

void FromData(const json& d, GetContentDownloadUrlResult& out) { out.URL = ReqString(d, "URL", "data", true); }

// ---- envelope ----

bool NestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::variant<json, PlayFabError> DecodeEnvelope(int httpStatus, std::string_view body, std::string_view urlPath) {
  auto bad = [&](std::string message) {
    PlayFabError e = PlayFabError::Local(PlayFabErrorCode::JsonParseError, std::move(message), std::string(urlPath));
    e.HttpCode = httpStatus;
    return e;
  };
  if (!NestingWithin(body, kMaxJsonNesting))
    return bad("The reply nests deeper than " + std::to_string(kMaxJsonNesting) + " levels");
  json j = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded())
    return bad("The reply (HTTP " + std::to_string(httpStatus) + ", " + std::to_string(body.size()) +
               " bytes) is not JSON");
  if (!j.is_object()) return bad("The reply is JSON but not the backend's envelope");
  try {
    const json* err = Find(j, "error");
    if (!err) {
      if (httpStatus < 200 || httpStatus > 299)
        return bad("HTTP " + std::to_string(httpStatus) + " without an error in the reply");
      const json* data = Find(j, "data");
      if (!data || !data->is_object()) return bad("The reply has no data object");
      return *data;
    }
    PlayFabError e;
    e.UrlPath = std::string(urlPath);
    e.HttpCode = httpStatus;
    if (const json* code = Find(j, "code")) e.HttpCode = static_cast<int>(AsInteger(*code, "code", 0, 999));
    e.HttpStatus = OptString(j, "status", "reply");
    e.Error = AsString(*err, "error");
    e.ErrorCode = static_cast<PlayFabErrorCode>(AsInteger(Require(j, "errorCode", "reply"), "errorCode",
                                                          std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
    e.ErrorMessage = OptString(j, "errorMessage", "reply");
    if (const json* details = Find(j, "errorDetails")) {
      if (!details->is_object()) Fail("errorDetails", "expected an object");
      for (const auto& [field, messages] : details->items()) {
        auto& list = e.ErrorDetails[field];
        if (messages.is_string())
          list.push_back(messages.get<std::string>());
        else if (messages.is_array())
          for (const auto& m : messages) list.push_back(AsString(m, "errorDetails." + field));
        else
          Fail("errorDetails." + field, "expected a list of messages");
      }
    }
    return e;
  } catch (const std::exception& ex) {
    return bad(std::string("The reply's error envelope is malformed: ") + ex.what());
  }
}

}  // namespace kits::backend
