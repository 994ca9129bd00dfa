/*
 * Works out a level's enemy count, then splits it into waves and types. PlanLevel carries two
 * values from wave to wave: the enemies still alive, which size the next wave, and the type
 * cursor, which is not reset between waves.
 */
#include "game/mission/LevelTables.h"

#include <algorithm>

namespace game::mission {

int32_t EnemyCountFor(int32_t mapIndex, int32_t levelIndex, int32_t maxCount) {
  const int64_t m = std::max<int32_t>(0, mapIndex);
  const int64_t l = std::max<int32_t>(0, levelIndex);
  // 64-bit so absurd indices cap instead of wrapping.
  const int64_t count = l == 1 ? 10 * m + 20 : 10 * m + 5 * l + 26;
  return static_cast<int32_t>(std::min<int64_t>(count, std::max<int32_t>(0, maxCount)));
}

int32_t WaveSizeFor(int32_t wave, int32_t liveCount) {
  switch (wave) {
    // Division rounds down and the last wave takes the remainder: 30 enemies split into 7, 5, 6
    // and 12, while 3 split into 0, 0, 1 and 2.
    case 0:
    case 1: return liveCount / 4;
    case 2: return liveCount / 3;
    case 3: return liveCount;
    default: return 0;
  }
}

int32_t NextEnemyType(int32_t wave, int32_t cursor, int32_t typeCount) {
  switch (wave) {
    case 0: return cursor > 2 ? 0 : cursor;
    case 1: return cursor > 4 ? 2 : cursor;
    // Past type 4 the cursor returns to 3, so this wave settles into 3, 4, 3, 4.
    case 2: return cursor > 4 ? 3 : cursor;
    // Keeps the last two types out of the ordinary spawns; with 6 types the cursor cycles 0 to 3.
    case 3: return cursor >= typeCount - 2 ? 0 : cursor;
    default: return cursor;
  }
}

SpawnKind SpawnKindOf(std::string_view pointName) {
  if (pointName.find("SpawnPos") != std::string_view::npos) return SpawnKind::Patrol;
  if (pointName.find("SpawnJump") != std::string_view::npos) return SpawnKind::Jump;
  return SpawnKind::Chase;
}

bool IsWaypointName(std::string_view name) { return name.find("waypoint") != std::string_view::npos; }

std::vector<WavePlan> PlanLevel(int32_t enemyCount, int32_t typeCount) {
  std::vector<WavePlan> plan;
  int32_t live = enemyCount;
  int32_t cursor = 0;
  for (int32_t wave = 0; wave < kWaveCount && live > 0; ++wave) {
    WavePlan w;
    w.wave = wave;
    w.size = WaveSizeFor(wave, live);
    for (int32_t i = 0; i < w.size; ++i) {
      cursor = NextEnemyType(wave, cursor, typeCount);
      const bool boss = wave == kWaveCount - 1 && i == w.size - 1;
      const int32_t type = boss ? typeCount - 1 : cursor;
      // An out-of-range type still takes a slot, so types stays as long as size.
      w.types.push_back(type >= 0 && type < typeCount ? type : -1);
      ++cursor;
      w.endsWithBoss = boss;
    }
    live -= w.size;
    plan.push_back(std::move(w));
  }
  return plan;
}

}  // namespace game::mission
