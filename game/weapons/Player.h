#pragma once
#include "engine/core/MonoBehaviour.h"
#include "game/core/GameCommon.h"

namespace engine {
class Animator;
class Camera;
class CharacterController;
}  // namespace engine

namespace game {

/// A walking test character driven by the move axes.
class Player : public engine::MonoBehaviour {
 public:
  static Player* Instance;
  static constexpr float kMoveSpeed = 5.0f;    ///< [m/s]
  static constexpr float kTurnSpeed = 900.0f;  ///< [degrees/s]
  static constexpr float kDeadZone = 0.01f;

  Ref<engine::Animator> animator;
  Ref<engine::Camera> camera;  ///< the view whose yaw turns the input; the main camera when unset
  Ref<engine::CharacterController> controller;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
