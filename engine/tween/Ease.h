#pragma once
// Easing curves: map normalised time [0, 1] to progress. Every curve returns exactly 0 at t <= 0 and
// 1 at t >= 1; Back and Elastic overshoot in between. Numeric values are stable (content stores them).
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : int {
  Unset = 0,  ///< means the default (OutQuad) wherever an ease is read
  Linear = 1,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Progress for normalised time `t`; Unset evaluates as the default ease; values outside the enum as Linear.
float EaseEvaluate(Ease ease, float t);
/// "OutBack" -> Ease::OutBack (case-sensitive, as the enum is spelt); nullopt for unknown names.
std::optional<Ease> ParseEase(std::string_view name);
/// The enum spelling, or "Linear" for values outside the enum.
const char* EaseName(Ease ease);

}  // namespace engine
