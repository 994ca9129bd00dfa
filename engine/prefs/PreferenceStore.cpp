#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Stored in the type column; values on disk, so never renumber.
enum class Type : int { Int = 0, Float = 1, String = 2 };

constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x4F424652;  // "OBFR": tells our file apart from any other SQLite file.
constexpr int kBusyTimeoutMs = 2000;        // Covers another process's checkpoint; a frame hitch at worst.
constexpr size_t kKeyShownInLog = 80;       // Long keys are cut in messages, not in the store.
// Log pages (4 kB each) after which the checkpointer folds the log back, at the next quiet moment:
// once no write has come for kQuietTime. A checkpoint syncs, and a sync running beside writes slows
// them down, so it waits for a pause; the game writes in short bursts.
constexpr int kCheckpointPages = 256;
constexpr std::chrono::milliseconds kQuietTime{20};
// Writes without any pause would let the log grow for ever: past this many pages the writer
// checkpoints itself, one slow write in thousands, so the log stays bounded (32 MB).
constexpr int kWriterCheckpointPages = 8192;
constexpr int kLogSizeLimit = 4 << 20;  // Bytes the log is cut back to once it restarts.

// One b-tree keyed by the name: a write touches one leaf page. The value column has no declared
// type, so an int stays INTEGER, a float REAL and a string TEXT exactly as bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "  key TEXT NOT NULL PRIMARY KEY,"
    "  type INTEGER NOT NULL,"
    "  value"
    ") WITHOUT ROWID";

struct OpenFailure {
  std::string reason;
  // True when the file's content is at fault; other failures (locks, I/O, a full disk, no WAL support)
  // could hit a good file, which must not be moved aside.
  bool damage;
};

bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

OpenFailure Failed(sqlite3* db, int rc, std::string_view what) {
  return OpenFailure{std::string(what) + ": " + Describe(db, rc), IsDamageCode(rc)};
}

OpenFailure Damaged(std::string reason) { return OpenFailure{std::move(reason), true}; }

// Runs a statement that yields at most one text row (a pragma). Returns the text, or the failure.
std::optional<OpenFailure> SingleText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, sql);
  out.clear();
  rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(s, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    // quick_check lists one row per problem; more than one row is never "ok".
    if (sqlite3_step(s) == SQLITE_ROW) out += "; ...";
    rc = SQLITE_DONE;
  }
  std::optional<OpenFailure> failure;
  if (rc != SQLITE_DONE) failure = Failed(db, rc, sql);
  sqlite3_finalize(s);
  return failure;
}

std::optional<OpenFailure> Exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, sql);
  return std::nullopt;
}

// Tells our file from another program's or a newer format's; with `create`, makes the table in a new file.
std::optional<OpenFailure> CheckFormat(sqlite3* db, bool create) {
  std::string text;
  if (auto f = SingleText(db, "PRAGMA application_id", text)) return f;
  const long appId = std::strtol(text.c_str(), nullptr, 10);
  if (auto f = SingleText(db, "PRAGMA user_version", text)) return f;
  const long version = std::strtol(text.c_str(), nullptr, 10);
  if (appId == kApplicationId) {
    if (version > kSchemaVersion) return Damaged("written by a newer format (version " + std::to_string(version) + ")");
    return std::nullopt;
  }
  if (appId != 0) return Damaged("another program's SQLite file (application_id " + std::to_string(appId) + ")");
  // Ours carry the id from the transaction that made the table, so tables without it are foreign.
  if (auto f = SingleText(db, "SELECT count(*) FROM sqlite_schema", text)) return f;
  if (text != "0") return Damaged("an SQLite file of another program");
  if (!create) return std::nullopt;
  const std::string init = std::string(kSchema) + ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                           ";PRAGMA user_version=" + std::to_string(kSchemaVersion);
  return Exec(db, init.c_str());
}

