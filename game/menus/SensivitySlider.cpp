/*
 * Ties the slider, its label and the stored look sensitivity together. Enabling loads the stored
 * value into the slider quietly; after that a slider change goes out as an event, into the label
 * and into the archive. The lower limit applies to the event alone.
 */
#include "game/menus/SensivitySlider.h"

#include <algorithm>
#include <cstdio>

#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/persistence/ArchiveData.h"

namespace game {

std::string SensivitySlider::Label(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value) * 100.0);
  std::string text = buffer;
  // "20.00" -> "20", "55.50" -> "55.5"
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The point stops the zero trimming above, so 100.00 ends as 100 and not as 1.
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A tiny negative value prints as -0.00, which the trimming leaves as -0.
  if (text == "-0") text = "0";
  return "X" + text;
}

void SensivitySlider::Awake() {
  if (!_sliderSensivity) _sliderSensivity = gameObject()->GetComponent<engine::ui::Slider>();
  if (!_textSensitivity) _textSensitivity = GameUtility::FindDeepChild<engine::ui::Text>(transform(), "Text_SetValue");
  if (_sliderSensivity) _sliderSensivity->onValueChanged.AddListener([this](float v) { OnValueChanged(v); });
}

void SensivitySlider::OnEnable() {
  const float stored = ArchiveData::Instance().GetSensivityValue();
  // With a notification, merely opening the window would send the event and write the archive.
  if (_sliderSensivity) _sliderSensivity->SetValueWithoutNotify(stored);
  if (_textSensitivity) _textSensitivity->SetText(Label(_sliderSensivity ? _sliderSensivity->value() : stored));
}

void SensivitySlider::OnValueChanged(float value) {
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnSensitivityValueChanged,
                                                                        std::max(value, kLeastSensitivity));
  if (_textSensitivity) _textSensitivity->SetText(Label(value));
  ArchiveData::Instance().SetSensivityValue(value);
}

void SensivitySlider::Serialize(Archive& ar) {
  ar.Field("_sliderSensivity", _sliderSensivity);
  ar.Field("_textSensitivity", _textSensitivity);
}

}  // namespace game
