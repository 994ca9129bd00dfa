/*
 * Builds the settings a client runs with by layering sources onto one struct of defaults, weakest
 * first, so a later accepted value overwrites an earlier one. Each source gets its own Applier,
 * and these share the struct and the flag telling whether some source supplied a URL. Checks run
 * before assignment, so a rejected value leaves the weaker source's value standing. The title
 * token stays in the stored URL until ResolvedBaseUrl replaces it.
 */
#include "kits/backend/BackendSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace kits::backend {
namespace {

// Whatever follows the scheme must be non-empty and free of slashes, queries, fragments, spaces
// and control characters. Braces pass, which lets "{TitleId}" through. A trailing slash would fail
// here, so Url strips it first.
bool ValidUrl(const std::string& url) {
  auto rest = url.rfind("http://", 0) == 0 ? url.substr(7) : url.rfind("https://", 0) == 0 ? url.substr(8) : "";
  if (rest.empty()) return false;
  for (char c : rest)
    if (c <= ' ' || c == '/' || c == '?' || c == '#' || c == '\\' || c == 0x7f) return false;
  return true;
}

bool ValidTitle(const std::string& t) {
  if (t.empty() || t.size() > 32) return false;
  for (char c : t)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string StripSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// Applies one source; `from` names it in warnings.
struct Applier {
  // References, not copies: the appliers of one Load write to the same settings and the same flag.
  BackendSettings& s;
  bool& urlSet;
  std::string from;

  void Warn(const std::string& field, const std::string& why) {
    Debug::LogWarning("Backend settings: " + from + " field '" + field + "' " + why + "; ignored");
  }
  void Url(const std::string& v) {
    std::string u = StripSlash(v);
    if (!ValidUrl(u)) return Warn("baseUrl", "is not an http(s)://host[:port] URL");
    s.baseUrl = u;
    urlSet = true;
  }
  void Port(long long v) {
    if (v < 1 || v > 65535) return Warn("port", "is not in 1..65535");
    s.port = static_cast<int>(v);
  }
  void Title(const std::string& v) {
    if (!ValidTitle(v)) return Warn("titleId", "must be 1 to 32 letters or digits");
    s.titleId = v;
  }
  void Timeout(double v) {
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(v > 0.0 && v <= 120.0)) return Warn("timeoutSeconds", "is not in (0, 120]");
    s.timeoutSeconds = v;
  }
  void Sdk(const std::string& v) {
    for (char c : v)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return Warn("sdk", "has control characters");
    s.sdk = v;
  }
  void Workers(long long v) {
    if (v < 1 || v > 8) return Warn("workerThreads", "is not in 1..8");
    s.workerThreads = static_cast<int>(v);
  }
  void MaxDownload(long long v) {
    if (v < 1) return Warn("maxDownloadBytes", "must be at least 1");
    s.maxDownloadBytes = static_cast<size_t>(v);
  }
};

void ApplyFile(const std::filesystem::path& file, Applier& a) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed or empty text yields a discarded value, which the next
  // check turns into a warning.
  auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogWarning("Backend settings: " + file.string() + " is not a JSON object; using the other sources");
    return;
  }
  for (const auto& [key, v] : j.items()) {
    // Types are tested before any get, so a mismatch such as "port": "8787" reaches the final else
    // and is warned about instead of throwing.
    bool isStr = v.is_string(), isInt = v.is_number_integer(), isNum = v.is_number();
    if (key == "baseUrl" && isStr)
      a.Url(v.get<std::string>());
    else if (key == "port" && isInt)
      a.Port(v.get<long long>());
    else if (key == "titleId" && isStr)
      a.Title(v.get<std::string>());
    else if (key == "timeoutSeconds" && isNum)
      a.Timeout(v.get<double>());
    else if (key == "sdk" && isStr)
      a.Sdk(v.get<std::string>());
    else if (key == "workerThreads" && isInt)
      a.Workers(v.get<long long>());
    else if (key == "maxDownloadBytes" && isInt)
      a.MaxDownload(v.get<long long>());
    else
      a.Warn(key, "is unknown or of the wrong type");
  }
}

}  // namespace

BackendSettings BackendSettings::Load(const Overrides& o, const std::filesystem::path& file) {
  BackendSettings s;
  bool urlSet = false;
  Applier fromFile{s, urlSet, "file " + file.string()};
  ApplyFile(file, fromFile);

  Applier fromEnv{s, urlSet, "environment"};
  // A variable that is set but empty counts as unset, so it neither warns nor replaces the file's
  // value.
  if (const char* url = std::getenv("OUTBREAK_BACKEND_URL"); url && *url) fromEnv.Url(url);
  if (const char* title = std::getenv("OUTBREAK_TITLE_ID"); title && *title) fromEnv.Title(title);

  Applier fromCode{s, urlSet, "override"};
  if (o.baseUrl) fromCode.Url(*o.baseUrl);
  if (o.port) fromCode.Port(*o.port);
  if (o.titleId) fromCode.Title(*o.titleId);
  if (o.timeoutSeconds) fromCode.Timeout(*o.timeoutSeconds);
  if (o.sdk) fromCode.Sdk(*o.sdk);
  if (o.workerThreads) fromCode.Workers(*o.workerThreads);
  if (o.maxDownloadBytes) fromCode.MaxDownload(static_cast<long long>(*o.maxDownloadBytes));
  if (o.offline) s.offline = *o.offline;

  if (!urlSet) s.baseUrl = "http://127.0.0.1:" + std::to_string(s.port);
  return s;
}

std::string BackendSettings::ResolvedBaseUrl() const {
  std::string url = baseUrl;
  const std::string token = "{TitleId}";
  // Each pass replaces one token. The loop ends because a title accepted by ValidTitle has no
  // braces and so cannot bring the token back.
  for (size_t pos; (pos = url.find(token)) != std::string::npos;) url.replace(pos, token.size(), titleId);
  return url;
}

}  // namespace kits::backend
