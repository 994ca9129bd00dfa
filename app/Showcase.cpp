/*
 * Fills a mission map with a crowd of the level's own enemy types, either alone in the active
 * scene or inside a freshly started mission. Both entry points check the options, settle the map
 * index, fetch the level's enemy rows and pass PlaceHorde a callback. PlaceHorde chooses spots and
 * types, while the callback builds the enemy its own way. Failures come back as text in the
 * result's error field. The result's player must be set before PlaceHorde runs, because the ring
 * is centred on that transform and turned to its facing.
 */
#include "app/Showcase.h"

#include "app/runtime/GameRuntime.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavComponents.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/mission/GameManager.h"
#include "game/mission/bot/MissionRun.h"
#include "kits/enemy_ai/EnemyAI.h"

namespace outbreak {

using namespace engine;

namespace {

// The position in this list is the map index that selects the enemy table, so the order matters.
// MapIndexOfScene's loop bound and the two "not a mission scene" messages have to change along
// with it.
constexpr const char* kMissionScenes[] = {"Scene12", "Scene23", "Scene42", "Scene44"};

// A table number, or `fallback` when the cell is not a positive number (the template's value stays).
float Positive(const std::string& cell, float fallback) {
  // strtof stops at the first character it can't use, so "2.5x" gives 2.5, while "abc" leaves end
  // at the start and yields the fallback. It also accepts "inf" and "nan", which the finite check
  // turns away.
  char* end = nullptr;
  float v = std::strtof(cell.c_str(), &end);
  return end != cell.c_str() && std::isfinite(v) && v > 0.0f ? v : fallback;
}

// Searching backwards from position 0 can only match at the very start, so this is a prefix test:
// "BossA" passes and "MiniBoss" does not.
bool IsBoss(const std::string& name) { return name.rfind("Boss", 0) == 0; }

// An empty string means the options are usable; otherwise the text goes straight into the result's
// error.
std::string CheckOptions(const ShowcaseOptions& o) {
  if (o.count < 1 || o.count > kMaxShowcase) return "showcase: count must be 1.." + std::to_string(kMaxShowcase);
  // The comparisons are written as negations so that a NaN, which fails each comparison, is
  // refused as well.
  if (!(o.nearest >= 0.0f) || !(o.farthest > o.nearest) || !(o.arcDegrees > 0.0f))
    return "showcase: the placement ring is empty (nearest, farthest, arc)";
  return "";
}

// The level's enemy types from the map's table, in table order; nullptr (and `error`) without them.
const std::vector<game::EnemyItem>* LevelTypes(int map, int level, std::string& error) {
  // The tables have to be loaded before UIBattleData is asked for rows. The error text is written
  // only on the failing paths.
  if (!game::ResourceManager::Instance().LoadEnemy()) {
    error = "showcase: the enemy tables did not load";
    return nullptr;
  }
  const auto* items = game::UIBattleData::Instance().GetLevelEnemyItems(map, level);
  if (!items || items->empty()) {
    error = "showcase: no enemy types for map " + std::to_string(map) + " level " + std::to_string(level);
    return nullptr;
  }
  return items;
}

// Makes one zombie of table type `type` at a point facing the player; nullptr when it could not.
using Maker = std::function<kits::ai::EnemyAI*(size_t type, const Vector3& at, const Quaternion& facing)>;

// Random points in the ring in front of the player, kept when on the navmesh and joined to the player
// on foot; the types go round the level's ordinary ones, with its boss once midway.
void PlaceHorde(const ShowcaseOptions& o, const std::vector<game::EnemyItem>& items, const Maker& make,
                ShowcaseResult& result) {
  // Indexes are kept rather than rows, because the maker callback receives a type as its position
  // in the items list.
  std::vector<size_t> ordinary, bosses;
  for (size_t i = 0; i < items.size(); ++i) (IsBoss(items[i].enemyStr) ? bosses : ordinary).push_back(i);
  // A level that lists only bosses uses them as its ordinary types, so the modulo further down
  // never divides by zero.
  if (ordinary.empty()) ordinary = bosses;
  const bool withBoss = o.boss && !bosses.empty() && o.count >= 8;

  auto& nav = Engine::Current().Service<NavSystem>();
  if (!nav.EnsureReady()) {
    result.error = "showcase: the scene has no navmesh";
    return;
  }
  const Vector3 centre = result.player->position();
  NavMeshHit onMesh;
  // When no navmesh lies near the player there is no end point for a path, and the on-foot test
  // below is skipped.
  const bool playerOnMesh = NavMesh::SamplePosition(centre, onMesh, 3.0f);
  const Vector3 fwd = result.player->forward();
  // The angle is measured from +z towards +x, which is why the offset below uses sin for x and cos
  // for z.
  const float facing = std::atan2(fwd.x, fwd.z);
  const float arc = std::min(o.arcDegrees, 360.0f) * Mathf::Deg2Rad;

  Random rng(o.seed);
  NavMeshPath path;
  // Rejected points use up a try too, which keeps the loop finite on a cramped map: 12 zombies get
  // at most 480 tries.
  for (int tries = 0; static_cast<int>(result.zombies.size()) < o.count && tries < o.count * 40; ++tries) {
    // An arc of 110 degrees spreads up to 55 to either side of the facing. For the radius, a draw
    // of 0.5 between 7 and 24 gives the root of 312.5, about 17.7, rather than the plain midpoint
    // 15.5.
    const float a = facing + (rng.Value() - 0.5f) * arc;
    // Area-uniform in the ring, so the far edge is not thinned out.
    const float r = std::sqrt(Mathf::Lerp(o.nearest * o.nearest, o.farthest * o.farthest, rng.Value()));
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(centre + Vector3(std::sin(a) * r, 0.0f, std::cos(a) * r), hit, 1.5f)) continue;
    // The path must be complete; a partial one would leave the zombie stuck somewhere short of the
    // player.
    if (playerOnMesh && (!NavMesh::CalculatePath(hit.position, onMesh.position, NavMesh::AllAreas, path) ||
                         path.status != NavMeshPathStatus::PathComplete))
      continue;
    const size_t k = result.zombies.size();
    // The boss comes midway through the placements, so it is one of the crowd rather than its edge.
    const bool boss = withBoss && k == static_cast<size_t>(o.count) / 2;
    // With three ordinary types and a count of 12 the order is 0, 1, 2, 0, 1, 2, boss, 1, 2 and so
    // on: the boss takes slot 6 instead of pushing the others back.
    const size_t type = boss ? bosses.front() : ordinary[k % ordinary.size()];
    Vector3 toPlayer = centre - hit.position;
    // Dropping the height difference keeps the zombie upright on slopes. The length test below
    // avoids normalizing a zero vector when the point is right at the player.
    toPlayer.y = 0.0f;
    const Quaternion look =
        glm::length(toPlayer) > 0.01f ? Quat::LookRotation(glm::normalize(toPlayer)) : Quat::identity;
    if (kits::ai::EnemyAI* ai = make(type, hit.position, look)) result.zombies.push_back(ai);
  }
  // An empty horde is an error, but a short one is only logged, so callers should read the size of
  // zombies and not assume count.
  if (result.zombies.empty()) {
    result.error = "showcase: no room on the navmesh around the player's start point";
  } else if (static_cast<int>(result.zombies.size()) < o.count) {
    Debug::LogWarning("showcase: placed " + std::to_string(result.zombies.size()) + " of " + std::to_string(o.count) +
                      " zombies; the level has no more room around the start");
  }
}

}  // namespace

