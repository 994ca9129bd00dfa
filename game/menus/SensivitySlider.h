#pragma once
// The look-sensitivity slider of the settings window: shows "X" and the value x 100, stores the
// value as the player set it, and tells the mission's look control, which never goes below 0.05.
#include "engine/core/Serialize.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"

namespace game {

class SensivitySlider : public MonoBehaviour {
 public:
  Ref<engine::ui::Slider> _sliderSensivity;  ///< the slider on this object (range in the layout)
  Ref<engine::ui::Text> _textSensitivity;    ///< child "Text_SetValue"

  /// The label for a value: "X" + v x 100 as a decimal number (0.2 -> "X20", 0.555 -> "X55.5").
  static std::string Label(float value);

  void Awake() override;
  void OnEnable() override;
  void Serialize(Archive& ar) override;

  static constexpr float kLeastSensitivity = 0.05f;

 private:
  void OnValueChanged(float value);
};

}  // namespace game
