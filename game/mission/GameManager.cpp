/*
 * Runs one mission from scene set-up to settlement. Awake finds the scene's parts, places the
 * player and loads the level's enemy types; Start then schedules a spawner coroutine that brings
 * out one wave at a time. Deaths reported to OnEnemyDeath lower the live and wave counts, which
 * start the next wave, while Update watches the live count and the player's death to settle the
 * result. The first result schedules EndSequence, which stops play, clears the enemies and saves
 * progress. Shots, pick-ups and reloads also pass through here, using the pool and the player
 * components found in Awake.
 */
#include "game/mission/GameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/nav/NavComponents.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioVolumeRunTimeManager.h"
#include "game/core/BattleHud.h"
#include "game/core/BootState.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameConst.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/BezierScript.h"
#include "game/mission/EnemyInstructions.h"
#include "game/mission/LevelTables.h"
#include "game/mission/PlayerBulletScript.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/UIMapData.h"
#include "game/weapons/WeaponManager.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/fps/PlayerController.h"
#include "kits/fps/PlayerDamageHandler.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"
#include "kits/pool/SpawnPool.h"
#include "kits/touch/TouchControls.h"

namespace game::mission {

// Set in Awake and cleared in OnDestroy, so other code must test it for null outside a mission.
GameManager* GameManager::Instance = nullptr;

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

// Table numbers are strings; a bad one reads as 0 rather than failing the level.
float ParseFloat(const std::string& s) {
  // A numeric start is enough here: "1.5x" reads as 1.5. Infinity and NaN become 0, so they never
  // reach a speed.
  float v = 0.0f;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && std::isfinite(v) ? v : 0.0f;
}
// Stricter than ParseFloat: the whole string must be a number, so "12a" reads as 0, as does a
// value too large for 32 bits.
int32_t ParseInt(const std::string& s) {
  int32_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : 0;
}

}  // namespace

// ---- creation ----

void GameManager::Awake() {
  // The order matters: PlacePlayer needs the player found by FindScene, and SetUpLevel ends by
  // preloading into the pool found there.
  Instance = this;
  MissionControl::Register(this);
  FindScene();
  PlacePlayer();
  SetUpLevel();
}

// A missing object is logged and its reference stays null; the methods that use these references
// test them, so the mission carries on without that part.
void GameManager::FindScene() {
  if (GameObject* pad = GameObject::Find("LookPad"))
    etcTouchPad = pad->GetComponent<kits::touch::TouchControl>();
  else
    Debug::LogError("GameManager: no object \"LookPad\" in the mission scene");
  spawnPool = kits::SpawnPool::Find("Spawn Pool");
  if (!spawnPool) Debug::LogError("GameManager: no object \"Spawn Pool\" with a SpawnPool in the mission scene");
  GameObject* player = GameObject::Find("Player");
  if (!player) {
    Debug::LogError("GameManager: no object \"Player\" in the mission scene");
  } else {
    playerObject = player;
    Vp_FPPlayer = player->GetComponent<kits::fps::FirstPersonInput>();
    WeaponHandler = player->GetComponent<kits::fps::WeaponHandler>();
    playerInventory = player->GetComponent<kits::fps::PlayerInventory>();
    vp_FPPlayer_event = player->GetComponent<kits::fps::PlayerEventHandler>();
    vp_FPPlayer_damage = player->GetComponent<kits::fps::PlayerDamageHandler>();
    playerLook = player->GetComponent<kits::fps::PlayerLook>();
    if (!vp_FPPlayer_event || !WeaponHandler || !playerInventory || !vp_FPPlayer_damage)
      Debug::LogError(
          "GameManager: \"Player\" lacks a first-person part (event handler, weapon handler, inventory "
          "or damage handler)");
    // Kit points: every shot is made here, every round taken may call for a reload.
    if (WeaponHandler)
      WeaponHandler->createShot = [this](const kits::fps::ShotRequest& shot) { return CreateShootBullet(shot); };
    // The weapon bridge, when the scene has one, takes the round removals and calls TryReload itself.
    if (playerInventory && !playerInventory->onUnitsRemoved) {
      // The hook is taken only when nobody else has set it, and ownsUnitsHook_ remembers this so
      // that OnDestroy does not clear another owner's callback.
      playerInventory->onUnitsRemoved = [this](kits::fps::Weapon&, int) { TryReload(); };
      ownsUnitsHook_ = true;
    }
    // The player's kit tells the HUD of every hit (the flash, the side it came from, the bar) and
    // lets it decide whether a death stands (a revival offer); without a HUD the death stands.
    if (auto* damage = vp_FPPlayer_damage.get()) {
      damage->onDamaged = [](const kits::fps::PlayerHit& hit) {
        BattleHud* hud = BattleHud::Current();
        if (!hud) return;
        hud->ShowHurtImage();
        if (hit.side == kits::fps::HitSide::None)
          hud->NoShowHurtLeftRight();
        else
          hud->ShowHurtLeftRight(hit.side == kits::fps::HitSide::Left);
        hud->UpdatePlayerInfoUI(true);
      };
      // The decision is a continuation: the HUD receives it and may answer after the player has
      // chosen. With no HUD it is answered at once with false, so the death is not left undecided.
      damage->deathDecider = [](kits::fps::PlayerDamageHandler::DeathContinuation decide) {
        if (AudioManager* audio = AudioManager::instance) audio->CloseEffectXinTiao();
        if (BattleHud* hud = BattleHud::Current())
          hud->RevivalPlaying(std::move(decide));
        else
          decide(false);
      };
    }
  }
  if (GameObject* ui = GameObject::Find("UIRoot/EnemyInstructions")) {
    enemyInstructions = ui->GetComponent<EnemyInstructions>();
    // The component is added when the scene object lacks it, so markers work without being set up
    // by hand.
    if (!enemyInstructions) enemyInstructions = ui->AddComponent<EnemyInstructions>();
  } else {
    Debug::LogError("GameManager: no object \"UIRoot/EnemyInstructions\" in the mission scene");
  }
}

