// The one JSON reader: a fault names the line (and column, or field) a content author must fix.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonFile.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"

namespace engine {
namespace {

const char* const kRecord = R"({
  "name": "AK47",
  "Damage": "ten",
  "states": [
    {"name": "Idle"},
    {"name": "Fire", "speed": 2}
  ],
  "note": "name"
})";

std::string FailureOf(const JsonFile& json, std::string_view field) {
  try {
    json.Fail(field, "wrong");
  } catch (const ResourceError& e) {
    return e.what();
  }
  return "(no failure)";
}

TEST(JsonFileTest, AFieldFaultNamesItsLine) {
  const JsonFile json = JsonFile::Parse(kRecord, "AK47.json");
  struct Case {
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {"Damage", "line 3: Damage: wrong"},
      {"AK47.json.Damage", "line 3: AK47.json.Damage: wrong"},  // an Archive's path, file name first
      {"states[1].speed", "line 6: states[1].speed: wrong"},
      {"states.1.name", "line 5: states.1.name: wrong"},  // the first "name" under "states"
      {"missing", "missing: wrong"},                      // not written: no line rather than a wrong one
  };
  for (const Case& c : cases) EXPECT_EQ(FailureOf(json, c.field), c.message) << c.field;
}

TEST(JsonFileTest, BrokenTextAndArchiveErrorsCarryTheSpot) {
  try {
    JsonFile::Parse("{\n  \"a\": 1,\n  \"b\": ,\n}", "broken.json");
    FAIL() << "broken JSON was read";
  } catch (const ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("invalid JSON at line 3, column 8"), std::string::npos) << e.what();
  }
  EXPECT_THROW(JsonFile::Read("/nonexistent/file.json"), ResourceError);

  JsonFile json = JsonFile::Parse(kRecord, "AK47.json");
  try {
    int damage = 0;
    Archive ar(Archive::Mode::Read, json.data(), nullptr, json.name());
    ar.Field("Damage", damage);
    FAIL() << "a string was read as a number";
  } catch (const SerializeError& e) {
    try {
      json.Rethrow(e);
    } catch (const ResourceError& again) {
      EXPECT_EQ(std::string(again.what()).rfind("line 3: Damage: ", 0), 0u) << again.what();
    }
  }
}

}  // namespace
}  // namespace engine
