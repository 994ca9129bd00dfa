#pragma once
// The arithmetic of a level's enemies: how many, how they split into four waves, which enemy type
// each spawn takes and what a spawn point's name asks of the enemy. Pure functions over the map and
// level indices and the enemy table, so every map and level can be checked without a scene.
#include <cstdint>
#include <string_view>
#include <vector>

namespace game::mission {

inline constexpr int32_t kWaveCount = 4;  ///< waves 0..3; the last one ends with the boss

/// Enemies of a level: 10m + 20 on level 1, else 10m + 5L + 26; capped at `maxCount`.
/// Negative indices count as 0, so bad selection data never yields a negative count.
int32_t EnemyCountFor(int32_t mapIndex, int32_t levelIndex, int32_t maxCount);

/// Size of the wave that starts when `wave` begins with `liveCount` enemies still alive:
/// wave 0 and 1 a quarter, wave 2 a third, wave 3 all of them. 0 for any other wave.
int32_t WaveSizeFor(int32_t wave, int32_t liveCount);

/// The enemy-type cursor rule of one spawn: `cursor` is the type index counter before the spawn,
/// `typeCount` the level's number of types. Returns the type to spawn (the caller then stores it
/// and advances the counter by one). Waves other than 0..3 leave the cursor as it is.
int32_t NextEnemyType(int32_t wave, int32_t cursor, int32_t typeCount);

/// How an enemy starts at a spawn point, by the point's name.
enum class SpawnKind { Patrol, Jump, Chase };
SpawnKind SpawnKindOf(std::string_view pointName);
/// A child of a level's point node whose name contains "waypoint" is a waypoint, not a spawn point.
bool IsWaypointName(std::string_view name);

/// One wave as the spawner runs it, for planning and tests.
struct WavePlan {
  int32_t wave = 0;
  int32_t size = 0;            ///< enemies the spawner makes in this wave
  std::vector<int32_t> types;  ///< type index of each spawn, in order (the boss is typeCount - 1)
  bool endsWithBoss = false;
};

/// The whole level as the spawner would run it when every enemy of a wave is killed before the
/// next starts: four waves, sizes and enemy types. Types are -1 when the level has too few types
/// for a rule (a data error the caller reports).
std::vector<WavePlan> PlanLevel(int32_t enemyCount, int32_t typeCount);

}  // namespace game::mission