// The level number is the index of the child under "PlayerPosition". Without such a child the
// player stays where the scene put it.
void GameManager::PlacePlayer() {
  const int32_t level = UIMapData::Instance().currentMapLevel;
  GameObject* starts = GameObject::Find("PlayerPosition");
  Transform* start = starts ? starts->transform()->GetChild(level) : nullptr;
  if (!start) {
    Debug::LogError("GameManager: \"PlayerPosition\" has no start point for level " + std::to_string(level));
    return;
  }
  if (GameObject* player = playerObject.get()) {
    player->transform()->SetPositionAndRotation(start->position(), start->rotation());
    // The player's own body collider must not keep it where it stood before.
    if (auto* agent = player->GetComponent<engine::NavMeshAgent>()) agent->Warp(start->position());
  }
  // The half turn either side of the start's facing is kept as the level's field of play, but the
  // view is not held to it: zombies close in from every side, and one biting from outside the
  // limits could never be shot (the mission could not be won).
  const float yaw = start->localEulerAngles().y;
  // The limits are not wrapped into 0 to 360: a yaw of 30 gives -60 and 120.
  RotationYawLimit_x = yaw - 90.0f;
  RotationYawLimit_y = yaw + 90.0f;
  // The view takes the start's world yaw, while the limits above use its local yaw; pitch begins
  // level.
  if (auto* look = playerLook.get()) look->SetView(start->eulerAngles().y, 0.0f);
}

// Fills the spawn points, the counts and the enemy types for the chosen level. The early returns
// leave enemyDataItemList empty, in which case CreateEnemy logs once and spawns nothing.
void GameManager::SetUpLevel() {
  auto& map = UIMapData::Instance();
  const int32_t level = map.currentMapLevel;
  enemiesPosition.clear();
  waypointPosList.clear();
  if (GameObject* points = GameObject::Find("EnemyPosition")) {
    if (Transform* node = points->transform()->GetChild(level)) {
      for (Transform* child : node->children()) {
        // Patrol waypoints and spawn points are siblings under one node; the name alone separates
        // them.
        if (IsWaypointName(child->gameObject()->name))
          waypointPosList.emplace_back(child);
        else
          enemiesPosition.emplace_back(child);
      }
    } else {
      Debug::LogError("GameManager: \"EnemyPosition\" has no node for level " + std::to_string(level));
    }
  } else {
    Debug::LogError("GameManager: no object \"EnemyPosition\" in the mission scene");
  }

  enemiesWave = 0;
  if (BootState* boot = BootState::Current()) boot->SetCurrentLevel(level);
  const int32_t count = EnemyCountFor(map.currentMap, level, GameConst::GetInstance().enemyMaxCount);
  // enemiesCount keeps the level's total, while enemyLiveCount falls with each death and decides
  // the win.
  enemiesCount = enemyLiveCount = count;
  enemiesWaveCount = WaveSizeFor(0, count);

  enemyDataItemList.clear();
  auto templates = ResourceManager::Instance().GetEnemyObjects();
  const auto& dic = UIBattleData::Instance().enemyDic;
  auto found = dic.find(map.currentMap);
  if (found == dic.end()) {
    Debug::LogError("无关卡数据，请检查关卡索引" + std::to_string(map.currentMap));
    return;
  }
  if (level < 0 || level >= static_cast<int32_t>(found->second.size())) {
    Debug::LogError("无关卡数据，请检查关卡索引" + std::to_string(map.currentMap) + "/" + std::to_string(level));
    return;
  }
  // Table order is kept because a wave's type number is an index into this list, and the boss is
  // its last entry. A row whose name matches no template is left out.
  for (const EnemyItem& item : found->second[static_cast<size_t>(level)]) {
    for (const auto& t : templates) {
      if (t && t->root.is_object() && t->root.value("name", std::string()) == item.enemyStr) {
        enemyDataItemList.push_back({t, ParseFloat(item.walkSpeed), ParseFloat(item.runSpeed), ParseInt(item.health)});
        break;
      }
    }
  }
  PreloadEnemies();
}

