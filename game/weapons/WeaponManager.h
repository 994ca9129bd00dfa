#pragma once
// The weapon catalogue: every weapon record under "Data/", sorted by weaponIndex, and which of them
// the player owns. One component on the persistent boot object; WeaponManager::Instance while it
// exists.
//
// Ownership is one preference entry, "weapon": a string of '1' and '0', one character per
// catalogue position. Positions 0 and 1 are always written '1' (everybody owns the first two
// weapons); on reading, any character but '0' counts as owned, a short string leaves the extra
// weapons not owned and a long one has its tail ignored. Because the string is positional, weapon
// records are only ever appended at the next index: the indices must run 0, 1, 2 ... without gaps
// or repeats. When they do not (a record that failed to load, say), the catalogue says so and
// refuses to write the string, so the stored ownership is not shifted onto the wrong weapons.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "game/weapons/WeaponItem.h"

namespace game {

class WeaponManager : public engine::MonoBehaviour {
 public:
  /// The live catalogue, or nullptr.
  static WeaponManager* Instance;

  std::string localFirstWeapon = "MP5K";  ///< held first when nothing was stored
  std::string grenadeName = "Grenade";
  /// Test switch: reset the owned-weapon string to the first three weapons at start-up.
  bool isClearWeaponTest = false;
  std::string tryWeaponName;  ///< weapon lent as a trial now ("" = none)

  /// The catalogue, weaponIndex ascending. The records are shared with the resource store.
  std::vector<std::shared_ptr<WeaponItem>> Weapons;
  /// Weapons with isCanSignInReward, in catalogue order (refilled by InitWeapon).
  std::vector<std::shared_ptr<WeaponItem>> signInRewardWeaponList;

  const std::string& LocalFirstWeapon() const { return localFirstWeapon; }
  const std::string& GrenadeName() const { return grenadeName; }
  const std::string& TryWeaponName() const { return tryWeaponName; }
  void TryWeaponName(std::string name) { tryWeaponName = std::move(name); }

  /// The first weapon whose kit type's display name is exactly `name`, or nullptr. Logs every
  /// comparison ("<display name> <name>").
  WeaponItem* GetWeaponItemByName(std::string_view name) const;
  /// As GetWeaponItemByName, without the log (for lookups made on every save read).
  WeaponItem* FindWeapon(std::string_view name) const;

  /// Writes the owned-weapon string; with `isUpload` also uploads the cloud record. Refused, with
  /// an error, while the catalogue's indices are broken.
  void Save2File(bool isUpload);
  /// The owned-weapon string of the catalogue as it is now.
  std::string WeaponString() const;
  /// (Re)reads ownership from the save; writes the fresh-install string when none is stored.
  void InitWeapon();
  /// Applies the stored upgrade levels to damage and magazine size, in catalogue order, up to the
  /// first weapon not owned.
  void SetWeaponUpgrade();
  /// Fresh-install ownership, in memory only: positions 0 and 1 owned, the rest not.
  void InitWeaponSavedString();
  /// Test helper: stores ownership of positions 0, 1 and 2 only.
  void ClearWeapon();
  /// Sets one weapon's damage and magazine size to the attribute table's values of `level`.
  /// False (and an error) when the table has no such level for it; the weapon is left unchanged.
  static bool ApplyUpgradeLevel(WeaponItem& weapon, int32_t level);

  /// The indices run 0..n-1 (see above).
  bool IndicesIntact() const { return indicesIntact_; }

  static constexpr const char* kOwnedWeaponKey = "weapon";

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void LoadCatalogue();
  void InstallHooks();
  bool indicesIntact_ = true;
};

}  // namespace game
