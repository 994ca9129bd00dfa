#pragma once
// The engine's one reader of JSON files: content records, settings, side files. Every fault it
// reports names the line, and for a bad value the field, so a content author finds the spot; the
// resource store adds the file ("Resource "Game/Weapons/AK47" (.../AK47.json): line 12: Damage:
// expected a number, got "x"").
//
//   JsonFile json = JsonFile::Read(file);
//   try { Archive ar(Archive::Mode::Read, json.data(), nullptr, json.name()); ... }
//   catch (const SerializeError& e) { json.Rethrow(e); }
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

struct SerializeError;

class JsonFile {
 public:
  /// Reads and parses `file`. Throws ResourceError: "cannot open the file", or "invalid JSON at
  /// line L, column C: <the parser's words>".
  static JsonFile Read(const std::filesystem::path& file);
  /// The same for text already in memory; `name` stands for the file in messages.
  static JsonFile Parse(std::string text, std::string name);

  nlohmann::json& data() & { return data_; }
  const nlohmann::json& data() const& { return data_; }
  /// The value itself, moved out of a file read only for it: `Json j = JsonFile::Read(f).data();`
  nlohmann::json data() && { return std::move(data_); }
  /// The file's name ("AK47.json"), as field paths of an Archive over data() start.
  const std::string& name() const { return name_; }

  /// The line where `field` ("Damage", "states[2].name", "AK47.json.states.2.name") is written;
  /// 0 when it cannot be found (a key of that name is searched for along the path).
  int LineOf(std::string_view field) const;
  /// Throws ResourceError "line L: <field>: <message>" (without the line when it is not found).
  [[noreturn]] void Fail(std::string_view field, std::string_view message) const;
  /// Throws the Archive's field error again as a ResourceError with the field's line.
  [[noreturn]] void Rethrow(const SerializeError& error) const;

 private:
  nlohmann::json data_;
  std::string text_;
  std::string name_;
};

}  // namespace engine
