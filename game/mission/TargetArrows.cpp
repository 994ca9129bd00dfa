#include "game/mission/TargetArrows.h"
#include "game/mission/ArrowAt.h"
#include "game/mission/CArrowLockAt.h"
#include "game/mission/UIArrow.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game::mission {

using engine::Mathf::Clamp;
using engine::Mathf::Deg2Rad;
using engine::Mathf::Rad2Deg;
using engine::ui::RectTransform;

namespace {

// Moves `t` so its pivot sits on `screen` [px]. UI rectangles are placed in the parent's units,
// which differ from pixels on a scaled canvas.
void PlaceOnScreen(Transform* t, Vector2 screen) {
  if (RectTransform* parent = RectTransform::Of(t->parent())) {
    Vector2 local;
    if (!parent->ScreenToLocal(screen, local)) return;
    t->SetLocalPosition({local.x, local.y, t->localPosition().z});
  } else {
    t->SetPosition({screen.x, screen.y, t->position().z});
  }
}

// The turn about the view axis, as the UI draws it [degrees].
float ZDegrees(const Quaternion& q) {
  const Vector3 right = q * engine::Vec3::right;
  return std::atan2(right.y, right.x) * Rad2Deg;
}

// Clamped into [lo, hi], or the middle when the range is empty (something larger than its area).
float ClampOrCentre(float v, float lo, float hi) { return lo <= hi ? Clamp(v, lo, hi) : (lo + hi) * 0.5f; }

}  // namespace

Vector3 ArrowScreenPoint(const engine::Camera& camera, const Vector3& world) {
  const Vector3 s = camera.WorldToScreenPoint(world);
  if (s.z > 0.0f) return s;
  // Behind (or level with) the camera: the side it lies on is its offset in the camera's own
  // x and y, which on screen is the same direction.
  const Vector3 local = camera.transform()->InverseTransformPoint(world);
  Vector2 d(local.x, local.y);
  const float len = glm::length(d);
  d = len > 1e-5f ? d / len : Vector2(0.0f, -1.0f);
  const Vector4 r = camera.pixelRect();
  const Vector2 half(r.z * 0.5f, r.w * 0.5f);
  const Vector2 centre(r.x + half.x, r.y + half.y);
  // Distance along d to the border, plus a pixel so it reads as off screen.
  float reach = 1e9f;
  if (std::fabs(d.x) > 1e-6f) reach = std::min(reach, half.x / std::fabs(d.x));
  if (std::fabs(d.y) > 1e-6f) reach = std::min(reach, half.y / std::fabs(d.y));
  const Vector2 p = centre + d * (reach + 1.0f);
  return {p.x, p.y, s.z};
}

int ArrowZone(const Vector3& v) {
  if (v.x >= 0.2f && v.x <= 0.8f && v.y >= 0.2f && v.y <= 0.8f) return 1;
  if (v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) return 3;
  return 2;
}

Vector2 LockAtBorderPoint(float angle, bool left, float w, float h) {
  Vector2 p;
  if (angle <= 0.0f) {
    p = {0.0f, h};
  } else if (angle >= 180.0f) {
    p = {0.0f, -h};
  } else {
    // The ray from the centre is y = t x (on the right half); it leaves through the top or the
    // bottom while |h / t| < w, else through the side. A ray through a corner takes the side
    // branch, which gives that corner.
    const float t = std::tan((90.0f - angle) * Deg2Rad);
    if (std::fabs(t) * w > h)
      p = angle > 90.0f ? Vector2(-h / t, -h) : Vector2(h / t, h);
    else
      p = {w, Clamp(t * w, -h, h)};
  }
  if (left) p.x = -p.x;
  return p;
}

// ---- ArrowAt ----

ArrowAt* ArrowAt::Instance = nullptr;

void ArrowAt::Awake() { Instance = this; }

void ArrowAt::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ArrowAt::Update() {
  Transform* t = targer.get();
  engine::ui::Image* image = selfChild.get();
  engine::Camera* cam = engine::Camera::main();
  if (!t || !image || !cam) return;
  const Vector3 world = t->position();
  const Vector3 v = cam->WorldToViewportPoint(world);
  const Vector3 s = ArrowScreenPoint(*cam, world);
  // The viewport point of a target behind the camera is mirrored: it is off screen whatever it says.
  zone = v.z > 0.0f ? ArrowZone(v) : 3;
  image->gameObject()->SetActive(true);

  Vector2 p(s.x, s.y);
  if (zone == 3) {
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    p = {Clamp(s.x, kEdge, width - kEdge), Clamp(s.y, kEdge, height - kEdge)};
  } else if (zone == 2) {
    p += Vector2(v.x > 0.5f ? -kEdge : kEdge, v.y > 0.5f ? -kEdge : kEdge);
  } else {
    p.y += kLift;
  }
  Transform* arrow = image->transform();
  PlaceOnScreen(arrow, p);
  const float angle = std::atan2(s.y - p.y, s.x - p.x) * Rad2Deg;
  arrow->SetRotation(engine::Quat::AngleAxis(angle, engine::Vec3::forward));
}

void ArrowAt::Serialize(engine::Archive& ar) {
  ar.Field("targer", targer);
  ar.Field("selfChild", selfChild);
  ar.Field("zone", zone);
}

