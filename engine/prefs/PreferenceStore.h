#pragma once
// Persistent typed settings (volume, unlocked maps, best scores...), backed by one SQLite file.
//
// Each key holds one value of one type (int, float or string). A Set of another type replaces the
// entry and its type; a Get of a type other than the stored one returns the caller's default.
// Every read goes to the file, so a value written through another store on the same file is seen.
// A Set has been committed to the file when it returns and survives the game process being killed
// (WAL, synchronous=NORMAL: a power cut may lose the last writes, never the file's consistency).
// Failures never throw after construction: they are logged as errors, Gets return the default and
// a failed Set or Delete leaves the previous entry in place.
// Not thread-safe: use one store from one thread (the game's main thread). A write never waits for
// the disk: the log of writes is folded back into the file (a checkpoint, which syncs) by a thread
// of the store's own, on a connection of its own, once the log passes a few hundred pages.
//
// Several writes that belong together (a price and what it buys, a reward and the mark that it was
// taken) go in one Batch: the file then holds all of them or none of them, whatever moment the
// process is killed at. Inside a batch reads see the batch's own writes; the writes become durable
// together when the outermost batch commits.
//
//   {
//     engine::PreferenceStore::Batch batch(store);  // or engine::PlayerPrefs::Batch for the game's store
//     const int gold = store.GetInt("Gold");
//     if (gold < price) return;                      // nothing written: nothing to commit
//     store.SetInt("Gold", gold - price);
//     store.SetInt("Grenades", store.GetInt("Grenades") + 1);
//     if (!batch.Commit()) return;                   // neither landed; the error is logged
//   }                                                // leaving the scope commits, an exception rolls back
//
// Batches nest: an inner batch joins the outer one and lands only when the outer commits. An inner
// Cancel undoes only the inner writes; an inner batch whose write failed makes the outer fail too,
// so a caller never commits half of what it meant. A batch costs one commit for all its writes, so
// it is also the fast way to write many keys.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
 public:
  /// Opens (creating folders and file as needed) the store at `file`. A damaged file is moved aside
  /// (renamed with a ".damaged-<unix time>" suffix, its -wal/-shm too), an error naming both paths is
  /// logged, and the store starts empty. Never throws for a bad file; throws std::runtime_error only
  /// when even a fresh store cannot be created (folder not creatable, `file` is a directory, the
  /// damaged file cannot be moved aside).
  explicit PreferenceStore(std::filesystem::path file);
  ~PreferenceStore();

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// Keys and string values are byte strings (UTF-8 expected), any length up to ~1 GB (SQLite's limit).
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  /// Each Set is its own committed transaction, durable against a process crash when it returns.
  void SetInt(std::string_view key, int value);
  /// NaN is refused (logged, previous entry kept): SQLite would store it as NULL. Infinities are kept.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  /// True when `key` holds a value of any type.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// The file as given to the constructor (not canonicalised).
  const std::filesystem::path& Path() const;

  /// An all-or-nothing group of writes on one store, ended innermost first (scoped use does that).
  /// The store must outlive it. Not copyable or movable.
  class Batch {
   public:
    /// Opens the batch: the outermost takes the file's write lock (waiting up to the busy timeout for
    /// another process); if it cannot, the error is logged and every write in the batch is refused.
    explicit Batch(PreferenceStore& store);
    /// Commits when still open, or cancels when the scope is left by an exception.
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    /// Ends the batch keeping its writes. True when they landed (for an inner batch: joined the outer
    /// one). False when a write in it failed or the commit failed: then none of them is kept, the
    /// failure is logged, and an enclosing batch will fail as well. Calling it again returns false.
    bool Commit();
    /// Ends the batch dropping its writes; an enclosing batch goes on without them.
    void Cancel();
    /// True until Commit or Cancel.
    bool Open() const { return open_; }

   private:
    PreferenceStore& store_;
    size_t level_;  // 1 for the outermost
    int uncaught_;  // exceptions in flight when it opened: more at destruction means unwinding
    bool open_ = true;
  };

  /// Number of batches open on this store (0 outside any).
  size_t BatchDepth() const { return levels_.size(); }

 private:
  void Open();
  void Close(bool checkpoint) noexcept;
  // False (and logged) when binding failed, e.g. a string past SQLite's length limit.
  bool Bound(int rc, std::string_view action, std::string_view key) const;
  // Steps a bound query; true on a row (left for the caller to read), false on none or an error.
  bool Query(sqlite3_stmt* statement, std::string_view action, std::string_view key) const;
  // Steps a bound write to completion, logging a failure.
  void Execute(sqlite3_stmt* statement, std::string_view action, std::string_view key);
  void ReportError(std::string_view action, std::string_view key, int rc) const;
  // Batches: the write guard refuses writes in a failed batch, and notes a failed write in the open one.
  bool WriteAllowed(std::string_view action, std::string_view key);
  void NoteWriteFailed();
  size_t BeginBatch();
  bool EndBatch(size_t level, bool keep);
  bool RunTransactionStatement(const std::string& sql);

  struct Level {
    bool failed = false;   // a write in it (or a batch inside it) failed: it can only roll back
    bool started = false;  // its BEGIN or SAVEPOINT succeeded
  };
  std::vector<Level> levels_;  // open batches, outermost first

  class Checkpointer;  // the thread that folds the log back; started on the first full log
  std::unique_ptr<Checkpointer> checkpointer_;
  static int OnCommit(void* store, sqlite3* db, const char* name, int logPages);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
