#pragma once
// Explosives in a mission: the blast both kinds share. A prop with BombHealth and BombExplosion (a
// barrel) wears down under bullets and blows up after a short fuse; C4Manage drops timed
// C4Explosion charges near the player. Both blasts hurt enemies and the player within their radius
// unless a wall covers them.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace engine {
class Collider;
class MeshRenderer;
class Material;
}  // namespace engine

namespace game::mission {

/// What one blast does to whoever it reaches.
struct BlastDamage {
  float enemyDamage = 100.0f;
  float playerDamage = 15.0f;
  float cameraShake = 0.3f;
};

/// Settings and bookkeeping shared by both blast kinds.
/// How long a blast's effects stay before they are removed (their particles are gone by then). [s]
constexpr float kBlastEffectSeconds = 3.0f;

struct BlastSettings {
  float Radius = 15.0f;  ///< [m]
  bool AllowCover = true;
  bool AllowMultiDamage = false;
  std::vector<engine::Asset<engine::Template>> effects;
};

/// Runs one blast at `origin` facing `forward`; `selfRoot` is never hurt. Returns the number of
/// targets damaged. `hitRoots` is the blast's record of roots already hit.
int DoExplode(const engine::Vector3& origin, const engine::Quaternion& rotation, const BlastSettings& settings,
              const BlastDamage& damage, const engine::Transform* selfRoot,
              std::unordered_set<const engine::Transform*>& hitRoots);
/// The cover test: true when neither the centre nor the top of `target`'s bounds can be seen from
/// `origin` within `radius` + 1.
bool InCover(const engine::Vector3& origin, float radius, engine::Collider* target, const engine::Transform* selfRoot);

}  // namespace game::mission
