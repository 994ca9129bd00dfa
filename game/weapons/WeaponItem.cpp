/*
 * Turns a ".weapon" JSON file into a WeaponItem and tells the resource store to use that loader.
 * LoadWeaponItem reads the plain fields first, then validates the numbers, and only then resolves
 * the paths to kit types and a sprite. Malformed data throws and yields no record, while a path
 * that resolves to nothing usable is logged and leaves an empty pointer, so code using a record
 * must expect type, _bulletType and whiteGunSprite to be null.
 */
#include "game/weapons/WeaponItem.h"

#include <array>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "game/weapons/WeaponsModule.h"

namespace game {

namespace {

// The position of a name is the number cast to WeaponType, so the order here must match the enum's
// values.
constexpr std::array<std::string_view, 6> kWeaponTypeNames = {"Knife",      "Pistola", "Rifle",
                                                              "MachineGun", "Sniper",  "Grenade"};

// Accepts an exact, case-sensitive name or its number: "Sniper" and 4 give the same value.
// Anything else throws.
WeaponType ReadWeaponType(const engine::Json& j) {
  if (j.is_string()) {
    std::string name = j.get<std::string>();
    for (size_t i = 0; i < kWeaponTypeNames.size(); ++i)
      if (kWeaponTypeNames[i] == name) return static_cast<WeaponType>(i);
  } else if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    // The range is checked on the 64-bit value, before the cast, so a huge number cannot wrap into
    // 0..5.
    if (v >= 0 && v < static_cast<int64_t>(kWeaponTypeNames.size())) return static_cast<WeaponType>(v);
  }
  throw engine::ResourceError(
      "weaponType: expected one of Knife, Pistola, Rifle, MachineGun, Sniper, Grenade (or 0..5), got " + j.dump());
}

void RequireAtLeastZero(const char* field, int32_t value) {
  if (value < 0)
    throw engine::ResourceError(std::string(field) + ": expected a whole number >= 0, got " + std::to_string(value));
}

// A kit type that cannot be used is reported and left out rather than failing the whole record:
// ownership is stored by catalogue position, so a record that vanished would shift every later one.
std::shared_ptr<kits::fps::ItemType> LoadKitType(const std::filesystem::path& file, const char* field,
                                                 const std::string& path, kits::fps::ItemKind want) {
  // An empty path means the record names no type, which is allowed and therefore not logged.
  if (path.empty()) return nullptr;
  auto t = engine::Resources::Load<kits::fps::ItemType>(path);
  if (!t) {
    Debug::LogError(file.string() + ": " + field + ": no item type at \"" + path + "\"");
    return nullptr;
  }
  // A type of the wrong kind is dropped like a missing one, so a non-null result has the kind the
  // caller asked for.
  if (t->kind != want) {
    Debug::LogError(file.string() + ": " + field + ": \"" + path + "\" is not a " +
                    (want == kits::fps::ItemKind::UnitBank ? "UnitBank" : "Unit") + " item type");
    return nullptr;
  }
  return t;
}

std::shared_ptr<engine::Resource> LoadWeaponItem(const std::filesystem::path& file) {
  engine::JsonFile json = engine::JsonFile::Read(file);
  engine::Json& j = json.data();
  if (!j.is_object()) throw engine::ResourceError("a weapon record must be a JSON object");
  // Checked by hand because the other fields may be left out and keep their defaults; a missing
  // index would pass as 0 and claim the first position.
  if (!j.contains("weaponIndex"))
    throw engine::ResourceError("weaponIndex: required (the weapon's catalogue position)");

  auto w = std::make_shared<WeaponItem>();
  std::string typePath, bulletTypePath;
  try {
    engine::Archive ar(engine::Archive::Mode::Read, j, nullptr, json.name());
    ar.Field("weaponIndex", w->weaponIndex);
    ar.Field("isCanTryWeapon", w->isCanTryWeapon);
    ar.Field("isCanSignInReward", w->isCanSignInReward);
    ar.Field("signInRewardWakes", w->signInRewardWakes);
    ar.Field("cashPrice", w->cashPrice);
    ar.Field("goldPrice", w->goldPrice);
    ar.Field("isGun", w->isGun);
    ar.Field("isGrenade", w->isGrenade);
    ar.Field("grenadeBeSoldNum_Money", w->grenadeBeSoldNum_Money);
    ar.Field("weaponClipCount", w->weaponClipCount);
    ar.Field("whiteGunSprite", w->whiteGunSpritePath);
    ar.Field("Damage", w->Damage);
    ar.Field("type", typePath);
    ar.Field("_bulletType", bulletTypePath);
    // "owned" is deliberately not a field: a record saying so would be an unknown key.
    auto unused = ar.UnusedKeys({"weaponType"});
    // weaponType is exempted above because it is read after the archive, by ReadWeaponType, which
    // takes either a name or a number.
    if (!unused.empty()) json.Fail(unused.front(), "unknown field");
  } catch (const engine::SerializeError& e) {
    json.Rethrow(e);
  }
  // Without the key the weapon stays a Rifle, the member's default.
  if (j.contains("weaponType")) w->weaponType = ReadWeaponType(j["weaponType"]);
  RequireAtLeastZero("weaponIndex", w->weaponIndex);
  RequireAtLeastZero("cashPrice", w->cashPrice);
  RequireAtLeastZero("goldPrice", w->goldPrice);
  RequireAtLeastZero("grenadeBeSoldNum_Money", w->grenadeBeSoldNum_Money);
  RequireAtLeastZero("weaponClipCount", w->weaponClipCount);

  w->type = LoadKitType(file, "type", typePath, kits::fps::ItemKind::UnitBank);
  w->_bulletType = LoadKitType(file, "_bulletType", bulletTypePath, kits::fps::ItemKind::Unit);
  // A missing icon costs only the icon: the path stays in the record and the sprite stays empty.
  if (!w->whiteGunSpritePath.empty()) {
    w->whiteGunSprite = engine::Resources::Load<engine::Sprite>(w->whiteGunSpritePath);
    if (!w->whiteGunSprite)
      Debug::LogError(file.string() + ": whiteGunSprite: no sprite at \"" + w->whiteGunSpritePath + "\"");
  }
  return w;
}

}  // namespace

// The shared empty string lets a weapon without a type still return a valid reference. Otherwise
// the reference points into the kit type and is good only as long as that type lives.
const std::string& WeaponItem::WeaponName() const {
  static const std::string none;
  return type ? type->displayName : none;
}

// Image and kit loaders are registered too, because loading a weapon record loads sprites and item
// types in turn. Call this before the first weapon record is loaded.
void RegisterWeaponResources() {
  engine::RegisterImageResources();
  kits::fps::RegisterFpsResources();
  engine::ResourceStore::RegisterType<WeaponItem>({".weapon"}, LoadWeaponItem);
}

}  // namespace game
