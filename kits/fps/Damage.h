#pragma once
// What anything that can be hurt implements. The player's damage handler implements it, and so
// may enemies, props or anything else a shot or a blast should reach: explosions look for it on
// the hit collider's object and its parents.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace kits::fps {

struct DamageInfo {
  static constexpr int kNoBodyPart = -1;

  float amount = 0.0f;                   ///< Health to take. [Limit: >= 0]
  engine::Vector3 point{0.0f};           ///< Where it hit, world space. [m]
  engine::Vector3 direction{0.0f};       ///< Unit direction the damage travelled (source -> target).
  engine::Vector3 force{0.0f};           ///< Impulse for whoever reacts physically (ragdolls). [N*s]
  engine::GameObject* source = nullptr;  ///< The shooter or the blast; valid during the call only.
  int bodyPart = kNoBodyPart;            ///< The receiver's own body-part number, or kNoBodyPart (blasts).
};

class IDamageReceiver {
 public:
  virtual ~IDamageReceiver() = default;
  virtual void ApplyDamage(const DamageInfo& info) = 0;
};

}  // namespace kits::fps
