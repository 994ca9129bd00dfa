/*
 * Answers PlayFab-style JSON calls on top of a Store. Handle finds the call in kCalls, checks
 * content type, nesting and JSON, turns the session ticket into a player row when the entry asks
 * for one, runs the handler and wraps its result in a code/status/data envelope. Handlers refuse
 * by throwing ApiError through Fail or BadParam, and Handle converts that into the error reply;
 * other standard exceptions become a bare 500. Handlers that need a session read c.caller
 * unchecked, so their kCalls entry must keep its session flag. They validate input before they
 * write to the store.
 */
#include "app/backend/BackendApi.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <map>

#include "kits/backend/IsoDate.h"
#include "kits/backend/PlayFabError.h"
#include "kits/backend/ProtocolJson.h"

namespace backend {
using nlohmann::json;
using Code = kits::backend::PlayFabErrorCode;

namespace {

// Not derived from std::exception, so it is caught only by the handler meant for it and can't end
// up as a generic 500. The details map a field name to the messages about it.
struct ApiError {
  int status;
  Code code;
  std::string message;
  std::map<std::string, std::vector<std::string>> details;
};

// Being noreturn, it lets callers use a value straight after the check without an else branch.
[[noreturn]] void Fail(Code code, std::string message, std::string field = {}, int status = 400) {
  ApiError e{status, code, std::move(message), {}};
  // Reads e.message and not the parameter, which has been moved from by now.
  if (!field.empty()) e.details[field].push_back(e.message);
  throw e;
}

// The field appears twice in the reply: in the text, as in "Key is required", and as the key in
// the error details.
[[noreturn]] void BadParam(const std::string& field, const std::string& why) {
  Fail(Code::InvalidParams, field + " " + why, field);
}

const char* StatusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "BadRequest";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "NotFound";
    case 405: return "MethodNotAllowed";
    case 413: return "RequestEntityTooLarge";
    case 429: return "TooManyRequests";
    case 500: return "InternalServerError";
    default: return "Error";
  }
}

// The replace handler swaps invalid UTF-8 for the replacement character. With the default handler
// such a byte would make dump throw, even while an error reply is being built.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

ApiReply ErrorReply(const ApiError& e) {
  json j = {{"code", e.status},
            {"status", StatusText(e.status)},
            {"error", std::string(kits::backend::ErrorName(e.code))},
            {"errorCode", static_cast<int>(e.code)},
            {"errorMessage", e.message}};
  // The details become an object of lists, such as {"Key": ["Key is required"]}, and the member is
  // left out when there is nothing to say about a field.
  if (!e.details.empty()) j["errorDetails"] = e.details;
  return {e.status, Dump(j)};
}

// Wall-clock time rather than a steady clock, since these values are compared with session
// expiries and formatted as dates.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Iso(int64_t ms) {
  // Zero or less stands for "no such time" and is sent as the protocol's no-date value instead of
  // a date in 1970.
  if (ms <= 0) return kits::backend::FormatIsoDate(kits::backend::NoDate());
  return kits::backend::FormatIsoDate(kits::backend::DateTime(std::chrono::milliseconds(ms)));
}

// Typed, checked access to a request's fields. Absent and null read as "not sent".
class Params {
 public:
  // Keeps only a reference, so the JSON has to outlive this object and any pointer obtained from
  // Get.
  explicit Params(const json& j) : j_(j) {}

