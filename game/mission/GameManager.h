#pragma once
// The controller of one mission (one level of one map) in the mission scene: wires the scene,
// places the player, owns the enemy counters and tallies, runs the four enemy waves and the boss,
// decides win and loss every frame, drives the global time scale for slow motion, forwards reload
// and health requests to the first-person kit and runs the end-of-mission sequence.
//
// Scene contract (objects found by name when it wakes): "LookPad" (touch pad), "Spawn Pool",
// "Player" (first-person kit parts), "UIRoot/EnemyInstructions", "PlayerPosition" (one start point
// per level), "EnemyPosition" (one node of spawn points and waypoints per level).
// Kit points it answers: the weapon handler's shots (CreateShootBullet) and the inventory's round
// removals (TryReload); it installs both on the player when it wakes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Resources.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"
#include "game/weapons/MissionControl.h"

namespace kits {
class SpawnPool;
}
namespace kits::touch {
class TouchControl;
}
namespace kits::fps {
class FirstPersonInput;
class WeaponHandler;
class PlayerInventory;
class PlayerEventHandler;
class PlayerDamageHandler;
class PlayerLook;
class Weapon;
struct ShotRequest;
}  // namespace kits::fps

namespace game::mission {

class EnemyInstructions;

class GameManager : public engine::MonoBehaviour, public MissionControl {
 public:
  /// The live controller: set when it wakes, cleared when it goes.
  static GameManager* Instance;

  /// One enemy type of the running level, in table order.
  struct EnemyDataItem {
    std::shared_ptr<engine::Template> enemyObject;
    float walkSpeed = 0.0f;
    float runSpeed = 0.0f;
    int32_t health = 0;
  };

  Ref<kits::touch::TouchControl> etcTouchPad;
  Ref<kits::SpawnPool> spawnPool;
  Ref<GameObject> playerObject;
  Ref<kits::fps::FirstPersonInput> Vp_FPPlayer;
  Ref<kits::fps::WeaponHandler> WeaponHandler;
  Ref<kits::fps::PlayerInventory> playerInventory;
  Ref<kits::fps::PlayerEventHandler> vp_FPPlayer_event;
  Ref<kits::fps::PlayerDamageHandler> vp_FPPlayer_damage;
  Ref<kits::fps::PlayerLook> playerLook;
  bool isTouchDownAttack = false;
  bool isSniper = false;
  Ref<EnemyInstructions> enemyInstructions;
  std::vector<EnemyDataItem> enemyDataItemList;
  std::vector<Ref<Transform>> enemiesPosition;
  std::vector<Ref<Transform>> waypointPosList;
  int32_t enemiesCount = 8;
  int32_t enemyLiveCount = 0;
  int32_t enemiesWave = 0;
  int32_t enemiesWaveCount = 0;
  float RotationYawLimit_x = -360.0f;
  float RotationYawLimit_y = 360.0f;
  float weaponReloadSleep = 0.8f;  ///< [s]
  int32_t killEnemyNum = 0;
  int32_t headshotNum = 0;
  int32_t lastSpawnIndex = 0;
  int32_t rIndex = 0;
  std::vector<Ref<GameObject>> goList;  ///< every enemy created in this mission
  bool isTimeScale = false;
  float bulletTimeSpeed = 1.0f;
  GameState currentGameState = GameState::Gaming;
  bool isGameEnd = false;
  GameResult gameResult = GameResult::Draw;
  int32_t timeLeft = 600;
  int32_t totalGameTime = 600;
  float timeTicket = 0.0f;
  int32_t MaxPlayerHealth = 100;

  static constexpr float kSpawnerStartDelay = 1.0f;  ///< after the first frame [s]
  static constexpr float kSpawnInterval = 1.5f;      ///< between two spawns of a wave [s]
  static constexpr float kEndDelay = 1.0f;           ///< from the result to the end sequence [s]
  static constexpr float kAutoReloadDelay = 0.3f;    ///< [s]

