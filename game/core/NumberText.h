#pragma once
// Whole numbers written as text, read the forgiving way the game's data has always used:
// surrounding blanks and a leading sign are allowed, anything else makes the text no number.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

/// The 32-bit integer `text` spells, or nullopt (also when it is out of range).
inline std::optional<int32_t> TryParseInt(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace game