  const json* Get(const char* name) const {
    auto it = j_.find(name);
    return it == j_.end() || it->is_null() ? nullptr : &*it;
  }
  std::optional<std::string> String(const char* name) const {
    const json* v = Get(name);
    if (!v) return std::nullopt;
    if (!v->is_string()) BadParam(name, "must be a string");
    return v->get<std::string>();
  }
  std::string RequiredString(const char* name) const {
    auto s = String(name);
    // An empty string counts as missing here, while a value of the wrong type has already been
    // refused by String with its own message.
    if (!s || s->empty()) BadParam(name, "is required");
    return *s;
  }
  std::optional<bool> Bool(const char* name) const {
    const json* v = Get(name);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) BadParam(name, "must be true or false");
    return v->get<bool>();
  }
  // Both bounds are inclusive. An absent field gives nullopt, which lets the caller pick a default
  // with value_or.
  std::optional<int64_t> Integer(const char* name, int64_t lo, int64_t hi) const {
    const json* v = Get(name);
    if (!v) return std::nullopt;
    return CheckedInteger(*v, name, lo, hi);
  }
  // No list and an empty list are different results: nullopt when the field is absent, an empty
  // vector when the caller sent []. The size is checked before any string is copied.
  std::optional<std::vector<std::string>> Keys(const char* name, size_t maxCount) const {
    const json* v = Get(name);
    if (!v) return std::nullopt;
    if (!v->is_array()) BadParam(name, "must be a list of strings");
    if (v->size() > maxCount)
      Fail(Code::TooManyKeys, std::string(name) + " may list at most " + std::to_string(maxCount) + " keys", name);
    std::vector<std::string> keys;
    for (const auto& k : *v) {
      if (!k.is_string()) BadParam(name, "must be a list of strings");
      keys.push_back(k.get<std::string>());
    }
    return keys;
  }

  static int64_t CheckedInteger(const json& v, const std::string& name, int64_t lo, int64_t hi) {
    if (v.is_number_unsigned()) {
      // nlohmann reads every non-negative literal as unsigned: both bounds still apply.
      uint64_t u = v.get<uint64_t>();
      // The lower bound is compared only when positive, because a negative one cast to unsigned
      // would become huge and refuse valid numbers. With bounds 1 to 100, a 0 arrives as unsigned
      // and is refused by the second half. The upper bound must not be negative.
      if (u > static_cast<uint64_t>(hi) || (lo > 0 && u < static_cast<uint64_t>(lo))) BadParam(name, "is out of range");
      return static_cast<int64_t>(u);
    }
    // A literal such as 3.0 is held as floating point, so it is refused even though its value is
    // whole.
    if (!v.is_number_integer()) BadParam(name, "must be a whole number");
    int64_t i = v.get<int64_t>();
    if (i < lo || i > hi) BadParam(name, "is out of range");
    return i;
  }

 private:
  const json& j_;
};

struct Constraints {
  bool avatarUrl = false, created = false, displayName = false, lastLogin = false, locations = false;
};

// An absent object returns nullopt, while an empty one returns a set with everything off.
// BoardJson relies on the difference: only a present object adds a Profile to each row.
std::optional<Constraints> ReadConstraints(const Params& p) {
  const json* c = p.Get("ProfileConstraints");
  if (!c) return std::nullopt;
  if (!c->is_object()) BadParam("ProfileConstraints", "must be an object");
  Constraints out;
  for (const auto& [key, v] : c->items()) {
    if (v.is_null()) continue;
    // The type check comes before the names are compared, so an unknown flag with a non-boolean
    // value is still refused.
    if (!v.is_boolean()) BadParam("ProfileConstraints." + key, "must be true or false");
    bool on = v.get<bool>();
    if (key == "ShowAvatarUrl")
      out.avatarUrl = on;
    else if (key == "ShowCreated")
      out.created = on;
    else if (key == "ShowDisplayName")
      out.displayName = on;
    else if (key == "ShowLastLogin")
      out.lastLogin = on;
    else if (key == "ShowLocations")
      out.locations = on;
    // The other Show* flags ask for parts this server does not keep: nothing to fill.
  }
  return out;
}

// The two ids are sent whatever was asked for. A player without a display name gets no DisplayName
// member, even when the flag is on.
json ProfileJson(const PlayerRow& p, const std::string& title, const Constraints& c) {
  json j = {{"PlayerId", p.playFabId}, {"TitleId", title}};
  if (c.displayName && !p.displayName.empty()) j["DisplayName"] = p.displayName;
  if (c.created) j["Created"] = Iso(p.createdMs);
  if (c.lastLogin) j["LastLogin"] = Iso(p.lastLoginMs);
  // The braces nest as list, object, pair, giving a list with one object such as [{"CountryCode":
  // "US"}].
  if (c.locations) j["Locations"] = json::array({{{"CountryCode", p.countryCode}}});
  return j;
}

json BoardJson(const std::vector<BoardRow>& rows, const std::string& title, const std::optional<Constraints>& c) {
  json board = json::array();
  for (const auto& r : rows) {
    json e = {{"PlayFabId", r.player.playFabId}, {"StatValue", r.value}, {"Position", r.position}};
    // The name on the row itself doesn't depend on the constraints; only the Profile below does.
    if (!r.player.displayName.empty()) e["DisplayName"] = r.player.displayName;
    if (c) e["Profile"] = ProfileJson(r.player, title, *c);
    board.push_back(std::move(e));
  }
  return board;
}

