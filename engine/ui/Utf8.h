#pragma once
// UTF-8 for the UI: decoding for layout (bad bytes become U+FFFD, never a crash), counting and
// cutting by characters (input limits count characters, not bytes).
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

/// Appends the code points of `text` to `out`; each invalid sequence becomes one U+FFFD.
void Decode(std::string_view text, std::u32string& out);
std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t cp);
std::string Encode(std::u32string_view text);
/// Number of characters (invalid bytes count one each).
size_t Length(std::string_view text);
/// The first `count` characters.
std::string Truncate(std::string_view text, size_t count);
/// Drops invalid sequences and control characters (tabs and newlines too, unless `keepNewlines`).
std::string Sanitize(std::string_view text, bool keepNewlines = false);
/// Removes the last character; returns false when `text` was empty.
bool PopBack(std::string& text);

}  // namespace engine::ui::utf8
