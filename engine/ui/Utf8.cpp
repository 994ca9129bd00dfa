/*
 * Converts between UTF-8 bytes and code points, and counts, cuts and cleans text by character. The
 * readers all go through Next, which moves at least one byte even on bad input, so their loops end
 * and agree on what one character is. Append is the matching writer, and nothing is kept between
 * calls.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui::utf8 {

namespace {
// Reads one code point at `i`; returns false (and advances one byte) for an invalid sequence.
bool Next(std::string_view s, size_t& i, char32_t& cp) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    cp = b;
    ++i;
    return true;
  }
  int len = 0;
  char32_t min = 0;
  if ((b & 0xE0) == 0xC0) {
    len = 2;
    cp = b & 0x1F;
    // Smallest value that needs this length, so the overlong form C0 80 (value 0) is refused
    // below.
    min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    cp = b & 0x0F;
    min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    cp = b & 0x07;
    min = 0x10000;
  } else {
    ++i;
    return false;
  }
  // A cut-off sequence costs only its lead byte: E2 41 gives one U+FFFD and then 'A', which is not
  // swallowed.
  if (i + len > s.size()) {
    ++i;
    return false;
  }
  // For E2 82 AC the lead gives 2, then cp becomes 0x82 and 0x20AC, six bits per byte.
  for (int k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += len;
  return true;
}
}  // namespace

void Decode(std::string_view text, std::u32string& out) {
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    out.push_back(Next(text, i, cp) ? cp : U'\uFFFD');
  }
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  Decode(text, out);
  return out;
}

void Append(std::string& out, char32_t cp) {
  // Surrogates and values above U+10FFFF have no UTF-8 form, so EF BF BD is written for them.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Encode(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) Append(out, cp);
  return out;
}

size_t Length(std::string_view text) {
  size_t n = 0, i = 0;
  char32_t cp;
  while (i < text.size()) {
    Next(text, i, cp);
    ++n;
  }
  return n;
}

std::string Truncate(std::string_view text, size_t count) {
  size_t n = 0, i = 0;
  char32_t cp;
  while (i < text.size() && n < count) {
    Next(text, i, cp);
    ++n;
  }
  // The cut falls where Next stopped, so no character is split; a count past the end gives the
  // whole text.
  return std::string(text.substr(0, i));
}

std::string Sanitize(std::string_view text, bool keepNewlines) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    if (!Next(text, i, cp)) continue;
    if (cp == U'\n' && keepNewlines) {
      out += '\n';
      continue;
    }
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;
    Append(out, cp);
  }
  return out;
}

bool PopBack(std::string& text) {
  if (text.empty()) return false;
  size_t i = text.size() - 1;
  // Step back over continuation bytes, but never more than a sequence can hold.
  size_t steps = 0;
  while (i > 0 && steps < 3 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
    --i;
    ++steps;
  }
  size_t j = i;
  char32_t cp;
  // Only a sequence that stops exactly at the end goes as one. After 'a' plus a stray 0x80, Next
  // reads just the 'a', so a single byte is erased.
  bool valid = Next(text, j, cp) && j == text.size();
  text.erase(valid ? i : text.size() - 1);
  return true;
}

}  // namespace engine::ui::utf8
