/*
 * Sets up a mission from plain options, steps it to its end and reports the outcome as values and
 * text. RunMission calls BeginMission, which writes the selection into the game's shared
 * singletons, loads the tables and then the scene, and adds whatever the scene lacks. After that
 * it steps the driver frame by frame and polls GameManager::Instance for the end. Errors travel as
 * strings, with "" for success. Nothing here calls RegisterMissionRuntime, so callers run it
 * before they begin a mission.
 */
#include "game/mission/bot/MissionRun.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/image/Texture.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UI.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameUtility.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/GameManager.h"
#include "game/mission/Register.h"
#include "game/mission/bot/MissionBot.h"
#include "game/persistence/UIMapData.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponsModule.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/Register.h"
#include "kits/pool/SpawnPool.h"
#include "kits/touch/TouchControls.h"

namespace game::mission {

void RegisterMissionRuntime() {
  engine::RegisterImageResources();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  engine::RegisterAnimComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterNavComponents();
  engine::RegisterTweenComponents();
  engine::ui::RegisterUIComponents();
  kits::fps::RegisterFpsComponents();
  kits::touch::RegisterTouchComponents();
  kits::RegisterPoolComponents();
  kits::ai::RegisterEnemyAiComponents();
  RegisterCoreComponents();
  RegisterGameAudioComponents();
  RegisterWeaponComponents();
  RegisterMissionComponents();
}

// BeginMission indexes the map names with o.map, so the range has to hold before that. With 4
// maps, 3 passes and 4 gives "map 4 is outside 0..3". The scene name is not checked here; a bad
// one shows up when the scene is loaded.
std::string ValidateMissionOptions(const MissionOptions& o) {
  auto& map = UIMapData::Instance();
  const int32_t maps = static_cast<int32_t>(map.GoNameList().size());
  if (o.map < 0 || o.map >= maps) return "map " + std::to_string(o.map) + " is outside 0.." + std::to_string(maps - 1);
  if (o.level < 0 || o.level >= map.eachMapLevelCount)
    return "level " + std::to_string(o.level) + " is outside 0.." + std::to_string(map.eachMapLevelCount - 1);
  // With zero frames the loop in RunMission would not run once, and the run would look like one
  // that timed out.
  if (o.maxFrames <= 0) return "the frame limit must be positive";
  return "";
}

std::string BeginMission(const MissionOptions& o) {
  // Bad options return before any shared state changes; the later errors leave the new selection
  // in place.
  if (std::string bad = ValidateMissionOptions(o); !bad.empty()) return bad;
  auto& map = UIMapData::Instance();
  // The selection goes in first because GetSceneName is asked below without arguments.
  map.currentMap = o.map;
  map.currentMapName = map.GoNameList()[static_cast<size_t>(o.map)];
  map.currentMapLevel = o.level;
  if (!ResourceManager::Instance().LoadEnemy()) return "the enemy tables could not be loaded (see the log)";
  // The catalogue normally lives on the boot object; a run that starts straight in the mission
  // brings its own, kept across the scene load like the boot object's.
  if (!WeaponManager::Instance) {
    // The attribute table is loaded before the manager is added, so the component does not come up
    // without it.
    if (!ResourceManager::Instance().LoadWeaponAttributes())
      return "the weapon attribute table could not be loaded (see the log)";
    GameObject* boot = GameObject::Create("LoadingOnces");
    engine::DontDestroyOnLoad(boot);
    boot->AddComponent<WeaponManager>();
  }
  UIBattleData::Instance().EquipmentWeaponList();
  // The singletons outlive a run, so stars from an earlier mission in the same process are cleared
  // here.
  UIBattleData::Instance().isStarLight = {false, false, false};
  // An explicit scene replaces only what is loaded; the map and level chosen above still stand.
  const std::string scene = o.scene.empty() ? map.GetSceneName() : o.scene;
  if (!engine::SceneManager::LoadScene(scene)) return "no scene \"" + scene + "\"";
  GameObject* holder = GameObject::Find("GameManager");
  if (!holder) holder = GameObject::Create("GameManager");
  // Scenes normally carry the controller; one that does not gets it here, after everything woke.
  if (!holder->GetComponent<GameManager>()) holder->AddComponent<GameManager>();
  // Read after the component was added, since the controller may have come into being only just
  // now.
  GameManager* gm = GameManager::Instance;
  if (!gm) return "the mission controller did not start (see the log)";
  // Stops here with a reason instead of letting the run use up its whole frame limit.
  if (!gm->vp_FPPlayer_event || !gm->WeaponHandler || !gm->vp_FPPlayer_damage)
    return "scene \"" + scene +
           "\": its \"Player\" has no first-person kit (event handler, weapon handler, damage "
           "handler); nobody could play it";
  if (o.bot) {
    // The bot comes last, once the player's kit is known to be there. `idle` is set before the
    // first step because MissionBot::Bind reads it when deciding whether to take over the look
    // axes.
    GameObject* botObject = GameObject::Create("MissionBot");
    botObject->AddComponent<MissionBot>()->idle = o.idle;
  }
  return "";
}

// Uses the same test as the bot: the object is active and its AIPlayer is not dead, so a body
// still lying about is not counted. Zero also comes back when there is no controller.
int32_t LiveEnemyCount() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return 0;
  int32_t live = 0;
  for (auto& ref : gm->goList)
    if (GameObject* go = ref.get(); go && go->activeInHierarchy())
      if (auto* e = go->GetComponent<AIPlayer>(); e && !e->IsAIDead()) ++live;
  return live;
}

