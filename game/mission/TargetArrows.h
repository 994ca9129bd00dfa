#pragma once
// What the arrows on the mission UI share (ArrowAt, UIArrow, CArrowLockAt: one target each). The
// target is set on the scene object; while it is unset or gone an arrow does nothing (it stays
// where it was). All of them work in screen pixels and place their rectangles through the parent's
// rectangle, so they stay right on a scaled canvas.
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

}  // namespace game::mission
