#pragma once
// A weapon: a child object of the player (usually of its camera) with a Weapon and a
// ProjectileShooter. The weapon handler finds them when it wakes, keeps only the held one active
// and fires its shooter while the Attack activity runs.
//
//   {"name": "MP5K", "active": false, "components": [
//     {"type": "Weapon", "itemType": "Fps/Items/MP5K", "fireRate": 8, "reloadDuration": 1.6},
//     {"type": "ProjectileShooter", "projectile": "Game/Bullet", "damage": 10, "spread": 1.5}]}
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Component.h"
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

  /// The item type's display name, or the object's name when there is no item type.
  const std::string& weaponName() const;
  /// Magazine size (the item type's capacity); 0 without an item type.
  int capacity() const;
  /// The ammunition type reloads take from the inventory, or nullptr (never reloads).
  const std::shared_ptr<ItemType>& unitType() const;
  ProjectileShooter* shooter() const;
  void SetItemType(std::shared_ptr<ItemType> type);

  void Serialize(engine::Archive& ar) override;
};

/// One shot, as the shooter hands it to whoever creates it.
struct ShotRequest {
  const engine::Template* projectile = nullptr;  ///< the template to spawn; nullptr for a hit-scan shot
  engine::Vector3 position{0.0f};                ///< muzzle [m]
  engine::Quaternion rotation{1, 0, 0, 0};       ///< flight direction (+Z), spread already applied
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

  /// Fires one shot along `aim` (usually the camera) with `extraSpread` degrees added. With a
  /// callback, the callback creates the shot; without, the projectile template is instantiated, or
  /// a ray damages the first IDamageReceiver it hits. A returned object with a Rigidbody is given
  /// launchSpeed along the shot.
  /// `shooter` (the player) and the weapon go into the request.
  engine::GameObject* Fire(const engine::Transform& aim, float extraSpread, const ShotCallback& create,
                           engine::GameObject* shooter = nullptr);

  void Serialize(engine::Archive& ar) override;

 private:
  engine::Quaternion Deviate(const engine::Quaternion& aim, float degrees);
  std::minstd_rand rng_{0x5eed};  ///< fixed seed: headless runs repeat exactly
};

}  // namespace kits::fps
