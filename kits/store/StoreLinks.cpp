/*
 * Turns market links into web store pages, reads the store settings from the environment and
 * answers which packages count as installed. UseWebStore installs WebStoreUrl as the application's
 * link rewriter, while PackageList fills its set once in the constructor and is only queried
 * afterwards.
 */
#include "kits/store/StoreLinks.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kits::store {

StoreSettings StoreSettings::Load() {
  StoreSettings s;
  if (const char* web = std::getenv("OUTBREAK_WEB_STORE"); web && *web) {
    // Trailing slashes go because WebStoreUrl appends paths that begin with one. A rejected value
    // leaves the default in place.
    std::string url = web;
    while (!url.empty() && url.back() == '/') url.pop_back();
    if (url.starts_with("https://") || url.starts_with("http://"))
      s.webStore = url;
    else
      Debug::LogWarning("Store settings: OUTBREAK_WEB_STORE is not an http(s) address; ignored");
  }
  if (const char* mail = std::getenv("OUTBREAK_SUPPORT_EMAIL"); mail && *mail) {
    std::string address = mail;
    const auto at = address.find('@');
    // Besides whitespace, this refuses ?, & and #, which have a meaning of their own inside a
    // mailto link.
    const bool plain = address.find_first_of(" \t\r\n?&#") == std::string::npos;
    if (at != std::string::npos && at > 0 && at + 1 < address.size() && plain)
      s.supportEmail = address;
    else
      Debug::LogWarning("Store settings: OUTBREAK_SUPPORT_EMAIL is not a mail address; ignored");
  }
  return s;
}

std::string WebStoreUrl(std::string_view link, const StoreSettings& settings) {
  constexpr std::string_view details = "market://details?", search = "market://search?";
  // The prefix includes the question mark, so the query is carried over unchanged, with no
  // decoding.
  if (link.starts_with(details)) return settings.webStore + "/apps/details?" + std::string(link.substr(details.size()));
  if (link.starts_with(search)) return settings.webStore + "/search?" + std::string(link.substr(search.size()));
  return std::string(link);
}

void UseWebStore(engine::Engine& engine, StoreSettings settings) {
  // The lambda owns its settings, so it outlives this call.
  engine.app().urlRewriter = [settings = std::move(settings)](const std::string& link) {
    return WebStoreUrl(link, settings);
  };
}

PackageList& PackageList::Instance() { return engine::Engine::Current().Service<PackageList>(); }

PackageList::PackageList() {
  const auto file = engine::Application::persistentDataPath() / kFileName;
  std::ifstream in(file);
  // Without the file the set stays empty and no package counts as installed.
  if (!in) return;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    packages_.insert(line.substr(start));
  }
  Debug::Log("Installed packages: " + std::to_string(packages_.size()) + " listed in " + file.string());
}

bool PackageList::IsPackageInstalled(std::string_view packageId) const {
  return !packageId.empty() && packages_.find(packageId) != packages_.end();
}

}  // namespace kits::store