bool HasControl(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char ch) {
    // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
    // negative, fall below 0x20 and make accented names look like control characters.
    auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7f;
  });
}

// Folds ASCII letters only, independent of the locale: "Zed" and "ZED" share the key "zed", while
// accented letters keep their case and stay distinct.
std::string NameKey(const std::string& name) {
  std::string key = name;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// Expects a key already folded by NameKey, since capitals would be dropped along with digits,
// spaces and punctuation. Letters split by other characters are joined first, so "a.b c" is
// searched as "abc". The match is on substrings, so a longer word containing a listed one is
// refused too.
bool IsProfane(const std::string& nameKey) {
  static const std::array<const char*, 6> words = {"fuck", "shit", "cunt", "nigger", "faggot", "bitch"};
  std::string letters;
  for (char c : nameKey)
    if (c >= 'a' && c <= 'z') letters += c;
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return letters.find(w) != std::string::npos; });
}

// Only the letters change, so "3fa9" becomes "3FA9". Uniqueness isn't checked here; Login retries
// when the store reports a failure.
std::string NewPlayFabId() {
  std::string id = RandomHex(8);
  for (char& c : id)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return id;
}

}  // namespace

// One call being answered: its fields, the time, and (for calls that need a session) who asks.
struct BackendApi::Context {
  // Refers to the request parsed in Handle, so a Context must not be kept beyond that call.
  Params p;
  // Read once per call, so the session check, the expiry and the stored timestamps all agree on
  // the same instant.
  int64_t now;
  std::string_view peer;
  // Filled only for calls whose table entry needs a session; Login runs with it empty.
  std::optional<PlayerRow> caller;
};

// Every call the protocol knows, in the order of the protocol sheet.
const BackendApi::Call BackendApi::kCalls[] = {
    {"LoginWithCustomID", false, &BackendApi::Login},
    {"GetPlayerProfile", true, &BackendApi::GetPlayerProfile},
    {"UpdateUserTitleDisplayName", true, &BackendApi::UpdateUserTitleDisplayName},
    {"GetUserData", true, &BackendApi::GetUserData},
    {"UpdateUserData", true, &BackendApi::UpdateUserData},
    {"GetTitleData", true, &BackendApi::GetTitleData},
    {"UpdatePlayerStatistics", true, &BackendApi::UpdatePlayerStatistics},
    {"WritePlayerEvent", true, &BackendApi::WritePlayerEvent},
    {"GetLeaderboard", true, &BackendApi::GetLeaderboard},
    {"GetLeaderboardAroundPlayer", true, &BackendApi::GetLeaderboardAroundPlayer},
    {"GetContentDownloadUrl", true, &BackendApi::GetContentDownloadUrl},
};

// The first limiter is keyed by the hash of the session ticket, the other two by the caller's
// address, because a login has no session yet.
BackendApi::BackendApi(Store& store, std::string titleId, std::string countryCode, std::string urlBase,
                       ApiLimits limits)
    : store_(store),
      titleId_(std::move(titleId)),
      countryCode_(std::move(countryCode)),
      urlBase_(std::move(urlBase)),
      limits_(limits),
      rateLimiter_(limits.rateLimitBurst, limits.rateLimitPerSecond),
      loginLimiter_(limits.loginBurstPerAddress, limits.loginsPerSecondPerAddress),
      accountLimiter_(limits.accountBurstPerAddress, limits.accountsPerSecondPerAddress) {}

// Same envelope as ErrorReply without the details, for callers that hold a plain number and name
// instead of an ApiError.
ApiReply BackendApi::Error(int status, int errorCode, std::string_view name, std::string_view message) {
  json j = {{"code", status},
            {"status", StatusText(status)},
            {"error", std::string(name)},
            {"errorCode", errorCode},
            {"errorMessage", std::string(message)}};
  return {status, Dump(j)};
}

