#pragma once
// Links into the device's app store, and the list of packages installed on the device.
//
// A phone hands "market://" links to its store app. A desktop has none, so there the links are
// rewritten to the web store's pages, which the browser opens:
//   market://details?id=X[&more]  ->  <web store>/apps/details?id=X[&more]
//   market://search?q=Q           ->  <web store>/search?q=Q
// Any other link is left as it is ("mailto:" goes to the mail client).
//
// The installed-package list is read once per run (per engine) and kept: on a desktop it is the
// file "installed-packages.txt" in the data folder, one package id a line (blank lines and lines
// starting with '#' skipped), which stands in for the phone's package manager.
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace kits::store {

struct StoreSettings {
  /// The web store's address, without a trailing slash; OUTBREAK_WEB_STORE replaces it.
  std::string webStore = "https://play.google.com/store";
  /// Where players' feedback mail goes; OUTBREAK_SUPPORT_EMAIL replaces it (a deployment setting).
  std::string supportEmail = "support@brassmoor.example";
  static StoreSettings Load();
};

/// The web store page a market:// link stands for; other links unchanged.
std::string WebStoreUrl(std::string_view link, const StoreSettings& settings);

/// Makes the engine rewrite store links to the web store before the platform opens them (desktop).
void UseWebStore(engine::Engine& engine, StoreSettings settings = StoreSettings::Load());

/// The packages installed on the device, read on first use.
class PackageList {
 public:
  static constexpr const char* kFileName = "installed-packages.txt";
  /// The current engine's list (an engine service), read from its data folder on first use.
  static PackageList& Instance();

  PackageList();  ///< reads Application::persistentDataPath() / kFileName
  bool IsPackageInstalled(std::string_view packageId) const;
  const std::set<std::string, std::less<>>& packages() const { return packages_; }

 private:
  std::set<std::string, std::less<>> packages_;
};

}  // namespace kits::store