// Sets up the connection and checks the file through. Leaves `db` for the caller to close either way.
std::optional<OpenFailure> Attempt(const std::filesystem::path& file, sqlite3*& db, sqlite3_stmt* (&statements)[5]) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, "open");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Read-only checks first: a file that is not ours must reach its new name unmodified.
  std::string text;
  if (auto f = SingleText(db, "PRAGMA quick_check", text)) return f;
  if (text != "ok") return Damaged("quick_check: " + text);
  if (auto f = CheckFormat(db, false)) return f;

  if (auto f = SingleText(db, "PRAGMA journal_mode=WAL", text)) return f;
  if (text != "wal") return OpenFailure{"journal mode stays '" + text + "', WAL is needed", false};
  // With WAL a commit is written (not synced) to the log: safe against a killed process, and fast.
  if (auto f = Exec(db, "PRAGMA synchronous=NORMAL")) return f;
  // No checkpoint inside a commit: that is where a write would wait for the disk. The store's
  // checkpointer does it on its own connection (see OnCommit).
  if (auto f = Exec(db, "PRAGMA wal_autocheckpoint=0")) return f;
  const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit);
  if (auto f = SingleText(db, limit.c_str(), text)) return f;

  // Set up under the write lock, so two stores opening a new file agree on it.
  if (auto f = Exec(db, "BEGIN IMMEDIATE")) return f;
  if (auto f = CheckFormat(db, true)) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return f;
  }
  if (auto f = Exec(db, "COMMIT")) return f;

  // Kept for the store's life: a write is then one bind, one step, one reset.
  const char* sql[5] = {
      "SELECT type, value FROM prefs WHERE key = ?1",
      "SELECT 1 FROM prefs WHERE key = ?1",
      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
      " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
      "DELETE FROM prefs WHERE key = ?1",
      "DELETE FROM prefs",
  };
  for (int i = 0; i < 5; ++i) {
    rc = sqlite3_prepare_v3(db, sql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i], nullptr);
    // A file with our id but a "prefs" table of another shape lands here.
    if (rc != SQLITE_OK) return Damaged("schema: " + Describe(db, rc));
  }
  return std::nullopt;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
  std::filesystem::path out = p;
  out += std::string(suffix);
  return out;
}

// Renames the file and its -wal/-shm to "<file>.damaged-<unix time>[-n]", never over an earlier one.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const std::string stamp = ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::path target;
  for (int n = 1;; ++n) {
    target = WithSuffix(file, n == 1 ? stamp : stamp + "-" + std::to_string(n));
    std::error_code ec;
    if (!fs::exists(target, ec) && !fs::exists(WithSuffix(target, "-wal"), ec) &&
        !fs::exists(WithSuffix(target, "-shm"), ec))
      break;
  }
  // The main file first: once it is gone a fresh store can start, even if a side file stays behind.
  for (const char* side : {"", "-wal", "-shm"}) {
    const fs::path from = WithSuffix(file, side);
    std::error_code ec;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(target, side), ec);
    if (ec)
      throw std::runtime_error("Preference store '" + file.string() + "' is damaged and cannot be moved to '" +
                               WithSuffix(target, side).string() + "': " + ec.message());
  }
  return target;
}

// A string_view with no data would bind as SQL NULL, so empty views get a real empty buffer.
// Fails (SQLITE_TOOBIG) past SQLite's length limit; the parameter is then NULL and must not be stepped.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// True when no transaction is open on the connection: none was begun, or SQLite ended one itself
// after an error such as a full disk.
bool NoTransaction(sqlite3* db) { return !db || sqlite3_get_autocommit(db) != 0; }

// Ends the statement's read or write as soon as the caller is done with its row.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

}  // namespace

// Folds the log back into the file on its own thread and connection. A passive checkpoint takes
// no lock a writer needs, so the game's writes go on while it syncs.
class PreferenceStore::Checkpointer {
  using Clock = std::chrono::steady_clock;

