/*
 * Tracks hover and press state, tints a graphic to match, and builds clickable, switchable and
 * draggable controls on top. Derived controls call the Selectable handlers and add their own
 * reaction. Toggle, Slider and Scrollbar pass value changes through a private Set, which stores
 * the value and updates the visuals before raising the event, if one was asked for. Slider and
 * Scrollbar turn a pointer position into a share of a track, and their value back into anchors.
 * ToggleGroup keeps plain pointers, so toggles have to unregister before they go away.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/detail/EnumField.h"

namespace engine::ui {

// ---- Selectable ---------------------------------------------------------------------------

bool Selectable::IsInteractable() const { return interactable_ && GroupsAllowInteraction(gameObject()); }

void Selectable::Awake() {
  gameObject()->UseTransform<RectTransform>();
  // A graphic that was assigned beforehand takes precedence.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Clears the pointer state so that the control does not come back highlighted or pressed. The tint
// is reset only in ColorTint mode, the one mode in which ApplyTransition writes it.
void Selectable::OnDisable() {
  pointerInside_ = 0;
  pointerDown_ = false;
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->tint = Color::White();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != 0 || !IsInteractable()) return;
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Interactability is not checked here, unlike on press, so a control switched off in mid-press
  // is still released.
  if (e.button != 0) return;
  pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { ++pointerInside_; }
// The count stops at zero because OnDisable may have cleared it before the matching exit arrives.
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = std::max(0, pointerInside_ - 1); }

// Disabled wins over pressed, and pressed over highlighted.
void Selectable::ApplyTransition(bool groupsAllow) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  const Color* c = &colors.normalColor;
  if (!interactable_ || !groupsAllow)
    c = &colors.disabledColor;
  else if (pointerDown_)
    c = &colors.pressedColor;
  else if (pointerInside_ > 0)
    c = &colors.highlightedColor;
  float m = colors.colorMultiplier;
  // The multiplier scales alpha too, and each channel is capped at 1: a multiplier of 2 turns the
  // default disabled colour, 0.78 with alpha 0.5, into opaque white.
  g->tint = {std::min(c->r * m, 1.0f), std::min(c->g * m, 1.0f), std::min(c->b * m, 1.0f), std::min(c->a * m, 1.0f)};
}

void Selectable::Serialize(Archive& ar) {
  static constexpr std::array<const char*, 2> kTransitions = {"None", "ColorTint"};
  ar.Field("interactable", interactable_);
  detail::EnumField(ar, "transition", transition, kTransitions);
  ar.Field("colors", colors);
  ar.Field("targetGraphic", targetGraphic);
}

// ---- Button -------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != 0) return;
  Press();
}

void Button::Press() {
  // Checked here instead of in OnPointerClick, so that presses made by code obey the same
  // conditions.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// ---- Toggle -------------------------------------------------------------------------------

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  bool before = isOn_;
  // Stored before the group is asked, because AnyTogglesOn has to count the new state. The others
  // being switched off also see this toggle on, so the group lets them go.
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // Entered when turning on, or when turning off the last one in a group that forbids that; the
    // second case puts the toggle back on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowMark();
  // Compared with the earlier state, so a refused switch-off raises no event. When turning on, the
  // events of the toggles that went off come first.
  if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowMark() {
  if (Graphic* g = graphic.get()) g->crossFadeAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaves the old group first, so that no two groups hold the toggle at once.
  if (ToggleGroup* old = group_.get(); old && old != group) old->UnregisterToggle(this);
  group_ = group;
  // An inactive toggle only remembers its group; OnEnable registers it later.
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  // The group may refuse this, so a click on its last active toggle can leave the state as it was.
  SetIsOn(!isOn_);
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowMark();
}

void Toggle::OnEnable() {
  ShowMark();
  if (ToggleGroup* g = group_.get()) {
    // Registered even if the group is inactive; the group then settles the states in its own
    // OnEnable.
    g->RegisterToggle(this);
    if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
  }
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  // A disabled toggle no longer counts for the group, though it keeps its own isOn_ value.
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

// The group must not keep a pointer to a destroyed toggle. If OnDisable has already removed it,
// the erase finds nothing.
void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::Serialize(Archive& ar) {
  Selectable::Serialize(ar);
  ar.Field("isOn", isOn_);
  ar.Field("graphic", graphic);
  ar.Field("group", group_);
}

// ---- ToggleGroup --------------------------------------------------------------------------

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn_; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn_) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn_) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool old = allowSwitchOff;
  // Raised for the duration of the loop, since otherwise the last toggle would turn itself back
  // on.
  allowSwitchOff = true;
  // Set can run listeners that register or unregister toggles, so the loop goes over a copy.
  std::vector<Toggle*> copy = toggles_;
  for (Toggle* t : copy) t->Set(false, notify);
  allowSwitchOff = old;
}

// The given toggle must already be on and registered. Otherwise, in an active group without
// allowSwitchOff, the last of the others finds none on and turns itself back on.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  std::vector<Toggle*> copy = toggles_;
  for (Toggle* t : copy)
    if (t != toggle) t->Set(false, notify);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  // Registering twice is harmless, which lets SetGroup and OnEnable both call this. The order of
  // registration decides which toggle counts as first.
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) { std::erase(toggles_, toggle); }

void ToggleGroup::EnsureValidState() {
  if (toggles_.empty()) return;
  if (!allowSwitchOff && !AnyTogglesOn()) {
    toggles_.front()->SetIsOn(true);
    return;
  }
  // At most one on: the first one wins.
  if (Toggle* first = GetFirstActiveToggle()) NotifyToggleOn(first);
}

void ToggleGroup::Start() { EnsureValidState(); }
// Catches up with toggles that registered or changed while the group was inactive and not
// enforcing its rule.
void ToggleGroup::OnEnable() {
  if (!toggles_.empty()) EnsureValidState();
}
void ToggleGroup::OnDestroy() {
  // Toggles that outlive the group must not call into it when they are disabled or destroyed.
  for (Toggle* t : toggles_) t->group_.reset();
  toggles_.clear();
}

void ToggleGroup::Serialize(Archive& ar) { ar.Field("allowSwitchOff", allowSwitchOff); }

// ---- Slider -------------------------------------------------------------------------------

void Slider::SetRange(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) return;
  // Reversed limits are exchanged, so 10, 0 becomes 0..10; std::clamp in Set requires this order.
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  Set(value_, true);
  // Set returns early if the value is unchanged, yet its share may differ: 5 is 0.5 of 0..10 but
  // 0.25 of 0..20.
  UpdateVisuals();
}

// A range of zero width reads as 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(n))); }

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  v = std::clamp(v, min_, max_);
  if (wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding, so a drag that stays on the same whole number raises no
  // further events.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

// Shows the value through anchors, as shares of the parent. At 0.3 the fill spans 0..0.3, or
// 0.7..1 when reversed, and both handle anchors meet at 0.3 or 0.7.
void Slider::UpdateVisuals() {
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 amin{0, 0}, amax{1, 1};
    if (reversed)
      amin[axis] = 1 - n;
    else
      amax[axis] = n;
    fill->SetAnchors(amin, amax);
    if (auto* img = fill->gameObject()->GetComponent<Image>(); img && img->type == ImageType::Filled)
      img->SetFillAmount(n);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 amin{0, 0}, amax{1, 1};
    amin[axis] = amax[axis] = reversed ? 1 - n : n;
    handle->SetAnchors(amin, amax);
  }
}

// The handle's parent is preferred to the handle itself, which moves with the value and so could
// not serve as a fixed scale.
RectTransform* Slider::ClickRect() const {
  if (RectTransform* h = handleRect.get())
    if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
  if (RectTransform* f = fillRect.get())
    if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
  return dynamic_cast<RectTransform*>(transform());
}

void Slider::UpdateDrag(Vector2 screen) {
  RectTransform* rt = ClickRect();
  Vector2 local;
  if (!rt || !rt->ScreenToLocal(screen, local)) return;
  const Rect2D& r = rt->rect();
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  float length = axis == 0 ? r.width : r.height;
  if (length <= 0) return;
  // The rectangle's origin need not be 0: with x = -50 and width 200, a local x of 0 gives 0.25,
  // or 0.75 from right to left.
  float t = Mathf::Clamp01(((axis == 0 ? local.x - r.x : local.y - r.y)) / length);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base call records the press for the tint; it makes its own checks.
  Selectable::OnPointerDown(e);
  if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(e.position);
}

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(e.position);
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::Serialize(Archive& ar) {
  Selectable::Serialize(ar);
  static constexpr std::array<const char*, 4> kDirs = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
  ar.Field("fillRect", fillRect);
  ar.Field("handleRect", handleRect);
  detail::EnumField(ar, "direction", direction, kDirs);
  ar.Field("minValue", min_);
  ar.Field("maxValue", max_);
  ar.Field("wholeNumbers", wholeNumbers);
  ar.Field("value", value_);
  if (ar.IsReading()) {
    // Reversed limits in stored data are an error here, whereas SetRange exchanges them. The check
    // has to come before std::clamp.
    if (max_ < min_) throw SerializeError(ar.where() + ".maxValue: below minValue");
    // Written directly, so loading raises no event; OnEnable brings the visuals up to date.
    value_ = std::clamp(value_, min_, max_);
    if (wholeNumbers) value_ = std::round(value_);
  }
}

// ---- Scrollbar ----------------------------------------------------------------------------

void Scrollbar::SetSize(float s) {
  // NaN is caught first and counts as 0, so it never reaches the anchors.
  size_ = std::isnan(s) ? 0.0f : Mathf::Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  v = Mathf::Clamp01(v);
  // Snaps to evenly spaced stops that include both ends: with 5 steps, 0.6 * 4 = 2.4 rounds to 2
  // and gives 0.5. Values of 0 or 1 leave the bar continuous and avoid dividing by zero.
  if (numberOfSteps > 1)
    v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  int a = axis();
  // The handle can travel only over the part of the track it does not cover. Value 0.5 with size
  // 0.2 starts at 0.4 and ends at 0.6; value 0 when reversed spans 0.8..1.
  float movement = value_ * (1 - size_);
  Vector2 amin{0, 0}, amax{1, 1};
  amin[a] = reversed() ? 1 - movement - size_ : movement;
  amax[a] = amin[a] + size_;
  handle->SetAnchors(amin, amax);
}

// Gives the pointer's place along the track, counted from the end where the value is 0. It may
// fall outside 0..1, as Set does the clamping, and it is written only when the result is true.
bool Scrollbar::PointerToTrack(Vector2 screen, float& along) const {
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.get()) track = dynamic_cast<RectTransform*>(h->parent());
  if (!track) track = dynamic_cast<RectTransform*>(transform());
  Vector2 local;
  if (!track || !track->ScreenToLocal(screen, local)) return false;
  const Rect2D& r = track->rect();
  float length = axis() == 0 ? r.width : r.height;
  if (length <= 0) return false;
  along = (axis() == 0 ? local.x - r.x : local.y - r.y) / length;
  if (reversed()) along = 1 - along;
  return true;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  float along;
  if (!PointerToTrack(e.position, along)) return;
  float start = value_ * (1 - size_);
  dragOffset_ = 0;
  if (along >= start && along <= start + size_) {
    // The grip is the distance from the handle's centre: a handle at 0.4..0.6 pressed at 0.45
    // stores -0.05, which OnDrag takes off again so the handle does not jump.
    dragOffset_ = along - (start + size_ * 0.5f);  // grabbed the handle: keep the grip
  } else if (size_ < 1) {
    // Centres the handle on the press: 0.8 with size 0.2 gives 0.7 / 0.8 = 0.875. A full-size
    // handle has no travel to divide by.
    SetValue((along - size_ * 0.5f) / (1 - size_));  // a press on the track jumps there
  }
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
  // A handle that fills the track cannot move, and 1 - size_ would be zero in the division below.
  if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable() || size_ >= 1) return;
  float along;
  if (!PointerToTrack(e.position, along)) return;
  SetValue((along - dragOffset_ - size_ * 0.5f) / (1 - size_));
}

void Scrollbar::OnEnable() { UpdateVisuals(); }

void Scrollbar::Serialize(Archive& ar) {
  Selectable::Serialize(ar);
  static constexpr std::array<const char*, 4> kDirs = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
  ar.Field("handleRect", handleRect);
  detail::EnumField(ar, "direction", direction, kDirs);
  ar.Field("value", value_);
  ar.Field("size", size_);
  ar.Field("numberOfSteps", numberOfSteps);
  if (ar.IsReading()) {
    value_ = Mathf::Clamp01(value_);
    size_ = Mathf::Clamp01(size_);
    // Negative step counts become 0, which means continuous.
    numberOfSteps = std::max(numberOfSteps, 0);
  }
}

}  // namespace engine::ui