ApiReply BackendApi::Handle(const ApiRequest& in) {
  try {
    const Call* call = nullptr;
    for (const Call& c : kCalls)
      if (c.name == in.call) call = &c;
    if (!call) Fail(Code::InvalidRequest, "Unknown call", {}, 404);
    // Compares just the first 16 characters, the length of "application/json", so a suffix such as
    // "; charset=utf-8" is accepted.
    if (in.contentType.substr(0, 16) != "application/json")
      Fail(Code::InvalidContentType, "Content-Type must be application/json");
    // Checked before parsing: a body of brackets would otherwise become millions of values.
    if (!kits::backend::NestingWithin(in.body, kits::backend::kMaxJsonNesting))
      Fail(Code::InvalidJSONContent,
           "The body nests deeper than " + std::to_string(kits::backend::kMaxJsonNesting) + " levels");
    // With exceptions off, bad input gives a discarded value, which can be answered as a 400; a
    // thrown parse error would reach the generic 500 below.
    json request = json::parse(in.body, nullptr, /*allow_exceptions=*/false);
    if (request.is_discarded()) Fail(Code::InvalidJSONContent, "The body is not valid JSON");
    if (!request.is_object()) Fail(Code::InvalidRequest, "The body must be a JSON object");
    Context c{Params(request), NowMs(), in.peer, std::nullopt};

    // The title rides in the body when a caller states it; it must be ours.
    if (auto title = c.p.String("TitleId"); title && *title != titleId_)
      Fail(Code::InvalidTitleId, "Invalid title id", "TitleId");

    if (call->needsSession) {
      // A live session of this title (one store per title).
      const std::string* ticket = in.ticket;
      if (!ticket || ticket->empty()) Fail(Code::NotAuthenticated, "Missing X-Authorization header", {}, 401);
      // The length limit comes before hashing, so an oversized header costs no hash work.
      if (ticket->size() > 256) Fail(Code::InvalidSessionTicket, "Invalid session ticket", {}, 401);
      // The store is asked by hash and never receives the ticket itself; Login hands over the same
      // hash when it creates the session.
      std::string ticketHash = Sha256Hex(*ticket);
      auto callerId = store_.SessionPlayer(ticketHash, c.now);
      if (!callerId) Fail(Code::InvalidSessionTicket, "Invalid or expired session ticket", {}, 401);
      // Runs after the lookup, so made-up tickets never reach this limiter. Two sessions of one
      // player have separate allowances.
      if (!rateLimiter_.Allow(ticketHash))
        Fail(Code::APIClientRequestRateLimitExceeded, "Too many requests; slow down", {}, 429);
      // The row is read again on each call, so handlers see the current name and data version. A
      // session can outlive its account, hence the check that follows.
      c.caller = store_.PlayerById(*callerId);
      if (!c.caller) Fail(Code::InvalidSessionTicket, "The session's account is gone", {}, 401);
    }
    json data = (this->*call->run)(c);
    return {200, Dump({{"code", 200}, {"status", "OK"}, {"data", data}})};
  } catch (const ApiError& e) {
    return ErrorReply(e);
  } catch (const std::exception&) {
    // Store or internal faults: the detail stays on the server.
    return ErrorReply({500, Code::InternalServerError, "Internal server error", {}});
  }
}

json BackendApi::Login(Context& c) {
  // Handle compares the title only when it is sent; a login must state it.
  if (!c.p.String("TitleId")) BadParam("TitleId", "is required");
  std::string customId = c.p.RequiredString("CustomId");
  if (customId.size() > limits_.maxCustomIdBytes)
    BadParam("CustomId", "must be at most " + std::to_string(limits_.maxCustomIdBytes) + " bytes");
  bool create = c.p.Bool("CreateAccount").value_or(false);
  const std::string address(c.peer);
  // Placed after the field checks, so a malformed login doesn't use up the address's allowance,
  // and before any store work.
  if (!loginLimiter_.Allow(address))
    Fail(Code::APIClientRequestRateLimitExceeded, "Too many logins from this address; slow down", {}, 429);
  std::string ticketValue = RandomHex(32);
  // The cast widens before multiplying: 24 hours is 86,400,000 ms, but 597 hours would already
  // overflow 32-bit arithmetic.
  int64_t expires = c.now + static_cast<int64_t>(limits_.sessionHours) * 3600 * 1000;
  // The custom id is the account's only credential: only its hash is kept.
  std::string customHash = Sha256Hex("custom:" + customId);
  // A new account costs from its own, slower allowance; a login to an existing one does not.
  auto mayCreate = [&] { return create && accountLimiter_.Allow(address); };
  Store::LoginOutcome out;
  // Up to three tries, each with a fresh PlayFabId while the ticket stays the same. Failures at
  // attempts 0 and 1 are retried, and the one at attempt 2 is rethrown.
  for (int attempt = 0;; ++attempt) {
    try {
      out = store_.Login(customHash, mayCreate, NewPlayFabId(), Sha256Hex(ticketValue), c.now, expires, countryCode_,
                         limits_.maxSessionsPerPlayer);
      break;
    } catch (const StoreError&) {
      if (attempt >= 2) throw;  // two 64-bit id collisions in a row is not bad luck
    }
  }
  // Not found although creation was asked for means mayCreate turned it down, so the answer is a
  // rate limit. Without CreateAccount the same outcome means the account doesn't exist.
  if (!out.found && create)
    Fail(Code::APIClientRequestRateLimitExceeded, "Too many new accounts from this address; try again later", {}, 429);
  if (!out.found) Fail(Code::AccountNotFound, "User not found");
  // The raw ticket leaves the server only here. LastLoginTime is the login before this one.
  return {{"SessionTicket", ticketValue},
          {"PlayFabId", out.player.playFabId},
          {"NewlyCreated", out.created},
          {"LastLoginTime", Iso(out.previousLoginMs)}};
}

