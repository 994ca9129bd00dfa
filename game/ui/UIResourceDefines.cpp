/*
 * Translates window types to layout paths and to and from their names, using one table indexed by
 * the enum value and one map keyed by type; a failed lookup gives an empty result or false.
 */
#include "game/ui/UIResourceDefines.h"

#include <array>

namespace game {

namespace {
// The position is the enum value, so the order must match UIType and a new type needs its name at
// the same index. A missing entry would leave a null pointer that the lookups cannot read.
constexpr std::array<const char*, 18> kTypeNames = {
    "UnKnown",    "UIMain",   "StartGame", "GameMenu",    "Loading",       "UIMap",
    "UIWeapon",   "UIShop",   "Setting",   "MoreGame",    "LeaderBoard",   "SelfProfile",
    "Settlement", "UIBattle", "RatePlane", "SignInPlane", "LuckDrawPlane", "QuitGame"};
}  // namespace

// The layout names happen to be the enumerator names; they stay a table because
// the layout files are content and may be renamed apart from the code.
const std::map<UIType, std::string> UIResourceDefines::windowPrefabPathDic = {
    {UIType::UIMain, "UIMain"},
    {UIType::StartGame, "StartGame"},
    {UIType::GameMenu, "GameMenu"},
    {UIType::Loading, "Loading"},
    {UIType::UIMap, "UIMap"},
    {UIType::UIWeapon, "UIWeapon"},
    {UIType::UIShop, "UIShop"},
    {UIType::Setting, "Setting"},
    {UIType::MoreGame, "MoreGame"},
    {UIType::LeaderBoard, "LeaderBoard"},
    {UIType::SelfProfile, "SelfProfile"},
    {UIType::Settlement, "Settlement"},
    {UIType::UIBattle, "UIBattle"},
    {UIType::RatePlane, "RatePlane"},
    {UIType::SignInPlane, "SignInPlane"},
    {UIType::LuckDrawPlane, "LuckDrawPlane"},
    {UIType::QuitGame, "QuitGame"},
};

std::string UIResourceDefines::GetUIPrefabPath(UIType uiType) {
  // UIMap gives "UIInterface/UIMap". UIWindowManager::Build relies on the empty result to report a
  // type without a layout.
  auto it = windowPrefabPathDic.find(uiType);
  return it == windowPrefabPathDic.end() ? std::string() : std::string(UIRelativePath) + it->second;
}

std::string_view UIResourceDefines::TypeName(UIType uiType) {
  // A negative value becomes a huge index, so the one upper bound rejects both sides.
  auto i = static_cast<size_t>(uiType);
  return i < kTypeNames.size() ? kTypeNames[i] : std::string_view();
}

bool UIResourceDefines::TryParseType(std::string_view name, UIType& out) {
  for (size_t i = 0; i < kTypeNames.size(); ++i)
    if (name == kTypeNames[i]) {
      out = static_cast<UIType>(i);
      return true;
    }
  // `out` keeps its old value here.
  return false;
}

}  // namespace game
