#pragma once
// Where each window's layout lives: "UIInterface/" followed by the layout name
// of its type.
#include <map>
#include <string>
#include <string_view>

#include "game/core/GameEnums.h"

namespace game {

struct UIResourceDefines {
  /// Layout name per window type; every type but UnKnown has one.
  static const std::map<UIType, std::string> windowPrefabPathDic;
  static constexpr const char* UIRelativePath = "UIInterface/";

  /// UIRelativePath + the layout name; "" for UnKnown or a value outside the
  /// enum.
  static std::string GetUIPrefabPath(UIType uiType);
  /// The enumerator's name ("UIMap"); "" for a value outside the enum.
  static std::string_view TypeName(UIType uiType);
  /// The type of an enumerator name; false for an unknown name.
  static bool TryParseType(std::string_view name, UIType& out);
};

}  // namespace game
