#pragma once
// Item types: what the inventory counts. Shared records, usually resources (".item" JSON files)
// so weapon templates and the game's own weapon records can point at the same object:
//
//   {"displayName": "MP5K", "kind": "UnitBank", "capacity": 30, "unit": "Fps/Units/MP5KAmmo",
//    "icon": "UIWeapon/Icons/MP5K"}
//   {"displayName": "MP5K Ammo", "kind": "Unit"}
//
// A UnitBank type is a weapon: its capacity is the magazine size (the game may overwrite it at run
// time; every weapon of that type sees the change) and `unit` is the ammunition it loads. A Unit
// type is ammunition (or grenades) held as a count in the inventory. A plain Item is just counted.
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/image/Texture.h"

namespace kits::fps {

enum class ItemKind { Item, UnitBank, Unit };

class ItemType : public engine::Resource {
 public:
  std::string displayName;  ///< The name games key things by ("MP5K"). Must not be empty.
  ItemKind kind = ItemKind::Item;
  int capacity = 0;                    ///< UnitBank: magazine size. [Limit: >= 0]
  std::shared_ptr<ItemType> unitType;  ///< UnitBank: the Unit type it loads; may be empty (no reloads)
  std::string iconPath;                ///< "" = no icon
  std::shared_ptr<engine::Sprite> icon;

  /// A new type made in code.
  static std::shared_ptr<ItemType> Make(std::string displayName, ItemKind kind, int capacity = 0,
                                        std::shared_ptr<ItemType> unitType = nullptr);
};

/// Registers ".item" files as ItemType resources (needs the image resources for icons).
void RegisterFpsResources();

}  // namespace kits::fps
