#pragma once
// On-screen touch controls addressed by name: buttons ("Attack", "Reload", "Jump"), drag pads
// ("LookPad" -> "Mouse X"/"Mouse Y" deltas) and sticks ("MoveStick" -> "Horizontal"/"Vertical").
//
//   auto& touch = kits::touch::TouchControls::Get();
//   float yaw = touch.GetAxis("Mouse X");
//   if (touch.GetButtonDown("Reload")) ...
//   touch.SetActive("Attack", false);          // the control stops reacting and reads as released
//   touch.SetTrackSlideOff("LookPad", true);   // a finger that slides off keeps driving it
//
// A control is a TouchControl component on a scene object (its name is the object's unless
// `controlName` says otherwise) with a screen rectangle anchored to the screen edges. The
// TouchControls service resolves fingers once per frame, right after the engine's input state,
// so every reader sees the same values for the whole frame.
//
// Fingers are tracked by id. A finger belongs to the control it went down on (the highest
// `priority`, then the smallest rectangle, wins where controls overlap) and to no other: sliding
// onto another control does nothing. When it slides off its own control, a button is released and
// a pad stops, unless the control tracks slide-off; a stick always keeps its finger.
//
// Desktop: the mouse and keyboard drive the same names (see DesktopBindings): WASD/arrows ->
// Horizontal/Vertical, mouse motion while the right button is held -> Mouse X/Y, left button ->
// "Attack", R -> "Reload", Space -> "Jump", G -> "Grenade", Q -> "ChangeWeapon", H -> "Cure". Keys
// and the mouse go through the control of the same name (or the control that owns the axis) when
// there is one, so a deactivated control ignores them too.
//
// While a look pad (a pad driving the mouse axes) is active, a left click in the view (not on
// another control, not blocked) captures the cursor instead of firing: then every mouse motion
// looks, at the same rate per pixel as a right-button drag, and the left button fires. Escape,
// focus loss (application pause), a time scale of 0 and the look pad going inactive give the
// cursor back, so menus and windows can be clicked.
//
// The kit draws nothing: Views() reports each control's rectangle and state for whatever draws it.
// Screen coordinates are pixels from the bottom-left, y up, as engine input gives them.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace kits::touch {

enum class ControlKind { Button, Pad, Joystick };

/// A pixel rectangle: min/max corners, bottom-left origin.
struct ScreenRect {
  engine::Vector2 min{0.0f}, max{0.0f};
  bool Contains(engine::Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  engine::Vector2 center() const { return (min + max) * 0.5f; }
  engine::Vector2 size() const { return max - min; }
};

/// One on-screen control. Fields are data ("TouchControl" in templates and scenes).
class TouchControl : public engine::Component {
 public:
  std::string controlName;                 ///< "" = the object's name
  ControlKind kind = ControlKind::Button;  ///< serialised as "Button", "Pad" or "Joystick"
  /// The rectangle: anchors are fractions of the screen (0..1), offsets are pixels added to the
  /// anchored corners, as a UI rect's. Default: nothing (set it).
  engine::Vector2 anchorMin{0.0f}, anchorMax{0.0f};
  engine::Vector2 offsetMin{0.0f}, offsetMax{0.0f};
  std::string axisX;           ///< Pad default "Mouse X", Joystick default "Horizontal"; unused by buttons
  std::string axisY;           ///< Pad default "Mouse Y", Joystick default "Vertical"
  float sensitivity = 0.1f;    ///< Pad: axis units per pixel of finger motion. [Limit: >= 0]
  float deadZone = 0.1f;       ///< Joystick: fraction of the radius that reads as 0. [Limit: 0..0.95]
  float radius = 0.0f;         ///< Joystick: full deflection [px]; 0 = half the rectangle's smaller side
  bool trackSlideOff = false;  ///< A finger that slides off keeps driving the control (buttons, pads)
  bool activated = true;       ///< Deactivated controls ignore fingers and keys and read as released
  int priority = 0;            ///< Wins over lower priorities where rectangles overlap

