#pragma once
// One weapon of the catalogue: a data record loaded from "Data/<Name>.weapon" (JSON).
//
//   {"weaponIndex": 1, "cashPrice": 0, "goldPrice": 0, "weaponClipCount": 150,
//    "weaponType": "Rifle", "Damage": 8, "whiteGunSprite": "UIWeapon/Icons/MP5K",
//    "type": "Data/ItemTypes/MP5K", "_bulletType": "Data/ItemTypes/MP5KAmmo"}
//
// `type` is the first-person kit's item type of the weapon: its display name is the weapon's name
// (the key of every per-weapon save entry) and, for a UnitBank, its capacity is the magazine size
// the catalogue overwrites from the attribute table. `owned` is never read from data: ownership
// comes from the save only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/image/Texture.h"
#include "game/core/GameEnums.h"
#include "kits/fps/ItemType.h"

namespace game {

class WeaponItem : public engine::Resource {
 public:
  int32_t weaponIndex = 0;         ///< catalogue position key, ascending; required. [Limit: >= 0]
  bool owned = false;              ///< set from the save at start-up, by purchases and rewards
  bool isCanTryWeapon = false;     ///< may be lent as a trial after a mission
  bool isCanSignInReward = false;  ///< may be a daily sign-in reward
  int32_t signInRewardWakes = 1;   ///< sort key among the sign-in reward weapons
  int32_t cashPrice = 0;           ///< [Limit: >= 0]
  int32_t goldPrice = 0;           ///< [Limit: >= 0]
  bool isGun = true;
  bool isGrenade = false;
  int32_t grenadeBeSoldNum_Money = 10;             ///< grenades one grenade purchase gives. [Limit: >= 0]
  int32_t weaponClipCount = 0;                     ///< total rounds before anything was stored. [Limit: >= 0]
  std::string whiteGunSpritePath;                  ///< resource path of the HUD icon ("" = none)
  std::shared_ptr<engine::Sprite> whiteGunSprite;  ///< white silhouette for the HUD; may be empty
  WeaponType weaponType = WeaponType::Rifle;
  int32_t Damage = 10;                               ///< damage of one bullet hit; overwritten from the attribute table
  std::shared_ptr<kits::fps::ItemType> type;         ///< the kit's item type; empty when data names none
  std::shared_ptr<kits::fps::ItemType> _bulletType;  ///< the kit's ammunition unit type; may be empty

  /// The weapon's name: `type`'s display name, "" without a type.
  const std::string& WeaponName() const;
};

// RegisterWeaponResources() is declared in game/weapons/WeaponsModule.h.

}  // namespace game