 public:
  explicit Checkpointer(std::filesystem::path file) : file_(std::move(file)), thread_([this] { Run(); }) {}
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  /// Called by the writer after a commit that left a long log. Wakes the thread only when it sleeps:
  /// a wake per write would cost each write a context switch.
  void Request() {
    if (wanted_.exchange(true, std::memory_order_acq_rel)) return;
    std::lock_guard lock(mutex_);
    wake_.notify_one();
  }
  /// Called by the writer after each commit.
  void NoteCommit() { lastCommit_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed); }

 private:
  void Run() {
    sqlite3* db = nullptr;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || wanted_.load(std::memory_order_acquire); });
      // Wait for the writes to pause.
      for (;;) {
        const auto last = Clock::time_point(Clock::duration(lastCommit_.load(std::memory_order_relaxed)));
        const auto quiet = Clock::now() - last;
        if (stop_ || quiet >= kQuietTime) break;
        wake_.wait_for(lock, kQuietTime - quiet);
      }
      if (stop_) break;
      wanted_.store(false, std::memory_order_release);
      lock.unlock();
      if (!db &&
          sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
      }
      // A busy or failed checkpoint is tried again at the next full log; the data is safe in the log.
      if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
    if (db) {
      // The game's connection checkpoints at close; this one must not race it.
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_close(db);
    }
  }

  std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> wanted_{false};
  std::atomic<Clock::rep> lastCommit_{0};
  std::thread thread_;
};

int PreferenceStore::OnCommit(void* self, sqlite3* db, const char*, int logPages) {
  auto* store = static_cast<PreferenceStore*>(self);
  if (store->checkpointer_) store->checkpointer_->NoteCommit();
  if (logPages < kCheckpointPages) return SQLITE_OK;
  if (logPages >= kWriterCheckpointPages) {
    // Never waiting for the checkpointer: if it is at work, the log is being folded back already.
    sqlite3_busy_timeout(db, 0);
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return SQLITE_OK;
  }
  if (!store->checkpointer_) {
    store->checkpointer_ = std::make_unique<Checkpointer>(store->path_);
    store->checkpointer_->NoteCommit();
  }
  store->checkpointer_->Request();
  return SQLITE_OK;
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : path_(std::move(file)) {
  Open();
  sqlite3_wal_hook(db_, &PreferenceStore::OnCommit, this);
}

PreferenceStore::~PreferenceStore() {
  checkpointer_.reset();  // its connection goes before ours, whose close folds the log back
  Close(true);
}

const std::filesystem::path& PreferenceStore::Path() const { return path_; }

void PreferenceStore::Open() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path_, ec))
    throw std::runtime_error("Preference store '" + path_.string() + "' is a directory, not a file");
  if (path_.has_parent_path()) {
    fs::create_directories(path_.parent_path(), ec);
    if (ec)
      throw std::runtime_error("Preference store '" + path_.string() + "': folder '" + path_.parent_path().string() +
                               "' cannot be created: " + ec.message());
  }

  sqlite3_stmt* statements[5] = {};
  auto attempt = [&] {
    std::fill(std::begin(statements), std::end(statements), nullptr);
    auto failure = Attempt(path_, db_, statements);
    select_ = statements[0];
    has_ = statements[1];
    upsert_ = statements[2];
    delete_ = statements[3];
    deleteAll_ = statements[4];
    if (failure) Close(false);  // The damaged file must reach its new name untouched: no checkpoint into it.
    return failure;
  };

  auto failure = attempt();
  if (!failure) return;
  const bool present = fs::exists(path_, ec) || fs::exists(WithSuffix(path_, "-wal"), ec);
  if (!present || !failure->damage)
    throw std::runtime_error("Preference store '" + path_.string() + "' cannot be opened: " + failure->reason);

  const fs::path movedTo = MoveAside(path_);
  Log::Write(LogLevel::Error, "Preference store '" + path_.string() + "' is damaged (" + failure->reason +
                                  "); moved it to '" + movedTo.string() + "' and starting from defaults");
  failure = attempt();
  if (failure)
    throw std::runtime_error("Preference store '" + path_.string() + "' cannot be created: " + failure->reason);
}

