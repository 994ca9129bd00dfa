/*
 * Holds the text tables in one process-wide object and picks the wording for a language. A tip
 * request without a language asks the installed source first, then draws a random tip and passes
 * it through the same selection as weapon descriptions.
 */
#include "game/core/GameConst.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace game {

namespace {

// Built on first use, so a source can be installed before this file's other statics matter.
std::function<GameLanguage()>& LanguageSource() {
  static std::function<GameLanguage()> source;
  return source;
}

// Works for both message types because their language fields share the same names.
template <class M>
std::string PickLanguage(const M& m, GameLanguage language) {
  switch (language) {
    case GameLanguage::ChineseSimplified: return m.chinese_Des;
    case GameLanguage::ChineseTraditional: return m.chinese_Des_Tra;
    case GameLanguage::Japanese: return m.japanese_Des;
    case GameLanguage::Portuguese: return m.portuguese_Des;
    default: return m.english_Des;
  }
}

}  // namespace

GameConst& GameConst::GetInstance() {
  static GameConst* instance = new GameConst();  // never freed: read during shutdown too
  return *instance;
}

void GameConst::AddWeaponMessageDeci(const WeaponMessage& wm) { weaponMessageDeci.try_emplace(wm.weaponName, wm); }

void GameConst::AddTipsMessage(const TipsMessage& tip) {
  if (std::find(listTips.begin(), listTips.end(), tip) == listTips.end()) listTips.push_back(tip);
}

std::string GameConst::GetTipMessage() const { return GetTipMessage(CurrentLanguage()); }

std::string GameConst::GetTipMessage(GameLanguage language) const {
  if (listTips.empty()) return "";
  // One stream serves both overloads and advances with each tip drawn.
  static engine::Random random = engine::Random::Stream("GameConst.tips");
  return TextFor(listTips[random.Index(static_cast<uint32_t>(listTips.size()))], language);
}

void GameConst::SetLanguageSource(std::function<GameLanguage()> source) { LanguageSource() = std::move(source); }

GameLanguage GameConst::CurrentLanguage() {
  const auto& source = LanguageSource();
  // Calling an empty std::function would throw, hence the test.
  return source ? source() : GameLanguage::English;
}

std::string TextFor(const TipsMessage& tip, GameLanguage language) { return PickLanguage(tip, language); }
std::string TextFor(const WeaponMessage& message, GameLanguage language) { return PickLanguage(message, language); }

}  // namespace game
