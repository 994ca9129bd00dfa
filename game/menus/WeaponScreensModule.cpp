/*
 * Ties the component types of the weapon, shop and profile screens to text names in the engine's
 * shared component registry, so that stored data can refer to a component by its name alone.
 */
#include "game/menus/WeaponScreensModule.h"

#include "engine/core/Serialize.h"
#include "game/menus/ChangeHeadPlane.h"
#include "game/menus/ChangeWeaponPlane.h"
#include "game/menus/HeadIconItem.h"
#include "game/menus/RotateModel.h"
#include "game/menus/SelfProfile.h"
#include "game/menus/UIShop.h"
#include "game/menus/UIShopItemToggle.h"
#include "game/menus/UIWeapon.h"
#include "game/menus/UIWeaponAttributes.h"
#include "game/menus/UIWeaponItemToggle.h"
#include "game/menus/WeaponItem_Profile.h"

namespace game {

// The string is the key that stored data uses, and here it equals the class name. Renaming a class
// in C++ while old data is in use means keeping its old string.
void RegisterWeaponScreenComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<UIWeapon>("UIWeapon");
  registry.Register<UIWeaponItemToggle>("UIWeaponItemToggle");
  registry.Register<UIWeaponAttributes>("UIWeaponAttributes");
  registry.Register<RotateModel>("RotateModel");
  registry.Register<UIShop>("UIShop");
  registry.Register<UIShopItemToggle>("UIShopItemToggle");
  registry.Register<SelfProfile>("SelfProfile");
  registry.Register<ChangeHeadPlane>("ChangeHeadPlane");
  registry.Register<HeadIconItem>("HeadIconItem");
  registry.Register<ChangeWeaponPlane>("ChangeWeaponPlane");
  registry.Register<WeaponItem_Profile>("WeaponItem_Profile");
}

}  // namespace game
