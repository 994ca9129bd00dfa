/*
 * Looks up the reward messages by term at each call, so a changed language takes effect at the
 * next message, and shows text through GameUtility, falling back to a logged warning without one.
 */
#include "game/rewards/RewardTexts.h"

#include "game/core/GameUtility.h"
#include "kits/localization/LocalizationManager.h"

namespace game {

namespace {
std::string Translate(const char* term) { return kits::loc::LocalizationManager::Instance().GetTranslation(term); }
}  // namespace

std::string RewardTexts::GoldShortage() { return Translate(kGoldShortageTerm); }

std::string RewardTexts::NoFill() { return Translate(kNoFillTerm); }

void RewardTexts::Toast(const std::string& text) {
  if (GameUtility* utility = GameUtility::GetInstance())
    utility->CreateDoMoveTips(text);
  else
    Debug::LogWarning("RewardTexts: no GameUtility to show \"" + text + "\"");
}

}  // namespace game
