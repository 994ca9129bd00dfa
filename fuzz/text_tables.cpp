// The five text tables as the boot loads them: byte 0 picks the table, the rest is its file, read
// by the resource store and checked by the table's loader. A loader that refuses its input must
// leave the table it fills as it was; here only crashes and sanitizer reports count.
#include <cstdint>
#include <string>

#include "fuzz/LoaderWorld.h"
#include "game/core/ResourceManager.h"

namespace {
struct Table {
  const char* file;
  bool (game::ResourceManager::*load)();
};
const Table kTables[] = {
    {"WeaponDescription/WeaponDescription.json", &game::ResourceManager::LoadWeaponMessageThings},
    {"Tips/Tips.json", &game::ResourceManager::LoadTipesMessage},
    {"TextEnemy/TextEnemy0.json", &game::ResourceManager::LoadEnemy},
    {"TextShop/TextShop.json", &game::ResourceManager::LoadShopText},
    {"TextWeapon/textWeapon.json", &game::ResourceManager::LoadWeaponAttributes},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_support::LoaderWorld world([] {
    std::vector<std::string> files;
    for (const Table& t : kTables) files.push_back(t.file);
    return files;
  }());
  if (size < 1) return 0;
  const Table& table = kTables[data[0] % std::size(kTables)];
  world.Put(table.file, data + 1, size - 1);
  (game::ResourceManager::Instance().*table.load)();
  engine::Log::Clear();
  return 0;
}
