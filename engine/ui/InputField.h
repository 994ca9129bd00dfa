#pragma once
// A one-line text input. A press focuses it; typed text (InputState::inputString) goes in while it
// has focus, Backspace removes a character, Return ends the edit, Escape ends it and restores the
// text it had when focused. A press elsewhere ends the edit too. The character limit counts
// characters, not bytes; text set from code is cut to the limit as well.
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class InputState;
}

namespace engine::ui {

enum class ContentType : int {
  Standard = 0,
  IntegerNumber = 1,  ///< digits, with a leading minus
  DecimalNumber = 2,  ///< digits, one point, a leading minus
  Alphanumeric = 3,   ///< ASCII letters and digits
  Password = 4,       ///< anything, shown as asterisks
};

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
 public:
  InputField();
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  Ref<Text> textComponent;   ///< shows the text
  Ref<Graphic> placeholder;  ///< shown while the text is empty
  ContentType contentType = ContentType::Standard;
  bool readOnly = false;

  const std::string& text() const { return text_; }
  /// Sets the text (cleaned, cut to the limit); onValueChanged when it changed.
  void SetText(std::string_view text) { Set(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
  int characterLimit() const { return characterLimit_; }
  /// 0: no limit. Cuts the current text when it is longer.
  void SetCharacterLimit(int limit);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  /// Feeds typed text as if from the keyboard (only while focused). Returns the characters taken.
  size_t AppendText(std::string_view utf8);
  /// One frame of keyboard input while focused (the UISystem calls it).
  void ProcessKeys(InputState& input);

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Serialize(Archive& ar) override;

 private:
  void Set(std::string_view text, bool notify);
  bool Accepts(char32_t cp, const std::string& current) const;
  void Refresh();
  void End(bool restore);

  std::string text_;
  std::string original_;
  int characterLimit_ = 0;
  bool focused_ = false;
  float blink_ = 0;
};

}  // namespace engine::ui
