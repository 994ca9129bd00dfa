#pragma once
// A scroll view: its content rectangle is dragged inside a viewport (clipped by a RectMask2D on the
// viewport), with clamped, elastic or free movement, inertia after a flick, wheel scrolling, and
// optional scrollbars kept in step both ways.
#include "engine/core/Component.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Scrollbar;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  ScrollRect() : onValueChanged("ScrollRect.onValueChanged", this) {}
  Event<Vector2> onValueChanged;  ///< the normalised position, after every move

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  ///< default: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  ///< seconds to spring back [Limit: > 0]
  bool inertia = true;
  float decelerationRate = 0.135f;  ///< velocity kept per second [Limit: 0..1]
  float scrollSensitivity = 30.0f;  ///< content units moved per wheel notch
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;

  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vector2(0); }
  /// 0..1 per axis: 0 = left / bottom edge of the content at the viewport's, 1 = right / top.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Serialize(Archive& ar) override;

 private:
  struct Bounds {
    Vector2 min{0}, max{0};
    Vector2 size() const { return max - min; }
  };
  RectTransform* View() const;
  /// Content and view rectangles in the viewport's units, as the content stands now.
  bool GetBounds(Bounds& view, Bounds& contentBounds) const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 anchored);
  void SetAxis(int axis, float value);
  void UpdateScrollbars();
  bool PointerInView(Vector2 screen, Vector2& local) const;

  Vector2 velocity_{0};
  bool dragging_ = false;
  Vector2 pointerStart_{0};
  Vector2 contentStart_{0};
  Vector2 prevPosition_{0};
  Vector2 lastNormalized_{-1, -1};
  ListenerToken hToken_ = 0, vToken_ = 0;
  bool updatingBars_ = false;
};

}  // namespace engine::ui
