/*
 * Builds item types, either in code through Make or from ".item" JSON files through the loader
 * registered at the end. The loader reads the fields, checks them and then resolves the
 * references: a bank's unit goes back through the resource system and so may re-enter the loader,
 * and the icon comes last. Bad data throws, except for a missing icon.
 */
#include "kits/fps/ItemType.h"

#include <set>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"

namespace kits::fps {

std::shared_ptr<ItemType> ItemType::Make(std::string displayName, ItemKind kind, int capacity,
                                         std::shared_ptr<ItemType> unitType) {
  auto t = std::make_shared<ItemType>();
  // Copied here before the next line moves the string away; the other order would leave the name
  // empty.
  t->name = displayName;
  t->displayName = std::move(displayName);
  t->kind = kind;
  t->capacity = capacity;
  t->unitType = std::move(unitType);
  return t;
}

namespace {

std::shared_ptr<engine::Resource> LoadItemType(const std::filesystem::path& file) {
  // A unit type is loaded from inside its bank's load; a file that names itself would never end.
  static std::set<std::filesystem::path> loading;
  // A failed insert means the same file is still loading further up the call stack. Done is
  // created only after a successful insert, so the failing inner call leaves the outer entry for
  // its owner to erase, which also happens when a load throws.
  if (!loading.insert(file).second) throw engine::ResourceError("\"unit\" leads back to this item type");
  struct Done {
    const std::filesystem::path& f;
    ~Done() { loading.erase(f); }
  } done{file};

  engine::JsonFile json = engine::JsonFile::Read(file);
  engine::Json& j = json.data();
  if (!j.is_object()) throw engine::ResourceError("an item type must be a JSON object");

  auto t = std::make_shared<ItemType>();
  std::string kind = "Item", unit;
  try {
    engine::Archive ar(engine::Archive::Mode::Read, j, nullptr, json.name());
    ar.Field("displayName", t->displayName);
    ar.Field("kind", kind);
    ar.Field("capacity", t->capacity);
    ar.Field("unit", unit);
    ar.Field("icon", t->iconPath);
    // Must follow every Field call, since a key counts as unused when none of them asked for it. A
    // misspelt "capacity" is thus reported instead of quietly staying 0.
    auto unused = ar.UnusedKeys({});
    if (!unused.empty()) json.Fail(unused.front(), "unknown field");
  } catch (const engine::SerializeError& e) {
    json.Rethrow(e);
  }
  if (t->displayName.empty()) throw engine::ResourceError("displayName: must not be empty");
  // A file without "kind" keeps the preset "Item"; matching is case-sensitive.
  if (kind == "Item")
    t->kind = ItemKind::Item;
  else if (kind == "UnitBank")
    t->kind = ItemKind::UnitBank;
  else if (kind == "Unit")
    t->kind = ItemKind::Unit;
  else
    throw engine::ResourceError("kind: expected \"Item\", \"UnitBank\" or \"Unit\", got \"" + kind + "\"");
  if (t->capacity < 0) throw engine::ResourceError("capacity: expected a whole number >= 0");
  if (!unit.empty()) {
    if (t->kind != ItemKind::UnitBank) throw engine::ResourceError("unit: only a UnitBank loads units");
    // The unit is fully loaded before its kind is checked, so a bank naming another bank follows
    // that chain first, and a loop is stopped by the guard at the top.
    t->unitType = engine::Resources::Load<ItemType>(unit);
    if (!t->unitType) throw engine::ResourceError("unit: no item type at \"" + unit + "\"");
    if (t->unitType->kind != ItemKind::Unit) throw engine::ResourceError("unit: \"" + unit + "\" is not a Unit type");
  }
  if (!t->iconPath.empty()) {
    t->icon = engine::Resources::Load<engine::Sprite>(t->iconPath);
    // A missing picture should not cost the player the weapon: report it and go on without one.
    if (!t->icon) Debug::LogError(file.string() + ": icon: no sprite at \"" + t->iconPath + "\"");
  }
  return t;
}

}  // namespace

// Call this before loading the first ".item" file.
void RegisterFpsResources() { engine::ResourceStore::RegisterType<ItemType>({".item"}, LoadItemType); }

}  // namespace kits::fps