// A PlayFabId that names the caller or someone else; unknown ids are `notFound`.
PlayerRow BackendApi::Target(Context& c, Code notFound) {
  auto id = c.p.String("PlayFabId");
  // An absent, empty or own id gives the row already loaded, with no second store lookup. The
  // error code is a parameter because profile calls report a missing player differently from data
  // and leaderboard calls.
  if (!id || id->empty() || *id == c.caller->playFabId) return *c.caller;
  auto other = store_.PlayerByPlayFabId(*id);
  if (!other) Fail(notFound, "No player with that PlayFabId", "PlayFabId");
  return *other;
}

json BackendApi::GetPlayerProfile(Context& c) {
  PlayerRow target = Target(c, Code::ProfileDoesNotExist);
  // Without constraints all flags are off, so the profile holds only the player and title ids.
  return {{"PlayerProfile", ProfileJson(target, titleId_, ReadConstraints(c.p).value_or(Constraints{}))}};
}

json BackendApi::UpdateUserTitleDisplayName(Context& c) {
  std::string name = c.p.RequiredString("DisplayName");
  size_t chars = 0;
  // Lengths are counted in code points, not bytes: "Zoë" takes four bytes but passes as three
  // characters.
  if (!Utf8CodePoints(name, chars) || HasControl(name)) BadParam("DisplayName", "has characters not allowed");
  if (chars < 3 || chars > 25) BadParam("DisplayName", "must be 3 to 25 characters");
  if (name.front() == ' ' || name.back() == ' ') BadParam("DisplayName", "must not start or end with a space");
  std::string key = NameKey(name);
  if (IsProfane(key)) Fail(Code::ProfaneDisplayName, "That name is not allowed", "DisplayName");
  // The store gets both forms, the name as typed for display and the folded key for comparison. A
  // false return means the name is taken, so no separate lookup is made beforehand.
  if (!store_.SetDisplayName(c.caller->id, name, key))
    Fail(Code::NameNotAvailable, "That name is already taken", "DisplayName");
  return {{"DisplayName", name}};
}

json BackendApi::GetUserData(Context& c) {
  auto keys = c.p.Keys("Keys", limits_.maxKeysPerRead);
  PlayerRow target = Target(c, Code::AccountNotFound);
  // Reading someone else's data is allowed, but the store is told to give only the public records.
  bool publicOnly = target.id != c.caller->id;
  // Starts as an object so that a player without records gets {} and not null.
  json records = json::object();
  for (const auto& r : store_.UserData(target.id, keys, publicOnly))
    records[r.key] = {
        {"Value", r.value}, {"LastUpdated", Iso(r.updatedMs)}, {"Permission", r.isPublic ? "Public" : "Private"}};
  return {{"Data", records}, {"DataVersion", target.dataVersion}};
}

