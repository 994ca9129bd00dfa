/*
 * Enters the mission's component classes in the engine's shared component registry under fixed
 * string names, and fills RandomPlayerPosition's list of tagged transforms when that component
 * wakes.
 */
#include "game/mission/Register.h"

#include "engine/core/Serialize.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/ArrowAt.h"
#include "game/mission/ArrowColor.h"
#include "game/mission/BezierScript.h"
#include "game/mission/BombExplosion.h"
#include "game/mission/BombHealth.h"
#include "game/mission/BulletTrack.h"
#include "game/mission/C4Explosion.h"
#include "game/mission/C4Manage.h"
#include "game/mission/CArrowLockAt.h"
#include "game/mission/EnemyInstructions.h"
#include "game/mission/EnemyManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/PickUpWeaponItem.h"
#include "game/mission/PlayerBulletScript.h"
#include "game/mission/RandomPlayerPosition.h"
#include "game/mission/ShootEffectScript.h"
#include "game/mission/UIArrow.h"
#include "game/mission/bot/MissionBot.h"

namespace game::mission {

void RandomPlayerPosition::Awake() {
  // The list is public and may already hold entries, so it is emptied first; otherwise a point
  // could appear twice or an old one linger.
  playerPositionList.clear();
  for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("PlayerPosition"))
    playerPositionList.emplace_back(go->transform());
  // An empty result is only logged and the list stays empty, so code that picks from it must check
  // the size before indexing.
  if (playerPositionList.empty()) Debug::LogError("Player Random Position List is Null");
}

// Each string is written separately from its class, so renaming a class leaves its registered name
// unchanged. Changing a string instead would break scenes and templates that still use the old
// name.
void RegisterMissionComponents() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<GameManager>("GameManager");
  r.Register<AIPlayer>("AIPlayer");
  r.Register<BezierScript>("BezierScript");
  r.Register<EnemyManager>("EnemyManager");
  r.Register<BombHealth>("BombHealth");
  r.Register<BombExplosion>("BombExplosion");
  r.Register<C4Manage>("C4Manage");
  r.Register<C4Explosion>("C4Explosion");
  r.Register<PickUpWeaponItem>("PickUpWeaponItem");
  r.Register<EnemyInstructions>("EnemyInstructions");
  r.Register<ArrowColor>("ArrowColor");
  r.Register<ArrowAt>("ArrowAt");
  r.Register<UIArrow>("UIArrow");
  r.Register<CArrowLockAt>("CArrowLockAt");
  r.Register<RandomPlayerPosition>("RandomPlayerPosition");
  r.Register<PlayerBulletScript>("PlayerBulletScript");
  r.Register<BulletTrack>("BulletTrack");
  r.Register<ShootEffectScript>("ShootEffectScript");
  r.Register<MissionBot>("MissionBot");
}

}  // namespace game::mission
