#pragma once
// A horde for pictures and measurements: zombies of a mission map's own types (its enemy table),
// placed on the navmesh around the player's start point and sent at the player.
//
//   StartShowcaseMission  the map's mission as the game plays it (rules, the player's weapons, the
//                         bot), with the horde brought in at once through the mission's own enemy
//                         factory; the game's --showcase flag uses it for the README pictures
//   SpawnShowcase         the horde alone in an already loaded mission scene, no mission rules: the
//                         same count every frame, for the map render benchmark and tests
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}
namespace kits::ai {
class EnemyAI;
}

namespace outbreak {

/// The map index (0..3) of a mission scene ("Scene12" .. "Scene44"), or -1 for any other scene.
int MapIndexOfScene(std::string_view scene);

inline constexpr int kMaxShowcase = 500;

struct ShowcaseOptions {
  int count = 12;             ///< zombies to place [Limit: 1..kMaxShowcase]
  int map = -1;               ///< enemy table; < 0: from the scene's name
  int level = 0;              ///< row of the table, and start point "PlayerPos<level + 1>"
  float nearest = 7.0f;       ///< closest placement to the player [m]
  float farthest = 24.0f;     ///< farthest placement [m]
  float arcDegrees = 110.0f;  ///< spread around the player's facing; 360 surrounds the player
  bool boss = true;           ///< the table's boss comes too (once), when count >= 8
  unsigned seed = 7;          ///< same seed, same horde
};

struct ShowcaseResult {
  std::vector<kits::ai::EnemyAI*> zombies;  ///< placed; owned by the scene (gone when it unloads)
  engine::Transform* player = nullptr;
  std::string error;  ///< why nothing was placed; "" on success
};

/// Loads the enemy table, moves the player (tag "Player") to the level's start point when the scene
/// has one, and places the horde where the player can be reached on foot. Needs a loaded mission
/// scene with a navmesh. Fewer than `count` may be placed when the level has little room (logged as
/// a warning); none placed is an error.
ShowcaseResult SpawnShowcase(const ShowcaseOptions& options);

/// Starts the mission of `scene` (a mission scene; its map unless options.map says otherwise) at
/// options.level on the current save, with the bot playing when `bot`, then brings the horde in at
/// once as the mission's own enemies: they count, show on the indicators and are the bot's targets.
/// The mission's enemy total grows by the horde, so it still ends when every enemy is down.
ShowcaseResult StartShowcaseMission(std::string_view scene, const ShowcaseOptions& options, bool bot = true);

/// "--showcase N" value: a whole number in 1..kMaxShowcase, else false with the reason in `error`.
bool ParseShowcaseCount(std::string_view text, int& count, std::string& error);

}  // namespace outbreak
