/*
 * Maps enum values to the spelling of their enumerators. The switches have no default, which lets
 * a compiler warn when a new enumerator is not handled; a value cast from an unlisted integer
 * drops out of the switch to the final return. The views point at literals, so they stay valid for
 * the whole run.
 */
#include "game/core/GameEnums.h"

namespace game {

std::string_view ToString(HitEffect value) {
  switch (value) {
    case HitEffect::Effect_Blood: return "Effect_Blood";
    case HitEffect::Effect_Wood: return "Effect_Wood";
    case HitEffect::Effect_Iron: return "Effect_Iron";
    case HitEffect::Effect_Ground: return "Effect_Ground";
    case HitEffect::Effect_IceWall: return "Effect_IceWall";
  }
  return "";
}

std::string_view ToString(SignInGiftType value) {
  switch (value) {
    case SignInGiftType::Coin: return "Coin";
    case SignInGiftType::Grenade: return "Grenade";
    case SignInGiftType::MedicalBag: return "MedicalBag";
    case SignInGiftType::Gun: return "Gun";
  }
  return "";
}

std::string_view ToString(GameLanguage value) {
  switch (value) {
    case GameLanguage::English: return "English";
    case GameLanguage::ChineseSimplified: return "ChineseSimplified";
    case GameLanguage::ChineseTraditional: return "ChineseTraditional";
    case GameLanguage::Japanese: return "Japanese";
    case GameLanguage::Portuguese: return "Portuguese";
  }
  return "";
}

}  // namespace game
