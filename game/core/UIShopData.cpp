#include "game/core/UIShopData.h"

namespace game {

UIShopData& UIShopData::Instance() {
  static UIShopData* instance = new UIShopData();  // never freed: read during shutdown too
  return *instance;
}

}  // namespace game
