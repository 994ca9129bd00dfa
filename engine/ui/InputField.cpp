/*
 * Keeps a one-line text field's value, focus and display in step. Typed characters go from
 * `ProcessKeys` through `AppendText` into `Set`, where code and loading also enter, so one place
 * cleans, filters and cuts the text. `ActivateInputField` opens an edit and remembers the text at
 * that moment; `End` closes it, whether the cause is a key, a lost selection or a disabled
 * component. `Refresh` pushes the state to the text and placeholder graphics.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/detail/EnumField.h"

namespace engine::ui {

InputField::InputField() : onValueChanged("InputField.onValueChanged", this), onEndEdit("InputField.onEndEdit", this) {}

// `current` is the text built so far, not the whole input, so the answer depends on position: a
// minus passes only as the first character, and a point only while none has been taken.
bool InputField::Accepts(char32_t cp, const std::string& current) const {
  switch (contentType) {
    case ContentType::IntegerNumber: return (cp >= U'0' && cp <= U'9') || (cp == U'-' && current.empty());
    case ContentType::DecimalNumber:
      return (cp >= U'0' && cp <= U'9') || (cp == U'-' && current.empty()) ||
             (cp == U'.' && current.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
      return (cp >= U'0' && cp <= U'9') || (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
    default: return true;
  }
}

void InputField::Set(std::string_view text, bool notify) {
  // One line of printable text, no invalid bytes, within the limit.
  std::string clean = utf8::Sanitize(text);
  // Filtering comes before the cut so that rejected characters do not use up the limit. With
  // IntegerNumber and a limit of 3, "1a2b3" becomes "123"; cutting first would leave "12".
  if (contentType != ContentType::Standard && contentType != ContentType::Password) {
    std::string filtered;
    for (char32_t cp : utf8::Decode(clean))
      if (Accepts(cp, filtered)) utf8::Append(filtered, cp);
    clean = std::move(filtered);
  }
  if (characterLimit_ > 0) clean = utf8::Truncate(clean, static_cast<size_t>(characterLimit_));
  if (clean == text_) {
    Refresh();
    return;
  }
  // The new text is stored and shown before the event fires, so a listener that reads `text()`
  // gets the new value.
  text_ = std::move(clean);
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(limit, 0);
  // Passing `text_` to `Set` is fine because `Set` works on its own copy before assigning to
  // `text_`.
  if (characterLimit_ > 0 && utf8::Length(text_) > static_cast<size_t>(characterLimit_)) Set(text_, true);
}

size_t InputField::AppendText(std::string_view utf8text) {
  if (!focused_ || readOnly) return 0;
  std::string next = text_;
  size_t length = utf8::Length(next), taken = 0;
  for (char32_t cp : utf8::Decode(utf8::Sanitize(utf8text))) {
    if (cp == 0xFFFD) continue;
    // A full field stops the loop, while a rejected character is only skipped. With a limit of 5
    // and "abc" present, "xyz" adds "xy" and returns 2.
    if (characterLimit_ > 0 && length >= static_cast<size_t>(characterLimit_)) break;
    if (!Accepts(cp, next)) continue;
    utf8::Append(next, cp);
    ++length;
    ++taken;
  }
  if (taken) Set(next, true);
  return taken;
}

void InputField::ProcessKeys(InputState& input) {
  if (!focused_) return;
  if (input.GetKeyDown(KeyCode::Escape)) {
    End(true);
    return;
  }
  // Typed text first, then the editing keys of the same frame.
  const std::string& typed = input.inputString();
  std::string chunk;
  for (char ch : typed) {
    // Pending characters are flushed before the deletion, so order within a frame holds: on an
    // empty field "ab\bc" ends as "ac".
    if (ch == '\b') {
      AppendText(chunk);
      chunk.clear();
      std::string next = text_;
      if (!readOnly && utf8::PopBack(next)) Set(next, true);
    } else if (ch == '\n' || ch == '\r') {
      // Whatever follows the line break in this frame's input is dropped, since the edit is over.
      AppendText(chunk);
      End(false);
      return;
    } else {
      chunk += ch;
    }
  }
  AppendText(chunk);
  if (input.GetKeyDown(KeyCode::Backspace) && !readOnly) {
    std::string next = text_;
    if (utf8::PopBack(next)) Set(next, true);
  }
  if (input.GetKeyDown(KeyCode::Return)) End(false);
}

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  // Set before the selection changes, so a nested call to this method returns at the first check.
  focused_ = true;
  original_ = text_;
  blink_ = 0;
  UISystem::Get().SetFocusedInput(this);
  if (UISystem::Get().events().currentSelectedGameObject() != gameObject())
    UISystem::Get().events().SetSelectedGameObject(gameObject());
  Refresh();
}

void InputField::DeactivateInputField() { End(false); }

void InputField::End(bool restore) {
  if (!focused_) return;
  // Cleared first, so a nested `End`, from a listener or from `OnDeselect`, returns at once and
  // `onEndEdit` fires once per edit.
  focused_ = false;
  if (restore) Set(original_, true);
  if (UISystem* ui = UISystem::TryGet()) {
    if (ui->focusedInput() == this) ui->SetFocusedInput(nullptr);
    if (ui->events().currentSelectedGameObject() == gameObject()) ui->events().SetSelectedGameObject(nullptr);
  }
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != 0 || !IsInteractable()) return;
  ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {}

// Being selected does not start an edit; `ActivateInputField` does, and it selects the object
// itself.
void InputField::OnSelect() {}

void InputField::OnDeselect() { End(false); }

void InputField::Refresh() {
  if (Text* t = textComponent.get()) {
    if (contentType == ContentType::Password)
      t->SetText(std::string(utf8::Length(text_), '*'));
    else
      t->SetText(text_);
    // The caret shows for the first half of each second, and `blink_` restarts at 0 on focus, so
    // it is visible at once.
    t->showCaret = focused_ && std::fmod(blink_, 1.0f) < 0.5f;
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Update() {
  if (!focused_) return;
  blink_ += Time::unscaledDeltaTime();
  if (Text* t = textComponent.get()) t->showCaret = std::fmod(blink_, 1.0f) < 0.5f;
}

void InputField::Awake() {
  Selectable::Awake();
  Refresh();
}

void InputField::OnEnable() { Refresh(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  End(false);
}

void InputField::Serialize(Archive& ar) {
  Selectable::Serialize(ar);
  static constexpr std::array<const char*, 5> kTypes = {"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric",
                                                        "Password"};
  ar.Field("textComponent", textComponent);
  ar.Field("placeholder", placeholder);
  detail::EnumField(ar, "contentType", contentType, kTypes);
  ar.Field("readOnly", readOnly);
  ar.Field("characterLimit", characterLimit_);
  std::string text = text_;
  ar.Field("text", text);
  // The content type and limit are read before this point, so the loaded text is filtered and cut
  // by the loaded rules, without raising `onValueChanged`.
  if (ar.IsReading()) {
    if (characterLimit_ < 0)
      throw SerializeError(ar.where() + ".characterLimit: expected 0 (no limit) or more, got " +
                           std::to_string(characterLimit_));
    text_.clear();
    Set(text, false);
  }
}

}  // namespace engine::ui
