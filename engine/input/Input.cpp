/*
 * Turns raw key, mouse, touch and text events into input state that stays fixed for a whole frame.
 * The feeding methods only append to queue_, and BeginFrame replays the queue in arrival order
 * into the arrays and fields that the getters read. Per-frame results such as presses, releases,
 * wheel, motion and text are cleared before the replay, while held keys, the mouse position and
 * live fingers carry over. BeginFrame therefore has to run before game code reads input, or that
 * code sees the previous frame. Names for KeyCode values come from one table used in both
 * directions.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by the numeric value of KeyCode, so the order here must follow the enum exactly.
const char* const kNames[] = {"None",        "A",
                              "B",           "C",
                              "D",           "E",
                              "F",           "G",
                              "H",           "I",
                              "J",           "K",
                              "L",           "M",
                              "N",           "O",
                              "P",           "Q",
                              "R",           "S",
                              "T",           "U",
                              "V",           "W",
                              "X",           "Y",
                              "Z",           "Alpha0",
                              "Alpha1",      "Alpha2",
                              "Alpha3",      "Alpha4",
                              "Alpha5",      "Alpha6",
                              "Alpha7",      "Alpha8",
                              "Alpha9",      "Space",
                              "Return",      "Escape",
                              "Backspace",   "Tab",
                              "LeftShift",   "RightShift",
                              "LeftControl", "RightControl",
                              "LeftAlt",     "UpArrow",
                              "DownArrow",   "LeftArrow",
                              "RightArrow",  "F1",
                              "F2",          "F3",
                              "F4",          "F5",
                              "F6",          "F7",
                              "F8",          "F9",
                              "F10",         "F11",
                              "F12",         "Mouse0",
                              "Mouse1",      "Mouse2"};
// Catches a key added to the enum without a name; it compares the counts only, so two swapped
// names would still compile.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(KeyCode::Count));
}  // namespace

// Exact, case-sensitive match: "Space" is found, "space" gives None.
KeyCode KeyCodeFromName(std::string_view name) {
  for (size_t i = 1; i < static_cast<size_t>(KeyCode::Count); ++i)
    if (name == kNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

const char* KeyCodeName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  // A negative value turns into a huge size_t, so this one comparison covers both ends of the
  // range.
  return i < static_cast<size_t>(KeyCode::Count) ? kNames[i] : "None";
}

void InputState::KeyEvent(KeyCode key, bool down) { queue_.push_back({Event::Key, key, down}); }
void InputState::MouseMove(Vector2 p) {
  Event e{Event::Move};
  e.position = p;
  queue_.push_back(e);
}
void InputState::MouseMotion(Vector2 d) {
  Event e{Event::Motion};
  e.position = d;
  queue_.push_back(e);
}
void InputState::CursorCaptureEvent(bool captured) {
  Event e{Event::Capture};
  e.down = captured;
  queue_.push_back(e);
}
void InputState::MouseWheel(float d) {
  Event e{Event::Wheel};
  e.amount = d;
  queue_.push_back(e);
}
void InputState::FingerEvent(int id, Vector2 p, TouchPhase phase) {
  Event e{Event::Finger};
  e.finger = id;
  e.position = p;
  e.phase = phase;
  queue_.push_back(e);
}
void InputState::TextInput(const std::string& utf8) {
  Event e{Event::Text};
  e.text = utf8;
  queue_.push_back(e);
}

// Goes through the queue instead of clearing held_, so the next frame still reports GetKeyUp for
// each held key and Canceled for each live finger.
void InputState::ReleaseAll() {
  for (size_t i = 0; i < kKeys; ++i)
    if (held_[i]) queue_.push_back({Event::Key, static_cast<KeyCode>(i), false});
  // FingerEvent appends to queue_, not to touches_, so the vector does not change under this loop.
  for (auto& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      FingerEvent(t.fingerId, t.position, TouchPhase::Canceled);
}

void InputState::BeginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  wheel_ = 0;
  mouseDelta_ = Vector2(0);
  text_.clear();
  // Fingers that ended last frame are gone; the rest are stationary until they move.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0);
  }
  // Swap into a kept buffer so steady play does not allocate per frame.
  applying_.clear();
  applying_.swap(queue_);
  for (auto& e : applying_) {
    switch (e.kind) {
      case Event::Key: {
        size_t i = Index(e.key);
        // Index maps None and out-of-range codes to 0, so slot 0 never becomes held.
        if (i == 0) break;
        // Only a change of state counts, so auto-repeat downs do not press again. A down and an up
        // within one frame set both pressed_ and released_, and a quick tap is not lost.
        if (e.down && !held_[i]) pressed_[i] = true;
        if (!e.down && held_[i]) released_[i] = true;
        held_[i] = e.down;
        break;
      }
      case Event::Move:
        // The first position has nothing to be compared with: (400, 300) gives no motion, and
        // (410, 300) after it gives (10, 0).
        if (mouseKnown_) mouseDelta_ += e.position - mouse_;
        mouse_ = e.position;
        mouseKnown_ = true;
        break;
      case Event::Motion: mouseDelta_ += e.position; break;
      case Event::Capture: captured_ = e.down; break;
      case Event::Wheel: wheel_ += e.amount; break;
      case Event::Text: text_ += e.text; break;
      case Event::Finger: {
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        if (it == touches_.end()) {
          // An end for a finger that is not tracked must not create a touch.
          if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) break;
          touches_.push_back({e.finger, e.position, Vector2(0), TouchPhase::Began});
          break;
        }
        // Adds up over the frame: x going 10, 14, 20 gives 4 + 6 = 10.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // Began survives moves in the same frame so that readers see the finger land; an end or
        // cancel replaces it.
        if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
          it->phase = e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
        break;
      }
    }
  }
}

InputState& Input::State() {
  Engine& e = Engine::Current();
  return e.Service<InputState>();
}

}  // namespace engine
