/*
 * Holds the sorted weapon catalogue and converts its ownership flags to and from one positional
 * preference string. Awake loads the records and hands lookup callbacks to ArchiveData and
 * GamePlayData; Start then reads ownership and applies the stored upgrade levels, and OnDisable
 * writes the ownership back. The owned flags, damage and magazine sizes live in the shared records
 * themselves, so a change made here is seen by whoever else holds a record.
 */
#include "game/weapons/WeaponManager.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIWeaponData.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/GamePlayData.h"

namespace game {

WeaponManager* WeaponManager::Instance = nullptr;

// The catalogue is loaded before the hooks go in, so a hook called straight away already finds the
// weapons.
void WeaponManager::Awake() {
  Instance = this;
  LoadCatalogue();
  InstallHooks();
}

void WeaponManager::LoadCatalogue() {
  Weapons = ResourceManager::Instance().GetWeaponItemData<WeaponItem>();
  // Loaded in path order, so equal indices stay in a fixed order too.
  std::stable_sort(Weapons.begin(), Weapons.end(),
                   [](const auto& a, const auto& b) { return a->weaponIndex < b->weaponIndex; });
  indicesIntact_ = true;
  for (size_t i = 0; i < Weapons.size(); ++i) {
    // After sorting, a gap or a repeat shows up as an index that differs from its position: 0, 1,
    // 3 fails at position 2, and so does 0, 1, 1.
    if (Weapons[i]->weaponIndex != static_cast<int32_t>(i)) {
      indicesIntact_ = false;
      Debug::LogError("Weapon records: \"" + Weapons[i]->path + "\" has weaponIndex " +
                      std::to_string(Weapons[i]->weaponIndex) + " at catalogue position " + std::to_string(i) +
                      "; indices must run 0, 1, 2 ... without gaps (is a record missing or broken?). "
                      "The owned-weapon string will not be saved until this is fixed.");
      // One report is enough, since a single gap puts the records after it out of step as well.
      break;
    }
  }
  if (Weapons.size() < 2) Debug::LogError("Weapon records: the catalogue needs at least two weapons under \"Data/\"");
}

// The callbacks hold a Ref and test it on each call, so without a live manager they answer with no
// value, the "MP5K" fallback or an empty list.
void WeaponManager::InstallHooks() {
  Ref<WeaponManager> self(this);
  ArchiveData::SetWeaponCatalogueDefaults(
      [self](std::string_view name) -> std::optional<int32_t> {
        WeaponManager* m = self.get();
        WeaponItem* w = m ? m->FindWeapon(name) : nullptr;
        // No value means the weapon is unknown, which the caller can tell apart from a known
        // weapon with 0 rounds.
        if (!w) return std::nullopt;
        return w->weaponClipCount;
      },
      [self] {
        // Read at the time of the call, so a localFirstWeapon set after Awake still counts.
        WeaponManager* m = self.get();
        return m ? m->localFirstWeapon : std::string("MP5K");
      });
  WeaponCatalogueHooks hooks;
  // Gives one name per weapon in catalogue order; a weapon without a kit type contributes an empty
  // string.
  hooks.weaponNames = [self] {
    std::vector<std::string> names;
    if (WeaponManager* m = self.get())
      for (const auto& w : m->Weapons) names.push_back(w->WeaponName());
    return names;
  };
  hooks.initWeapon = [self] {
    if (WeaponManager* m = self.get()) m->InitWeapon();
  };
  GamePlayData::SetWeaponCatalogue(std::move(hooks));
}

// Ownership must be read first, because SetWeaponUpgrade looks at the owned flags.
void WeaponManager::Start() {
  InitWeapon();
  SetWeaponUpgrade();
}

void WeaponManager::OnDisable() { Save2File(false); }

void WeaponManager::OnDestroy() {
  // If a newer manager has taken over Instance, the hooks belong to it, and the old one must not
  // clear them.
  if (Instance != this) return;
  Instance = nullptr;
  ArchiveData::SetWeaponCatalogueDefaults({}, {});
  GamePlayData::SetWeaponCatalogue({});
}

// Weapons without a kit type are skipped, so an empty name does not match them.
WeaponItem* WeaponManager::FindWeapon(std::string_view name) const {
  for (const auto& w : Weapons)
    if (w->type && w->type->displayName == name) return w.get();
  return nullptr;
}

WeaponItem* WeaponManager::GetWeaponItemByName(std::string_view name) const {
  for (const auto& w : Weapons) {
    if (!w->type) continue;
    std::string line = w->type->displayName;
    line += ' ';
    line += name;
    Debug::Log(line);
    if (w->type->displayName == name) return w.get();
  }
  return nullptr;
}

// Positions 0 and 1 are written as '1' whatever their flags say: flags no, no, yes, no give
// "1110".
std::string WeaponManager::WeaponString() const {
  std::string s;
  s.reserve(Weapons.size());
  for (size_t i = 0; i < Weapons.size(); ++i) s += (i < 2 || Weapons[i]->owned) ? '1' : '0';
  return s;
}

void WeaponManager::Save2File(bool isUpload) {
  if (!indicesIntact_) {
    Debug::LogError("Owned weapons not saved: the weapon records' indices are broken (see the earlier error)");
    // Leaving here skips the upload as well as the local write.
    return;
  }
  PlayerPrefs::SetString(kOwnedWeaponKey, WeaponString());
  if (isUpload) GamePlayData::SaveCloudData();
}

void WeaponManager::InitWeaponSavedString() {
  for (size_t i = 0; i < Weapons.size(); ++i) Weapons[i]->owned = i < 2;
}

// Writes only the preference and leaves the owned flags alone; InitWeapon reads the string back
// right after. Five weapons give "11100", two give "11".
void WeaponManager::ClearWeapon() {
  std::string s(Weapons.size(), '0');
  for (size_t i = 0; i < s.size() && i < 3; ++i) s[i] = '1';
  PlayerPrefs::SetString(kOwnedWeaponKey, s);
}

void WeaponManager::InitWeapon() {
  // InitWeapon can run again through the GamePlayData hook, and without this the reward weapons
  // would be listed twice.
  signInRewardWeaponList.clear();
  if (isClearWeaponTest) ClearWeapon();
  std::string stored = PlayerPrefs::GetString(kOwnedWeaponKey);
  if (stored.empty()) {
    // The flags are reset before saving because Save2File builds its string from them.
    InitWeaponSavedString();
    Save2File(false);
    stored = WeaponString();  // what was written (or would have been, were the save refused)
  }
  for (size_t i = 0; i < Weapons.size(); ++i) {
    auto& w = Weapons[i];
    // The length test comes first, so with four weapons a stored "11" leaves positions 2 and 3 not
    // owned instead of reading past the end.
    w->owned = i < stored.size() && stored[i] != '0';
    if (w->isCanSignInReward) signInRewardWeaponList.push_back(w);
  }
}

bool WeaponManager::ApplyUpgradeLevel(WeaponItem& weapon, int32_t level) {
  const std::string& name = weapon.WeaponName();
  WeaponDataAttributes attributes = UIWeaponData::Instance().GetWeaponAttributeDicIndex(name);
  // A missing row or a stored level the table does not have must not index past the lists.
  auto has = [level](const std::vector<int32_t>& list) {
    return level >= 0 && static_cast<size_t>(level) < list.size();
  };
  // Both lists are checked before either value is written, so a failure cannot leave a
  // half-upgraded weapon. Lists of four entries accept levels 0 to 3.
  if (!has(attributes.weaponClipList) || !has(attributes.weaponAttackList)) {
    Debug::LogError("Weapon \"" + name + "\": the attribute table has no upgrade level " + std::to_string(level) +
                    "; damage and magazine size stay as they are");
    return false;
  }
  // The capacity is set on the shared kit type, so it changes for everything that uses that type.
  if (weapon.type) weapon.type->capacity = attributes.weaponClipList[static_cast<size_t>(level)];
  weapon.Damage = attributes.weaponAttackList[static_cast<size_t>(level)];
  return true;
}

void WeaponManager::SetWeaponUpgrade() {
  for (const auto& w : Weapons) {
    if (!w->owned) break;
    ApplyUpgradeLevel(*w, ArchiveData::Instance().GetWeaponUpgradeLevel(w->WeaponName()));
  }
}

// Only the authored settings are serialized; the catalogue, the reward list and the trial weapon
// are runtime state.
void WeaponManager::Serialize(engine::Archive& ar) {
  ar.Field("localFirstWeapon", localFirstWeapon);
  ar.Field("grenadeName", grenadeName);
  ar.Field("isClearWeaponTest", isClearWeaponTest);
}

}  // namespace game
