#pragma once
// Controls the player presses: the Selectable base (interactable flag, colour tint by state) and
// Button, Toggle with ToggleGroup, Slider and Scrollbar.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class Transition : int { None = 0, ColorTint = 1 };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  void Serialize(Archive& ar) {
    ar.Field("normalColor", normalColor);
    ar.Field("highlightedColor", highlightedColor);
    ar.Field("pressedColor", pressedColor);
    ar.Field("disabledColor", disabledColor);
    ar.Field("colorMultiplier", colorMultiplier);
  }
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  /// Interactable itself and not switched off by a canvas group above.
  bool IsInteractable() const;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// The graphic that the tint applies to (default: the Graphic on this object).
  Ref<Graphic> targetGraphic;

  bool isPointerInside() const { return pointerInside_ > 0; }
  bool isPointerDown() const { return pointerDown_; }

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void Serialize(Archive& ar) override;

  /// Applies the colour for the current state; `groupsAllow` is the canvas groups' verdict.
  void ApplyTransition(bool groupsAllow);

 protected:
  bool interactable_ = true;
  int pointerInside_ = 0;
  bool pointerDown_ = false;

 private:
  detail::PartsToken partsToken_;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Button() : onClick("Button.onClick", this) {}
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  /// Clicks as a player would, if the button is active and interactable.
  void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Toggle() : onValueChanged("Toggle.onValueChanged", this) {}
  Event<bool> onValueChanged;
  /// The mark shown while on.
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  /// Sets the state; with a group, turning on switches the others off, and the last one on cannot
  /// be switched off unless the group allows it.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowMark();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  bool registered_ = false;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  /// The first toggle that is on, or nullptr.
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  /// Without allowSwitchOff, turns the first toggle on when none is.
  void EnsureValidState();
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

 private:
  std::vector<Toggle*> toggles_;
};

enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  Slider() : onValueChanged("Slider.onValueChanged", this) {}
  Event<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetRange(float min, float max);
  bool wholeNumbers = false;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEnable() override;
  void Serialize(Archive& ar) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(Vector2 screen);
  RectTransform* ClickRect() const;
  float min_ = 0, max_ = 1, value_ = 0;
};

enum class ScrollbarDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
 public:
  Scrollbar() : onValueChanged("Scrollbar.onValueChanged", this) {}
  Event<float> onValueChanged;
  Ref<RectTransform> handleRect;
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// Handle length as a share of the track [Limit: 0..1].
  float size() const { return size_; }
  void SetSize(float s);
  int numberOfSteps = 0;  ///< 0: continuous

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEnable() override;
  void Serialize(Archive& ar) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  bool PointerToTrack(Vector2 screen, float& along) const;
  int axis() const {
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0 : 1;
  }
  bool reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
  }
  float value_ = 0, size_ = 0.2f;
  float dragOffset_ = 0;
};

}  // namespace engine::ui
