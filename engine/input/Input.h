#pragma once
// Player input as game code reads it: keys, the mouse, touch fingers. The platform layer (or a
// test, a bot, the automation driver) feeds events; the engine turns them into per-frame state.
// Screen coordinates are pixels with the origin at the bottom-left, y up.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

enum class KeyCode : int {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Mouse0,
  Mouse1,
  Mouse2,  ///< left, right, middle button
  Count
};

/// "Escape", "A", "Space", "Mouse0"...; None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       ///< [px]
  Vector2 deltaPosition;  ///< movement since the last frame [px]
  TouchPhase phase = TouchPhase::Began;
};

/// The engine service behind the Input facade. Events queue up and apply at the start of a frame.
class InputState : public EngineSystem {
 public:
  // Feeding (any time; applied at the next frame start).
  void KeyEvent(KeyCode key, bool down);
  /// The cursor is at `position`; the change since the last known position adds to mouseDelta.
  void MouseMove(Vector2 position);
  /// The mouse moved by `delta` [px, y up] while its position stands still (a captured cursor).
  void MouseMotion(Vector2 delta);
  void MouseWheel(float delta);
  void FingerEvent(int fingerId, Vector2 position, TouchPhase phase);
  void TextInput(const std::string& utf8);
  /// Forgets held keys and fingers (focus lost).
  void ReleaseAll();

  // Cursor capture: the cursor hidden and held in the window, the mouse reporting motion only,
  // so a look never stops at the window edge. Any layer may ask; the platform grants it while its
  // window has focus (dropped on focus loss, taken again on focus gain if still asked for). A
  // headless run only records the request.
  void RequestCursorCapture(bool capture) { captureRequested_ = capture; }
  bool cursorCaptureRequested() const { return captureRequested_; }
  /// Platform feed: whether the cursor is really captured now (applied at the next frame start).
  void CursorCaptureEvent(bool captured);

  // Reading (what this frame sees).
  bool GetKey(KeyCode k) const { return held_[Index(k)]; }
  bool GetKeyDown(KeyCode k) const { return pressed_[Index(k)]; }
  bool GetKeyUp(KeyCode k) const { return released_[Index(k)]; }
  Vector2 mousePosition() const { return mouse_; }
  /// How far the mouse moved this frame [px, y up], captured or not.
  Vector2 mouseDelta() const { return mouseDelta_; }
  /// The platform holds the cursor captured (never in a headless run).
  bool cursorCaptured() const { return captured_; }
  float mouseScrollDelta() const { return wheel_; }
  const std::vector<Touch>& touches() const { return touches_; }
  const std::string& inputString() const { return text_; }

  /// Applies queued events; called once per frame before anything reads input.
  void BeginFrame();

 private:
  static size_t Index(KeyCode k) {
    auto i = static_cast<size_t>(k);
    return i < static_cast<size_t>(KeyCode::Count) ? i : 0;
  }
  struct Event {
    enum Kind { Key, Move, Motion, Wheel, Finger, Text, Capture } kind;
    KeyCode key = KeyCode::None;
    bool down = false;
    Vector2 position{0};
    float amount = 0;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    std::string text;
  };
  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
  std::array<bool, kKeys> held_{}, pressed_{}, released_{};
  Vector2 mouse_{0};
  Vector2 mouseDelta_{0};
  bool mouseKnown_ = false;  ///< a position has arrived, so the next one is a motion
  bool captureRequested_ = false, captured_ = false;
  float wheel_ = 0;
  std::vector<Touch> touches_;
  std::string text_;
  std::vector<Event> queue_;
  std::vector<Event> applying_;
};

/// Static access for game code.
class Input {
 public:
  static bool GetKey(KeyCode k) { return State().GetKey(k); }
  static bool GetKeyDown(KeyCode k) { return State().GetKeyDown(k); }
  static bool GetKeyUp(KeyCode k) { return State().GetKeyUp(k); }
  static bool GetMouseButton(int b) { return State().GetKey(MouseKey(b)); }
  static bool GetMouseButtonDown(int b) { return State().GetKeyDown(MouseKey(b)); }
  static bool GetMouseButtonUp(int b) { return State().GetKeyUp(MouseKey(b)); }
  static Vector2 mousePosition() { return State().mousePosition(); }
  static Vector2 mouseDelta() { return State().mouseDelta(); }
  static int touchCount() { return static_cast<int>(State().touches().size()); }
  static Touch GetTouch(int i) {
    const auto& t = State().touches();
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
  }
  static InputState& State();

 private:
  static KeyCode MouseKey(int b) { return b == 1 ? KeyCode::Mouse1 : b == 2 ? KeyCode::Mouse2 : KeyCode::Mouse0; }
};

}  // namespace engine
