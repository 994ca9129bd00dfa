/*
 * Merges touches, keys and mouse into named buttons and axes once per frame. Controls register
 * themselves while enabled; BeginFrame ties fingers to controls, adds desktop input, then sums the
 * axes and works out press and release edges, which the Get methods read until the next frame.
 * controls_ and the finger list hold raw pointers, so a control has to be unregistered before it
 * goes away. A finger gets its control when it first touches and does not pick up another until it
 * is lifted.
 */
#include "kits/touch/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"

namespace kits::touch {

using engine::Vector2;

namespace {

// These strings are also the ones Serialize accepts on reading, so the two must change together.
const char* KindName(ControlKind k) {
  switch (k) {
    case ControlKind::Button: return "Button";
    case ControlKind::Pad: return "Pad";
    case ControlKind::Joystick: return "Joystick";
  }
  return "Button";
}

}  // namespace

// ---- TouchControl ----

const std::string& TouchControl::name() const {
  // With neither a control name nor an object, this returns the empty controlName.
  return controlName.empty() && gameObject() ? gameObject()->name : controlName;
}

// An explicit axis wins over the default for the kind. A button has no default and returns an
// empty name, which AddAxis ignores. The defaults are static because a reference is returned.
const std::string& TouchControl::xAxis() const {
  static const std::string pad = "Mouse X", stick = "Horizontal", none;
  if (!axisX.empty()) return axisX;
  return kind == ControlKind::Pad ? pad : kind == ControlKind::Joystick ? stick : none;
}

const std::string& TouchControl::yAxis() const {
  static const std::string pad = "Mouse Y", stick = "Vertical", none;
  if (!axisY.empty()) return axisY;
  return kind == ControlKind::Pad ? pad : kind == ControlKind::Joystick ? stick : none;
}

// Anchors are fractions of the screen and offsets are pixels: on a 1000 by 500 screen, anchorMin
// (0.5, 0) with offsetMin (10, 20) gives the corner (510, 20). Worked out on each call, so it
// follows a resized screen.
ScreenRect TouchControl::screenRect() const {
  Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  Vector2 a = anchorMin * screen + offsetMin;
  Vector2 b = anchorMax * screen + offsetMax;
  // Corners given the wrong way round still describe a rectangle.
  return {glm::min(a, b), glm::max(a, b)};
}

// Leaves wasPressed_ alone, so a release during BeginFrame still shows up as a button-up in that
// frame.
void TouchControl::Release() {
  pressed_ = false;
  stick_ = Vector2(0.0f);
  padDelta_ = Vector2(0.0f);
  finger_ = -1;
  mouseHeld_ = false;
}

void TouchControl::OnEnable() { TouchControls::Get().Register(this); }

void TouchControl::OnDisable() {
  Release();
  // Either lookup may come back null, and then there is no list to leave.
  if (auto* engine = engine::Engine::TryCurrent())
    if (auto* controls = engine->FindService<TouchControls>()) controls->Unregister(this);
}

void TouchControl::Serialize(engine::Archive& ar) {
  ar.Field("controlName", controlName);
  // The kind is stored as text: filled in beforehand for writing, parsed back below for reading.
  std::string kindName = KindName(kind);
  ar.Field("kind", kindName);
  if (ar.IsReading()) {
    if (kindName == "Button")
      kind = ControlKind::Button;
    else if (kindName == "Pad")
      kind = ControlKind::Pad;
    else if (kindName == "Joystick")
      kind = ControlKind::Joystick;
    else
      throw engine::SerializeError(ar.where() + ".kind: expected \"Button\", \"Pad\" or \"Joystick\", got \"" +
                                   kindName + "\"");
  }
  ar.Field("anchorMin", anchorMin);
  ar.Field("anchorMax", anchorMax);
  ar.Field("offsetMin", offsetMin);
  ar.Field("offsetMax", offsetMax);
  ar.Field("axisX", axisX);
  ar.Field("axisY", axisY);
  ar.Field("sensitivity", sensitivity);
  ar.Field("deadZone", deadZone);
  ar.Field("radius", radius);
  ar.Field("trackSlideOff", trackSlideOff);
  ar.Field("activated", activated);
  ar.Field("priority", priority);
  if (ar.IsReading()) {
    // The negated comparisons here and below also reject NaN.
    if (!(sensitivity >= 0.0f)) throw engine::SerializeError(ar.where() + ".sensitivity: expected a number >= 0");
    // The upper limit keeps 1 - deadZone, a divisor in DriveFinger, at 0.05 or more.
    if (!(deadZone >= 0.0f && deadZone <= 0.95f))
      throw engine::SerializeError(ar.where() + ".deadZone: expected a number from 0 to 0.95");
    if (!(radius >= 0.0f)) throw engine::SerializeError(ar.where() + ".radius: expected a number >= 0");
  }
}

// ---- TouchControls ----

TouchControls::TouchControls() {
  // Made first so the engine runs its BeginFrame (which applies this frame's events) before ours.
  engine::Engine::Current().Service<engine::InputState>();
}

TouchControls& TouchControls::Get() { return engine::Engine::Current().Service<TouchControls>(); }

void TouchControls::Register(TouchControl* control) {
  if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) controls_.push_back(control);
}

