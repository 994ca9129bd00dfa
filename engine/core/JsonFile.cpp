/*
 * Parses JSON text and keeps that text beside the parsed value, because the parsed value holds no
 * line numbers. Read loads a file and hands it to Parse, which turns a syntax error into a line
 * and column. Later errors about a field go through Rethrow to Fail, and LineOf searches the kept
 * text for the field's keys to find the line.
 */
#include "engine/core/JsonFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"

namespace engine {

namespace {

int LineAt(const std::string& text, size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// "AK47.json.states[2].name" -> {"states", "name"}: the keys along the path, indices left out.
std::vector<std::string> KeysOf(std::string_view field, std::string_view fileName) {
  // The name is stripped only when a dot follows it, so a key that merely begins with the same
  // letters stays whole.
  if (!fileName.empty() && field.starts_with(fileName) && field.size() > fileName.size() &&
      field[fileName.size()] == '.')
    field.remove_prefix(fileName.size() + 1);
  std::vector<std::string> keys;
  std::string part;
  auto flush = [&] {
    const bool index =
        !part.empty() && std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    // Empty parts come from adjacent separators, as in "]."; all-digit parts are array indices,
    // which never appear as text in the file.
    if (!part.empty() && !index) keys.push_back(part);
    part.clear();
  };
  for (char c : field) {
    if (c == '.' || c == '[' || c == ']')
      flush();
    else
      part += c;
  }
  flush();
  return keys;
}

}  // namespace

JsonFile JsonFile::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ResourceError("cannot open the file");
  std::ostringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), file.filename().string());
}

JsonFile JsonFile::Parse(std::string text, std::string name) {
  JsonFile f;
  f.name_ = std::move(name);
  try {
    f.data_ = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    const size_t at = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
    const size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
    throw ResourceError("invalid JSON at line " + std::to_string(LineAt(text, at)) + ", column " +
                        std::to_string(column) + ": " + e.what());
  }
  // Moved only after parsing, since the handler above still needs the text to work out the
  // position.
  f.text_ = std::move(text);
  return f;
}

int JsonFile::LineOf(std::string_view field) const {
  const auto keys = KeysOf(field, name_);
  if (keys.empty()) return 0;
  size_t from = 0;
  for (const std::string& key : keys) {
    const std::string quoted = "\"" + key + "\"";
    for (;;) {
      const size_t at = text_.find(quoted, from);
      if (at == std::string::npos) return 0;
      size_t after = at + quoted.size();
      while (after < text_.size() && std::isspace(static_cast<unsigned char>(text_[after]))) ++after;
      // Advancing before the colon test makes the search move past a string value that equals the
      // key. It also makes the next key be looked for after this one.
      from = at + quoted.size();
      if (after < text_.size() && text_[after] == ':') break;  // a key, not a value that reads the same
    }
  }
  return LineAt(text_, from);
}

void JsonFile::Fail(std::string_view field, std::string_view message) const {
  const int line = LineOf(field);
  std::string text = line > 0 ? "line " + std::to_string(line) + ": " : std::string();
  text += field;
  text += ": ";
  text += message;
  throw ResourceError(text);
}

void JsonFile::Rethrow(const SerializeError& error) const {
  // Field errors read "<name>.<path>: <what is wrong>".
  const std::string_view what = error.what();
  const size_t colon = what.find(": ");
  // Without a separator there is no field to look up, so the message passes on unchanged.
  if (colon == std::string_view::npos) throw ResourceError(std::string(what));
  std::string_view field = what.substr(0, colon);
  if (field.starts_with(name_) && field.size() > name_.size() && field[name_.size()] == '.')
    field.remove_prefix(name_.size() + 1);
  Fail(field, what.substr(colon + 2));
}

}  // namespace engine
