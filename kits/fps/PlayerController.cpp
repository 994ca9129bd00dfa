/*
 * Turns per-frame input into first-person movement. FirstPersonInput reads axes and buttons, hands
 * moves to PlayerMotor and turns to PlayerLook, and starts or stops the Attack and Reload
 * activities on the shared event handler. PlayerLook keeps its own yaw and pitch and writes them
 * to the body and a separate camera object, while PlayerMotor walks along the body's resulting
 * directions. Move input and jumps wait in the motor until its next Update, which consumes them,
 * so they have to be supplied again for each frame of movement.
 */
#include "kits/fps/PlayerController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/touch/TouchControls.h"

namespace kits::fps {

using engine::Vector2;
using engine::Vector3;

namespace {
// Folds an angle into -180 to 180 so it can be compared with limits around zero: 350 becomes -10,
// and -190 becomes 170.
float Signed(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}
// The comparison is negated so that a NaN bound fails as well as a reversed pair.
void RequireOrdered(engine::Archive& ar, const char* key, Vector2 v) {
  if (!(v.x <= v.y)) throw engine::SerializeError(ar.where() + "." + key + ": expected [min, max] with min <= max");
}
}  // namespace

// ---- PlayerLook ----

void PlayerLook::Awake() {
  camera_ = gameObject()->GetComponentInChildren<engine::Camera>(true);
  yaw_ = transform()->eulerAngles().y;
  // Pitch counts upwards while the camera's x rotation counts downwards, hence the minus: a camera
  // at x = 350 folds to -10 and starts at pitch 10. A camera on the body itself is left out, since
  // its rotation is the yaw.
  if (camera_ && camera_->gameObject() != gameObject())
    pitch_ = engine::Mathf::Clamp(-Signed(camera_->transform()->localEulerAngles().x), pitchLimit.x, pitchLimit.y);
  applied_ = transform()->rotation();
  Apply();
}

// Leaves yaw_ alone while the body still has the rotation written last. Rereading it each time
// would lose an unwrapped value, such as 370 inside a window of 300 to 420.
void PlayerLook::SyncFromTransform() {
  // Someone else turned the body (the level placed the player): take its yaw from there.
  if (transform()->rotation() != applied_) yaw_ = transform()->eulerAngles().y;
}

void PlayerLook::SetYawLimits(float minDegrees, float maxDegrees) {
  // Has to come before Apply, which would otherwise turn an externally placed body back to the old
  // yaw.
  SyncFromTransform();
  yawLimit = Vector2(std::min(minDegrees, maxDegrees), std::max(minDegrees, maxDegrees));
  Apply();
}

void PlayerLook::Look(Vector2 axes) {
  SyncFromTransform();
  // No frame time is applied here: an axis value of 2 at sensitivity 5 turns 10 degrees in this
  // call.
  yaw_ += axes.x * sensitivity.x;
  pitch_ += axes.y * sensitivity.y;
  Apply();
}

void PlayerLook::SetView(float yawDegrees, float pitchDegrees) {
  // No sync is needed first, because the yaw is replaced outright.
  yaw_ = yawDegrees;
  pitch_ = pitchDegrees;
  Apply();
}

void PlayerLook::Apply() {
  if (yawLimited()) {
    // Yaw is kept unwrapped; a yaw a whole turn away from the window is brought into it first.
    if (yaw_ < yawLimit.x && yaw_ + 360.0f <= yawLimit.y) yaw_ += 360.0f;
    // With a window of -20 to 20, yaw 350 becomes -10 and stays where it points. Yaw 180 would
    // become -180, which is outside too, so it is left for the clamp and ends at 20.
    if (yaw_ > yawLimit.y && yaw_ - 360.0f >= yawLimit.x) yaw_ -= 360.0f;
    yaw_ = engine::Mathf::Clamp(yaw_, yawLimit.x, yawLimit.y);
  } else {
    // The inner fmod keeps the sign, so a turn is added before the second one: -30 goes to 330,
    // and 370 goes to 10.
    yaw_ = std::fmod(std::fmod(yaw_, 360.0f) + 360.0f, 360.0f);
  }
  pitch_ = engine::Mathf::Clamp(pitch_, pitchLimit.x, pitchLimit.y);
  transform()->SetRotation(engine::Quat::Euler(0.0f, yaw_, 0.0f));
  // Read back from the transform instead of kept from the computed value, so the exact comparison
  // in SyncFromTransform sees what the transform reports.
  applied_ = transform()->rotation();
  // Pitch goes on a separate camera object only; on the body it would overwrite the yaw just set.
  if (camera_ && camera_->gameObject() != gameObject())
    camera_->transform()->SetLocalRotation(engine::Quat::Euler(-pitch_, 0.0f, 0.0f));
}

void PlayerLook::ShakeCamera(float strength, float durationSeconds) {
  // Written as a negated test so that a NaN strength is dropped along with zero and negative ones.
  if (!camera_ || !(strength > 0.0f)) return;
  auto* shake = camera_->GetComponent<engine::CameraShake>();
  if (!shake) shake = camera_->gameObject()->AddComponent<engine::CameraShake>();
  shake->Shake(strength * shakeScale, durationSeconds);
}

void PlayerLook::Serialize(engine::Archive& ar) {
  ar.Field("sensitivity", sensitivity);
  ar.Field("yawLimit", yawLimit);
  ar.Field("pitchLimit", pitchLimit);
  ar.Field("shakeScale", shakeScale);
  // The checks below guard loaded data; writing skips them.
  if (!ar.IsReading()) return;
  RequireOrdered(ar, "yawLimit", yawLimit);
  RequireOrdered(ar, "pitchLimit", pitchLimit);
  if (pitchLimit.x < -89.0f || pitchLimit.y > 89.0f)
    throw engine::SerializeError(ar.where() + ".pitchLimit: expected limits within -89 to 89 degrees");
}

// ---- PlayerMotor ----

void PlayerMotor::Awake() {
  controller_ = GetComponent<engine::CharacterController>();
  handler_ = PlayerEventHandler::Of(gameObject());
}

bool PlayerMotor::grounded() const { return controller_ && controller_->isGrounded(); }

void PlayerMotor::Update() {
  float dt = engine::Time::deltaTime();
  // Death blocks walking and jumping but not gravity, so a body killed in the air still falls.
  bool dead = handler_ && handler_->Dead.Active();
  Vector2 in = dead ? Vector2(0.0f) : input_;
  // Shortens diagonals without speeding up partial input: (1, 1) becomes about (0.71, 0.71), while
  // (0.5, 0) stays as it is.
  if (glm::length(in) > 1.0f) in = glm::normalize(in);
  input_ = Vector2(0.0f);
  bool jump = jumpQueued_ && !dead;
  // Cleared even when no jump happens, so a press in mid-air is not saved for the landing.
  jumpQueued_ = false;
  if (!controller_ || dt <= 0.0f) return;

  bool onGround = controller_->isGrounded();
  if (onGround && verticalSpeed_ < 0.0f) verticalSpeed_ = -1.0f;  // keeps the capsule pressed to slopes
  // Comes after the downward reset so that the jump speed wins. With the defaults and a 0.02 s
  // frame, 5 drops to 4.6 through gravity and the first step rises 0.092 m.
  if (onGround && jump && jumpSpeed > 0.0f) verticalSpeed_ = jumpSpeed;
  verticalSpeed_ -= gravity * dt;
  Vector3 flat = transform()->right() * in.x + transform()->forward() * in.y;
  flat.y = 0.0f;
  Vector3 motion = flat * walkSpeed * dt + Vector3(0.0f, verticalSpeed_ * dt, 0.0f);
  uint8_t flags = controller_->Move(motion);
  // Bumping the ceiling ends the rise.
  if ((flags & engine::physics::kCollidedAbove) && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
}

void PlayerMotor::Serialize(engine::Archive& ar) {
  ar.Field("walkSpeed", walkSpeed);
  ar.Field("gravity", gravity);
  ar.Field("jumpSpeed", jumpSpeed);
  if (ar.IsReading() && !(walkSpeed >= 0.0f && gravity >= 0.0f && jumpSpeed >= 0.0f))
    throw engine::SerializeError(ar.where() + ": walkSpeed, gravity and jumpSpeed must be >= 0");
}

// ---- FirstPersonInput ----

void FirstPersonInput::Awake() { handler_ = PlayerEventHandler::Require(*this); }

float FirstPersonInput::Axis(const std::function<float(std::string_view)>& source, std::string_view axis) const {
  return source ? source(axis) : kits::touch::TouchControls::Get().GetAxis(axis);
}

void FirstPersonInput::Update() {
  // Runs before anything is read, so switching input off mid-attack also ends the attack that the
  // button began.
  if (!allowGameplayInput) {
    if (attackStartedHere_ && handler_) handler_->Attack.Stop();
    attackStartedHere_ = false;
    return;
  }
  auto& touch = kits::touch::TouchControls::Get();
  if (auto* motor = GetComponent<PlayerMotor>()) {
    motor->SetMoveInput(Vector2(Axis(moveAxisSource, moveAxisX), Axis(moveAxisSource, moveAxisY)));
    if (touch.GetButtonDown(jumpButton)) motor->Jump();
  }
  if (auto* look = GetComponent<PlayerLook>()) {
    Vector2 axes(Axis(lookAxisSource, lookAxisX), Axis(lookAxisSource, lookAxisY));
    // A zero axis skips Look entirely, so a rotation set from elsewhere stands until the player
    // turns again.
    if (axes.x != 0.0f || axes.y != 0.0f) look->Look(axes);
  }
  if (!handler_) return;
  if (touch.GetButton(attackButton)) {
    // While the button is held, a refused start is tried again on the next Update.
    if (!handler_->Attack.Active() && handler_->Attack.TryStart()) attackStartedHere_ = true;
  } else if (attackStartedHere_) {
    // Only an attack this input started ends with the button; the game starts its own (grenades).
    attackStartedHere_ = false;
    handler_->Attack.Stop();
  }
  if (touch.GetButtonDown(reloadButton)) handler_->Reload.TryStart();
}

// A disabled component gets no Update to notice the release, so an attack begun here has to end
// now.
void FirstPersonInput::OnDisable() {
  if (attackStartedHere_ && handler_) handler_->Attack.Stop();
  attackStartedHere_ = false;
}

void FirstPersonInput::Serialize(engine::Archive& ar) {
  ar.Field("allowGameplayInput", allowGameplayInput);
  ar.Field("attackButton", attackButton);
  ar.Field("reloadButton", reloadButton);
  ar.Field("jumpButton", jumpButton);
  ar.Field("moveAxisX", moveAxisX);
  ar.Field("moveAxisY", moveAxisY);
  ar.Field("lookAxisX", lookAxisX);
  ar.Field("lookAxisY", lookAxisY);
}

}  // namespace kits::fps
