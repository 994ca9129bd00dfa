#pragma once
// The weapon handler on the player: weapons by name (the Weapon components below the player),
// wielding, firing while the Attack activity runs, reloading, zoom.
//
// Binds on the event handler: the values CurrentWeaponName, CurrentWeaponAmmoCount,
// CurrentWeaponMaxAmmoCount, CurrentWeaponClipCount, CurrentWeaponReloadDuration,
// CurrentWeaponWielded; the attempts SetWeaponByName and AutoReload; start conditions of Attack,
// Reload and Zoom. Needs a PlayerInventory on the player (spare rounds, owned weapons).
//
// Rules:
// - Only weapons whose item the inventory holds can be wielded; never while dead. Wielding stops
//   Attack, Reload and Zoom; the new weapon fires or reloads after its wieldDuration.
// - While Attack runs, the held weapon fires at its fireRate, one round per shot. With an empty
//   magazine it tries AutoReload instead (once per shot interval).
// - Reload starts when the magazine is not full and the inventory holds spare units of the
//   weapon's unit type; after reloadDuration it moves spare units into the magazine. A reload cut
//   short (weapon switch, death) moves nothing. Starting a reload stops Zoom.
// - AutoReload: when autoReload is on and a weapon is held, calls beforeAutoReload, then starts
//   Reload if the magazine is empty. A magazine with rounds left is not reloaded automatically.
// - Zoom needs a weapon with a zoom field of view and no reload running; the camera's field of
//   view moves to it (and back on stop) over zoomTransitionTime.
// - With hideWeaponWhileZoomed, the held weapon's renderers are switched off while Zoom runs and
//   back on when it stops (also on a weapon switch or death, which stop Zoom). Only the renderer
//   components change: the weapon's objects stay active, so nothing that follows their activation
//   sees a zoom as the weapon being put away. Renderers that were already off stay off.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Signal.h"
#include "kits/fps/Weapon.h"

namespace engine {
class Camera;
}

namespace kits::fps {

class PlayerEventHandler;
class PlayerInventory;
class Crosshair;

class WeaponHandler : public engine::MonoBehaviour {
 public:
  bool autoReload = true;
  std::string startWeapon;            ///< wielded at Start when owned; "" = whatever the inventory wields
  float zoomTransitionTime = 0.2f;    ///< [s] [Limit: >= 0]
  float defaultFieldOfView = 0.0f;    ///< unzoomed field of view; 0 = the camera's when the handler wakes
  bool hideWeaponWhileZoomed = true;  ///< a scope shows the world, not the gun held before it

  // Kit points: call-backs the game registers.
  /// Kit point 1, start-up: called once from Start, after the weapons were collected (and after
  /// startWeapon was wielded). Registering after Start calls it at once.
  void SetStartedCallback(std::function<void(WeaponHandler&)> fn);
  /// Kit point 2, reload start: called right after the Reload activity started (and its own start
  /// listeners ran), with the weapon being reloaded.
  std::function<void(Weapon&)> onReloadStarted;
  /// Kit point 3, automatic reload attempt: called inside AutoReload when automatic reloading is
  /// on and a weapon is held, before the kit tries to start Reload.
  std::function<void(Weapon&)> beforeAutoReload;
  // Kit point 4 is PlayerInventory::onUnitsRemoved.
  /// Kit point 5, shots: creates each shot the held weapon's shooter fires (see ProjectileShooter::Fire).
  ShotCallback createShot;

  /// The weapons found below the player that still exist, in hierarchy order.
  std::vector<Weapon*> weapons() const;
  /// The weapon with that name (Weapon::weaponName()), or nullptr.
  Weapon* FindWeapon(std::string_view name) const;
  Weapon* currentWeapon() const { return current_.get(); }
  /// Held and past its wield time.
  bool wielded() const;
  /// Wields by name; see the rules above. True when it is the held weapon afterwards.
  bool SetWeapon(std::string_view name);
  /// Puts the held weapon away.
  void Unwield();
  /// Collects the Weapon components (and the Crosshair) below the player again, after adding
  /// some at run time.
  void RefreshWeapons();
  /// Camera whose field of view zoom changes (the first camera below the player), or nullptr.
  engine::Camera* camera() const;
  int shotsFired() const { return shotsFired_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  bool AutoReloadAttempt();
  void CompleteReload();
  void FireReady();
  void UpdateZoom();
  void HideWeaponForZoom();
  void ShowHiddenWeapon();

  std::vector<engine::Ref<Weapon>> weapons_;
  engine::Ref<Weapon> current_;
  engine::Ref<PlayerEventHandler> handler_;
  engine::Ref<PlayerInventory> inventory_;
  engine::Ref<Crosshair> crosshair_;
  engine::Ref<engine::Camera> camera_;
  std::vector<engine::Ref<engine::Component>> hiddenRenderers_;  ///< switched off by a zoom, to switch on again
  std::function<void(WeaponHandler&)> onStarted_;
  std::vector<engine::ListenerToken> ids_;  ///< conditions and listeners added to the handler's activities
  double wieldDoneAt_ = 0.0;
  double reloadDoneAt_ = 0.0;
  double nextFire_ = 0.0;
  double nextDryFire_ = 0.0;
  float zoomTarget_ = -1.0f;  ///< field of view the camera is heading for
  float zoomSpeed_ = 0.0f;    ///< [degrees/s]
  int shotsFired_ = 0;
  bool started_ = false;
};

}  // namespace kits::fps