// Counts how many of each type the whole level plan holds and preloads that many. A plan of waves
// {0, 1, 0} and {1, 1} asks for two of type 0 and three of type 1.
void GameManager::PreloadEnemies() {
  // Every zombie the level's waves will bring is built now, behind the loading window, so that no
  // spawn builds one in play. The dead lie where they fell until the end, so none comes round twice.
  kits::SpawnPool* pool = spawnPool.get();
  const auto types = static_cast<int32_t>(enemyDataItemList.size());
  if (!pool || types == 0) return;
  std::vector<int32_t> perType(static_cast<size_t>(types), 0);
  for (const WavePlan& wave : PlanLevel(enemiesCount, types))
    for (int32_t type : wave.types)
      if (type >= 0) ++perType[static_cast<size_t>(type)];
  size_t total = 0;
  for (int32_t k = 0; k < types; ++k)
    if (const int32_t n = perType[static_cast<size_t>(k)]; n > 0) {
      pool->Preload(*enemyDataItemList[static_cast<size_t>(k)].enemyObject, n);
      total += static_cast<size_t>(n);
    }
  // goList gets room for the whole level, so adding enemies in play need not reallocate it.
  goList.reserve(goList.size() + total);
}

// ---- lifecycle ----

void GameManager::OnEnable() {
  // Counters restart with each enabling. The listeners are added before the events are sent, so
  // the stored sensitivity reaches this object's own handler too.
  killEnemyNum = 0;
  headshotNum = 0;
  auto& bus = Bus();
  bus.AddEventListener(EventStringEnum::OnPickUpWeaponItem, this, &GameManager::PickUpWeapon);
  bus.AddEventListener(EventStringEnum::OnSensitivityValueChanged, this, &GameManager::OnSensitivityValueChanged);
  bus.TriggerEvent(EventStringEnum::OnVolumeChanged);
  bus.TriggerEvent(EventStringEnum::OnSensitivityValueChanged, ArchiveData::Instance().GetSensivityValue());
}

// Must mirror OnEnable's registrations, or the bus would keep calling a disabled manager.
void GameManager::OnDisable() {
  auto& bus = Bus();
  bus.RemoveEventListener(EventStringEnum::OnPickUpWeaponItem, this, &GameManager::PickUpWeapon);
  bus.RemoveEventListener(EventStringEnum::OnSensitivityValueChanged, this, &GameManager::OnSensitivityValueChanged);
}

void GameManager::OnDestroy() {
  // When another manager has already taken over Instance, the hooks below belong to it and must
  // stay.
  if (Instance != this) return;
  Instance = nullptr;
  if (auto* e = engine::Engine::TryCurrent())
    if (auto* touch = e->FindService<kits::touch::TouchControls>()) touch->pointerBlocked = nullptr;
  MissionControl::Unregister(this);
  // The shot hook, like the units hook, holds this object's pointer, so it must go before the
  // object does.
  if (auto* wh = WeaponHandler.get()) wh->createShot = nullptr;
  if (auto* inv = playerInventory.get(); inv && ownsUnitsHook_) inv->onUnitsRemoved = nullptr;
  if (auto* damage = vp_FPPlayer_damage.get()) {
    damage->onDamaged = nullptr;
    damage->deathDecider = nullptr;
  }
}

namespace {

// A HUD button (the zoom button, later the pause and item buttons) drawn over the look pad takes
// its own touches: the finger or click that presses it must not also turn the view or, on a
// desktop, capture the cursor.
bool OverHudButton(Vector2 screenPoint) {
  engine::ui::RaycastResult hit;
  if (!engine::ui::EventSystem::current().Raycast(screenPoint, hit) || !hit.gameObject) return false;
  // The ray may hit a label or icon inside a button, so the search climbs to the nearest enabled
  // Selectable. A button that is not interactable ends the search with false, and the touch then
  // goes to the pad.
  for (Transform* t = hit.gameObject->transform(); t; t = t->parent())
    if (auto* s = t->gameObject()->GetComponent<engine::ui::Selectable>(); s && s->isActiveAndEnabled())
      return s->IsInteractable();
  return false;
}

}  // namespace

void GameManager::Start() {
  // The kit has only the first-person view; nothing to switch.
  auto& touch = kits::touch::TouchControls::Get();
  // Each control is looked up first because a scene may lack it.
  if (touch.Find("LookPad")) touch.SetTrackSlideOff("LookPad", true);
  if (touch.Find("Attack")) touch.SetTrackSlideOff("Attack", true);
  touch.pointerBlocked = OverHudButton;
  Invoke([this] { StartSpawner(); }, kSpawnerStartDelay);
  Invoke(
      [] {
        if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Let_Us_Go);
      },
      0.3f);
}

