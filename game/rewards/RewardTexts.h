#pragma once
// The daily rewards' messages in the player's language (terms of Localization/Rewards.json).
#include <string>

namespace game {

struct RewardTexts {
  static constexpr const char* kGoldShortageTerm = "Gold shortage!!";
  static constexpr const char* kNoFillTerm = "No Fill";

  /// Not enough gold for an uncommon spin.
  static std::string GoldShortage();
  /// No rewarded video to watch.
  static std::string NoFill();
  /// Shows `text` as the two-second toast.
  static void Toast(const std::string& text);
};

}  // namespace game
