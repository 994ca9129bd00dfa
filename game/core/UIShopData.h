#pragma once
// The shop catalogue by tab, filled at boot from the shop table.
#include <cstdint>
#include <map>

#include "game/core/GameCommon.h"

namespace game {

struct ShopDataItem {
  std::string shopName;   ///< localisation term naming the item
  int32_t shopType = 0;   ///< 0 cash pack; any other value an equipment pack (grenades or medical kits)
  float shopPrice = 0;    ///< price in gold
  int32_t shopCount = 0;  ///< amount granted
  std::string shopId;
  bool operator==(const ShopDataItem&) const = default;
};

class UIShopData {
 public:
  static UIShopData& Instance();
  /// Tab index (0 cash, 1 deals, 2 equipment) -> items in table order.
  std::map<int32_t, std::vector<ShopDataItem>> ShopItemDic;

 private:
  UIShopData() = default;
};

}  // namespace game