// The state is checked only while Gaming, but the time scale step runs in every state, so the
// return to normal speed after the end still finishes.
void GameManager::Update() {
  if (currentGameState == GameState::Gaming) CheckGameState();
  TimeScaleStep();
  // A negative autoReloadAt_ means no reload is pending. It is cleared before the attempt, so one
  // request leads to one attempt.
  if (autoReloadAt_ >= 0.0 && engine::Time::time() >= autoReloadAt_) {
    autoReloadAt_ = -1.0;
    if (auto* ev = vp_FPPlayer_event.get()) ev->AutoReload.Try();
  }
}

// ---- state ----

void GameManager::SetCurrentGameState(GameState state) {
  // The state is stored before the event goes out, so a listener that reads it back sees the new
  // one.
  currentGameState = state;
  Bus().TriggerEvent(EventStringEnum::OnGameStateChanged, state);
}

bool GameManager::IsPlayerDead() const {
  auto* ev = vp_FPPlayer_event.get();
  return ev && ev->Dead.Active();
}

// With enemies left, only the player's death ends the mission. With none left it is won, even if
// the player died in the same frame. Setting GameEnd keeps Update from coming here again.
void GameManager::CheckGameState() {
  if (enemyLiveCount != 0) {
    if (IsPlayerDead()) {
      SetCurrentGameState(GameState::GameEnd);
      SetCurrentGameResult(GameResult::Fail);
    }
    return;
  }
  Debug::Log("Success!");
  SetCurrentGameState(GameState::GameEnd);
  auto& map = UIMapData::Instance();
  // Opens the next level, held to the last index: with 5 levels, winning level 2 gives 3 and
  // winning level 4 gives min(5, 4) = 4. The archive is only ever raised, so replaying an early
  // level loses nothing.
  const int32_t next = std::min(map.currentMapLevel + 1, map.eachMapLevelCount - 1);
  auto& archive = ArchiveData::Instance();
  if (archive.GetMapLevel(map.currentMapName) < next) archive.SetMapLevel(map.currentMapName, next);
  if (BattleHud* hud = BattleHud::Current()) hud->UpdateBattleStar(2);
  SetCurrentGameResult(GameResult::Win);
}

// The first win or fail sets isGameEnd, which also stops StartSpawner from beginning another wave.
// Later results schedule no second ending.
void GameManager::SetCurrentGameResult(GameResult result) {
  gameResult = result;
  if ((result != GameResult::Win && result != GameResult::Fail) || isGameEnd) return;
  isGameEnd = true;
  Invoke(
      [this] {
        // Sets the target back to normal speed; TimeScaleStep moves there gradually, whatever slow
        // motion was running.
        bulletTimeSpeed = 1.0f;
        isTimeScale = true;
      },
      kEndDelay);
  Invoke([this] { EndSequence(); }, kEndDelay);
}

// Input goes off first and the attack is stopped explicitly, so a trigger held at the end does not
// keep firing.
void GameManager::EndSequence() {
  if (auto* input = Vp_FPPlayer.get()) input->allowGameplayInput = false;
  if (auto* ev = vp_FPPlayer_event.get()) ev->Attack.Stop();
  auto& touch = kits::touch::TouchControls::Get();
  if (touch.Find("LookPad")) touch.SetActive("LookPad", false);
  if (touch.Find("Attack")) touch.SetActive("Attack", false);

  // The spawner stops before the enemies are cleared, or it could add one after the loop.
  StopCoroutine(spawner_);
  // goList holds every enemy created in the mission, dead ones included; references to destroyed
  // objects read as null and are passed over.
  for (auto& enemy : goList)
    if (GameObject* go = enemy.get()) DespawnToPool(go);

  Bus().TriggerEvent(EventStringEnum::OnGameEnd);
  {
    // The mission's results land together: the opened map and every weapon's rounds.
    engine::PlayerPrefs::Batch results;
    UnlockNextMap();
    SaveAmmunition();
  }
  // Set after the results are written, so whoever sees it true can rely on the saved progress.
  endSequenceDone_ = true;
  if (BattleHud* hud = BattleHud::Current()) hud->ShowSettlement(gameResult == GameResult::Win);
}

void GameManager::UnlockNextMap() {
  auto& map = UIMapData::Instance();
  const int32_t m = map.currentMap;
  const auto& names = map.GoNameList();
  if (m < 0 || m + 1 >= static_cast<int32_t>(names.size())) return;
  // The next map opens once the unlocked levels reach the full count of the maps so far. With 5
  // levels a map, map 1 needs 5 * 2 = 10 to open map 2. The last map has no successor and returns
  // above.
  if (GameConst::GetInstance().DownMapIndexUnlockLevelNum(m) >= map.eachMapLevelCount * (m + 1))
    ArchiveData::Instance().SetIsUnLockedNum(names[static_cast<size_t>(m + 1)], 1);
}