json BackendApi::UpdateUserData(Context& c) {
  // A null PlayFabId counts as not sent, but an empty string is refused here, unlike in Target,
  // because it differs from the caller's id.
  if (c.p.Get("PlayFabId") && c.p.String("PlayFabId").value_or("") != c.caller->playFabId)
    Fail(Code::NotAuthorized, "A player may only write their own data", "PlayFabId", 400);
  const json* d = c.p.Get("Data");
  if (!d || !d->is_object() || d->empty()) BadParam("Data", "must be an object with at least one key");
  if (d->size() > limits_.maxUserDataKeysPerCall)
    Fail(Code::TooManyKeys, "At most " + std::to_string(limits_.maxUserDataKeysPerCall) + " keys a call", "Data");
  // Changes are gathered first and stored in one call, so a bad key late in the object leaves the
  // earlier ones unwritten.
  std::vector<Store::DataChange> changes;
  for (const auto& [key, v] : d->items()) {
    std::string field = "Data." + key;
    if (key.empty()) BadParam("Data", "keys must not be empty");
    // The field name in this reply is cut to 120 bytes so an oversized key isn't echoed back
    // whole. If the cut splits a UTF-8 character, Dump replaces the broken bytes.
    if (key.size() > limits_.maxUserDataKeyBytes)
      Fail(Code::KeyLengthExceeded, "A key is longer than " + std::to_string(limits_.maxUserDataKeyBytes) + " bytes",
           field.substr(0, 120));
    if (HasControl(key)) BadParam("Data", "keys must not contain control characters");
    // Null deletes the key, whereas an empty string is stored as a value.
    if (v.is_null()) {
      changes.push_back({key, std::nullopt});
    } else if (v.is_string()) {
      if (v.get_ref<const std::string&>().size() > limits_.maxUserDataValueBytes)
        Fail(Code::DataLengthExceeded,
             "A value is longer than " + std::to_string(limits_.maxUserDataValueBytes) + " bytes", field);
      changes.push_back({key, v.get<std::string>()});
    } else {
      BadParam(field, "must be a string, or null to delete");
    }
  }
  // One permission covers the whole call and falls back to Private, so keys with different
  // visibility need separate calls.
  auto perm = c.p.String("Permission").value_or("Private");
  if (perm != "Private" && perm != "Public") BadParam("Permission", "must be \"Private\" or \"Public\"");
  // The per-call limits were checked above; the per-player totals depend on what is already kept,
  // so the store checks them and reports through the outcome flags.
  auto outcome = store_.UpdateUserData(c.caller->id, changes, perm == "Public", c.now,
                                       {limits_.maxUserDataKeysPerPlayer, limits_.maxUserDataBytesPerPlayer});
  if (outcome.tooManyKeys)
    Fail(Code::TooManyKeys, "A player may keep at most " + std::to_string(limits_.maxUserDataKeysPerPlayer) + " keys",
         "Data");
  if (outcome.tooManyBytes)
    Fail(Code::DataLengthExceeded,
         "A player may keep at most " + std::to_string(limits_.maxUserDataBytesPerPlayer) + " bytes of data", "Data");
  return {{"DataVersion", outcome.version}};
}

json BackendApi::GetTitleData(Context& c) {
  json d = json::object();
  // When no Keys list is sent, nullopt is passed on, which the store can tell apart from an empty
  // list.
  for (auto& [k, v] : store_.TitleData(c.p.Keys("Keys", limits_.maxKeysPerRead))) d[k] = v;
  return {{"Data", d}};
}

json BackendApi::UpdatePlayerStatistics(Context& c) {
  const json* stats = c.p.Get("Statistics");
  if (!stats || !stats->is_array() || stats->empty()) BadParam("Statistics", "must be a non-empty list");
  if (stats->size() > limits_.maxStatisticsPerCall)
    Fail(Code::InvalidParams, "At most " + std::to_string(limits_.maxStatisticsPerCall) + " statistics a call",
         "Statistics");
  // As with user data, the whole list is validated before the single store call, so one bad entry
  // stops all of them.
  std::vector<Store::StatWrite> writes;
  for (size_t i = 0; i < stats->size(); ++i) {
    const json& s = (*stats)[i];
    std::string at = "Statistics[" + std::to_string(i) + "]";
    if (!s.is_object()) BadParam(at, "must be an object");
    Params sp(s);
    std::string name;
    // RequiredString would name the field just "StatisticName". Catching its error and raising a
    // new one adds the position, as in "Statistics[2].StatisticName"; a wrong type is then
    // reported as required too.
    try {
      name = sp.RequiredString("StatisticName");
    } catch (ApiError&) {
      BadParam(at + ".StatisticName", "is required");
    }
    if (name.size() > limits_.maxStatisticNameBytes || HasControl(name))
      BadParam(at + ".StatisticName",
               "must be 1 to " + std::to_string(limits_.maxStatisticNameBytes) + " bytes without control characters");
    const json* value = sp.Get("Value");
    if (!value) BadParam(at + ".Value", "is required");
    // Limiting the value to the 32-bit range here is what makes the narrowing cast below lossless.
    int64_t v = Params::CheckedInteger(*value, at + ".Value", std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max());
    // Version is optional. When sent, it must equal the current one, so a score meant for an
    // earlier version isn't written into the present one.
    if (const json* ver = sp.Get("Version")) {
      int64_t version = Params::CheckedInteger(*ver, at + ".Version", 0, std::numeric_limits<uint32_t>::max());
      if (version != store_.StatisticVersion(name)) BadParam(at + ".Version", "is not the statistic's current version");
    }
    writes.push_back({name, static_cast<int32_t>(v)});
  }
  store_.UpdateStatistics(c.caller->id, writes, c.now);
  return json::object();
}

