#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game::mission {

/// A plain navigation-agent enemy (no AI kit): chase, attack within range and view, die and vanish.
class EnemyManager : public engine::MonoBehaviour {
 public:
  Ref<engine::Transform> headTrans;
  Ref<engine::Transform> targetPlayer;  ///< the object "Player", found at creation
  EnemyState currentState = EnemyState::Chase;
  float EnemyHealth = 10.0f;
  float attackRange = 2.0f;
  float attackTimer = 5.0f;
  float attackInterval = 5.0f;
  float attackFieldOfView = 50.0f;  ///< [degrees]
  float disappearTime = 5.0f;       ///< [s]
  bool firstInDead = true;
  bool disappeared = false;
  float disappearTimer = 0.0f;

  void TakeDamage(float damage) { EnemyHealth -= damage; }

  void Awake() override;
  void FixedUpdate() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::NavMeshAgent* agent_ = nullptr;
  engine::Animator* animator_ = nullptr;
};

}  // namespace game::mission