// The finger keeps its entry with no control, so it counts as known and cannot claim another
// control while it stays down.
void TouchControls::Unregister(TouchControl* control) {
  std::erase(controls_, control);
  for (auto& f : fingers_)
    if (f.control == control) f.control = nullptr;
}

// Names need not be unique; the control registered first wins.
TouchControl* TouchControls::Find(std::string_view name) const {
  for (TouchControl* c : controls_)
    if (c->name() == name) return c;
  return nullptr;
}

// Applies to all controls of that name and returns whether there were any, even if none changed
// state. Switching one off also frees its finger, which would otherwise go on driving it.
bool TouchControls::SetActive(std::string_view name, bool active) {
  bool found = false;
  for (TouchControl* c : controls_) {
    if (c->name() != name) continue;
    found = true;
    if (c->activated == active) continue;
    c->activated = active;
    if (!active) {
      c->Release();
      for (auto& f : fingers_)
        if (f.control == c) f.control = nullptr;
    }
  }
  if (!found) Debug::LogWarning("TouchControls: no control named \"" + std::string(name) + "\" to (de)activate");
  return found;
}

bool TouchControls::IsActive(std::string_view name) const {
  for (TouchControl* c : controls_)
    if (c->name() == name && c->activated) return true;
  return false;
}

bool TouchControls::SetTrackSlideOff(std::string_view name, bool track) {
  bool found = false;
  for (TouchControl* c : controls_) {
    if (c->name() != name) continue;
    c->trackSlideOff = track;
    found = true;
  }
  if (!found) Debug::LogWarning("TouchControls: no control named \"" + std::string(name) + "\" to track slide-off");
  return found;
}

float TouchControls::GetAxis(std::string_view axis) const {
  auto it = axes_.find(axis);
  if (it == axes_.end()) return 0.0f;
  // A key at 1 and a stick at 0.6 on the same axis sum to 1.6 and read as 1. Axes fed only by pads
  // or the mouse are not limited.
  return it->second.unit ? engine::Mathf::Clamp(it->second.value, -1.0f, 1.0f) : it->second.value;
}

bool TouchControls::GetButton(std::string_view name) const {
  for (TouchControl* c : controls_)
    if (c->name() == name && c->pressed_) return true;
  auto it = keyButtons_.find(name);
  return it != keyButtons_.end() && it->second.first;
}

// If a control has this name, the controls alone decide; key state counts only for names without
// one. In keyButtons_, first is the state now and second the state before.
bool TouchControls::GetButtonDown(std::string_view name) const {
  bool any = false;
  for (TouchControl* c : controls_) {
    if (c->name() != name) continue;
    if (c->down_) return true;
    any = true;
  }
  if (any) return false;
  auto it = keyButtons_.find(name);
  return it != keyButtons_.end() && it->second.first && !it->second.second;
}

