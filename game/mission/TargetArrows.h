#pragma once
// Arrows on the mission UI that point at one target each. The target is set on the scene object;
// while it is unset or gone an arrow does nothing (it stays where it was).
//
// ArrowAt: an arrow image above the target while it is in the middle of the view, moved in from
// the edge near the edges, held on the screen border when the target is off screen.
// UIArrow: follows the target's screen point, kept inside its canvas; its `arrow` turns toward it.
// CArrowLockAt: on the target while it is in front of the player and well inside the screen,
// otherwise on a border `devValue` pixels inside the screen, turned the way the target lies.
//
// All of them work in screen pixels and place their rectangles through the parent's rectangle,
// so they stay right on a scaled canvas.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace engine {
class Camera;
namespace ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game::mission {

/// Where `world` shows on `camera`'s screen [px], z its depth [m]. A point behind the camera
/// projects mirrored through the centre; it is turned back to its own side and pushed just past
/// the screen border instead, so an arrow held on the border points its way (straight behind
/// reads as straight down).
Vector3 ArrowScreenPoint(const engine::Camera& camera, const Vector3& world);

/// ArrowAt's zone for a viewport point in front of the camera: 1 in the middle (0.2..0.8 on both
/// axes), 3 outside the viewport, 2 in between.
int ArrowZone(const Vector3& viewport);

/// CArrowLockAt's border point, relative to the screen centre [px], for a target `angle` degrees
/// from the player's up (0..180) on its left or right side, on the border w x h half sizes away.
Vector2 LockAtBorderPoint(float angle, bool left, float w, float h);

class ArrowAt : public engine::MonoBehaviour {
 public:
  /// The live one: set when it wakes, cleared when it goes.
  static ArrowAt* Instance;

  static constexpr float kEdge = 50.0f;   ///< border margin and the inward step near the edge [px]
  static constexpr float kLift = 100.0f;  ///< how far above a target in the middle [px]

  Ref<Transform> targer;             ///< the target (spelt as the scenes store it)
  Ref<engine::ui::Image> selfChild;  ///< the arrow image
  int zone = 1;                      ///< 1 middle, 2 near the edge, 3 off screen; as of the last frame

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;
};

class UIArrow : public engine::MonoBehaviour {
 public:
  /// The live one: set when it wakes, cleared when it goes.
  static UIArrow* Instance;

  Ref<Transform> target;
  Ref<engine::ui::Canvas> canvas;            ///< the area it stays in; empty in data: the one above it
  Ref<Transform> arrow;                      ///< turned to point at the target (its up is the tip)
  Ref<engine::ui::RectTransform> rectTrans;  ///< what moves; empty in data: its own

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;
};

class CArrowLockAt : public engine::MonoBehaviour {
 public:
  /// The live one: set when it wakes, cleared when it goes.
  static CArrowLockAt* Instance;

  Ref<Transform> target;
  Ref<Transform> self;      ///< whose view it shows; empty in data: the object "Player"
  float devValue = 100.0f;  ///< how far inside the screen edges it keeps [px]

  /// The show area's half sizes: half the screen less devValue [px].
  float halfWidth() const { return w_; }
  float halfHeight() const { return h_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void FitScreen();
  Quaternion startRotation_{1, 0, 0, 0};
  float w_ = 0.0f, h_ = 0.0f;
  int screenW_ = 0, screenH_ = 0;  ///< the screen w_ and h_ were taken from
};

}  // namespace game::mission
