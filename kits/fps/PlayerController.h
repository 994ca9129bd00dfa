#pragma once
// Moving and looking: PlayerLook turns the body (yaw) and the camera (pitch), PlayerMotor walks
// the CharacterController, FirstPersonInput feeds both and the Attack/Reload activities from the
// touch controls (which the mouse and keyboard drive on a desktop).
//
// The player object is on layer 8 ("Player") so its own shots and crosshair pass through it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class CharacterController;
}  // namespace engine

namespace kits::fps {

class PlayerEventHandler;

class PlayerLook : public engine::Component {
 public:
  engine::Vector2 sensitivity{5.0f, 5.0f};  ///< degrees per axis unit ("Mouse X", "Mouse Y")
  /// World yaw limits [degrees]; a range of 360 or more means no limit. The game sets them per level.
  engine::Vector2 yawLimit{-360.0f, 360.0f};
  engine::Vector2 pitchLimit{-80.0f, 80.0f};  ///< [degrees], negative looks down
  float shakeScale = 0.2f;                    ///< camera shake amplitude per unit of shake strength [m]

  /// Turns by look-axis values (positive x turns right, positive y looks up).
  void Look(engine::Vector2 axes);
  /// Sets the view; yaw and pitch are clamped to the limits.
  void SetView(float yawDegrees, float pitchDegrees);
  void SetYawLimits(float minDegrees, float maxDegrees);
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  /// The first camera below the player, or nullptr.
  engine::Camera* camera() const { return camera_.get(); }
  /// Shakes the player's camera (engine CameraShake on the camera object, added when missing).
  void ShakeCamera(float strength, float durationSeconds = 0.4f);

  void Awake() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void Apply();
  void SyncFromTransform();
  bool yawLimited() const { return yawLimit.y - yawLimit.x < 360.0f; }
  float yaw_ = 0.0f, pitch_ = 0.0f;
  engine::Ref<engine::Camera> camera_;
  engine::Quaternion applied_{1, 0, 0, 0};  ///< the body rotation we set last
};

class PlayerMotor : public engine::Component {
 public:
  float walkSpeed = 4.0f;  ///< [m/s] [Limit: >= 0]
  float gravity = 20.0f;   ///< [m/s^2] [Limit: >= 0]
  float jumpSpeed = 5.0f;  ///< upward speed of a jump [m/s]; 0 = no jumping

  /// Move input this frame: x strafes right, y walks forward; length clamped to 1.
  void SetMoveInput(engine::Vector2 input) { input_ = input; }
  /// Jumps when on the ground.
  void Jump() { jumpQueued_ = true; }
  bool grounded() const;

  void Awake() override;
  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::Vector2 input_{0.0f};
  float verticalSpeed_ = 0.0f;
  bool jumpQueued_ = false;
  engine::Ref<engine::CharacterController> controller_;
  engine::Ref<PlayerEventHandler> handler_;
};

class FirstPersonInput : public engine::Component {
 public:
  /// Off: no movement, look or buttons reach the player (end of a mission).
  bool allowGameplayInput = true;
  std::string attackButton = "Attack", reloadButton = "Reload", jumpButton = "Jump";
  std::string moveAxisX = "Horizontal", moveAxisY = "Vertical", lookAxisX = "Mouse X", lookAxisY = "Mouse Y";

  /// Where axis values come from; unset reads the touch controls (kits::touch). The game may
  /// register its own while a control layer is active.
  std::function<float(std::string_view axis)> moveAxisSource;
  std::function<float(std::string_view axis)> lookAxisSource;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  float Axis(const std::function<float(std::string_view)>& source, std::string_view axis) const;
  engine::Ref<PlayerEventHandler> handler_;
  bool attackStartedHere_ = false;  ///< we started Attack, so the button's release stops it
};

}  // namespace kits::fps