// ---- UIArrow ----

UIArrow* UIArrow::Instance = nullptr;

void UIArrow::Awake() {
  Instance = this;
  if (!rectTrans) rectTrans = RectTransform::Of(transform());
  if (!canvas) canvas = gameObject()->GetComponentInParent<engine::ui::Canvas>();
}

void UIArrow::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UIArrow::Update() {
  Transform* t = target.get();
  engine::ui::Canvas* c = canvas.get();
  RectTransform* self = rectTrans.get();
  engine::Camera* cam = engine::Camera::main();
  if (!t || !c || !self || !cam) return;
  RectTransform* area = c->rectTransform();
  if (!area) return;
  const Vector3 s = ArrowScreenPoint(*cam, t->position());

  // Everything in pixels, from the last layout: the canvas, and how far its own rectangle reaches
  // from its pivot on each side (half its size for a centred pivot).
  const engine::ui::Rect2D box = area->screenRect();
  const engine::ui::Rect2D own = self->screenRect();
  const Vector2 pivot = self->localToScreen().Apply({0.0f, 0.0f});
  const float left = pivot.x - own.x, right = own.x + own.width - pivot.x;
  const float below = pivot.y - own.y, above = own.y + own.height - pivot.y;
  PlaceOnScreen(self, {ClampOrCentre(s.x, box.x + left, box.x + box.width - right),
                       ClampOrCentre(s.y, box.y + below, box.y + box.height - above)});

  Transform* a = arrow.get();
  if (!a) return;
  // The arrow's pose already follows the move above; a UI object's position is its pivot on screen.
  const Vector3 from = a->position();
  const Vector2 d(s.x - from.x, s.y - from.y);
  if (glm::length(d) < 1e-3f) return;  // on the target: no way to face, keep the last one
  float turn = std::atan2(d.y, d.x) * Rad2Deg - 90.0f - ZDegrees(a->rotation());
  if (turn > 180.0f) turn -= 360.0f;
  if (turn < -180.0f) turn += 360.0f;
  a->SetRotation(engine::Quat::AngleAxis(turn, engine::Vec3::forward) * a->rotation());
}

void UIArrow::Serialize(engine::Archive& ar) {
  ar.Field("target", target);
  ar.Field("canvas", canvas);
  ar.Field("arrow", arrow);
  ar.Field("rectTrans", rectTrans);
}

// ---- CArrowLockAt ----

CArrowLockAt* CArrowLockAt::Instance = nullptr;

void CArrowLockAt::Awake() { Instance = this; }

void CArrowLockAt::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void CArrowLockAt::Start() {
  if (!self)
    if (GameObject* player = GameObject::Find("Player")) self = player->transform();
  startRotation_ = transform()->localRotation();
  FitScreen();
}

void CArrowLockAt::FitScreen() {
  screenW_ = Screen::width();
  screenH_ = Screen::height();
  w_ = std::max(0.0f, static_cast<float>(screenW_) * 0.5f - devValue);
  h_ = std::max(0.0f, static_cast<float>(screenH_) * 0.5f - devValue);
}

void CArrowLockAt::Update() {
  Transform* t = target.get();
  Transform* me = self.get();
  if (!t || !me) return;
  // A window can be resized on the desktop.
  if (Screen::width() != screenW_ || Screen::height() != screenH_) FitScreen();

  const Vector3 v = engine::Vec3::Normalized(t->position() - me->position());
  const Vector3 forward = me->forward(), up = me->up();
  Vector3 n = v - forward;
  n = engine::Vec3::Normalized(n - glm::dot(n, forward) * forward);
  float angle = 0.0f;
  bool left = false;
  if (n == Vector3(0.0f)) {
    // Straight ahead or straight behind: no side to lean to. Behind reads as down, as elsewhere.
    angle = glm::dot(forward, v) >= 0.0f ? 0.0f : 180.0f;
  } else {
    angle = std::acos(Clamp(glm::dot(up, n), -1.0f, 1.0f)) * Rad2Deg;
    left = me->InverseTransformDirection(glm::cross(up, n)).z > 0.0f;
  }
  transform()->SetLocalRotation(engine::Quat::AngleAxis(left ? angle : -angle, engine::Vec3::forward) * startRotation_);

  const float width = static_cast<float>(screenW_), height = static_cast<float>(screenH_);
  if (engine::Camera* cam = engine::Camera::main()) {
    const Vector3 s = cam->WorldToScreenPoint(t->position());
    // A target level with the camera has no screen point (depth 0), so it must be in front of the
    // camera too, not only of the player.
    const bool inside = s.x >= devValue && s.x <= width - devValue && s.y >= devValue && s.y <= height - devValue;
    if (s.z > 0.0f && glm::dot(forward, v) >= 0.0f && inside) {
      PlaceOnScreen(transform(), {s.x, s.y});
      return;
    }
  }
  const Vector2 border = LockAtBorderPoint(angle, left, w_, h_);
  PlaceOnScreen(transform(), Vector2(width * 0.5f, height * 0.5f) + border);
}

void CArrowLockAt::Serialize(engine::Archive& ar) {
  ar.Field("target", target);
  ar.Field("self", self);
  ar.Field("devValue", devValue);
}

}  // namespace game::mission
