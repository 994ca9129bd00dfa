#pragma once
// Whole numbers as text: read the forgiving way the game's data has always used (surrounding
// blanks and a leading sign are allowed, anything else makes the text no number), and written
// with thousands grouping as the screens show cash.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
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

/// `value` in decimal with "," between groups of three digits: 1234567 -> "1,234,567", -1500 -> "-1,500".
inline std::string GroupThousands(int64_t value) {
  const bool negative = value < 0;
  // Through the unsigned magnitude, so the most negative value has one too.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out += '-';
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

/// A count as the menus show it on buttons and cards: from 1000 on the grouped thousands and "k"
/// (12500 -> "12k", 1234567 -> "1,234k"), below that the plain number.
inline std::string FormatCount(int64_t value) {
  if (value >= 1000) return GroupThousands(value / 1000) + "k";
  return std::to_string(value);
}

}  // namespace game