int MapIndexOfScene(std::string_view scene) {
  for (int i = 0; i < 4; ++i)
    if (scene == kMissionScenes[i]) return i;
  return -1;
}

bool ParseShowcaseCount(std::string_view text, int& count, std::string& error) {
  // strtol needs a terminated string, which a string_view doesn't promise. Trailing text such as
  // "12x" is refused through *end, and an overflowing number is clamped to a huge value that fails
  // the upper bound. The count is left untouched on failure.
  std::string s(text);
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || !end || *end || v < 1 || v > kMaxShowcase) {
    error = "--showcase wants a number of zombies from 1 to " + std::to_string(kMaxShowcase) + ", got '" + s + "'";
    return false;
  }
  count = static_cast<int>(v);
  return true;
}

ShowcaseResult SpawnShowcase(const ShowcaseOptions& o) {
  ShowcaseResult result;
  kits::ai::RegisterEnemyAiComponents();
  if ((result.error = CheckOptions(o)) != "") return result;
  const std::string scene = SceneManager::GetActiveScene().name;
  // An explicit map wins over the scene's name, so a scene with any name is accepted when the map
  // is given.
  const int map = o.map >= 0 ? o.map : MapIndexOfScene(scene);
  if (map < 0) {
    result.error = "showcase: '" + scene + "' is not a mission scene (Scene12, Scene23, Scene42, Scene44)";
    return result;
  }
  const auto* items = LevelTypes(map, o.level, result.error);
  if (!items) return result;
  // Kept parallel to the items: a template that failed to load stays as a null entry so that later
  // indexes still line up.
  std::vector<std::shared_ptr<Template>> prefabs;
  for (const auto& item : *items) {
    prefabs.push_back(Resources::Load<Template>(game::ResourceManager::kEnemyFolder + item.enemyStr));
    if (!prefabs.back()) Debug::LogWarning("showcase: no template for enemy type '" + item.enemyStr + "'");
  }

  GameObject* player = GameObject::FindWithTag("Player");
  if (!player) {
    result.error = "showcase: the scene has no object tagged Player";
    return result;
  }
  result.player = player->transform();
  // Level 0 looks for "PlayerPos1". If either object is missing the player stays put. The move
  // must come before PlaceHorde, which reads the position and facing.
  if (GameObject* starts = GameObject::Find("PlayerPosition"))
    if (Transform* start = starts->transform()->Find("PlayerPos" + std::to_string(o.level + 1)))
      result.player->SetPositionAndRotation(start->position(), start->rotation());

  PlaceHorde(
      o, *items,
      [&](size_t type, const Vector3& at, const Quaternion& facing) -> kits::ai::EnemyAI* {
        const game::EnemyItem& item = (*items)[type];
        if (!prefabs[type]) return nullptr;
        GameObject* z = Instantiate(*prefabs[type], at, facing);
        auto* ai = z ? z->GetComponent<kits::ai::EnemyAI>() : nullptr;
        if (!ai) {
          Debug::LogWarning("showcase: '" + item.enemyStr + "' has no EnemyAI; skipped");
          // The copy already exists in the scene, so it is removed at once instead of lingering
          // outside the result.
          if (z) Component::DestroyImmediate(z);
          return nullptr;
        }
        ai->walkSpeed = Positive(item.walkSpeed, ai->walkSpeed);
        ai->runSpeed = Positive(item.runSpeed, ai->runSpeed);
        ai->SetStartHealth(Positive(item.health, ai->startHealth));
        // Runners and every third of the others come at a run, as a wave's mix does.
        const bool run = item.enemyStr == "ZombieRunner" || (!IsBoss(item.enemyStr) && result.zombies.size() % 3 == 2);
        // PlaceHorde appends a zombie only after this callback returns, so the size is the new
        // zombie's own index: 2, 5, 8 and so on run, unless that one is a boss.
        ai->SetMovementState(run ? kits::ai::MovementState::Run : kits::ai::MovementState::Walk);
        ai->SetCombatTarget(result.player);
        return ai;
      },
      result);
  return result;
}

