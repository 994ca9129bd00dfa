#pragma once
// Reading the promotion title data the way its messages are written: integers as JSON numbers or
// as the same digits in text (3 and "3" alike), strings only when they are strings.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "game/core/NumberText.h"

namespace game {

/// The member's integer, or nullopt when it is missing or not a whole number; `text` gets the
/// member's text form when given.
inline std::optional<int32_t> ReadTitleDataInt(const nlohmann::json& object, const char* key,
                                               std::string* text = nullptr) {
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  std::string form = it->is_string() ? it->get<std::string>() : it->dump();
  if (text) *text = form;
  return TryParseInt(form);
}

/// The member's text; empty when it is missing or not a string.
inline std::string ReadTitleDataString(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace game