bool TouchControls::GetButtonUp(std::string_view name) const {
  bool any = false;
  for (TouchControl* c : controls_) {
    if (c->name() != name) continue;
    if (c->up_) return true;
    any = true;
  }
  if (any) return false;
  auto it = keyButtons_.find(name);
  return it != keyButtons_.end() && !it->second.first && it->second.second;
}

std::vector<ControlView> TouchControls::Views() const {
  std::vector<ControlView> out;
  out.reserve(controls_.size());
  for (TouchControl* c : controls_)
    out.push_back({c->name(), c->kind, c->screenRect(), c->activated, c->pressed_, c->stick_});
  return out;
}

// Picks among activated controls that no finger holds. Higher priority wins, then the smaller
// area: a 100 by 100 button inside a 500 by 500 pad gets the touch at equal priority. A full tie
// goes to the control registered first.
TouchControl* TouchControls::ControlAt(Vector2 p) const {
  TouchControl* best = nullptr;
  float bestArea = 0.0f;
  for (TouchControl* c : controls_) {
    if (!c->activated || c->finger_ >= 0) continue;
    ScreenRect r = c->screenRect();
    if (!r.Contains(p)) continue;
    float area = r.size().x * r.size().y;
    if (!best || c->priority > best->priority || (c->priority == best->priority && area < bestArea)) {
      best = c;
      bestArea = area;
    }
  }
  return best;
}

void TouchControls::AddAxis(const std::string& axis, float value, bool unit) {
  if (axis.empty()) return;
  auto it = axes_.find(axis);
  if (it == axes_.end()) it = axes_.emplace(axis, AxisValue{}).first;
  AxisValue& a = it->second;
  a.value += value;
  // One limited source makes the whole axis limited for this frame.
  a.unit = a.unit || unit;
}

void TouchControls::DriveFinger(TouchControl& c, const engine::Touch& t, bool began) {
  ScreenRect r = c.screenRect();
  bool inside = r.Contains(t.position);
  if (c.kind == ControlKind::Joystick) {
    // Without a radius of its own, the stick uses half the shorter side of its rectangle.
    float radius = c.radius > 0.0f ? c.radius : std::min(r.size().x, r.size().y) * 0.5f;
    Vector2 v = radius > 0.0f ? (t.position - r.center()) / radius : Vector2(0.0f);
    float len = glm::length(v);
    // Past the rim the direction is kept and the length held at 1.
    if (len > 1.0f) {
      v /= len;
      len = 1.0f;
    }
    // Rescale past the dead zone so the stick still reaches full deflection.
    if (len <= c.deadZone)
      v = Vector2(0.0f);
    else
      v *= (len - c.deadZone) / ((1.0f - c.deadZone) * len);
    // With radius 100, dead zone 0.2 and the finger 60 to the right, the length 0.6 becomes (0.6 -
    // 0.2) / 0.8 = 0.5.
    c.stick_ = v;
    c.pressed_ = true;
    // Returning here skips the slide-off test, so a stick follows its finger outside the rectangle
    // too.
    return;
  }
  // Sliding off cuts the finger from the control for good; sliding back does not press it again.
  if (!inside && !c.trackSlideOff && !began) {
    c.Release();
    for (auto& f : fingers_)
      if (f.control == &c) f.control = nullptr;
    return;
  }
  c.pressed_ = true;
  // The first contact adds no motion.
  if (c.kind == ControlKind::Pad && !began) c.padDelta_ += t.deltaPosition * c.sensitivity;
}

// True only if some control feeds the axis and none of those is activated. An axis without a
// control gives false, so keys and mouse can still drive it.
bool TouchControls::AxisOwnedAndInactive(std::string_view axis) const {
  bool owned = false;
  for (TouchControl* c : controls_) {
    if (c->xAxis() != axis && c->yAxis() != axis) continue;
    if (c->activated) return false;
    owned = true;
  }
  return owned;
}

