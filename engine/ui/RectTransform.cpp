/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a map to screen
 * pixels. The setters store a value, write the resulting pose where it can move the pivot, and
 * mark the layout dirty; they leave rect_ and toScreen_ as the last layout set them. ComputeRoot
 * and then ComputeLayout, parent before child, bring those two up to date. OnTransformChanged
 * works the other way, turning an outside move of the pose into an anchored position, and syncing_
 * keeps the class's own pose writes from coming back through it.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// `out` must not be this same map: a, b, c and d are still read after out.a is written. On failure
// `out` stays untouched.
bool Affine2D::Invert(Affine2D& out) const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // Uses the inverted axes just written to undo the shift. With scale 2 and tx 10, out.a is 0.5
  // and out.tx is -5, so screen x 10 maps back to 0.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

// Square root of the area factor: scales of 2 and 8 give 4. The absolute value lets mirrored maps
// report a positive length.
float Affine2D::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// Points are scaled first, then turned, then moved. An angle of exactly 0 skips the trigonometry.
Affine2D Affine2D::TRS(Vector2 t, float radians, Vector2 s) {
  float cs = radians == 0.0f ? 1.0f : std::cos(radians);
  float sn = radians == 0.0f ? 0.0f : std::sin(radians);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// Needs all four corners, since under rotation any of them can be the extreme one: a 2 by 2 square
// turned 45 degrees has bounds about 2.83 wide.
Rect2D MapBounds(const Affine2D& m, const Rect2D& r) {
  Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
                  m.Apply({r.x + r.width, r.y})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, p[i].x);
    x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y);
    y1 = std::max(y1, p[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Starts above the 0 in a fresh UIParts, so the first parts() call does a lookup.
uint64_t g_partsGeneration = 1;
}  // namespace

void UIComponentsChanged() { ++g_partsGeneration; }

RectTransform::RectTransform() { name = "RectTransform"; }

// Compares the exact type, so a class derived from RectTransform yields nullptr, as does a null
// `t`.
RectTransform* RectTransform::Of(Transform* t) {
  return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

// The first component of each kind wins. The pointers don't own anything and hold only until the
// generation moves on, so fetch them again after components come or go.
const UIParts& RectTransform::parts() {
  if (parts_.generation == g_partsGeneration) return parts_;
  parts_ = UIParts{};
  parts_.generation = g_partsGeneration;
  for (auto& c : gameObject()->components()) {
    Component* comp = c.get();
    if (!parts_.graphic)
      if (auto* g = dynamic_cast<Graphic*>(comp)) parts_.graphic = g;
    if (!parts_.selectable)
      if (auto* s = dynamic_cast<Selectable*>(comp)) parts_.selectable = s;
    if (!parts_.canvasGroup)
      if (auto* g = dynamic_cast<CanvasGroup*>(comp)) parts_.canvasGroup = g;
    if (!parts_.mask)
      if (auto* m = dynamic_cast<RectMask2D*>(comp)) parts_.mask = m;
    if (!parts_.layoutGroup)
      if (auto* l = dynamic_cast<LayoutGroup*>(comp)) parts_.layoutGroup = l;
    if (!parts_.fitter)
      if (auto* f = dynamic_cast<ContentSizeFitter*>(comp)) parts_.fitter = f;
    if (!parts_.layoutElement)
      if (auto* e = dynamic_cast<LayoutElement*>(comp)) parts_.layoutElement = e;
    if (!parts_.canvas)
      if (auto* cv = dynamic_cast<Canvas*>(comp)) parts_.canvas = cv;
    if (!parts_.effect)
      if (auto* e = dynamic_cast<Shadow*>(comp)) parts_.effect = e;
  }
  return parts_;
}

void RectTransform::Changed() { UISystem::MarkLayoutDirty(); }

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == anchorMin_) return;
  anchorMin_ = v;
  // The anchored position is kept, so moving an anchor moves the object. In a parent 200 wide with
  // centred pivots, lowering anchorMin.x from 0.5 to 0 shifts the reference from 0 to -50.
  SyncLocalPosition(AnchorReference() + anchoredPosition_);
  Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  anchorMax_ = v;
  SyncLocalPosition(AnchorReference() + anchoredPosition_);
  Changed();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}
