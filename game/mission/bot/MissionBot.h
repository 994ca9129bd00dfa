#pragma once
// A player for headless runs (tests, demos, benchmarks), not part of the shipped game's rules: it
// reads the mission as a player sees it (the enemies the controller made, their heads and bodies)
// and plays through the first-person kit's own inputs: it turns through the look axes, fires in
// bursts with the Attack activity at heads, reloads early with Reload, lets the automatic reload
// buy a magazine with cash when the rounds are gone (another weapon only once the cash is too),
// and throws grenades at groups through the game's own throw.
// Idle, it stands still and does nothing (it loses, unless nobody comes).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "game/core/GameCommon.h"

namespace kits::fps {
class FirstPersonInput;
class Crosshair;
class PlayerEventHandler;
class PlayerLook;
class PlayerInventory;
class WeaponHandler;
}  // namespace kits::fps
namespace engine {
class Camera;
}

namespace game::mission {

class AIPlayer;

class MissionBot : public engine::MonoBehaviour {
 public:
  bool idle = false;
  float turnRate = 270.0f;       ///< [degrees/s]
  float fireCone = 1.2f;         ///< fires when the aim is this close to the target [degrees]
  float range = 90.0f;           ///< [m]
  float headRange = 60.0f;       ///< aims at heads within this, at bodies beyond [m]
  float grenadeInterval = 5.0f;  ///< least time between two grenades [s]
  int maxSightRays = 8;          ///< line-of-sight rays per frame
  float closeRange = 6.0f;       ///< enemies nearer than this make a reload wait until it is urgent [m]

  /// What the bot did so far.
  int shotsAimed = 0;
  int grenadesThrown = 0;
  int reloads = 0;
  int magazinesBought = 0;
  /// The enemy it aims at now, or nullptr.
  AIPlayer* target() const { return target_.get(); }

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  bool Bind();
  bool AimPoint(AIPlayer* enemy, engine::Vector3& point, bool& visible, int& raysLeft) const;
  void PickTarget();
  void Steer(const engine::Vector3& point, float& errorDegrees);
  bool Reachable(const engine::Vector3& point) const;
  bool OnTarget(bool headOnly) const;
  bool SpreadAllows();
  void ManageAmmo();
  void SwitchToLoadedWeapon(const std::string& held);
  bool ThreatWithin(float meters) const;
  int GroupAround(const engine::Vector3& point, float radius) const;
  bool HasGrenade() const;
  void MaybeThrowGrenade(const engine::Vector3& targetPoint);
  void ReleaseAttack();

  Ref<kits::fps::FirstPersonInput> input_;
  Ref<kits::fps::PlayerEventHandler> events_;
  Ref<kits::fps::PlayerLook> look_;
  Ref<kits::fps::PlayerInventory> inventory_;
  Ref<kits::fps::WeaponHandler> weapons_;
  Ref<engine::Camera> camera_;
  Ref<AIPlayer> target_;
  Ref<kits::fps::Crosshair> crosshair_;
  bool pausing_ = false;  ///< between bursts
  engine::Vector3 aim_{0.0f};
  bool targetVisible_ = false;
  float lookX_ = 0.0f, lookY_ = 0.0f;
  bool firing_ = false;
  bool installed_ = false;
  double nextGrenade_ = 0.0;
  double grenadeBackAt_ = -1.0;
  std::string weaponBeforeGrenade_;
};

}  // namespace game::mission