bool TouchControls::IsLookPad(const TouchControl& c) const {
  return c.kind == ControlKind::Pad && (c.xAxis() == desktop.mouseAxisX || c.yAxis() == desktop.mouseAxisY);
}

bool TouchControls::LookPadActive() const {
  for (TouchControl* c : controls_)
    if (c->activated && IsLookPad(*c)) return true;
  return false;
}

// Look pads are left out, so a click on one may take the cursor while a click on a button goes to
// the button.
bool TouchControls::OverOtherControl(Vector2 p) const {
  for (TouchControl* c : controls_)
    if (c->activated && !IsLookPad(*c) && c->screenRect().Contains(p)) return true;
  return false;
}

void TouchControls::SetCaptured(engine::InputState& input, bool captured) {
  captured_ = captured;
  input.RequestCursorCapture(captured);
}

void TouchControls::ApplyDesktop(engine::InputState& input) {
  Vector2 mouse = input.mousePosition();
  // The first frame has no earlier position, so it counts as no motion instead of a jump.
  Vector2 mouseDelta = mouseKnown_ ? mouse - lastMouse_ : Vector2(0.0f);
  lastMouse_ = mouse;
  mouseKnown_ = true;

  // The cursor goes back whenever something else may want clicking: a pause, a menu, the end.
  bool mayCapture = desktop.enabled && desktop.captureCursor && LookPadActive() && engine::Time::timeScale() > 0.0f &&
                    !engine::Application::isPaused();
  bool releasing = input.GetKeyDown(desktop.releaseKey);
  if (captured_ && !input.cursorCaptureRequested()) captured_ = false;  // someone else let it go
  if (captured_ && (!mayCapture || releasing)) SetCaptured(input, false);
  // Read before the click below may capture, so the frame that takes the cursor does not yet use
  // captured motion.
  bool lookCaptured = captured_;
  // Comes after the release above, so switching desktop input off still gives the cursor back.
  if (!desktop.enabled) return;

  // The current state moves to second before first is cleared; held keys set first again below.
  for (auto& [name, state] : keyButtons_) state.second = state.first, state.first = false;
  if (input.GetKeyDown(engine::KeyCode::Mouse0)) {
    // Decided on the press and kept until the next one, so dragging a blocked click elsewhere does
    // not turn it into a button press.
    clickBlocked_ = pointerBlocked && pointerBlocked(mouse);
    if (!captured_ && !clickBlocked_ && mayCapture && !releasing && !OverOtherControl(mouse)) {
      SetCaptured(input, true);
      clickBlocked_ = true;  // the click that takes the cursor is not a shot
    }
  }
  for (const auto& b : desktop.buttons) {
    bool held = input.GetKey(b.key);
    if (b.key == engine::KeyCode::Mouse0 && clickBlocked_) held = false;
    if (!held) continue;
    bool hasControl = false;
    for (TouchControl* c : controls_) {
      if (c->name() != b.button) continue;
      hasControl = true;
      // Marked apart from pressed_, so BeginFrame can undo a key hold without letting go of a
      // finger.
      if (c->activated) c->mouseHeld_ = true;
    }
    // A deactivated control still counts as having the name, so its key does nothing instead of
    // landing here.
    if (!hasControl) keyButtons_[b.button].first = true;
  }

  for (const auto& k : desktop.keyAxes) {
    float v = 0.0f;
    // Two keys for the same side count once, and opposite sides cancel to 0.
    if (input.GetKey(k.negative) || input.GetKey(k.altNegative)) v -= 1.0f;
    if (input.GetKey(k.positive) || input.GetKey(k.altPositive)) v += 1.0f;
    if (v != 0.0f && !AxisOwnedAndInactive(k.axis)) AddAxis(k.axis, v, true);
  }

  // Captured, the cursor stands still and only the input's motion tells how far the mouse went.
  bool look = lookCaptured || desktop.lookButton == engine::KeyCode::None || input.GetKey(desktop.lookButton);
  if (lookCaptured) mouseDelta = input.mouseDelta();
  if (look && (mouseDelta.x != 0.0f || mouseDelta.y != 0.0f)) {
    if (!AxisOwnedAndInactive(desktop.mouseAxisX))
      AddAxis(desktop.mouseAxisX, mouseDelta.x * desktop.mouseSensitivity, false);
    if (!AxisOwnedAndInactive(desktop.mouseAxisY))
      AddAxis(desktop.mouseAxisY, mouseDelta.y * desktop.mouseSensitivity, false);
  }
}