void PreferenceStore::Close(bool checkpoint) noexcept {
  levels_.clear();  // closing rolls back a batch left open
  for (sqlite3_stmt** s : {&select_, &has_, &upsert_, &delete_, &deleteAll_})
    sqlite3_finalize(std::exchange(*s, nullptr));
  if (db_ && !checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(std::exchange(db_, nullptr));
}

void PreferenceStore::ReportError(std::string_view action, std::string_view key, int rc) const {
  std::string shown(key.substr(0, kKeyShownInLog));
  if (key.size() > kKeyShownInLog) shown += "...";
  std::string message = "Preference store '" + path_.string() + "': " + std::string(action) + " '" + shown +
                        "' failed: " + Describe(db_, rc);
  const int primary = rc & 0xff;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
    message += "; the file is damaged and will be moved aside at the next start";
  Log::Write(LogLevel::Error, message);
}

bool PreferenceStore::Bound(int rc, std::string_view action, std::string_view key) const {
  if (rc == SQLITE_OK) return true;
  ReportError(action, key, rc);
  return false;
}

bool PreferenceStore::Query(sqlite3_stmt* statement, std::string_view action, std::string_view key) const {
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ReportError(action, key, rc);
  return false;
}

void PreferenceStore::Execute(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
  // Outside a batch the statement is its own transaction, rolled back whole if it fails.
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return;
  ReportError(action, key, rc);
  NoteWriteFailed();
}

bool PreferenceStore::RunTransactionStatement(const std::string& sql) {
  const int rc = db_ ? sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) : SQLITE_MISUSE;
  if (rc == SQLITE_OK) return true;
  Log::Write(LogLevel::Error, "Preference store '" + path_.string() + "': " + sql + " failed: " + Describe(db_, rc));
  return false;
}

bool PreferenceStore::WriteAllowed(std::string_view action, std::string_view key) {
  if (levels_.empty()) return true;
  if (levels_.front().started && NoTransaction(db_)) {
    // The batch's transaction is gone; a write now would commit on its own, outside the batch.
    for (Level& level : levels_) level.failed = true;
  }
  if (!levels_.back().failed) return true;
  std::string shown(key.substr(0, kKeyShownInLog));
  if (key.size() > kKeyShownInLog) shown += "...";
  Log::Write(LogLevel::Error, "Preference store '" + path_.string() + "': " + std::string(action) + " '" + shown +
                                  "' skipped: its batch has failed and will be rolled back");
  return false;
}

void PreferenceStore::NoteWriteFailed() {
  if (!levels_.empty()) levels_.back().failed = true;
}

size_t PreferenceStore::BeginBatch() {
  Level level;
  const size_t number = levels_.size() + 1;
  if (levels_.empty())
    // IMMEDIATE takes the write lock now, so a busy file fails here and not halfway through.
    level.started = RunTransactionStatement("BEGIN IMMEDIATE");
  else if (!levels_.back().failed && !NoTransaction(db_))
    level.started = RunTransactionStatement("SAVEPOINT batch" + std::to_string(number));
  level.failed = !level.started;
  levels_.push_back(level);
  return number;
}

bool PreferenceStore::EndBatch(size_t number, bool keep) {
  if (number == 0 || number > levels_.size()) return false;
  if (number != levels_.size()) {
    Log::Write(LogLevel::Error, "Preference store '" + path_.string() +
                                    "': a batch was ended before the batches inside it; their writes are dropped");
    while (levels_.size() > number) EndBatch(levels_.size(), false);
    levels_.back().failed = true;
  }
  const Level level = levels_.back();
  levels_.pop_back();
  const bool lost = level.started && NoTransaction(db_);
  bool kept = false;
  if (level.started && !lost) {
    const std::string name = "batch" + std::to_string(number);
    if (number == 1) {
      if (keep && !level.failed) kept = RunTransactionStatement("COMMIT");
      if (!kept && !NoTransaction(db_)) RunTransactionStatement("ROLLBACK");
    } else {
      if (keep && !level.failed) kept = RunTransactionStatement("RELEASE " + name);
      if (!kept) {
        RunTransactionStatement("ROLLBACK TO " + name);
        RunTransactionStatement("RELEASE " + name);
      }
    }
  }
  if (lost)
    for (Level& outer : levels_) outer.failed = true;
  if (keep && !kept) {
    // The enclosing batch meant to keep these writes too: it cannot land without them.
    if (!levels_.empty()) levels_.back().failed = true;
    Log::Write(LogLevel::Error, "Preference store '" + path_.string() + "': a batch of writes failed; none of them " +
                                    (levels_.empty() ? "was kept" : "will be kept"));
  }
  return kept;
}

