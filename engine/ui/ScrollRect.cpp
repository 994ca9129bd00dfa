/*
 * Moves a content rectangle inside a viewport in answer to drags, wheel steps, scrollbars and
 * code, and lets it glide or spring back between them. GetBounds measures both rectangles in
 * viewport units, CalculateOffset turns them into the shift that closes a gap at an edge, and
 * UnitRatio converts between those units and the content's anchored units. LateUpdate runs the
 * free motion, estimates velocity during a drag, then refreshes the scrollbars and raises
 * onValueChanged if the normalised position changed. Scrollbar events come back through SetAxis,
 * except while updatingBars_ is set.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/detail/EnumField.h"

namespace engine::ui {

namespace {
// Turns a pull past the edge into a smaller visible one with the same sign, which approaches
// viewSize but stays below it. A pull of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about
// 35.5.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// Damped spring step towards target, with a polynomial in place of the exponential decay. The
// velocity is both read and written, so the caller has to carry it from frame to frame.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // True when the step passed the target from either side: going from 0 to 10 and landing on 10.4
  // snaps to 10 and stops, so there is no swing back.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

// View units per content-parent unit (1 when the content sits right under the viewport).
float UnitRatio(const RectTransform& view, const RectTransform& content) {
  auto* parent = dynamic_cast<const RectTransform*>(content.parent());
  if (!parent || parent == &view) return 1.0f;
  float pv = parent->localToScreen().Scale(), vv = view.localToScreen().Scale();
  // Falls back to 1 for a scale that is not positive, because callers divide by the result. A
  // parent at scale 2 in a view at scale 1 gives 2: one anchored unit covers two viewport units.
  return vv > 0 && pv > 0 ? pv / vv : 1.0f;
}
}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::GetBounds(Bounds& view, Bounds& cb) const {
  RectTransform* v = View();
  RectTransform* c = content.get();
  if (!v || !c) return false;
  const Rect2D& vr = v->rect();
  view.min = {vr.x, vr.y};
  view.max = {vr.x + vr.width, vr.y + vr.height};
  // The content as it stands now (a drag moves it between layouts).
  auto* parent = dynamic_cast<RectTransform*>(c->parent());
  Affine2D parentToScreen = parent ? parent->localToScreen() : Affine2D{};
  const Vector3& lp = c->localPosition();
  const Vector3& s = c->localScale();
  Affine2D contentToScreen = parentToScreen * Affine2D::TRS({lp.x, lp.y}, 0.0f, {s.x, s.y});
  Affine2D screenToView;
  // Without an inverse there are no viewport units to measure in; callers take false as "leave the
  // content alone".
  if (!v->localToScreen().Invert(screenToView)) return false;
  Rect2D b = MapBounds(screenToView * contentToScreen, c->rect());
  cb.min = {b.x, b.y};
  cb.max = {b.x + b.width, b.y + b.height};
  // Content smaller than the view behaves as if it filled it, anchored at its pivot.
  Vector2 size = cb.size(), centre = (cb.min + cb.max) * 0.5f, viewSize = view.size();
  for (int a = 0; a < 2; ++a) {
    float excess = viewSize[a] - size[a];
    if (excess > 0) {
      // View 0..100, content 40..100, pivot 1: the excess is 40, the centre moves from 70 to 50
      // and the bounds become 0..100. Content resting at its pivot's edge therefore shows no gap
      // to correct.
      centre[a] -= excess * (c->pivot()[a] - 0.5f);
      size[a] = viewSize[a];
    }
  }
  cb.min = centre - size * 0.5f;
  cb.max = centre + size * 0.5f;
  return true;
}

// Returns the shift, in viewport units, that would bring the content back to the edge after it
// moved by delta. View 0..100, content -50..150 and a delta of 70 leave the left edge at 20, so
// the offset is -20. GetBounds makes the content at least as large as the view, so an axis has a
// gap at one end at most.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{0, 0};
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds view, cb;
  if (!GetBounds(view, cb)) return offset;
  Vector2 min = cb.min + delta, max = cb.max + delta;
  if (horizontal) {
    if (min.x > view.min.x)
      offset.x = view.min.x - min.x;
    else if (max.x < view.max.x)
      offset.x = view.max.x - max.x;
  }
  if (vertical) {
    if (max.y < view.max.y)
      offset.y = view.max.y - max.y;
    else if (min.y > view.min.y)
      offset.y = view.min.y - min.y;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  // A locked axis keeps its present value, so callers can compute both axes without checking the
  // flags.
  if (!horizontal) p.x = c->anchoredPosition().x;
  if (!vertical) p.y = c->anchoredPosition().y;
  c->SetAnchoredPosition(p);
}

bool ScrollRect::PointerInView(Vector2 screen, Vector2& local) const {
  RectTransform* v = View();
  return v && v->ScreenToLocal(screen, local);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != 0 || !isActiveAndEnabled() || !content) return;
  if (!PointerInView(e.position, pointerStart_)) return;
  velocity_ = Vector2(0);
  contentStart_ = content->anchoredPosition();
  // Set last, so that a press which fails a check above starts no drag and OnDrag ignores what
  // follows.
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != 0 || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!PointerInView(e.position, local)) return;
  RectTransform* v = View();
  float ratio = UnitRatio(*v, *content);
  // Measured from where the drag began instead of adding up steps, so the rubber-band shortening
  // does not accumulate.
  Vector2 position = contentStart_ + (local - pointerStart_) / ratio;
  // The bounds describe the content where it is now, so the proposed move is passed as a delta in
  // viewport units. Adding the result puts the content exactly on the edge.
  Vector2 offset = CalculateOffset((position - content->anchoredPosition()) * ratio);
  position += offset / ratio;
  if (movementType == MovementType::Elastic) {
    // The offset points back inwards, so subtracting its rubber delta lets part of the pull show
    // again: 100 past the edge of a 100 unit view ends about 35.5 past it.
    Vector2 viewSize = v->size();
    // Past the edge the content follows the finger less and less, like a rubber band.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x) / ratio;
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y) / ratio;
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != 0) return;
  // The velocity is left as it is, and LateUpdate carries on from it as the glide.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;  // wheel up shows what is above
  // With one free axis the stronger of the two wheel deltas drives it, so a sideways wheel still
  // scrolls a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may pass the edge here; LateUpdate then springs it back.
  if (movementType == MovementType::Clamped) {
    float ratio = UnitRatio(*View(), *content);
    position += CalculateOffset((position - content->anchoredPosition()) * ratio) / ratio;
  }
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return;
  // Bounds from a layout that is out of date would spring content that code has just placed (a
  // list filled and scrolled in the same frame) towards where its old size put the edges.
  if (UISystem* ui = UISystem::TryGet()) ui->Layout();
  float dt = Time::unscaledDeltaTime();
  float ratio = UnitRatio(*v, *c);
  Vector2 offset = CalculateOffset(Vector2(0));
  if (!dragging_ && (offset != Vector2(0) || velocity_ != Vector2(0))) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        // The target is the edge itself: the current position plus the remaining gap in anchored
        // units.
        position[a] = SmoothDamp(position[a], position[a] + offset[a] / ratio, speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of
        // 1000 is about 135 after one second, however many frames that took.
        velocity_[a] *= std::pow(Mathf::Clamp01(decelerationRate), dt);
        // Exponential decay only creeps towards zero, so a speed below 1 unit per second is cut
        // off to end the glide.
        if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    // Takes back whatever part of this step crossed an edge. The content has not moved yet, so the
    // step is again passed as a delta.
    if (movementType == MovementType::Clamped)
      position += CalculateOffset((position - c->anchoredPosition()) * ratio) / ratio;
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
    // Blends in the newest speed so that one uneven frame does not decide the flick: a dt of 0.02
    // closes 20% of the difference, and from 0.1 upwards the fresh value replaces the old.
    velocity_ = velocity_ + (fresh - velocity_) * std::min(dt * 10, 1.0f);
  }
  // Also recorded when no drag is running, so that the first frame of a drag measures only its own
  // movement.
  prevPosition_ = c->anchoredPosition();
  UpdateScrollbars();
  Vector2 n = normalizedPosition();
  if (n != lastNormalized_) {
    // Stored before the event goes out. The initial -1, -1 lies outside 0..1, so content resting
    // in range is reported on the first pass.
    lastNormalized_ = n;
    onValueChanged.Invoke(n);
  }
}

// Share of the hidden length that lies before the view's lower edge: view 0..100 and content
// -50..150 give 50 / 100 = 0.5. The result is not clamped, so an overstretched view reads below 0
// or above 1.
Vector2 ScrollRect::normalizedPosition() {
  Bounds view, cb;
  if (UISystem* ui = UISystem::TryGet()) ui->Layout();
  if (!GetBounds(view, cb)) return {0, 0};
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    float hidden = cb.size()[a] - view.size()[a];
    // With practically nothing hidden the division would blow up, so the answer is just 0 or 1.
    if (hidden <= 1e-3f)
      out[a] = view.min[a] > cb.min[a] + 1e-3f ? 1.0f : 0.0f;
    else
      out[a] = (view.min[a] - cb.min[a]) / hidden;
  }
  return out;
}

// Inverse of normalizedPosition: with 100 units hidden, 0.25 puts the content's lower edge 25
// below the view's. It writes the position directly, so it also moves an axis whose horizontal or
// vertical flag is off.
void ScrollRect::SetAxis(int axis, float value) {
  if (std::isnan(value)) return;
  if (UISystem* ui = UISystem::TryGet()) ui->Layout();
  Bounds view, cb;
  RectTransform* c = content.get();
  if (!c || !GetBounds(view, cb)) return;
  float hidden = cb.size()[axis] - view.size()[axis];
  float targetMin = view.min[axis] - value * hidden;
  float delta = targetMin - cb.min[axis];
  // Moves too small to see are dropped, and in that case the running velocity survives.
  if (std::fabs(delta) < 1e-3f) return;
  Vector2 p = c->anchoredPosition();
  p[axis] += delta / UnitRatio(*View(), *c);
  c->SetAnchoredPosition(p);
  // A leftover glide would carry the content away from the position just set.
  velocity_[axis] = 0;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetAxis(0, p.x);
  SetAxis(1, p.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }

void ScrollRect::UpdateScrollbars() {
  if (updatingBars_) return;
  Bounds view, cb;
  if (!GetBounds(view, cb)) return;
  // Keeps the listeners from OnEnable from scrolling the content in answer to its own update, and
  // stops nested calls.
  updatingBars_ = true;
  Vector2 offset = CalculateOffset(Vector2(0));
  Vector2 n = normalizedPosition();
  if (Scrollbar* h = horizontalScrollbar.get()) {
    // The visible share of the content, less any overstretch: a view of 100 on content of 400
    // gives 0.25, and 0.2 while pulled 20 past the edge.
    float size = cb.size().x > 0 ? Mathf::Clamp01((view.size().x - std::fabs(offset.x)) / cb.size().x) : 1.0f;
    h->SetSize(size);
    h->SetValueWithoutNotify(n.x);
  }
  if (Scrollbar* vb = verticalScrollbar.get()) {
    float size = cb.size().y > 0 ? Mathf::Clamp01((view.size().y - std::fabs(offset.y)) / cb.size().y) : 1.0f;
    vb->SetSize(size);
    vb->SetValueWithoutNotify(n.y);
  }
  updatingBars_ = false;
}

// The listeners capture this, so they have to be removed in OnDisable. Bars are looked up only
// here and there, so exchange them while the component is disabled.
void ScrollRect::OnEnable() {
  if (Scrollbar* h = horizontalScrollbar.get())
    hToken_ = h->onValueChanged.AddListener([this](float v) {
      if (!updatingBars_) SetHorizontalNormalizedPosition(v);
    });
  if (Scrollbar* v = verticalScrollbar.get())
    vToken_ = v->onValueChanged.AddListener([this](float value) {
      if (!updatingBars_) SetVerticalNormalizedPosition(value);
    });
  UISystem::MarkLayoutDirty();
}

void ScrollRect::OnDisable() {
  if (Scrollbar* h = horizontalScrollbar.get()) h->onValueChanged.RemoveListener(hToken_);
  if (Scrollbar* v = verticalScrollbar.get()) v->onValueChanged.RemoveListener(vToken_);
  hToken_ = vToken_ = 0;
  // A drag cut short by disabling must not resume, since OnDrag goes by this flag alone.
  dragging_ = false;
  velocity_ = Vector2(0);
}

void ScrollRect::Serialize(Archive& ar) {
  // The names stand in the order of the enum values 0, 1, 2; keep the two in step.
  static constexpr std::array<const char*, 3> kMovement = {"Unrestricted", "Elastic", "Clamped"};
  ar.Field("content", content);
  ar.Field("viewport", viewport);
  ar.Field("horizontal", horizontal);
  ar.Field("vertical", vertical);
  detail::EnumField(ar, "movementType", movementType, kMovement);
  ar.Field("elasticity", elasticity);
  ar.Field("inertia", inertia);
  ar.Field("decelerationRate", decelerationRate);
  ar.Field("scrollSensitivity", scrollSensitivity);
  ar.Field("horizontalScrollbar", horizontalScrollbar);
  ar.Field("verticalScrollbar", verticalScrollbar);
  if (ar.IsReading()) {
    // Written as a negation so that NaN is replaced too, along with zero and negative values.
    if (!(elasticity > 0)) elasticity = 0.1f;
    decelerationRate = Mathf::Clamp01(decelerationRate);
  }
}

}  // namespace engine::ui