void TouchControls::ClaimNew(const engine::Touch& t) {
  TouchControl* c = nullptr;
  if (!(pointerBlocked && pointerBlocked(t.position))) c = ControlAt(t.position);
  // Recorded even when blocked or over nothing, so that it is not taken for a new touch next frame
  // and does not claim a control by sliding onto it.
  fingers_.push_back({t.fingerId, c, true});
  if (c) {
    c->finger_ = t.fingerId;
    DriveFinger(*c, t, true);
  }
}

// The order matters: last frame's values are cleared, touches are applied, then desktop input, and
// only then are axes summed and edges derived, so both sources are in the result.
void TouchControls::BeginFrame() {
  engine::InputState& input = engine::Input::State();
  for (auto& [name, a] : axes_) a = AxisValue{};
  for (TouchControl* c : controls_) {
    c->wasPressed_ = c->pressed_;
    c->padDelta_ = Vector2(0.0f);
    if (c->mouseHeld_) {
      // Held by a key last frame; the key decides again below.
      c->mouseHeld_ = false;
      // A finger on the same control keeps it pressed after the key is let go.
      if (c->finger_ < 0) c->pressed_ = false;
    }
  }

  for (auto& f : fingers_) f.seen = false;
  for (const engine::Touch& t : input.touches()) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == t.fingerId; });
    bool ended = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    if (it == fingers_.end()) {
      // A tap that began and ended within one frame still presses for that frame; the finger is
      // gone from the input next frame, which lets go.
      if (t.phase != engine::TouchPhase::Canceled) ClaimNew(t);
      continue;
    }
    it->seen = true;
    TouchControl* c = it->control;
    if (ended) {
      if (c) {
        // The last motion still counts for a pad.
        if (c->kind == ControlKind::Pad && (c->trackSlideOff || c->screenRect().Contains(t.position)))
          c->padDelta_ += t.deltaPosition * c->sensitivity;
        // Release clears the pad motion, so it is saved and put back for the summing loop below.
        Vector2 delta = c->padDelta_;
        c->Release();
        c->padDelta_ = delta;
      }
      it->control = nullptr;
      it->seen = false;  // forget it below
      continue;
    }
    if (c) DriveFinger(*c, t, false);
  }
  // Fingers that ended, or vanished without an end (focus lost), let go.
  std::erase_if(fingers_, [](const Finger& f) {
    // Fingers that ended had their control cleared above, so this releases only those that
    // vanished.
    if (!f.seen && f.control) f.control->Release();
    return !f.seen;
  });

  ApplyDesktop(input);

  for (TouchControl* c : controls_) {
    if (c->mouseHeld_) c->pressed_ = true;
    // Pads add their motion even when no longer pressed, which lets the motion of the final touch
    // event count.
    if (c->kind == ControlKind::Pad) {
      AddAxis(c->xAxis(), c->padDelta_.x, false);
      AddAxis(c->yAxis(), c->padDelta_.y, false);
    } else if (c->kind == ControlKind::Joystick && c->pressed_) {
      AddAxis(c->xAxis(), c->stick_.x, true);
      AddAxis(c->yAxis(), c->stick_.y, true);
    }
    // Edges compare only the start and end of the frame: a control let go by one finger and taken
    // by another in the same frame shows neither.
    c->down_ = c->pressed_ && !c->wasPressed_;
    c->up_ = !c->pressed_ && c->wasPressed_;
  }
}

void RegisterTouchComponents() { engine::ComponentRegistry::Instance().Register<TouchControl>("TouchControl"); }

}  // namespace kits::touch