  // Properties.
  bool IsSniper() const override { return isSniper; }
  void SetIsSniper(bool v) override { isSniper = v; }
  bool IsSniperZoom() const { return isSniperZoom_; }
  void SetIsSniperZoom(bool v) override;
  int32_t EnemiesCount() const { return enemiesCount; }
  int32_t EnemyLiveCount() const { return enemyLiveCount; }
  int32_t KillEnemyNum() const { return killEnemyNum; }
  int32_t HeadShotEnemyNum() const { return headshotNum; }
  void SetHeadShotEnemyNum(int32_t n) { headshotNum = n; }
  int32_t GameTimeLeft() const { return timeLeft; }
  int32_t TotalGameTime() const { return totalGameTime; }

  GameState GetCurrentGameState() const { return currentGameState; }
  void SetCurrentGameState(GameState state);
  void SetCurrentGameResult(GameResult result);
  void CheckGameState();
  void OnEnemyDeath();
  void RemoveInstruction(Transform* t);
  void SetTimeScale(float timeScale);
  void TryReload() override;
  bool IsPlayerReloadWeapon() const;
  void SetPlayerHealth() override;
  int32_t GetPlayerHealth() const override;
  int32_t GetMaxPlayerHealth() const override { return MaxPlayerHealth; }
  void DamagePlayerHealth(float damage);
  void PlayerRevival();
  bool IsPlayerDead() const;
  /// Takes a pooled instance of `bullet`, places it and resolves its hit (bullets).
  GameObject* CreateShootBullet(const engine::Template& bullet, const Vector3& position, const Quaternion& rotation);
  /// The kit's shot callback: as above, with the shot's own damage for weapons outside the catalogue.
  GameObject* CreateShootBullet(const kits::fps::ShotRequest& shot);
  // The pool helpers (bullets, effects, pick-ups); without a pool they instantiate and destroy.
  GameObject* SpawnFromPool(const engine::Template& original, const Vector3& position, const Quaternion& rotation);
  void DespawnToPool(GameObject* instance);
  void DespawnToPool(GameObject* instance, float delaySeconds);
  void PickUpWeapon(GameObject* obj, const std::string& weaponName, int weaponIndex);
  void CreatePickUpWeaponItem(const Vector3& position, const std::string& weaponName);
  void OnSensitivityValueChanged(float value);
  void Win();
  void Lose();
  void GameTimeCounter();
  void SetShowAlert();
  /// One enemy of type `type` (index into enemyDataItemList) at `point`, with its orders. Taken from
  /// the pool ("Spawn Pool"), which holds the level's whole plan once the controller has woken.
  GameObject* CreateEnemy(Transform* point, int32_t type);

  /// The end sequence has run (input stopped, enemies gone, results saved).
  bool endSequenceDone() const { return endSequenceDone_; }
  /// A spawner is running now.
  bool spawnerRunning() const;
  /// Live enemies created and not yet killed (for the bot and the indicators).
  int32_t spawnedCount() const { return static_cast<int32_t>(goList.size()); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void FindScene();
  void PlacePlayer();
  void SetUpLevel();
  void PreloadEnemies();
  void StartSpawner();
  engine::Routine SpawnEnemy();
  Transform* NextSpawnPoint();
  int32_t RandomCreateEnemy();
  void TimeScaleStep();
  void EndSequence();
  void SaveAmmunition();
  void UnlockNextMap();
  kits::fps::Weapon* FindWeapon(const std::string& name) const;

  bool isSniperZoom_ = false;
  bool endSequenceDone_ = false;
  bool typeErrorLogged_ = false;
  engine::RoutineHandle spawner_;
  double autoReloadAt_ = -1.0;  ///< scaled time of the pending automatic reload; < 0: none
  bool ownsUnitsHook_ = false;
};

}  // namespace game::mission