kits::fps::Weapon* GameManager::FindWeapon(const std::string& name) const {
  auto* wh = WeaponHandler.get();
  return wh ? wh->FindWeapon(name) : nullptr;
}

// Stores spare rounds plus those in the magazine as one number: 60 spare and 12 loaded are saved
// as 72. A negative magazine count is taken as 0. A weapon the player does not hold keeps its
// stored count.
void GameManager::SaveAmmunition() {
  auto* inv = playerInventory.get();
  for (const std::string& name : UIBattleData::Instance().equipmentWeaponNameList) {
    kits::fps::Weapon* weapon = FindWeapon(name);
    if (!weapon || !inv) continue;
    const int spare = weapon->unitType() ? inv->GetUnitCount(weapon->unitType().get()) : 0;
    const int loaded = std::max(0, weapon->ammoCount);
    ArchiveData::Instance().SetWeaponBulletCount(name, std::max(0, spare + loaded));
  }
}

// Only sets the target; TimeScaleStep, called from Update, does the change over the following
// frames.
void GameManager::SetTimeScale(float timeScale) {
  bulletTimeSpeed = timeScale;
  isTimeScale = true;
}

void GameManager::TimeScaleStep() {
  if (!isTimeScale) return;
  // Moves at most 3 * deltaTime per frame, so a frame of 0.02 changes the scale by up to 0.06.
  // MoveTowards lands exactly on the target at the last step, which is why the equality test below
  // can end the change.
  const float now = Mathf::MoveTowards(engine::Time::timeScale(), bulletTimeSpeed, engine::Time::deltaTime() * 3.0f);
  engine::Time::SetTimeScale(now);
  if (now == bulletTimeSpeed) isTimeScale = false;
}

// ---- waves ----

void GameManager::StartSpawner() {
  // A delayed call may arrive after the mission has ended. A run still in progress is stopped, so
  // two spawners never work at once.
  if (isGameEnd) return;
  StopCoroutine(spawner_);
  spawner_ = StartCoroutine(SpawnEnemy());
}

bool GameManager::spawnerRunning() const {
  return spawner_ && engine::Engine::Current().routines().IsRunning(spawner_);
}

engine::Routine GameManager::SpawnEnemy() {
  // The size is copied because OnEnemyDeath lowers enemiesWaveCount while the wave is still coming
  // out; reading it in the loop would cut the wave short.
  const int32_t n = enemiesWaveCount;
  for (int32_t i = 0; i < n; ++i) {
    co_await engine::WaitForSeconds(kSpawnInterval);
    // The boss is the last enemy of the last wave.
    const bool boss = i == n - 1 && enemiesWave == kWaveCount - 1;
    Transform* point = NextSpawnPoint();
    const int32_t type = RandomCreateEnemy();
    // RandomCreateEnemy has just stored the chosen type here, so after type 1 the next call passes
    // 2 to NextEnemyType.
    ++lastSpawnIndex;
    if (boss) {
      // The boss takes a breath longer, always at the first spawn point, always the last type.
      co_await engine::WaitForSeconds(kSpawnInterval);
      if (!enemiesPosition.empty())
        CreateEnemy(enemiesPosition.front().get(), static_cast<int32_t>(enemyDataItemList.size()) - 1);
    } else if (point) {
      CreateEnemy(point, type);
    }
  }
}

int32_t GameManager::RandomCreateEnemy() {
  lastSpawnIndex = NextEnemyType(enemiesWave, lastSpawnIndex, static_cast<int32_t>(enemyDataItemList.size()));
  return lastSpawnIndex;
}

// Goes round the spawn points in order: with three points the index runs 0, 1, 2, 0. It is not
// reset between waves, so a new wave carries on where the last one stopped.
Transform* GameManager::NextSpawnPoint() {
  if (enemiesPosition.empty()) {
    if (!typeErrorLogged_) Debug::LogError("GameManager: the level has no spawn points; nothing spawns");
    typeErrorLogged_ = true;
    return nullptr;
  }
  if (rIndex > static_cast<int32_t>(enemiesPosition.size()) - 1) rIndex = 0;
  Transform* point = enemiesPosition[static_cast<size_t>(rIndex)].get();
  ++rIndex;
  return point;
}

