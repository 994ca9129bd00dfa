// Batches: several writes that land together or not at all. The kill test is in CrashTest.cpp.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

using engine::PreferenceStore;

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    store_.SetInt("gold", 100);
    store_.SetInt("grenades", 0);
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  // What another connection sees: the committed state of the file, nothing in flight. A plain
  // reader, since opening a second store would wait for the batch's write lock.
  int Committed(const char* key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
      sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
  }

  prefs_test::TempDir dir_;
  std::filesystem::path file_ = dir_ / "prefs.db";
  PreferenceStore store_{file_};
};

TEST_F(BatchTest, WritesLandTogetherAndReadsInsideSeeThem) {
  {
    PreferenceStore::Batch batch(store_);
    EXPECT_EQ(store_.BatchDepth(), 1u);
    store_.SetInt("gold", store_.GetInt("gold") - 30);
    EXPECT_EQ(store_.GetInt("gold"), 70);  // the batch's own write
    store_.SetInt("grenades", store_.GetInt("grenades") + 3);
    store_.SetString("last", "grenade pack");
    EXPECT_EQ(Committed("gold"), 100);  // nothing has landed yet
    EXPECT_TRUE(batch.Commit());
    EXPECT_FALSE(batch.Open());
    EXPECT_FALSE(batch.Commit());  // once only
  }
  EXPECT_EQ(store_.BatchDepth(), 0u);
  EXPECT_EQ(Committed("gold"), 70);
  EXPECT_EQ(Committed("grenades"), 3);
  {
    PreferenceStore::Batch scoped(store_);
    store_.SetInt("gold", 60);
  }  // leaving the scope commits
  EXPECT_EQ(Committed("gold"), 60);
  // After a batch, single writes are their own transactions again.
  store_.SetInt("gold", 50);
  EXPECT_EQ(Committed("gold"), 50);
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(BatchTest, CancelAndExceptionsDropEveryWrite) {
  {
    PreferenceStore::Batch batch(store_);
    store_.SetInt("gold", 0);
    store_.DeleteKey("grenades");
    batch.Cancel();
  }
  EXPECT_EQ(store_.GetInt("gold"), 100);
  EXPECT_EQ(store_.GetInt("grenades", -1), 0);
  try {
    PreferenceStore::Batch batch(store_);
    store_.SetInt("gold", 0);
    throw std::runtime_error("shop closed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(store_.GetInt("gold"), 100);
  EXPECT_EQ(store_.BatchDepth(), 0u);
}

// An inner batch is part of the outer one: its Cancel is a decision the outer goes on from, its
// failure is a hole the outer must not commit around.
TEST_F(BatchTest, NestedBatchesJoinTheOuterOne) {
  {
    PreferenceStore::Batch outer(store_);
    store_.SetInt("gold", 90);
    {
      PreferenceStore::Batch inner(store_);
      EXPECT_EQ(store_.BatchDepth(), 2u);
      store_.SetInt("grenades", 1);
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(Committed("grenades"), 0);  // joined the outer, not the file
    {
      PreferenceStore::Batch declined(store_);
      store_.SetInt("gold", 0);
      declined.Cancel();
    }
    EXPECT_EQ(store_.GetInt("gold"), 90);
    EXPECT_TRUE(outer.Commit());
  }
  EXPECT_EQ(Committed("gold"), 90);
  EXPECT_EQ(Committed("grenades"), 1);

  {
    PreferenceStore::Batch outer(store_);
    store_.SetInt("gold", 80);  // the price
    {
      PreferenceStore::Batch goods(store_);
      store_.SetInt("grenades", 2);
      store_.SetFloat("aim", std::numeric_limits<float>::quiet_NaN());  // refused: the goods are incomplete
      store_.SetInt("grenades", 3);                                     // skipped: the batch has failed
      EXPECT_FALSE(goods.Commit());
    }
    store_.SetInt("cure", 1);  // skipped as well: the outer can only roll back now
    EXPECT_FALSE(outer.Commit());
  }
  EXPECT_EQ(Committed("gold"), 90);
  EXPECT_EQ(Committed("grenades"), 1);
  EXPECT_EQ(Committed("cure"), -1);
  EXPECT_TRUE(engine::Log::Contains("none of them was kept", engine::LogLevel::Error));
  EXPECT_EQ(store_.BatchDepth(), 0u);
}

}  // namespace
