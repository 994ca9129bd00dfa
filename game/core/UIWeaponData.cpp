/*
 * Finds a weapon's attributes by name in one table shared by the whole process.
 */
#include "game/core/UIWeaponData.h"

namespace game {

UIWeaponData& UIWeaponData::Instance() {
  static UIWeaponData* instance = new UIWeaponData();  // never freed: read during shutdown too
  return *instance;
}

// Returns a copy, so changing the result leaves the table as it was.
WeaponDataAttributes UIWeaponData::GetWeaponAttributeDicIndex(const std::string& name) const {
  auto it = weaponAttributeDic.find(name);
  if (it != weaponAttributeDic.end()) return it->second;
  Debug::LogError("不存在此key" + name);
  return {};
}

}  // namespace game