// Spawns one enemy, gives it the table's health and speeds, tracks it for the markers and the
// final clearing, then sets it moving in the way its spawn point's name asks for. Returns null
// when nothing could be spawned.
GameObject* GameManager::CreateEnemy(Transform* point, int32_t type) {
  const int32_t types = static_cast<int32_t>(enemyDataItemList.size());
  if (!point || types == 0) {
    if (!typeErrorLogged_) Debug::LogError("GameManager: no enemy types or spawn point for this level; nothing spawns");
    typeErrorLogged_ = true;
    return nullptr;
  }
  if (type < 0 || type >= types) {
    // Too few types for the wave rules is a table fault; spawn a valid type so the level can end.
    if (!typeErrorLogged_)
      Debug::LogError("GameManager: enemy type " + std::to_string(type) + " of wave " + std::to_string(enemiesWave) +
                      " is outside the level's " + std::to_string(types) + " types; check the enemy table");
    typeErrorLogged_ = true;
    // The second modulo is for negative numbers, since % keeps the sign in C++. With 3 types, 5
    // becomes 2, and -1 becomes (-1 + 3) % 3 = 2.
    type = ((type % types) + types) % types;
  }
  const EnemyDataItem& data = enemyDataItemList[static_cast<size_t>(type)];
  kits::SpawnPool* pool = spawnPool.get();
  GameObject* enemy = pool ? pool->SpawnAtTop(*data.enemyObject, point->position(), point->rotation())
                           : engine::Instantiate(*data.enemyObject, point->position(), point->rotation());
  if (!enemy) return nullptr;
  goList.emplace_back(enemy);

  // The enemy kit's zombie becomes the game's: its rules, and its sounds following the sound switch.
  auto* aiPlayer = enemy->GetComponent<AIPlayer>();
  if (!aiPlayer) aiPlayer = enemy->AddComponent<AIPlayer>();
  aiPlayer->PrepareForSpawn();  // one that has lived before comes back whole
  AudioVolumeRunTimeManager::Follow(*enemy);
  // Follows PrepareForSpawn, so that the table's health is the value written last.
  aiPlayer->SetAIPlayerHp(data.health);

  auto* ai = enemy->GetComponent<kits::ai::EnemyAI>();
  if (ai) {
    // The markers measure their colour against this point, so it must be renewed for a reused
    // enemy.
    ai->birthPoint = enemy->transform()->position();
    ai->walkSpeed = data.walkSpeed;
    ai->runSpeed = data.runSpeed;
    // The run speed picks the gait: 1.3 and above runs, 1.2 walks.
    const bool runs = data.runSpeed >= 1.3f;
    ai->SetUseStraightRun(runs);
    ai->SetMovementState(runs ? kits::ai::MovementState::Run : kits::ai::MovementState::Walk);
  }
  if (auto* ui = enemyInstructions.get()) ui->enemyInstructionList.emplace_back(enemy->transform());

  Transform* player = playerObject ? playerObject->transform() : nullptr;
  const std::string& pointName = point->gameObject()->name;
  switch (SpawnKindOf(pointName)) {
    case SpawnKind::Patrol: {
      std::vector<Vector3> points;
      // The patrol goes between the player's position at this moment and the first waypoint whose
      // name contains the spawn point's name. The position is a copy and does not follow the
      // player.
      if (player) points.push_back(player->position());
      for (auto& w : waypointPosList)
        if (w && w->gameObject()->name.find(pointName) != std::string::npos) {
          points.push_back(w->position());
          break;
        }
      if (ai) {
        ai->loopWaypoints = true;
        ai->SetWaypoints(std::move(points));
        ai->SetWanderMode(kits::ai::WanderMode::Patrol);
      }
      break;
    }
    case SpawnKind::Jump: {
      auto* jump = enemy->GetComponent<BezierScript>();
      if (!jump) jump = enemy->AddComponent<BezierScript>();
      jump->SetEnabled(true);  // a reused zombie's went off when it landed
      jump->runSpeed = data.runSpeed;
      // Navigation must let go of the body during the jump, or it would work against the curve.
      // Without an EnemyAI the agent itself is switched off.
      if (ai)
        ai->SetManualControl(true);
      else if (auto* agent = enemy->GetComponent<engine::NavMeshAgent>())
        agent->SetEnabled(false);
      // A reused zombie still has its last jump's points. The spawn point's children, in order,
      // form the new curve, which must be complete before Jump is called.
      jump->controlPoints.clear();
      for (Transform* c : point->children()) jump->controlPoints.push_back(c->position());
      jump->Jump();
      break;
    }
    case SpawnKind::Chase:
      if (ai && player) {
        ai->SetDestination(player->position());
        ai->SetCombatTarget(player);
      }
      break;
  }
  return enemy;
}