MissionOutcome RunMission(engine::HeadlessDriver& driver, const MissionOptions& o) {
  MissionOutcome out;
  out.error = BeginMission(o);
  if (!out.error.empty()) return out;
  for (int64_t f = 0; f < o.maxFrames; ++f) {
    // The step comes before the count and the log, so the first line is frame 1 and describes a
    // finished frame.
    driver.Step(1);
    ++out.frames;
    if (o.log) *o.log << MissionLogLine(out.frames) << '\n';
    GameManager* gm = GameManager::Instance;
    if (!gm) {
      out.error = "the mission controller went away";
      return out;
    }
    // Sampled once after each step and before the end test, so the last frame counts too. An enemy
    // that comes and dies within one step is missed.
    out.peakLive = std::max(out.peakLive, LiveEnemyCount());
    if (gm->endSequenceDone()) {
      out.ended = true;
      out.result = gm->gameResult;
      out.kills = gm->KillEnemyNum();
      out.headshots = gm->HeadShotEnemyNum();
      return out;
    }
  }
  out.error = "the mission did not end within " + std::to_string(o.maxFrames) + " frames";
  // On a timeout the counters are still filled in, but `ended` stays false and `result` keeps its
  // default Draw.
  if (GameManager* gm = GameManager::Instance) {
    out.kills = gm->KillEnemyNum();
    out.headshots = gm->HeadShotEnemyNum();
  }
  return out;
}

std::string MissionLogLine(int64_t frame) {
  GameManager* gm = GameManager::Instance;
  char line[512];
  if (!gm) {
    std::snprintf(line, sizeof line, "%lld no mission", static_cast<long long>(frame));
    return line;
  }
  // Positions to a tenth of a millimetre: finer than anything a player sees, coarse enough to
  // print the same on every platform.
  auto q = [](float v) { return static_cast<long long>(std::llround(static_cast<double>(v) * 10000.0)); };
  Vector3 p(0.0f);
  float yaw = 0.0f;
  if (GameObject* player = gm->playerObject.get()) {
    p = player->transform()->position();
    yaw = player->transform()->eulerAngles().y;
  }
  std::string weapon = "-";
  if (auto* events = gm->vp_FPPlayer_event.get()) weapon = events->CurrentWeaponName.Get();
  // Starting from a fixed hash gives every frame without live enemies the same digest.
  uint64_t enemies = engine::StableHash("");
  int32_t live = 0;
  for (auto& ref : gm->goList) {
    GameObject* go = ref.get();
    auto* e = go && go->activeInHierarchy() ? go->GetComponent<AIPlayer>() : nullptr;
    if (!e || e->IsAIDead()) continue;
    ++live;
    const Vector3 at = go->transform()->position();
    char one[96];
    // Four 64-bit numbers of at most 20 characters, four separators and the end mark make 85,
    // which fits in 96.
    std::snprintf(one, sizeof one, "%lld,%lld,%lld,%lld;", q(at.x), q(at.y), q(at.z), q(e->enemyHealth));
    // Each digest is hashed together with the next enemy's numbers, so the order of goList counts:
    // the same enemies in another order give another value.
    enemies = engine::StableHash(std::to_string(enemies) + one);
  }
  std::snprintf(line, sizeof line,
                "%lld t=%.4f player=%lld,%lld,%lld yaw=%lld hp=%d weapon=%s live=%d kills=%d heads=%d wave=%d "
                "enemies=%016llx",
                static_cast<long long>(frame), engine::Time::time(), q(p.x), q(p.y), q(p.z), q(yaw),
                gm->GetPlayerHealth(), weapon.c_str(), live, gm->KillEnemyNum(), gm->HeadShotEnemyNum(),
                gm->enemiesWave, static_cast<unsigned long long>(enemies));
  return line;
}

std::string FormatOutcome(const MissionOutcome& o) {
  // Draw also stands for a run that never ended; `error` is not part of this text.
  const char* result = o.result == GameResult::Win ? "Win" : o.result == GameResult::Fail ? "Fail" : "Draw";
  return std::string("result: ") + result + " kills=" + std::to_string(o.kills) +
         " headshots=" + std::to_string(o.headshots) + " frames=" + std::to_string(o.frames);
}

}  // namespace game::mission
