/*
 * Hands PreferenceStore files that are not healthy stores and checks that it moves them aside,
 * logs one error and starts again from defaults. The helpers build the bad files from seeded
 * random bytes or plain SQL, and list what was moved by looking for the ".damaged-" suffix next to
 * the original. The bytes have to be read before a store is constructed, because opening is what
 * moves the file. The last test differs: the damage happens under a store that is already open,
 * which has to keep answering with defaults.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using prefs_test::ReadFile;
using prefs_test::TempDir;
using prefs_test::WriteFile;

// The same count and seed give the same bytes on each call, so a test can regenerate the expected
// content later instead of keeping a copy.
std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  return bytes;
}

// sqlite3_open creates the file if it is missing, which the foreign database case relies on. A
// failed ASSERT here leaves only this helper, not the calling test.
void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message is allocated by SQLite, so SQLite has to free it; after a success it is null and
  // this does nothing.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Files next to `file` that it was moved aside to, main files only.
std::vector<fs::path> MovedAside(const fs::path& file) {
  std::vector<fs::path> found;
  const std::string prefix = file.filename().string() + ".damaged-";
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    // Side files share the prefix, so without this filter one damaged store with a "-wal" file
    // would count as two.
    if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) found.push_back(entry.path());
  }
  return found;
}

class PreferenceStoreDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by the whole process, so errors left by an earlier test would break the
    // exact counts below.
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  // A real store big enough to span many pages, checkpointed into the main file on close.
  std::string RealStoreBytes() {
    const fs::path scratch = dir_ / "scratch.db";
    {
      // The inner scope closes the store before the file is read. If a "-wal" file were left, the
      // main file alone might lack some of the writes.
      PreferenceStore store(scratch);
      for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    }
    EXPECT_FALSE(fs::exists(dir_ / "scratch.db-wal"));
    return ReadFile(scratch);
  }

  TempDir dir_;
  fs::path file_ = dir_ / "prefs.db";
};

TEST_F(PreferenceStoreDamageTest, DamagedFileIsMovedAsideAndTheStoreStartsFromDefaults) {
  const std::string real = RealStoreBytes();
  // 400 values of 300 characters give at least 120,000 bytes. The garbage page case cuts at 8192
  // and 12288, and substr throws when it starts past the end.
  ASSERT_GT(real.size(), 100'000u);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // Lengths are chosen to look plausible. The header case takes 16 bytes, counting the terminating
  // zero, plus 4080 of noise, 4096 in all. The garbage page case swaps bytes 8192 to 12287 and
  // keeps the file's length. The last case is a valid database that merely has no prefs table.
  const Case cases[] = {
      {"garbage bytes", [](const fs::path& f) { WriteFile(f, RandomBytes(8192, 1)); }},
      {"truncated real store", [&](const fs::path& f) { WriteFile(f, real.substr(0, real.size() / 2)); }},
      {"SQLite header over garbage",
       [](const fs::path& f) { WriteFile(f, std::string("SQLite format 3", 16) + RandomBytes(4080, 2)); }},
      {"real store with a garbage page",
       [&](const fs::path& f) { WriteFile(f, real.substr(0, 8192) + RandomBytes(4096, 3) + real.substr(12288)); }},
      {"another program's database", [](const fs::path& f) { Sql(f, "CREATE TABLE scores(name, points)"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears out the previous case's moved file, so that each case can expect exactly one.
    fs::remove_all(dir_.Path() / "case");
    const fs::path file = dir_.Path() / "case" / "prefs.db";
    fs::create_directories(file.parent_path());
    c.make(file);
    const std::string damaged = ReadFile(file);
    engine::Log::Clear();
    {
      PreferenceStore store(file);
      EXPECT_EQ(store.GetInt("key1", -1), -1);
      EXPECT_EQ(store.GetString("key1", "default"), "default");
      EXPECT_FALSE(store.HasKey("key1"));

      const auto moved = MovedAside(file);
      // Must be an ASSERT, since moved[0] is read next.
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_EQ(ReadFile(moved[0]), damaged);  // Kept byte for byte for whoever wants to look.
      const auto errors = engine::Log::Errors();
      // One error has to name both the original path and the new one, so a reader of the log can
      // find the old data.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("'" + file.string() + "'"), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find("'" + moved[0].string() + "'"), std::string::npos) << errors[0];

      store.SetInt("key1", 11);
      store.SetString("name", "after damage");
    }
    // The log has not been cleared since before the first open, so the count of one below also
    // shows that reopening logged nothing.
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("key1"), 11);
    EXPECT_EQ(reopened.GetString("name"), "after damage");
    EXPECT_EQ(engine::Log::Errors().size(), 1u);  // The fresh store is healthy.
    EXPECT_EQ(MovedAside(file).size(), 1u);
  }
}

TEST_F(PreferenceStoreDamageTest, SideFilesMoveWithTheMainFile) {
  WriteFile(file_, RandomBytes(4096, 4));
  WriteFile(fs::path(file_.string() + "-wal"), RandomBytes(1000, 5));
  const std::string wal = ReadFile(fs::path(file_.string() + "-wal"));
  PreferenceStore store(file_);
  const auto moved = MovedAside(file_);
  ASSERT_EQ(moved.size(), 1u);
  // Same base name, so SQLite would pair them again if someone opens the moved file.
  EXPECT_EQ(ReadFile(fs::path(moved[0].string() + "-wal")), wal);
}

TEST_F(PreferenceStoreDamageTest, RepeatedDamageNeverOverwritesAnEarlierMovedFile) {
  // Both land in the same second, so the names need telling apart.
  for (unsigned round = 0; round < 3; ++round) {
    // Overwrites the fresh store left by the previous round, which was closed at the end of the
    // loop body. Seeds 10, 11 and 12 make the three contents distinct.
    WriteFile(file_, RandomBytes(4096, 10 + round));
    PreferenceStore store(file_);
  }
  const auto moved = MovedAside(file_);
  ASSERT_EQ(moved.size(), 3u);
  std::vector<std::string> contents;
  for (const auto& m : moved) contents.push_back(ReadFile(m));
  // Directory order is unspecified, so each round's bytes are searched for rather than compared by
  // position.
  for (unsigned round = 0; round < 3; ++round)
    EXPECT_NE(std::find(contents.begin(), contents.end(), RandomBytes(4096, 10 + round)), contents.end()) << round;
}

TEST_F(PreferenceStoreDamageTest, EmptyFileIsAFreshStoreNotDamage) {
  // SQLite treats a file of zero length as a new, empty database.
  WriteFile(file_, "");
  PreferenceStore store(file_);
  store.SetInt("a", 1);
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_TRUE(MovedAside(file_).empty());
  EXPECT_TRUE(engine::Log::Errors().empty());
}

// Damage that appears while the game runs: reads log and serve defaults, nothing crashes.
TEST_F(PreferenceStoreDamageTest, DamageFoundWhileRunningServesDefaults) {
  {
    PreferenceStore store(file_);
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'x'));
    store.SetInt("level", 3);
  }
  PreferenceStore store(file_);
  // Shows that the store was readable before the damage, so the -1 expected later can only come
  // from it.
  ASSERT_EQ(store.GetInt("level"), 3);

  // Scribble over every page but the header page, then have another connection commit so the
  // store's page cache is dropped and it reads the file again.
  {
    std::string bytes = ReadFile(file_);
    const std::string noise = RandomBytes(bytes.size() - 4096, 6);
    // The noise is exactly as long as what it replaces, so the file keeps its size and page 1
    // stays intact.
    bytes.replace(4096, noise.size(), noise);
    WriteFile(file_, bytes);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // user_version is kept in the database header on page 1, the one page without noise.
    sqlite3_exec(other, "PRAGMA user_version=1", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  engine::Log::Clear();
  // The default differs from the stored 3, so a value still served from cache would show.
  EXPECT_EQ(store.GetInt("level", -1), -1);
  EXPECT_EQ(store.GetString("key7", "default"), "default");
  EXPECT_FALSE(store.HasKey("key7"));
  store.SetInt("level", 4);  // May fail; must not crash.
  ASSERT_FALSE(engine::Log::Errors().empty());
  EXPECT_TRUE(engine::Log::Contains(file_.string(), engine::LogLevel::Error));
  EXPECT_TRUE(engine::Log::Contains("damaged", engine::LogLevel::Error));
}

}  // namespace