PreferenceStore::Batch::Batch(PreferenceStore& store)
    : store_(store), level_(store.BeginBatch()), uncaught_(std::uncaught_exceptions()) {}

PreferenceStore::Batch::~Batch() {
  if (!open_) return;
  if (std::uncaught_exceptions() > uncaught_)
    Cancel();
  else
    Commit();
}

bool PreferenceStore::Batch::Commit() {
  if (!open_) return false;
  open_ = false;
  return store_.EndBatch(level_, true);
}

void PreferenceStore::Batch::Cancel() {
  if (!open_) return;
  open_ = false;
  store_.EndBatch(level_, false);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  ResetOnExit reset{select_};
  if (!Bound(BindText(select_, 1, key), "read", key) || !Query(select_, "read", key) ||
      sqlite3_column_int(select_, 0) != static_cast<int>(Type::Int))
    return defaultValue;
  const sqlite3_int64 value = sqlite3_column_int64(select_, 1);
  // Only an edit from outside the game can leave a wider number here.
  if (value < INT_MIN || value > INT_MAX) return defaultValue;
  return static_cast<int>(value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  ResetOnExit reset{select_};
  if (!Bound(BindText(select_, 1, key), "read", key) || !Query(select_, "read", key) ||
      sqlite3_column_int(select_, 0) != static_cast<int>(Type::Float))
    return defaultValue;
  return static_cast<float>(sqlite3_column_double(select_, 1));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  ResetOnExit reset{select_};
  if (!Bound(BindText(select_, 1, key), "read", key) || !Query(select_, "read", key) ||
      sqlite3_column_int(select_, 0) != static_cast<int>(Type::String))
    return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
  const int bytes = sqlite3_column_bytes(select_, 1);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  if (!WriteAllowed("write", key)) return;
  ResetOnExit reset{upsert_};
  if (!Bound(BindText(upsert_, 1, key), "write", key)) return NoteWriteFailed();
  sqlite3_bind_int(upsert_, 2, static_cast<int>(Type::Int));
  sqlite3_bind_int64(upsert_, 3, value);
  Execute(upsert_, "write", key);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  if (!WriteAllowed("write", key)) return;
  if (std::isnan(value)) {
    Log::Write(LogLevel::Error, "Preference store '" + path_.string() + "': refused NaN for '" +
                                    std::string(key.substr(0, kKeyShownInLog)) + "'; the previous value stays");
    return NoteWriteFailed();
  }
  ResetOnExit reset{upsert_};
  if (!Bound(BindText(upsert_, 1, key), "write", key)) return NoteWriteFailed();
  sqlite3_bind_int(upsert_, 2, static_cast<int>(Type::Float));
  sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
  Execute(upsert_, "write", key);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!WriteAllowed("write", key)) return;
  ResetOnExit reset{upsert_};
  if (!Bound(BindText(upsert_, 1, key), "write", key)) return NoteWriteFailed();
  sqlite3_bind_int(upsert_, 2, static_cast<int>(Type::String));
  // An unbound value would be stepped as NULL and replace the old entry, so stop here.
  if (!Bound(BindText(upsert_, 3, value), "write", key)) return NoteWriteFailed();
  Execute(upsert_, "write", key);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  ResetOnExit reset{has_};
  return Bound(BindText(has_, 1, key), "read", key) && Query(has_, "read", key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  if (!WriteAllowed("delete", key)) return;
  ResetOnExit reset{delete_};
  if (!Bound(BindText(delete_, 1, key), "delete", key)) return NoteWriteFailed();
  Execute(delete_, "delete", key);
}

void PreferenceStore::DeleteAll() {
  if (!WriteAllowed("delete all", "*")) return;
  ResetOnExit reset{deleteAll_};
  Execute(deleteAll_, "delete all", "*");
}

}  // namespace engine
