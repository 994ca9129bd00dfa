/*
 * Forwards the question to the store kit's shared PackageList and keeps no state.
 */
#include "game/promotion/PackageManager.h"

#include "kits/store/StoreLinks.h"

namespace game {

bool PackageManager::IsPackageInstalled(std::string_view bundleId) {
  return kits::store::PackageList::Instance().IsPackageInstalled(bundleId);
}

}  // namespace game