// Must be called once for each dead enemy, since both counts depend on it. When the last enemy
// falls no wave is prepared, and CheckGameState finds the win.
void GameManager::OnEnemyDeath() {
  --enemyLiveCount;
  --enemiesWaveCount;
  ++killEnemyNum;
  if (enemyLiveCount == 0 || enemiesWaveCount != 0) return;
  switch (enemiesWave) {
    case 0:
      enemiesWave = 1;
      // The next size is worked out from the enemies still to come: after a first wave of 5 out of
      // 20, it is based on 15. The count is set now, while the spawner reads it three seconds
      // later.
      enemiesWaveCount = WaveSizeFor(1, enemyLiveCount);
      Invoke([this] { StartSpawner(); }, 3.0f);
      break;
    case 1:
      enemiesWave = 2;
      enemiesWaveCount = WaveSizeFor(2, enemyLiveCount);
      Invoke([this] { StartSpawner(); }, 3.0f);
      break;
    case 2:
      enemiesWave = 3;
      enemiesWaveCount = WaveSizeFor(3, enemyLiveCount);
      // Before the last wave the alert shows at 2 seconds and the spawner starts at 5, giving the
      // player three seconds' warning.
      Invoke([this] { SetShowAlert(); }, 2.0f);
      Invoke([this] { StartSpawner(); }, 5.0f);
      break;
    default: break;
  }
}

void GameManager::RemoveInstruction(Transform* t) {
  if (auto* ui = enemyInstructions.get()) ui->RemoveInstruction(t);
}

void GameManager::SetShowAlert() {
  if (BattleHud* hud = BattleHud::Current()) hud->SetShowAlert();
}

// ---- player ----

void GameManager::TryReload() {
  auto* ev = vp_FPPlayer_event.get();
  if (!ev) return;
  if (!isSniper) {
    // One pending reload suffices: the kit reloads only an empty magazine, which is the last shot's.
    autoReloadAt_ = engine::Time::time() + kAutoReloadDelay;
    return;
  }
  Invoke(
      [this] {
        // The weapon may have been changed during the wait, so isSniper is asked again after each
        // one. With weaponReloadSleep at 0.5 the zoom ends after 0.5 seconds and the reload is
        // tried after 1.
        if (!isSniper) return;
        auto* e = vp_FPPlayer_event.get();
        if (!e) return;
        if (isSniperZoom_ && e->Zoom.Active()) e->Zoom.Stop();
        Invoke(
            [this] {
              if (!isSniper) return;
              if (auto* e2 = vp_FPPlayer_event.get()) e2->AutoReload.Try();
            },
            weaponReloadSleep);
      },
      weaponReloadSleep);
}

// Covers zooming in with an empty magazine: one second later a sniper weapon without rounds tries
// to reload, unless the player is dead.
void GameManager::SetIsSniperZoom(bool v) {
  isSniperZoom_ = v;
  if (!v) return;
  Invoke(
      [this] {
        if (!isSniper) return;
        auto* ev = vp_FPPlayer_event.get();
        if (ev && !ev->Dead.Active() && ev->CurrentWeaponAmmoCount.Get() <= 0) ev->AutoReload.Try();
      },
      1.0f);
}

// PickUpWeaponItem asks this before letting itself be taken; without an event handler the answer
// is false.
bool GameManager::IsPlayerReloadWeapon() const {
  auto* ev = vp_FPPlayer_event.get();
  return ev && ev->Reload.Active();
}

void GameManager::SetPlayerHealth() {
  if (auto* ev = vp_FPPlayer_event.get()) ev->Health.Set(static_cast<float>(MaxPlayerHealth));
}

int32_t GameManager::GetPlayerHealth() const {
  auto* ev = vp_FPPlayer_event.get();
  // The cast drops the fraction, so a health of 0.6 reads as 0 although the player may still be
  // alive.
  return ev ? static_cast<int32_t>(ev->Health.Get()) : 0;
}

void GameManager::DamagePlayerHealth(float damage) {
  if (auto* d = vp_FPPlayer_damage.get()) d->Damage(damage);
}

void GameManager::PlayerRevival() {
  auto* d = vp_FPPlayer_damage.get();
  if (!d) return;
  // Setting health suits a living player; a dead one has to go through Revive.
  if (d->alive())
    d->SetHealth(100.0f);
  else
    d->Revive(100.0f);
}

// ---- shots and the pool ----

GameObject* GameManager::SpawnFromPool(const engine::Template& original, const Vector3& position,
                                       const Quaternion& rotation) {
  // Without a pool the object is built directly, and DespawnToPool later destroys it, so callers
  // need not know which way it was made.
  if (auto* pool = spawnPool.get()) return pool->Spawn(original, position, rotation);
  return engine::Instantiate(original, position, rotation);
}

void GameManager::DespawnToPool(GameObject* instance) {
  if (!instance) return;
  // Something the pool did not make (placed by hand) simply goes.
  if (auto* pool = spawnPool.get(); pool && pool->IsSpawned(instance))
    pool->Despawn(instance);
  else
    Destroy(instance);
}

void GameManager::DespawnToPool(GameObject* instance, float delaySeconds) {
  if (!instance) return;
  // Whether the pool owns the object is decided now, not when the delay runs out.
  if (auto* pool = spawnPool.get(); pool && pool->IsSpawned(instance))
    pool->Despawn(instance, delaySeconds);
  else
    Destroy(instance, delaySeconds);
}

