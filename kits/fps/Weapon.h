#pragma once
// A weapon: a child object of the player (usually of its camera) with a Weapon and a
// ProjectileShooter. The weapon handler finds them when it wakes, keeps only the held one active
// and fires its shooter while the Attack activity runs.
//
//   {"name": "MP5K", "active": false, "components": [
//     {"type": "Weapon", "itemType": "Fps/Items/MP5K", "fireRate": 8, "reloadDuration": 1.6},
//     {"type": "ProjectileShooter", "projectile": "Game/Bullet", "damage": 10, "spread": 1.5,
//      "muzzleFlash": "Game/Effect/MuzzleFlash"}]}
//
// The gun's model marks its barrel tip with an empty child named "Muzzle" (at any depth below the
// weapon): tracers and the muzzle flash start there, while the shot itself leaves from the aim
// (the camera), so what the crosshair covers is what gets hit.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "kits/fps/ItemType.h"
#include "kits/fps/Layers.h"

namespace kits::fps {

class ProjectileShooter;

class Weapon : public engine::Component {
 public:
  /// The weapon's UnitBank item type: its display name is the weapon's name, its capacity the
  /// magazine size and its unit the ammunition reloads take. Required.
  engine::Asset<ItemType> itemType;
  int ammoCount = -1;            ///< Loaded rounds; data may leave it out (-1) for a full magazine.
  float fireRate = 5.0f;         ///< Shots per second while attacking. [Limit: > 0]
  float reloadDuration = 1.5f;   ///< [s] [Limit: >= 0]
  float zoomFieldOfView = 0.0f;  ///< Camera field of view while zoomed [degrees]; 0 = no zoom.
  float wieldDuration = 0.25f;   ///< After being taken out, no attack or reload for this long. [s] [Limit: >= 0]
  /// Held in first person: its renderers (model, hands, flash) draw over the world, so walls the
  /// gun reaches into do not cut it. Off for a weapon seen from outside.
  bool viewModel = true;

  /// The item type's display name, or the object's name when there is no item type.
  const std::string& weaponName() const;
  /// Magazine size (the item type's capacity); 0 without an item type.
  int capacity() const;
  /// The ammunition type reloads take from the inventory, or nullptr (never reloads).
  const std::shared_ptr<ItemType>& unitType() const;
  ProjectileShooter* shooter() const;
  void SetItemType(std::shared_ptr<ItemType> type);
  /// Marks the renderers below the weapon as view model (or not), as `viewModel` says; Awake
  /// does it, call again after adding renderers at run time.
  void ApplyViewModel();

  void Awake() override;
  void Serialize(engine::Archive& ar) override;
};

/// A flash at a gun's muzzle: its object is shown for `duration` on every shot with a random roll
/// about the barrel and a slightly random size, then hidden. Made once per weapon and reused, so a
/// shot allocates nothing. Its children carry the look (additive, unlit quads).
class MuzzleFlash : public engine::Component {
 public:
  float duration = 0.05f;    ///< [s] [Limit: > 0]
  float sizeJitter = 0.25f;  ///< the size varies by up to this fraction per shot [Limit: 0..0.9]

  /// Shows the flash from now, with a new roll and size.
  void Show();
  /// Shown and not yet past its time.
  bool showing() const;
  /// The roll of the last Show about the local forward axis [degrees].
  float roll() const { return roll_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  double hideAt_ = -1.0;
  float roll_ = 0.0f;
  engine::Vector3 baseScale_{1.0f};
  bool scaleKnown_ = false;
  engine::Random rng_ = engine::Random::ForObject("MuzzleFlash", *this);
};

/// One shot, as the shooter hands it to whoever creates it.
struct ShotRequest {
  const engine::Template* projectile = nullptr;  ///< the template to spawn; nullptr for a hit-scan shot
  engine::Vector3 position{0.0f};                ///< where the shot starts: the aim, or the shooter's muzzle [m]
  engine::Quaternion rotation{1, 0, 0, 0};       ///< flight direction (+Z), spread already applied
  /// The gun's barrel tip (its "Muzzle" marker) at the time of the shot, for tracers and flashes;
  /// empty when the model has none. [m]
  std::optional<engine::Vector3> muzzlePoint;
  float damage = 0.0f;
  float spread = 0.0f;       ///< cone half-angle the rotation was drawn from [degrees]
  float range = 0.0f;        ///< [m]
  float launchSpeed = 0.0f;  ///< [m/s]; 0 for projectiles that do not fly by themselves (rays)
  Weapon* weapon = nullptr;
  engine::GameObject* shooter = nullptr;  ///< the player
};

/// Creates a shot and returns the object made for it (or nullptr: nothing to follow up).
using ShotCallback = std::function<engine::GameObject*(const ShotRequest&)>;

class ProjectileShooter : public engine::Component {
 public:
  engine::Asset<engine::Template> projectile;  ///< spawned per shot; none = hit-scan ray
  float damage = 10.0f;                        ///< [Limit: >= 0]
  float spread = 0.0f;                         ///< cone half-angle around the aim [degrees] [Limit: 0..45]
  float range = 100.0f;                        ///< [m] [Limit: > 0]
  float launchSpeed = 0.0f;                    ///< thrown or launched projectiles get this speed along the aim [m/s]
  uint32_t hitMask = kPlayerShotMask;          ///< hit-scan shots only
  engine::Ref<engine::Transform> muzzle;       ///< where shots start; none = the aim transform
  /// Shown on every shot: built once under the muzzle marker (or the weapon) when the weapon first
  /// wakes, with a MuzzleFlash on its root. A MuzzleFlash already below the weapon is used instead.
  engine::Asset<engine::Template> muzzleFlash;

  /// Fires one shot along `aim` (usually the camera) with `extraSpread` degrees added. With a
  /// callback, the callback creates the shot; without, the projectile template is instantiated, or
  /// a ray damages the first IDamageReceiver it hits. A returned object with a Rigidbody is given
  /// launchSpeed along the shot.
  /// `shooter` (the player) and the weapon go into the request.
  engine::GameObject* Fire(const engine::Transform& aim, float extraSpread, const ShotCallback& create,
                           engine::GameObject* shooter = nullptr);

  /// The "Muzzle" marker below the weapon (not below another weapon), or nullptr.
  engine::Transform* muzzlePoint() const { return muzzlePoint_.get(); }
  /// The flash shown on every shot, or nullptr.
  MuzzleFlash* flash() const { return flash_.get(); }
  /// Looks for the muzzle marker and the flash again (Awake does it), after swapping the model.
  void RefreshMuzzle();

  void Awake() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::Quaternion Deviate(const engine::Quaternion& aim, float degrees);
  engine::Random rng_ = engine::Random::ForObject("ProjectileShooter", *this);
  engine::Ref<engine::Transform> muzzlePoint_;
  engine::Ref<MuzzleFlash> flash_;
  engine::Ref<engine::GameObject> builtFlash_;  ///< made from muzzleFlash
};

}  // namespace kits::fps
