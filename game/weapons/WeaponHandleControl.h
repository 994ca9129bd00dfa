#pragma once
// The mission's bridge to the first-person kit: hands out the equipped weapons and the grenades
// at mission start, switches weapons by name, throws grenades, reads ammunition for the HUD and
// keeps the save's grenade and ammunition counts in step. One component in the mission scene;
// WeaponHandleControl::Instance while it exists.
//
// The kit is found on first use (the scene's only WeaponHandler; its object's event handler and
// inventory) and extended at four points, registered when it is found:
//   1. weapon handler start-up: each equipped weapon's magazine and spare rounds from the stored
//      total ("WeaponBullet_" + name);
//   2. reload start: the reload ring, and the stored total saved;
//   3. automatic reload attempt: a magazine is bought first when loaded + spare is 0;
//   4. rounds taken from the held weapon: GameManager.TryReload (while the mission controller exists).
// The fifth point, creating each shot, belongs to the mission controller.
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Signal.h"
#include "engine/image/Texture.h"
#include "game/weapons/WeaponItem.h"

namespace kits::fps {
class WeaponHandler;
class PlayerEventHandler;
class PlayerInventory;
class Weapon;
}  // namespace kits::fps

namespace game {

class WeaponHandleControl : public engine::MonoBehaviour {
 public:
  static WeaponHandleControl* Instance;

  /// Seconds from the start of a throw until the gun is taken out again.
  static constexpr float kGrenadeSwitchBackSeconds = 1.1f;
  /// No shot or throw for this long after a grenade left the hand [s].
  static constexpr float kGrenadeAttackBlockSeconds = 2.0f;

  std::string _currentWeaponName;
  std::shared_ptr<engine::Sprite> _currentWeaponSprite;
  bool isFirstGrenade = false;  ///< a throw is in progress (switch-back timer running)
  bool _isAddOwned = false;     ///< the grenade in the hand was taken off the stored count this mission
  bool isUseGrenade = false;    ///< a throw was asked for and the kit took the grenade out

  /// False while dead or when the kit refuses; else the held weapon's record becomes current.
  bool SetWeaponByName(const std::string& name);
  void UseGrenadeWeaponItem();
  void UseGrenade(const std::string& name);
  /// Gives `addNum` (> 0) rounds of the weapon's ammunition type.
  void AddWeaponUnits(const WeaponItem& weapon, int addNum);
  /// Gives the player a weapon that became owned while the mission runs.
  void UpdateWeaponItemState(const WeaponItem& weapon);
  void DealGrenadeState();
  /// One grenade left the hand: stored count - 1 (not below 0), no attack for 2 s.
  void ReduceGrenadeNum();
  /// Puts one grenade bought during the mission into the kit: into the hand when it is empty,
  /// else among the spare grenades, so a throw can start at once.
  void AddBoughtGrenade();
  /// Toggles the kit's zoom.
  void OnAWMZoom();

  std::string GetCurrentWeaponName();       ///< "" while dead
  int GetCurrentWeaponItemAmmoClipCount();  ///< spare rounds; 0 while dead
  int GetWeaponItemAmmoCount();             ///< loaded rounds
  int GetCurrentWeaponMaxAmmoCount();       ///< magazine size
  float GetCurrentWeaponReloadDuration();   ///< [s]
  /// The held weapon's HUD icon (cached by name).
  std::shared_ptr<engine::Sprite> GetWeaponItemSprite();
  /// Spare rounds of the held weapon = max(0, stored total - magazine size).
  void SetCurrentWeaponClipCount();
  WeaponItem* GrenadeWeaponItem();
  bool IsPlayerDead();

  /// Mission start (first frame): gives the last used and the equipped weapons, then the grenades.
  void InitWeapon();

  /// The kit parts; found and extended on first use. Null when the scene has no weapon handler.
  kits::fps::WeaponHandler* VpWeaponHandle();
  kits::fps::PlayerEventHandler* FPPlayer();
  kits::fps::PlayerInventory* Inventory();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Bind();
  void Unbind();
  WeaponItem* Lookup(const std::string& name) const;
  void OnHandlerStarted(kits::fps::WeaponHandler& handler);
  void OnReloadStarted(kits::fps::Weapon& weapon);
  void BeforeAutoReload(kits::fps::Weapon& weapon);
  void OnUnitsRemoved(kits::fps::Weapon& weapon, int amount);
  void EndGrenadeThrow();

  engine::Ref<kits::fps::WeaponHandler> _vpWeaponHandle;
  engine::Ref<kits::fps::PlayerEventHandler> m_Player;
  engine::Ref<kits::fps::PlayerInventory> playerInventory;
  WeaponItem* grenadeWeaponItem = nullptr;
  engine::ListenerToken zoomStartId_ = 0, zoomStopId_ = 0;
};

/// The mission's ammunition purchases (mission-wide data shared with the HUD).
struct UIBattleAmmo {
  /// Buys one magazine for 2 x its size in cash, only when that is strictly less than the cash:
  /// the spare rounds grow by one magazine and the new total is stored. True when bought.
  static bool BuyBullet();
  /// BuyBullet() only when the held weapon is out of rounds altogether (loaded + spare = 0).
  static bool BuyBulletInBattle();
};

}  // namespace game
