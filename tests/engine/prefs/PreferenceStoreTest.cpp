/*
 * Checks the everyday behaviour of PreferenceStore: typed values survive a reopen, missing keys
 * give the caller's default, keys are compared byte for byte, and stores on one file see each
 * other's writes. It also covers what the store refuses, namely NaN and paths where no file can be
 * made. Each test works on its own temporary directory, while the log is shared by the process and
 * cleared in SetUp. Reads mostly pass a default unlike the expected value, so that a miss cannot
 * look like a hit.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

using engine::PreferenceStore;
using prefs_test::TempDir;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  // The echo switch is static, so it would stay off for later tests in the same process.
  void TearDown() override { engine::Log::SetEcho(true); }

  // Has to be declared before file_, whose initializer uses it.
  TempDir dir_;
  // Nested on purpose: the store has to create the folders.
  std::filesystem::path file_ = dir_.Path() / "profile" / "settings" / "prefs.db";
};

TEST_F(PreferenceStoreTest, EachTypeRoundTripsAndSurvivesReopen) {
  // Holds 0, which is also GetInt's own default, so the reads below pass 7, a value not in the
  // list.
  const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
  // Edge values: both zeros, a subnormal (1e-38f is below the smallest normal float, about
  // 1.18e-38), a number just under the largest float, and both infinities.
  const std::vector<float> floats = {0.0f,
                                     -0.0f,
                                     0.1f,
                                     -3.75f,
                                     1e-38f,
                                     3.4e38f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  // The empty string is a stored value and must not be mistaken for a missing key, hence the
  // "default" fallback when reading.
  const std::vector<std::string> strings = {"", "easy", "Level 3 — unlocked"};
  {
    PreferenceStore store(file_);
    EXPECT_EQ(store.Path(), file_);
    for (size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) store.SetString("string" + std::to_string(i), strings[i]);
    // Reads once through the store that wrote, then again below through a new one, so a failure
    // tells writing apart from reopening.
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt("int" + std::to_string(i), 7), ints[i]);
  }
  PreferenceStore reopened(file_);
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reopened.GetInt("int" + std::to_string(i), 7), ints[i]) << i;
  for (size_t i = 0; i < floats.size(); ++i) {
    const float got = reopened.GetFloat("float" + std::to_string(i), 7.0f);
    EXPECT_EQ(got, floats[i]) << i;
    // 0.0f == -0.0f is true, so the equality check alone would not notice a lost sign.
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
  }
  for (size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(reopened.GetString("string" + std::to_string(i), "default"), strings[i]) << i;
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PreferenceStoreTest, MissingKeysServeTheDefault) {
  PreferenceStore store(file_);
  // Without a second argument the getters fall back to 0, 0.0f and the empty string.
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", -5), -5);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(store.HasKey("missing"));
}

// A key holds one typed value: a Set of another type replaces it, a Get of another type misses.
TEST_F(PreferenceStoreTest, OneTypePerKey) {
  // Each row pairs a Set with what all three getters must then return. Two of the three are misses
  // and give the defaults -1, -1.0f or "none"; the string "5" must not be read as the number 5.
  struct Case {
    const char* name;
    void (*set)(PreferenceStore&);
    int asInt;
    float asFloat;
    const char* asString;
  };
  const Case cases[] = {
      {"int", [](PreferenceStore& s) { s.SetInt("k", 5); }, 5, -1.0f, "none"},
      {"float", [](PreferenceStore& s) { s.SetFloat("k", 5.0f); }, -1, 5.0f, "none"},
      {"numeric string", [](PreferenceStore& s) { s.SetString("k", "5"); }, -1, -1.0f, "5"},
  };
  PreferenceStore store(file_);
  // Every order of replacement, so a stale type column or value would show.
  for (const Case& first : cases) {
    // Gives nine pairs, same type twice included, all on one key of one store. For int then float,
    // GetInt must give -1 and GetFloat 5.0f.
    for (const Case& second : cases) {
      SCOPED_TRACE(std::string(first.name) + " then " + second.name);
      first.set(store);
      second.set(store);
      EXPECT_TRUE(store.HasKey("k"));
      EXPECT_EQ(store.GetInt("k", -1), second.asInt);
      EXPECT_EQ(store.GetFloat("k", -1.0f), second.asFloat);
      EXPECT_EQ(store.GetString("k", "none"), second.asString);
    }
  }
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
  PreferenceStore store(file_);
  store.SetInt("a", 1);
  store.SetFloat("b", 2.0f);
  store.SetString("c", "3");

  store.DeleteKey("a");
  store.DeleteKey("never-set");  // Not an error.
  EXPECT_FALSE(store.HasKey("a"));
  // The old value was 1, so 9 shows that the deleted row is no longer read.
  EXPECT_EQ(store.GetInt("a", 9), 9);
  EXPECT_TRUE(store.HasKey("b"));
  EXPECT_TRUE(store.HasKey("c"));

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  store.SetInt("a", 4);  // Still usable afterwards.
  EXPECT_EQ(store.GetInt("a"), 4);

  store.DeleteAll();
  // The first store is still open here, so this also checks that the deletion is visible to a
  // second one.
  PreferenceStore reopened(file_);
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PreferenceStoreTest, OddKeysAndValuesRoundTrip) {
  // Texts that would go wrong if keys or values were pasted into SQL, used as a format string,
  // taken for bind parameters, trimmed or cut short. The last one is 102,403 bytes long.
  const std::vector<std::string> texts = {
      "",
      "'",
      "\"",
      "it's \"quoted\"",
      "'); DROP TABLE prefs; --",
      "x' OR '1'='1",
      "%s%n%d",
      "?1 :name @p $v",
      "line\nbreak\ttab\r",
      "   spaces   ",
      "Zombie ñ é ü 僵尸 ゾンビ 🧟",
      std::string(100 * 1024, 'z') + "end",
  };
  {
    PreferenceStore store(file_);
    // The values form a ring: each text is the key for the next one, and the last text holds the
    // first, the empty string. The "value" keys store each text a second time under a plain name.
    for (size_t i = 0; i < texts.size(); ++i) {
      store.SetString(texts[i], texts[(i + 1) % texts.size()]);  // As a key, with another as value.
      store.SetString("value" + std::to_string(i), texts[i]);
    }
    // A default-constructed view has no data pointer; it must act as the empty key and value.
    store.SetString(std::string_view{}, std::string_view{});
    // The loop had stored "'" under the empty key, so reading "" here proves that the empty view
    // replaced it.
    EXPECT_TRUE(store.HasKey(""));
    EXPECT_EQ(store.GetString("", "unset"), "");
  }
  PreferenceStore reopened(file_);
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reopened.GetString("value" + std::to_string(i), "unset"), texts[i]);
    // The empty key is skipped because its value was overwritten after the loop and no longer
    // follows the ring.
    if (!texts[i].empty()) {
      EXPECT_EQ(reopened.GetString(texts[i], "unset"), texts[(i + 1) % texts.size()]);
    }
  }
  EXPECT_TRUE(reopened.HasKey("'); DROP TABLE prefs; --"));
  // Index 4 in the list is the DROP TABLE text, so this row holds it as a value, while the line
  // above looks for it as a key.
  EXPECT_EQ(reopened.GetString("value4"), "'); DROP TABLE prefs; --");  // The table is still there.
  EXPECT_TRUE(engine::Log::Errors().empty());
}

// The three keys differ only in case or a trailing space, so any folding or trimming would let a
// later Set overwrite an earlier one.
TEST_F(PreferenceStoreTest, KeysAreExactBytes) {
  PreferenceStore store(file_);
  store.SetInt("Volume", 1);
  store.SetInt("volume", 2);
  store.SetInt("volume ", 3);
  EXPECT_EQ(store.GetInt("Volume"), 1);
  EXPECT_EQ(store.GetInt("volume"), 2);
  EXPECT_EQ(store.GetInt("volume "), 3);
}

// Reads go to the file: another store on the same file sees writes at once, both ways.
TEST_F(PreferenceStoreTest, ReadsSeeWritesFromAnotherStoreOnTheSameFile) {
  PreferenceStore game(file_);
  PreferenceStore other(file_);
  // Reading before the other store writes matters: a remembered miss would make the next read
  // return -1 instead of 100.
  EXPECT_EQ(game.GetInt("coins", -1), -1);
  other.SetInt("coins", 100);
  EXPECT_EQ(game.GetInt("coins", -1), 100);
  game.SetString("coins", "many");
  // The type changed along with the value, so the store that wrote the integer 100 now misses on
  // GetInt.
  EXPECT_EQ(other.GetInt("coins", -1), -1);
  EXPECT_EQ(other.GetString("coins"), "many");
  other.DeleteAll();
  EXPECT_FALSE(game.HasKey("coins"));
}

TEST_F(PreferenceStoreTest, NaNIsRefusedAndThePreviousValueKept) {
  PreferenceStore store(file_);
  store.SetFloat("sensitivity", 1.5f);
  // SQLite turns a bound NaN into NULL, so it could not be read back as the float that was set.
  store.SetFloat("sensitivity", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(store.GetFloat("sensitivity"), 1.5f);
  EXPECT_TRUE(engine::Log::Contains("NaN", engine::LogLevel::Error));
  EXPECT_TRUE(engine::Log::Contains("sensitivity", engine::LogLevel::Error));

  // With no earlier value to keep, the refusal must not leave a row behind either.
  store.SetFloat("fresh", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(store.HasKey("fresh"));
}

TEST_F(PreferenceStoreTest, ThrowsWhenNoStoreCanBeCreated) {
  prefs_test::WriteFile(dir_ / "a-file", "not a folder");
  std::filesystem::create_directories(dir_ / "a-folder");
  const std::filesystem::path cases[] = {
      dir_ / "a-file" / "prefs.db",  // The parent folder cannot exist.
      dir_ / "a-folder",             // A folder is not a damaged store; it is left alone.
  };
  for (const auto& path : cases) {
    SCOPED_TRACE(path.string());
    try {
      PreferenceStore store(path);
      // Reached only if the constructor did not throw. It records the failure and lets the loop go
      // on to the next path.
      ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
      // The message has to name the path, so that whoever catches it can tell which store failed.
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
  // A failed open must leave what was in the way as it was: neither the file nor the folder may be
  // moved aside or replaced.
  EXPECT_EQ(prefs_test::ReadFile(dir_ / "a-file"), "not a folder");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a-folder"));
}

}  // namespace
