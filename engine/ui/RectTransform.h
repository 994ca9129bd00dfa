#pragma once
// The UI's transform: a rectangle placed against its parent's rectangle by anchors, a pivot, a
// size delta and an anchored position. Units are canvas units: screen pixels
// divided by the canvas scale factor. Screen coordinates: pixels, origin bottom-left, y up.
//
// The UISystem computes every rectangle from the canvas down when something changed, and keeps
// the plain Transform pose in step (local position = the pivot in the parent's rectangle, the root
// canvas scaled by its scale factor), so Transform::position() of a UI object is its pivot on screen.
// Setting the local position from outside moves the anchored position accordingly.
// Rotation about Z and scale take part in drawing and hit tests; rotations about X or Y are ignored.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Draw2D.h"

namespace engine::ui {

using render::Rect2D;

/// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  /// False for a degenerate map (zero scale).
  bool Invert(Affine2D& out) const;
  /// Length of a local unit on screen (geometric mean of the axes) [px].
  float Scale() const;
  static Affine2D TRS(Vector2 t, float radians, Vector2 s);
};

/// Bounds of a local rectangle once mapped to the screen.
Rect2D MapBounds(const Affine2D& m, const Rect2D& local);

enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class Graphic;
class Selectable;
class CanvasGroup;
class RectMask2D;
class LayoutGroup;
class ContentSizeFitter;
class LayoutElement;
class Canvas;
class Shadow;

/// The UI components on one object, found once and kept until UI components come or go, so the
/// per-frame passes do not search component lists. Each may be disabled: check enabled().
struct UIParts {
  uint64_t generation = 0;
  Graphic* graphic = nullptr;  ///< at most one graphic per object
  Selectable* selectable = nullptr;
  CanvasGroup* canvasGroup = nullptr;
  RectMask2D* mask = nullptr;
  LayoutGroup* layoutGroup = nullptr;
  ContentSizeFitter* fitter = nullptr;
  LayoutElement* layoutElement = nullptr;
  Canvas* canvas = nullptr;
  Shadow* effect = nullptr;  ///< the first draw effect (Shadow, Outline); others are found from it
};

/// UI components were created or destroyed: cached parts are looked up again.
void UIComponentsChanged();

namespace detail {
/// A member of every UI component type: its birth and death invalidate the parts caches.
struct PartsToken {
  PartsToken() { UIComponentsChanged(); }
  PartsToken(const PartsToken&) { UIComponentsChanged(); }
  PartsToken& operator=(const PartsToken&) { return *this; }
  ~PartsToken() { UIComponentsChanged(); }
};
}  // namespace detail

class RectTransform : public Transform {
 public:
  RectTransform();

  const Vector2& anchorMin() const { return anchorMin_; }
  const Vector2& anchorMax() const { return anchorMax_; }
  const Vector2& pivot() const { return pivot_; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  const Vector2& anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  /// Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  /// Makes the rectangle `size` long on `axis` (0 = x, 1 = y) whatever the anchors span.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Anchors to one edge of the parent, `inset` from it, `size` long (how layout groups place children).
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
  /// Stretches over the whole parent rectangle.
  void StretchToParent();

  /// The rectangle in its own units, relative to the pivot (x, y = lower-left), as of the last layout.
  const Rect2D& rect() const { return rect_; }
  Vector2 size() const { return {rect_.width, rect_.height}; }
  /// Own units to screen pixels, as of the last layout.
  const Affine2D& localToScreen() const { return toScreen_; }
  /// Axis-aligned screen bounds [px].
  Rect2D screenRect() const { return MapBounds(toScreen_, rect_); }
  Vector2 screenCenter() const;
  bool ContainsScreenPoint(Vector2 screen) const;
  /// Screen point to own units; false when the transform is degenerate.
  bool ScreenToLocal(Vector2 screen, Vector2& local) const;
  /// The four screen corners: bottom-left, top-left, top-right, bottom-right.
  void GetScreenCorners(Vector2 (&out)[4]) const;
  /// Where the anchor reference point sits, relative to the parent's pivot, in parent units.
  Vector2 AnchorReference() const;

  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;

  // ---- driven by the UISystem's layout pass ----
  /// Places this rectangle in the parent's (parentRect relative to the parent's pivot).
  void ComputeLayout(const Rect2D& parentRect, const Affine2D& parentToScreen);
  /// A root canvas: the whole screen at `scale` pixels per unit.
  void ComputeRoot(Vector2 screenSize, float scale);
  /// This object's UI components (cached).
  const UIParts& parts();
  /// `t` as a RectTransform, or nullptr (cheaper than a dynamic_cast).
  static RectTransform* Of(Transform* t);
  /// Layout sizes gathered bottom-up, per axis.
  float layoutMin[2] = {0, 0};
  float layoutPreferred[2] = {0, 0};
  float layoutFlexible[2] = {0, 0};

 protected:
  void OnTransformChanged() override;

 private:
  void Changed();
  void SyncLocalPosition(Vector2 xy);
  Vector2 ParentSize() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_{0, 0};

  Rect2D rect_{-50, -50, 100, 100};
  Affine2D toScreen_;
  Vector2 syncedLocal_{0, 0};  ///< the local position last written by the layout
  bool syncing_ = false;
  bool pendingPose_ = false;
  UIParts parts_;  ///< a pose from data still to be turned into an anchored position
};

}  // namespace engine::ui