GameObject* GameManager::CreateShootBullet(const engine::Template& bullet, const Vector3& position,
                                           const Quaternion& rotation) {
  GameObject* go = SpawnFromPool(bullet, position, rotation);
  if (!go) return nullptr;
  // The place is set again before DoTryHit, so the hit test starts from the shot's own position
  // and direction.
  go->transform()->SetPositionAndRotation(position, rotation);
  if (auto* script = go->GetComponent<PlayerBulletScript>()) {
    if (script->isAWM) Bus().TriggerEvent(EventStringEnum::OnWeaponFired);
    script->DoTryHit();
  }
  return go;
}

// The form the weapon handler calls through createShot. It differs from the other in carrying the
// shot's damage and muzzle point, and both must be on the bullet before DoTryHit runs.
GameObject* GameManager::CreateShootBullet(const kits::fps::ShotRequest& shot) {
  if (!shot.projectile) {
    Debug::LogWarning("GameManager.CreateShootBullet: the weapon has no bullet template; the shot is lost");
    return nullptr;
  }
  GameObject* go = SpawnFromPool(*shot.projectile, shot.position, shot.rotation);
  if (!go) return nullptr;
  go->transform()->SetPositionAndRotation(shot.position, shot.rotation);
  if (auto* script = go->GetComponent<PlayerBulletScript>()) {
    script->shotDamage = shot.damage;
    script->muzzlePoint = shot.muzzlePoint;  // the tracer's start; the ray keeps the shot's own
    if (script->isAWM) Bus().TriggerEvent(EventStringEnum::OnWeaponFired);
    script->DoTryHit();
  }
  return go;
}

void GameManager::PickUpWeapon(GameObject* obj, const std::string& weaponName, int weaponIndex) {
  WeaponManager* catalogue = WeaponManager::Instance;
  // The index comes from the item's own settings, so it is checked against the catalogue. With a
  // bad index no weapon is given, yet the item is still removed below.
  if (catalogue && weaponIndex >= 0 && weaponIndex < static_cast<int>(catalogue->Weapons.size())) {
    if (auto* ev = vp_FPPlayer_event.get()) {
      // The weapon is added before it is selected by name, since selecting one the player does not
      // yet have could fail.
      ev->AddItem.Try(catalogue->Weapons[static_cast<size_t>(weaponIndex)]->type, 1);
      ev->SetWeaponByName.Try(weaponName);
    }
  }
  DespawnToPool(obj);
}

void GameManager::CreatePickUpWeaponItem(const Vector3& position, const std::string& weaponName) {
  // No weapon is dropped once the last enemy is dead, as the mission is already won.
  if (enemyLiveCount <= 0) return;
  auto tpl = ResourceManager::Instance().GetPickUpWeaponItem(weaponName);
  if (!tpl) return;
  // Spawned 0.7 above the given point. The scale is reset because a pooled item may come back with
  // another one.
  if (GameObject* go = SpawnFromPool(*tpl, position + Vector3(0.0f, 0.7f, 0.0f), Quat::identity))
    go->transform()->SetLocalScale(Vec3::one);
}

void GameManager::OnSensitivityValueChanged(float value) {
  Debug::Log("sensitivity " + std::to_string(value));
  if (auto* look = playerLook.get()) look->sensitivity = Vector2(value, value);
}

// Forces a win: a live count of zero sends CheckGameState down its success branch, and the kill
// counts are filled to match a full clear.
void GameManager::Win() {
  enemyLiveCount = 0;
  killEnemyNum = headshotNum = enemiesCount;
  CheckGameState();
}

void GameManager::Lose() {
  // The live count must not be zero, or CheckGameState would report a win; the player's death,
  // started below, then makes it a fail.
  enemyLiveCount = 4;
  killEnemyNum = headshotNum = enemiesCount;
  if (auto* ev = vp_FPPlayer_event.get()) ev->Dead.Start();
  CheckGameState();
}

// Must be called once per frame to keep time. The limit is tested before counting, so the fail
// comes on the call after timeLeft reaches 0.
void GameManager::GameTimeCounter() {
  if (timeLeft <= 0) {
    SetCurrentGameState(GameState::GameEnd);
    SetCurrentGameResult(GameResult::Fail);
    return;
  }
  timeTicket += engine::Time::deltaTime();
  if (timeTicket >= 1.0f) {
    --timeLeft;
    if (BattleHud* hud = BattleHud::Current()) hud->UpdateTimeUI();
    // Keeps the part beyond the full second: 1.02 leaves 0.02 for the next one.
    timeTicket -= 1.0f;
  }
}

// These four values come from the scene's data; the rest of the state is built when the mission
// starts.
void GameManager::Serialize(engine::Archive& ar) {
  ar.Field("weaponReloadSleep", weaponReloadSleep);
  ar.Field("MaxPlayerHealth", MaxPlayerHealth);
  ar.Field("totalGameTime", totalGameTime);
  ar.Field("timeLeft", timeLeft);
}

}  // namespace game::mission
