#pragma once
// A destructible prop's health: it wears down under bullets and lights the fuse of its
// BombExplosion.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"
#include "game/mission/BombExplosion.h"

namespace engine {
class MeshRenderer;
class Material;
}  // namespace engine

namespace game::mission {

class BombHealth : public engine::MonoBehaviour {
 public:
  int32_t maxHealth = 4;
  bool isAddForce = true;
  Ref<engine::MeshRenderer> meshRender;  ///< empty in data: the first renderer on or below it
  Ref<BombExplosion> bombExplosion;      ///< empty in data: its own
  float middleNum = 255.0f;              ///< tint level 0..255
  bool isBling = false, isAddBlingBum = false;
  float blinkSpeed = 1020.0f;  ///< tint levels per second while blinking

  static constexpr float kShortFuse = 0.2f;  ///< damage <= 4 [s]
  static constexpr float kLongFuse = 0.8f;   ///< [s]

  void Damage(const engine::Vector3& force, int damage);
  /// Fuses lit so far (one per hit at or below zero).
  int fusesLit() const { return fuses_; }

  void Awake() override;
  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void Tint();
  std::shared_ptr<engine::Material> ownMaterial_;
  int fuses_ = 0;
};

}  // namespace game::mission
