#pragma once
// Whether a game is installed on the device: the installed-package list, read once per run.
#include <string_view>

namespace game {

class PackageManager {
 public:
  static bool IsPackageInstalled(std::string_view bundleId);
};

}  // namespace game