  /// The name the control answers to.
  const std::string& name() const;
  /// The axes it drives: axisX/axisY, or the kind's defaults when empty ("" for buttons).
  const std::string& xAxis() const;
  const std::string& yAxis() const;
  /// The rectangle on the current screen.
  ScreenRect screenRect() const;
  /// Held (buttons), touched (pads, sticks).
  bool pressed() const { return pressed_; }
  /// Joystick deflection after the dead zone, each axis -1..1, length <= 1. Zero when released.
  engine::Vector2 stickValue() const { return stick_; }
  /// Pad motion this frame in axis units (pixels x sensitivity).
  engine::Vector2 padDelta() const { return padDelta_; }
  int fingerId() const { return finger_; }  ///< -1 when no finger holds it

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  friend class TouchControls;
  void Release();
  bool pressed_ = false;
  bool wasPressed_ = false;  ///< pressed at the end of the previous frame (for Down/Up)
  bool down_ = false, up_ = false;
  engine::Vector2 stick_{0.0f};
  engine::Vector2 padDelta_{0.0f};
  int finger_ = -1;
  bool mouseHeld_ = false;  ///< held by a desktop key or mouse button this frame
};

/// What the mouse and keyboard drive on a desktop: engine KeyCodes onto control and axis names.
struct DesktopBindings {
  bool enabled = true;
  struct ButtonKey {
    engine::KeyCode key;
    std::string button;
  };
  std::vector<ButtonKey> buttons = {{engine::KeyCode::Mouse0, "Attack"},  {engine::KeyCode::R, "Reload"},
                                    {engine::KeyCode::Space, "Jump"},     {engine::KeyCode::G, "Grenade"},
                                    {engine::KeyCode::Q, "ChangeWeapon"}, {engine::KeyCode::H, "Cure"},
                                    {engine::KeyCode::Z, "Zoom"}};
  struct AxisKeys {
    std::string axis;
    engine::KeyCode negative, positive, altNegative, altPositive;
  };
  std::vector<AxisKeys> keyAxes = {
      {"Horizontal", engine::KeyCode::A, engine::KeyCode::D, engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow},
      {"Vertical", engine::KeyCode::S, engine::KeyCode::W, engine::KeyCode::DownArrow, engine::KeyCode::UpArrow}};
  std::string mouseAxisX = "Mouse X", mouseAxisY = "Mouse Y";
  engine::KeyCode lookButton = engine::KeyCode::Mouse1;  ///< held for mouse look; None = always look
  float mouseSensitivity = 0.1f;                         ///< axis units per pixel of mouse motion
  bool captureCursor = true;                             ///< a click in the view captures the cursor
  engine::KeyCode releaseKey = engine::KeyCode::Escape;  ///< gives a captured cursor back
};

/// One control's state for drawing.
struct ControlView {
  std::string name;
  ControlKind kind;
  ScreenRect rect;
  bool activated;
  bool pressed;
  engine::Vector2 stick;  ///< joystick deflection, -1..1
};

/// The engine service that owns the per-frame touch state. One per engine.
class TouchControls : public engine::EngineSystem {
 public:
  TouchControls();
  /// The current engine's service (made on first use).
  static TouchControls& Get();

  /// This frame's value: pads and the mouse add motion, sticks and keys add -1..1 (clamped). 0 for
  /// an axis nobody drives.
  float GetAxis(std::string_view axis) const;
  /// Held this frame: a finger on the control or a bound key.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;  ///< went down this frame
  bool GetButtonUp(std::string_view name) const;    ///< was released this frame

  /// Activates or deactivates every control of that name; false (and a warning) when none exists.
  bool SetActive(std::string_view name, bool active);
  bool IsActive(std::string_view name) const;
  /// Sets trackSlideOff on every control of that name; false (and a warning) when none exists.
  bool SetTrackSlideOff(std::string_view name, bool track);
  /// The first enabled control with that name, or nullptr.
  TouchControl* Find(std::string_view name) const;
  std::vector<ControlView> Views() const;

  /// The desktop cursor is captured for mouse look (asked of engine input; a headless run only
  /// records the request).
  bool cursorCaptured() const { return captured_; }

  DesktopBindings desktop;
  /// When set and true for a point, a finger or left click going down there is left to someone
  /// else (a HUD button drawn over the controls). Checked only when a finger or button goes down.
  std::function<bool(engine::Vector2 screenPoint)> pointerBlocked;

  void BeginFrame() override;

  // TouchControl hooks.
  void Register(TouchControl* control);
  void Unregister(TouchControl* control);

 private:
  struct Finger {
    int id;
    TouchControl* control;  ///< nullptr: spent (its control let go), ignored until lifted
    bool seen;
  };
  void ClaimNew(const engine::Touch& t);
  TouchControl* ControlAt(engine::Vector2 p) const;
  void DriveFinger(TouchControl& c, const engine::Touch& t, bool began);
  void ApplyDesktop(engine::InputState& input);
  bool AxisOwnedAndInactive(std::string_view axis) const;
  bool IsLookPad(const TouchControl& c) const;
  bool LookPadActive() const;
  bool OverOtherControl(engine::Vector2 p) const;  ///< on an active control that is not a look pad
  void SetCaptured(engine::InputState& input, bool captured);
  void AddAxis(const std::string& axis, float value, bool unit);

  std::vector<TouchControl*> controls_;
  std::vector<Finger> fingers_;
  struct AxisValue {
    float value = 0.0f;
    bool unit = false;  ///< clamp to -1..1 (sticks, keys)
  };
  /// Heterogeneous lookup, so reading an axis by a string_view allocates nothing.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class V>
  using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
  /// Entries are zeroed each frame, never erased, so a steady frame allocates nothing.
  NameMap<AxisValue> axes_;
  /// Virtual buttons from keys with no control of that name: held now, held last frame.
  NameMap<std::pair<bool, bool>> keyButtons_;
  engine::Vector2 lastMouse_{0.0f};
  bool mouseKnown_ = false;
  bool clickBlocked_ = false;  ///< the left button went down over a blocked point, or to capture
  bool captured_ = false;
};

/// Registers TouchControl for templates and scenes.
void RegisterTouchComponents();

}  // namespace kits::touch