ShowcaseResult StartShowcaseMission(std::string_view scene, const ShowcaseOptions& o, bool bot) {
  ShowcaseResult result;
  if ((result.error = CheckOptions(o)) != "") return result;
  const int map = o.map >= 0 ? o.map : MapIndexOfScene(scene);
  if (map < 0) {
    result.error = "showcase: '" + std::string(scene) + "' is not a mission scene (Scene12, Scene23, Scene42, Scene44)";
    return result;
  }
  outbreak::RegisterGameRuntime();  // the mission scenes carry the HUD and the window layer too
  game::mission::MissionOptions mission;
  mission.map = map;
  mission.level = o.level;
  mission.bot = bot;
  mission.scene = std::string(scene);
  if (std::string error = game::mission::BeginMission(mission); !error.empty()) {
    result.error = "showcase: the mission did not start: " + error;
    return result;
  }
  game::mission::GameManager* gm = game::mission::GameManager::Instance;
  GameObject* player = gm ? gm->playerObject.get() : nullptr;
  const auto* items = LevelTypes(map, o.level, result.error);
  if (!items) return result;
  // A non-null player implies a non-null gm, so the order of this test matters. The sizes must
  // agree because an index into items is handed to CreateEnemy as the type.
  if (!player || gm->enemyDataItemList.size() != items->size()) {
    result.error = "showcase: the mission has no player or not the level's enemy types";
    return result;
  }
  result.player = player->transform();  // the mission has put it on the level's start point

  // The mission makes enemies at named points; one that is neither a patrol nor a jump point chases.
  GameObject* point = GameObject::Create("ShowcasePoint");
  PlaceHorde(
      o, *items,
      [&](size_t type, const Vector3& at, const Quaternion& facing) -> kits::ai::EnemyAI* {
        // One point object serves the whole horde, moved before each creation and destroyed once
        // placement is over.
        point->transform()->SetPositionAndRotation(at, facing);
        GameObject* z = gm->CreateEnemy(point->transform(), static_cast<int32_t>(type));
        return z ? z->GetComponent<kits::ai::EnemyAI>() : nullptr;
      },
      result);
  Component::DestroyImmediate(point);
  // Counts what was really placed: if 12 were asked for and 10 fitted, both mission counters rise
  // by 10.
  const int32_t extra = static_cast<int32_t>(result.zombies.size());
  gm->enemiesCount += extra;
  gm->enemyLiveCount += extra;
  return result;
}

}  // namespace outbreak