json BackendApi::WritePlayerEvent(Context& c) {
  std::string name = c.p.RequiredString("EventName");
  if (name.size() > limits_.maxEventNameBytes || HasControl(name))
    BadParam("EventName",
             "must be 1 to " + std::to_string(limits_.maxEventNameBytes) + " bytes without control characters");
  std::string body = "{}";
  if (const json* b = c.p.Get("Body")) {
    if (!b->is_object()) BadParam("Body", "must be an object");
    body = Dump(*b);
    // The limit applies to the compact form that gets stored, so whitespace in the request doesn't
    // count.
    if (body.size() > limits_.maxEventBodyBytes)
      BadParam("Body", "must be at most " + std::to_string(limits_.maxEventBodyBytes) + " bytes");
  }
  // The event carries the client's timestamp when one is sent, while the server's time still goes
  // to the store as a separate argument.
  int64_t when = c.now;
  if (auto stamp = c.p.String("Timestamp")) {
    auto parsed = kits::backend::ParseIsoDate(*stamp);
    if (!parsed) BadParam("Timestamp", "must be an ISO 8601 UTC date");
    when = parsed->time_since_epoch().count();
  }
  int64_t id = store_.AddPlayerEvent(c.caller->id, {0, name, body, when}, c.now, limits_.maxEventsKeptPerPlayer);
  // Sent as text because a 64-bit id above 2^53 would lose digits in readers that hold numbers as
  // doubles.
  return {{"EventId", std::to_string(id)}};
}

json BackendApi::GetLeaderboard(Context& c) {
  std::string name = c.p.RequiredString("StatisticName");
  // The bounds of 1 to 100 make the cast to int lossless; an absent count means 10 rows.
  int count = static_cast<int>(c.p.Integer("MaxResultsCount", 1, 100).value_or(10));
  auto constraints = ReadConstraints(c.p);
  int64_t start = c.p.Integer("StartPosition", 0, std::numeric_limits<int32_t>::max()).value_or(0);
  return {{"Leaderboard", BoardJson(store_.Leaderboard(name, start, count), titleId_, constraints)},
          {"Version", store_.StatisticVersion(name)}};
}

json BackendApi::GetLeaderboardAroundPlayer(Context& c) {
  std::string name = c.p.RequiredString("StatisticName");
  int count = static_cast<int>(c.p.Integer("MaxResultsCount", 1, 100).value_or(10));
  auto constraints = ReadConstraints(c.p);
  // Takes a PlayFabId instead of a StartPosition: the store picks the rows around this player, the
  // caller by default.
  PlayerRow target = Target(c, Code::AccountNotFound);
  return {{"Leaderboard", BoardJson(store_.LeaderboardAround(name, target.id, count), titleId_, constraints)},
          {"Version", store_.StatisticVersion(name)}};
}

json BackendApi::GetContentDownloadUrl(Context& c) {
  std::string key = c.p.RequiredString("Key");
  // The key is appended to the URL without escaping, so its character set has to be checked first.
  if (!IsSafeContentKey(key))
    BadParam("Key", "must be a relative path of letters, digits, '_', '-', '.' and '/' without \"..\"");
  // The method is checked but doesn't alter the URL; the same address is returned for GET and
  // HEAD.
  std::string method = c.p.String("HttpMethod").value_or("GET");
  if (method != "GET" && method != "HEAD") BadParam("HttpMethod", "must be \"GET\" or \"HEAD\"");
  // Called only for its type check: a non-boolean is still refused, and the value is dropped.
  c.p.Bool("ThruCDN");  // accepted; there is no CDN here
  // No lookup of the content happens here, so a well-formed key gets a URL even if nothing is
  // stored under it.
  return {{"URL", urlBase_ + "/content/" + key}};
}

}  // namespace backend