void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  pivot_ = v;
  SyncLocalPosition(AnchorReference() + anchoredPosition_);
  Changed();
}
// Size grows around the pivot, which stays put, so the pose needs no sync here.
void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  // Keep the pose current at once, so code that reads positions between layouts sees the move.
  SyncLocalPosition(AnchorReference() + v);
  Changed();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1) - pivot_); }
// Moves the lower-left corner and holds the upper-right one. With size 100, pivot 0.5 and position
// 0, setting -30 gives offset 20, size 80 and position 10: the corners are then -30 and 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  SetSizeDelta(sizeDelta_ - offset);
  SetAnchoredPosition(anchoredPosition_ + offset * (Vector2(1) - pivot_));
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  SetSizeDelta(sizeDelta_ + offset);
  SetAnchoredPosition(anchoredPosition_ + offset * pivot_);
}

Vector2 RectTransform::ParentSize() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->size();
  return {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vector2 sd = sizeDelta_;
  // Takes off what the anchors already span: 150 wanted in a parent 200 wide with anchors 0 and 1
  // gives -50. It uses the parent's last laid-out size, so a later parent resize changes the
  // result.
  sd[axis] = size - ParentSize()[axis] * (anchorMax_[axis] - anchorMin_[axis]);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  int axis = edge == RectEdge::Top || edge == RectEdge::Bottom ? 1 : 0;
  bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  float anchor = end ? 1.0f : 0.0f;
  Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
  amin[axis] = anchor;
  amax[axis] = anchor;
  sd[axis] = size;
  // Distance from the edge to the pivot, negative from the top or right. Inset 10, size 40 and
  // pivot 0.5 give 30 from the left and -30 from the right.
  ap[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  SetAnchors(amin, amax);
  SetSizeDelta(sd);
  SetAnchoredPosition(ap);
}

void RectTransform::StretchToParent() {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

// The reference lies between the two anchors in proportion to the pivot. Without a RectTransform
// parent it is zero, so the local position equals the anchored position.
Vector2 RectTransform::AnchorReference() const {
  auto* p = dynamic_cast<const RectTransform*>(parent());
  if (!p) return {0, 0};
  const Rect2D& pr = p->rect();
  Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return {pr.x + pr.width * anchor.x, pr.y + pr.height * anchor.y};
}

Vector2 RectTransform::screenCenter() const {
  return toScreen_.Apply({rect_.x + rect_.width * 0.5f, rect_.y + rect_.height * 0.5f});
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
  Affine2D inv;
  if (!toScreen_.Invert(inv)) return false;
  local = inv.Apply(screen);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 l;
  if (!ScreenToLocal(screen, l)) return false;
  // Right and top edges are excluded, so two rectangles sharing an edge don't both claim a point
  // on it.
  return l.x >= rect_.x && l.y >= rect_.y && l.x < rect_.x + rect_.width && l.y < rect_.y + rect_.height;
}

void RectTransform::GetScreenCorners(Vector2 (&out)[4]) const {
  const Rect2D& r = rect_;
  out[0] = toScreen_.Apply({r.x, r.y});
  out[1] = toScreen_.Apply({r.x, r.y + r.height});
  out[2] = toScreen_.Apply({r.x + r.width, r.y + r.height});
  out[3] = toScreen_.Apply({r.x + r.width, r.y});
}

void RectTransform::SyncLocalPosition(Vector2 xy) {
  // Recorded before the early return, so OnTransformChanged always compares against the latest
  // position the UI chose.
  syncedLocal_ = xy;
  const Vector3& lp = localPosition();
  if (lp.x == xy.x && lp.y == xy.y) return;
  syncing_ = true;
  SetLocalPosition({xy.x, xy.y, lp.z});
  syncing_ = false;
}

namespace {
// The turn about Z of a rotation, as the UI draws it.
float ZAngle(const Quaternion& q) {
  // Returns an exact 0, which TRS tests for.
  if (q.x == 0 && q.y == 0 && q.z == 0) return 0.0f;
  Vector3 right = q * Vector3(1, 0, 0);
  return std::atan2(right.y, right.x);
}
}  // namespace

void RectTransform::ComputeLayout(const Rect2D& pr, const Affine2D& parentToScreen) {
  Vector2 amin{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
  Vector2 amax{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
  Vector2 size = amax - amin + sizeDelta_;
  // A loaded pose can be converted only now that the parent's rectangle is known. This must
  // precede pivotPos, which then comes out equal to the loaded position.
  if (pendingPose_) {
    anchoredPosition_ = Vector2(localPosition().x, localPosition().y) - (amin + (amax - amin) * pivot_);
    pendingPose_ = false;
  }
  Vector2 pivotPos = amin + (amax - amin) * pivot_ + anchoredPosition_;
  rect_ = {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
  const Vector3& s = localScale();
  toScreen_ = parentToScreen * Affine2D::TRS(pivotPos, ZAngle(localRotation()), {s.x, s.y});
  SyncLocalPosition(pivotPos);
}

void RectTransform::ComputeRoot(Vector2 screen, float scale) {
  // Written as a negation so that NaN also falls back to 1.
  if (!(scale > 0)) scale = 1.0f;
  // Size is in canvas units but the pivot position below is in pixels: a 1920 by 1080 screen at
  // scale 2 gives 960 by 540 units, and a centred pivot at pixel (960, 540).
  Vector2 size = screen / scale;
  rect_ = {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
  Vector2 pivotPos = screen * pivot_;
  toScreen_ = Affine2D::TRS(pivotPos, 0.0f, {scale, scale});
  // A root canvas is driven: its size delta and pose follow the screen.
  sizeDelta_ = size;
  anchoredPosition_ = pivotPos;
  syncing_ = true;
  SyncLocalPosition(pivotPos);
  if (localScale() != Vector3(scale, scale, scale)) SetLocalScale({scale, scale, scale});
  syncing_ = false;
}

void RectTransform::OnTransformChanged() {
  if (syncing_ || UISystem::InLayoutPass()) return;
  const Vector3& lp = localPosition();
  // A turn or scale alone leaves the position equal to syncedLocal_, so it only marks the layout
  // dirty.
  if (lp.x != syncedLocal_.x || lp.y != syncedLocal_.y) {
    // Someone moved the pose: take it as the new pivot position.
    anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference();
    syncedLocal_ = {lp.x, lp.y};
    pendingPose_ = false;
  }
  Changed();
}

void RectTransform::OnEnable() { Changed(); }
void RectTransform::OnDisable() { Changed(); }

void RectTransform::Serialize(Archive& ar) {
  // Held while reading, so that a pose change isn't converted using anchors that haven't been read
  // yet.
  syncing_ = true;
  Transform::Serialize(ar);
  ar.Field("anchorMin", anchorMin_);
  ar.Field("anchorMax", anchorMax_);
  ar.Field("pivot", pivot_);
  ar.Field("sizeDelta", sizeDelta_);
  ar.Field("anchoredPosition", anchoredPosition_);
  if (ar.IsReading()) {
    syncedLocal_ = {localPosition().x, localPosition().y};
    // Only a position was given: it stands for the pivot, like a local position set in code.
    pendingPose_ = !ar.Has("anchoredPosition") && (localPosition().x != 0 || localPosition().y != 0);
    // Provisional, from the size delta alone; the span of the anchors is added at the next layout.
    rect_ = {-sizeDelta_.x * pivot_.x, -sizeDelta_.y * pivot_.y, sizeDelta_.x, sizeDelta_.y};
    Changed();
  }
  syncing_ = false;
}

}  // namespace engine::ui
