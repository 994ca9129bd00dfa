/*
 * Keeps players, sessions, user data, title data, events and statistics in one SQLite database
 * behind a single connection. The methods that do a whole job hold mutex_ to their end; helpers
 * such as StatId, Ranks and Forward do not lock and need it held already. SQL runs through cached
 * prepared statements, and changes of several steps sit in a transaction that rolls back unless
 * committed. Board positions come from an in-memory tree per statistic, loaded on first use,
 * updated after a commit and dropped by a bulk load, while the rows themselves are read from
 * SQLite.
 */
#include "app/backend/Store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace backend {

// A prepared statement borrowed from the cache: reset and unbound when it goes.
class Store::Stmt {
 public:
  // Two live Stmts with the same SQL would share one cached handle and disturb each other's
  // position and bindings, so let one go out of scope before making the next.
  Stmt(Store& store, const char* sql) : db_(store.db_), s_(store.Prepare(sql)) {}
  ~Stmt() {
    // The reset ends the statement's hold on the database, and it does not clear bound values;
    // without the second call the next borrower would inherit them as well as the memory they
    // take.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Stmt& Bind(int i, int64_t v) { return Check(sqlite3_bind_int64(s_, i, v)); }
  Stmt& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary string may be
    // bound.
    return Check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }
  Stmt& BindNull(int i) { return Check(sqlite3_bind_null(s_, i)); }
  /// true while there is a row.
  bool Step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }
  /// Runs to completion; false on a UNIQUE violation (other errors throw).
  bool TryRun() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    // sqlite3_step may report only the general constraint code; the extended one tells UNIQUE from
    // the others. A PRIMARY KEY or foreign key violation has a code of its own and throws.
    if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE) return false;
    throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }
  void Run() {
    while (Step()) {
    }
  }
  int64_t Int(int c) { return sqlite3_column_int64(s_, c); }
  std::string Text(int c) {
    // The text is fetched before its byte count, since the fetch may convert the value and change
    // its length. Taking the count rather than stopping at a NUL keeps embedded NULs; an SQL NULL
    // becomes an empty string.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, c))) : std::string();
  }

 private:
  Stmt& Check(int rc) {
    if (rc != SQLITE_OK) throw StoreError(std::string("SQLite bind: ") + sqlite3_errmsg(db_));
    return *this;
  }
  sqlite3* db_;
  sqlite3_stmt* s_;
};

namespace {
// Scope guard for a group of writes: leaving the scope without Commit(), by return or by
// exception, undoes them all. Declare it after the lock and before the statements, so that those
// are reset before a rollback and the mutex is released last.
class Transaction {
 public:
  // IMMEDIATE takes the write lock up front. A plain BEGIN would start as a reader and could fail
  // at its first write, after earlier reads had already been acted on.
  explicit Transaction(sqlite3* db) : db_(db) { Exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    Exec("COMMIT");
    // Set only after COMMIT succeeded; if that throws, the destructor still rolls back.
    done_ = true;
  }

 private:
  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  bool done_ = false;
};

// A board's entries in board order, (-value, seq), with subtree sizes: the entry at a rank and the
// rank of an entry in O(log n). The standard library's policy tree keeps the sizes for us.
using RankTree =
    __gnu_pbds::tree<std::pair<int64_t, int64_t>, __gnu_pbds::null_type, std::less<std::pair<int64_t, int64_t>>,
                     __gnu_pbds::rb_tree_tag, __gnu_pbds::tree_order_statistics_node_update>;

// ReadPlayer reads these by position, so the order here, there and at the head of kBoardSelect
// must stay the same. A player without a name comes out with an empty one.
constexpr const char* kPlayerColumns =
    "id, playfab_id, COALESCE(display_name, ''), created_ms, last_login_ms, country_code, data_version";
}  // namespace

namespace {
// Store files of any title: NAME.sqlite3 and SQLite's -wal and -shm beside it.
bool IsStoreFile(const std::string& name) {
  // The strict length test asks for a name before the ending: "a.sqlite3-wal" counts, a bare
  // ".sqlite3" does not.
  for (const char* end : {".sqlite3", ".sqlite3-wal", ".sqlite3-shm", ".sqlite3-journal"})
    if (name.size() > std::strlen(end) && name.ends_with(end)) return true;
  return false;
}

// The folder is made owner-only, and so is the file before SQLite opens it: SQLite gives its -wal and
// -shm the mode of the database file. Files of an older server are tightened too, and so is an
// older server's folder that others could read, as long as it holds nothing but store files: a
// folder with anything else in it (a home folder given as the data folder, say) is left as it is,
// with a warning.
void MakePrivate(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  // An in-memory database has no file or folder to protect, and going on would create a real file
  // of that name.
  if (file == ":memory:") return;
  std::error_code ec;
  if (file.has_parent_path()) {
    const fs::path dir = file.parent_path();
    // Asked before create_directories, because afterwards a new folder could not be told from one
    // that was there and may hold other things.
    const bool existed = fs::exists(dir, ec);
    fs::create_directories(dir, ec);
    const fs::perms open = fs::perms::group_all | fs::perms::others_all;
    if (!existed) {
      fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    } else if ((fs::status(dir, ec).permissions() & open) != fs::perms::none) {
      bool onlyStore = true;
      for (const auto& entry : fs::directory_iterator(dir, ec))
        if (!entry.is_regular_file(ec) || !IsStoreFile(entry.path().filename().string())) onlyStore = false;
      // A listing that failed says nothing about what else is in the folder, so an error also
      // leaves the mode alone.
      if (onlyStore && !ec)
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
      else
        engine::Log::Write(engine::LogLevel::Warning,
                           "The data folder " + dir.string() +
                               " can be read by other users and holds more than the store; it is left as it is "
                               "(chmod 700 makes it owner-only)");
    }
  }
  // Without O_TRUNC an existing database keeps its content; O_CREAT with 0600 gives a new file its
  // narrow mode from the first moment. A failure is not reported here but left for sqlite3_open_v2
  // to meet.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  for (const char* side : {"", "-wal", "-shm"}) {
    fs::path p = file;
    // += appends to the file name itself; /= would make "-wal" an entry below it.
    p += side;
    if (fs::exists(p, ec))
      fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  }
}
}  // namespace

// One statistic's board in memory. The value is negated so that ascending tree order puts high
// values first: value 90 with seq 4 becomes (-90, 4), ahead of (-90, 7) and (-80, 1).
struct Store::RankIndex {
  RankTree tree;
  static std::pair<int64_t, int64_t> Key(int64_t value, int64_t seq) { return {-value, seq}; }
};

// Returns the tree of a statistic, reading all its entries on the first call and reusing them
// afterwards. From then on a change to the table must also reach the tree, as in UpdateStatistics,
// or drop it, as in BulkInsertStatistics; otherwise ranks and rows part ways. Needs mutex_ held.
Store::RankIndex& Store::Ranks(int64_t stat) {
  auto& slot = ranks_[stat];
  if (!slot) {
    slot = std::make_unique<RankIndex>();
    Stmt q(*this, "SELECT value, seq FROM statistics WHERE stat = ?1");
    q.Bind(1, stat);
    while (q.Step()) slot->tree.insert(RankIndex::Key(q.Int(0), q.Int(1)));
  }
  return *slot;
}

Store::Store(const std::filesystem::path& file) {
  MakePrivate(file);
  // NOMUTEX turns off SQLite's locking of the connection, so mutex_ is what keeps two threads from
  // using it at once.
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // SQLite usually hands back a connection even when opening fails. The message is copied out
    // first, as it belongs to that connection.
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("Cannot open " + file.string() + ": " + msg);
  }
  try {
    // Waits up to 5 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL skips the sync at each commit: a power cut may lose the latest commits
    // but does not corrupt the database.
    Exec("PRAGMA synchronous=NORMAL");
    // SQLite enforces REFERENCES only where a connection asks for it, so this has to run at each
    // open.
    Exec("PRAGMA foreign_keys=ON");
    // IF NOT EXISTS lets the same script run at every open, but it also means that editing a
    // column here does not alter a table already on disk. display_name_key can be UNIQUE although
    // new players have none, because SQLite lets NULLs repeat. statistics_rank has the board's
    // order, which Forward and Backward scan in both directions.
    Exec(R"sql(
      CREATE TABLE IF NOT EXISTS players(
        id INTEGER PRIMARY KEY,
        playfab_id TEXT NOT NULL UNIQUE,
        custom_id_hash TEXT NOT NULL UNIQUE,
        display_name TEXT,
        display_name_key TEXT UNIQUE,
        created_ms INTEGER NOT NULL,
        last_login_ms INTEGER NOT NULL,
        country_code TEXT NOT NULL DEFAULT 'Unknown',
        data_version INTEGER NOT NULL DEFAULT 0);
      CREATE TABLE IF NOT EXISTS sessions(
        ticket_hash TEXT PRIMARY KEY,
        player INTEGER NOT NULL REFERENCES players(id),
        created_ms INTEGER NOT NULL,
        expires_ms INTEGER NOT NULL) WITHOUT ROWID;
      CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions(player, created_ms);
      CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_ms);
      CREATE TABLE IF NOT EXISTS user_data(
        player INTEGER NOT NULL REFERENCES players(id),
        key TEXT NOT NULL,
        value TEXT NOT NULL,
        public INTEGER NOT NULL,
        updated_ms INTEGER NOT NULL,
        PRIMARY KEY(player, key));
      CREATE TABLE IF NOT EXISTS statistic_names(
        id INTEGER PRIMARY KEY,
        name TEXT NOT NULL UNIQUE,
        version INTEGER NOT NULL DEFAULT 0);
      CREATE TABLE IF NOT EXISTS statistics(
        stat INTEGER NOT NULL REFERENCES statistic_names(id),
        player INTEGER NOT NULL REFERENCES players(id),
        value INTEGER NOT NULL,
        seq INTEGER NOT NULL,
        updated_ms INTEGER NOT NULL,
        PRIMARY KEY(stat, player)) WITHOUT ROWID;
      CREATE INDEX IF NOT EXISTS statistics_rank ON statistics(stat, value DESC, seq);
      CREATE TABLE IF NOT EXISTS title_data(
        key TEXT PRIMARY KEY,
        value TEXT NOT NULL,
        updated_ms INTEGER NOT NULL);
      CREATE TABLE IF NOT EXISTS player_events(
        id INTEGER PRIMARY KEY,
        player INTEGER NOT NULL REFERENCES players(id),
        name TEXT NOT NULL,
        body TEXT NOT NULL,
        timestamp_ms INTEGER NOT NULL,
        received_ms INTEGER NOT NULL);
      CREATE INDEX IF NOT EXISTS player_events_by_player ON player_events(player, id);
      PRAGMA user_version=1;
    )sql");
    // seq is the tie-breaker among equal values and must keep rising across restarts, so counting
    // resumes above the highest stored one; an empty table starts at 1.
    Stmt q(*this, "SELECT COALESCE(MAX(seq), 0) FROM statistics");
    if (q.Step()) nextSeq_ = q.Int(0) + 1;
  } catch (const StoreError& e) {
    // A constructor that throws gets no destructor call, so the clean-up is repeated here. `q` is
    // already gone at this point, so no Stmt touches a finalized handle.
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    statements_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("Cannot use " + file.string() + ": " + e.what());
  }
}

Store::~Store() {
  // Statements go first: sqlite3_close refuses to close a connection that still has some.
  for (auto& [sql, s] : statements_) sqlite3_finalize(s);
  if (db_) sqlite3_close(db_);
}

// Gives out the cached statement for `sql`, compiling it on first use. The cache owns the handle
// until the store goes; a Stmt only resets it and must not finalize it. As entries are never
// evicted, pass fixed SQL with parameters rather than text with values built in.
sqlite3_stmt* Store::Prepare(const char* sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
    throw StoreError(std::string("SQLite prepare: ") + sqlite3_errmsg(db_));
  statements_.emplace(sql, s);
  return s;
}

void Store::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // The message is SQLite's allocation: copied, then freed before the throw.
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw StoreError("SQLite: " + msg);
  }
}

namespace {
// `first` is the column where the player's seven columns begin, for queries that put others before
// them.
template <class Q>
PlayerRow ReadPlayer(Q& q, int first = 0) {
  PlayerRow p;
  p.id = q.Int(first);
  p.playFabId = q.Text(first + 1);
  p.displayName = q.Text(first + 2);
  p.createdMs = q.Int(first + 3);
  p.lastLoginMs = q.Int(first + 4);
  p.countryCode = q.Text(first + 5);
  p.dataVersion = static_cast<uint32_t>(q.Int(first + 6));
  return p;
}
}  // namespace

// Runs a query over kPlayerColumns whose ?1 is `text` when given, else `id`. No match gives
// nullopt. Needs mutex_ held.
std::optional<PlayerRow> Store::PlayerWhere(const char* sql, const std::string* text, int64_t id) {
  Stmt q(*this, sql);
  if (text)
    q.Bind(1, *text);
  else
    q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  return ReadPlayer(q);
}

// Finds or creates the player of a custom id and opens a session, all in one transaction, so a new
// player is not left behind when the session cannot be stored. `newPlayFabId` is used only if the
// player is new.
Store::LoginOutcome Store::Login(const std::string& customIdHash, const std::function<bool()>& mayCreate,
                                 const std::string& newPlayFabId, const std::string& ticketHash, int64_t nowMs,
                                 int64_t expiresMs, const std::string& country, int maxSessionsPerPlayer) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  LoginOutcome out;
  static const std::string byCustom =
      std::string("SELECT ") + kPlayerColumns + " FROM players WHERE custom_id_hash = ?1";
  auto existing = PlayerWhere(byCustom.c_str(), &customIdHash, 0);
  if (!existing) {
    // Asked only for an unknown custom id, so a refusal does not keep existing players out. The
    // callback runs with mutex_ held and the transaction open: it holds up every other user of the
    // store and must not call back into it. The return rolls back.
    if (!mayCreate()) {
      out.refused = true;
      return out;
    }
    Stmt ins(*this,
             "INSERT INTO players(playfab_id, custom_id_hash, created_ms, last_login_ms, country_code) "
             "VALUES(?1, ?2, ?3, ?3, ?4)");
    ins.Bind(1, newPlayFabId).Bind(2, customIdHash).Bind(3, nowMs).Bind(4, country);
    // The lookup above found no such custom id, and lock and transaction keep others from adding
    // it, so the id is what can clash here.
    if (!ins.TryRun()) throw StoreError("PlayFab id collision");  // 64 random bits: the caller retries
    existing = PlayerWhere(byCustom.c_str(), &customIdHash, 0);
    out.created = true;
  } else {
    // Taken before the update overwrites it; the row in memory is then patched to match the table
    // without a second read.
    out.previousLoginMs = existing->lastLoginMs;
    Stmt upd(*this, "UPDATE players SET last_login_ms = ?2, country_code = ?3 WHERE id = ?1");
    upd.Bind(1, existing->id).Bind(2, nowMs).Bind(3, country).Run();
    existing->lastLoginMs = nowMs;
    existing->countryCode = country;
  }
  out.found = true;
  out.player = *existing;
  // Expired sessions of all players go at each login, so the table needs no separate clean-up. A
  // session expiring exactly at `nowMs` goes too, matching the strict comparison in SessionPlayer.
  Stmt(*this, "DELETE FROM sessions WHERE expires_ms <= ?1").Bind(1, nowMs).Run();
  Stmt(*this, "INSERT INTO sessions(ticket_hash, player, created_ms, expires_ms) VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, ticketHash)
      .Bind(2, existing->id)
      .Bind(3, nowMs)
      .Bind(4, expiresMs)
      .Run();
  // Runs after the insert so that the new session counts: with a limit of 3 and three sessions
  // open, the fourth login drops the oldest.
  Stmt(*this,
       "DELETE FROM sessions WHERE player = ?1 AND ticket_hash NOT IN "
       "(SELECT ticket_hash FROM sessions WHERE player = ?1 ORDER BY created_ms DESC LIMIT ?2)")
      .Bind(1, existing->id)
      .Bind(2, maxSessionsPerPlayer)
      .Run();
  tx.Commit();
  return out;
}

std::optional<int64_t> Store::SessionPlayer(const std::string& ticketHash, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  Stmt q(*this, "SELECT player FROM sessions WHERE ticket_hash = ?1 AND expires_ms > ?2");
  q.Bind(1, ticketHash).Bind(2, nowMs);
  if (!q.Step()) return std::nullopt;
  return q.Int(0);
}

std::optional<PlayerRow> Store::PlayerById(int64_t id) {
  std::lock_guard lock(mutex_);
  static const std::string sql = std::string("SELECT ") + kPlayerColumns + " FROM players WHERE id = ?1";
  return PlayerWhere(sql.c_str(), nullptr, id);
}

std::optional<PlayerRow> Store::PlayerByPlayFabId(const std::string& playFabId) {
  std::lock_guard lock(mutex_);
  static const std::string sql = std::string("SELECT ") + kPlayerColumns + " FROM players WHERE playfab_id = ?1";
  return PlayerWhere(sql.c_str(), &playFabId, 0);
}

// False when another player holds `nameKey`, the form in which names are compared for uniqueness;
// `name` is what gets shown. Setting one's own key again succeeds, since the row does not clash
// with itself.
bool Store::SetDisplayName(int64_t player, const std::string& name, const std::string& nameKey) {
  std::lock_guard lock(mutex_);
  return Stmt(*this, "UPDATE players SET display_name = ?2, display_name_key = ?3 WHERE id = ?1")
      .Bind(1, player)
      .Bind(2, name)
      .Bind(3, nameKey)
      .TryRun();
}

// No `keys` means all of them, while an empty list gives no rows. Unknown keys are left out, and
// both ways return rows sorted by key without repeats.
std::vector<UserDataRow> Store::UserData(int64_t player, const std::optional<std::vector<std::string>>& keys,
                                         bool publicOnly) {
  std::lock_guard lock(mutex_);
  std::vector<UserDataRow> rows;
  auto read = [&](Stmt& q) {
    while (q.Step()) {
      UserDataRow r{q.Text(0), q.Text(1), q.Int(2) != 0, q.Int(3)};
      if (!publicOnly || r.isPublic) rows.push_back(std::move(r));
    }
  };
  if (!keys) {
    Stmt q(*this, "SELECT key, value, public, updated_ms FROM user_data WHERE player = ?1 ORDER BY key");
    q.Bind(1, player);
    read(q);
  } else {
    for (const auto& k : *keys) {
      Stmt q(*this, "SELECT key, value, public, updated_ms FROM user_data WHERE player = ?1 AND key = ?2");
      q.Bind(1, player).Bind(2, k);
      read(q);
    }
    // Brings rows fetched in request order into the order of the full query; sorting also puts
    // repeats side by side, which std::unique needs.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    rows.erase(std::unique(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.key == b.key; }),
               rows.end());
  }
  return rows;
}

// Applies all changes or none; a change without a value deletes its key. The quota is checked on
// the result, so a player at the limit can remove one key and add another in the same call.
Store::DataOutcome Store::UpdateUserData(int64_t player, const std::vector<DataChange>& changes, bool isPublic,
                                         int64_t nowMs, DataQuota quota) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  for (const auto& c : changes) {
    if (c.value) {
      Stmt(*this,
           "INSERT INTO user_data(player, key, value, public, updated_ms) VALUES(?1, ?2, ?3, ?4, ?5) "
           "ON CONFLICT(player, key) DO UPDATE SET value = excluded.value, public = excluded.public, "
           "updated_ms = excluded.updated_ms")
          .Bind(1, player)
          .Bind(2, c.key)
          .Bind(3, *c.value)
          .Bind(4, isPublic ? 1 : 0)
          .Bind(5, nowMs)
          .Run();
    } else {
      Stmt(*this, "DELETE FROM user_data WHERE player = ?1 AND key = ?2").Bind(1, player).Bind(2, c.key).Run();
    }
  }
  DataOutcome out;
  {
    // Bytes, not characters: a blob's length is its size.
    Stmt count(*this,
               "SELECT COUNT(*), COALESCE(SUM(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB))), 0) "
               "FROM user_data WHERE player = ?1");
    // The casts matter beyond ASCII: key "ab" with value "é" is 2 + 2 = 4 bytes, where length() on
    // text would say 3. Reaching a limit exactly is allowed.
    count.Bind(1, player);
    if (count.Step()) {
      out.tooManyKeys = static_cast<size_t>(count.Int(0)) > quota.maxKeys;
      out.tooManyBytes = static_cast<size_t>(count.Int(1)) > quota.maxBytes;
    }
  }
  if (out.tooManyKeys || out.tooManyBytes) return out;  // rolled back
  // One step per call, however many keys changed, and also for an empty list of changes.
  Stmt(*this, "UPDATE players SET data_version = data_version + 1 WHERE id = ?1").Bind(1, player).Run();
  Stmt v(*this, "SELECT data_version FROM players WHERE id = ?1");
  v.Bind(1, player);
  out.version = v.Step() ? static_cast<uint32_t>(v.Int(0)) : 0;
  tx.Commit();
  return out;
}

// Unknown keys are missing from the map rather than empty, so a caller can tell them from an empty
// value. A repeated key adds nothing.
std::map<std::string, std::string> Store::TitleData(const std::optional<std::vector<std::string>>& keys) {
  std::lock_guard lock(mutex_);
  std::map<std::string, std::string> out;
  if (!keys) {
    Stmt q(*this, "SELECT key, value FROM title_data");
    while (q.Step()) out.emplace(q.Text(0), q.Text(1));
  } else {
    for (const auto& k : *keys) {
      Stmt q(*this, "SELECT key, value FROM title_data WHERE key = ?1");
      q.Bind(1, k);
      if (q.Step()) out.emplace(q.Text(0), q.Text(1));
    }
  }
  return out;
}

void Store::SetTitleData(const std::string& key, const std::string& value, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  Stmt(*this,
       "INSERT INTO title_data(key, value, updated_ms) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value, updated_ms = excluded.updated_ms")
      .Bind(1, key)
      .Bind(2, value)
      .Bind(3, nowMs)
      .Run();
}

// Stores the event, then trims to the newest `keepPerPlayer`. With 3 kept and ids 1 to 4 present,
// skipping three from the top lands on id 1, and everything up to it goes. With fewer events the
// subquery yields NULL, which matches nothing.
int64_t Store::AddPlayerEvent(int64_t player, const PlayerEventRow& event, int64_t nowMs, size_t keepPerPlayer) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  Stmt(*this, "INSERT INTO player_events(player, name, body, timestamp_ms, received_ms) VALUES(?1, ?2, ?3, ?4, ?5)")
      .Bind(1, player)
      .Bind(2, event.name)
      .Bind(3, event.body)
      .Bind(4, event.timestampMs)
      .Bind(5, nowMs)
      .Run();
  // Read under the lock, before another insert on this connection could replace it.
  int64_t id = sqlite3_last_insert_rowid(db_);
  // A player's oldest events give way, so one chatty client cannot grow the file without end.
  Stmt(*this,
       "DELETE FROM player_events WHERE player = ?1 AND id <= "
       "(SELECT id FROM player_events WHERE player = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)")
      .Bind(1, player)
      .Bind(2, static_cast<int64_t>(keepPerPlayer))
      .Run();
  tx.Commit();
  return id;
}

// Oldest first: ids grow in the order of arrival, whatever timestamp the client sent.
std::vector<PlayerEventRow> Store::PlayerEvents(int64_t player) {
  std::lock_guard lock(mutex_);
  std::vector<PlayerEventRow> out;
  Stmt q(*this, "SELECT id, name, body, timestamp_ms FROM player_events WHERE player = ?1 ORDER BY id");
  q.Bind(1, player);
  while (q.Step()) out.push_back({q.Int(0), q.Text(1), q.Text(2), q.Int(3)});
  return out;
}

// With `create` the name is added if missing, so the result has a value and may be dereferenced at
// once; without it an unknown name gives nullopt. Needs mutex_ held.
std::optional<int64_t> Store::StatId(const std::string& name, bool create) {
  // OR IGNORE leaves an existing name with its id and version.
  if (create) Stmt(*this, "INSERT OR IGNORE INTO statistic_names(name) VALUES(?1)").Bind(1, name).Run();
  Stmt q(*this, "SELECT id FROM statistic_names WHERE name = ?1");
  q.Bind(1, name);
  if (!q.Step()) return std::nullopt;
  return q.Int(0);
}

// Writes a player's values in one transaction, then moves the entries in the loaded rank trees.
// The tree can only drop an entry by its exact old key, so each is noted before its row is
// overwritten.
void Store::UpdateStatistics(int64_t player, const std::vector<StatWrite>& writes, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  // Counted in a local copy, so a rollback leaves nextSeq_ as it was.
  int64_t seq = nextSeq_;
  struct Move {
    int64_t stat;
    std::optional<std::pair<int64_t, int64_t>> before;
  };
  std::vector<Move> moves;
  for (const auto& w : writes) {
    int64_t stat = *StatId(w.name, true);
    Move move{stat, std::nullopt};
    {
      // The inner block resets `old` before the write to the same table. No row means a first
      // entry, with nothing to take out of the tree later.
      Stmt old(*this, "SELECT value, seq FROM statistics WHERE stat = ?1 AND player = ?2");
      old.Bind(1, stat).Bind(2, player);
      if (old.Step()) move.before = RankIndex::Key(old.Int(0), old.Int(1));
    }
    moves.push_back(move);
    // Resending the same value keeps the player's place among equal scores.
    Stmt(*this,
         "INSERT INTO statistics(stat, player, value, seq, updated_ms) VALUES(?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT(stat, player) DO UPDATE SET "
         "seq = CASE WHEN statistics.value = excluded.value THEN statistics.seq ELSE excluded.seq END, "
         "value = excluded.value, updated_ms = excluded.updated_ms")
        .Bind(1, stat)
        .Bind(2, player)
        .Bind(3, w.value)
        .Bind(4, seq++)
        .Bind(5, nowMs)
        .Run();
  }
  // Where each entry is now, read inside the transaction; the index changes only once it commits.
  std::vector<std::pair<int64_t, int64_t>> after;
  // Read back because the final seq is decided in SQL. A player at 100 with seq 7 who sends 100
  // again keeps 7; sending 120 takes the new seq and lands behind those already at 120.
  for (size_t i = 0; i < writes.size(); ++i) {
    Stmt now(*this, "SELECT value, seq FROM statistics WHERE stat = ?1 AND player = ?2");
    now.Bind(1, moves[i].stat).Bind(2, player);
    after.push_back(now.Step() ? RankIndex::Key(now.Int(0), now.Int(1)) : std::pair<int64_t, int64_t>{});
  }
  // If this throws, neither the counter nor the trees have been touched, and both still match the
  // rolled-back table.
  tx.Commit();
  nextSeq_ = seq;
  for (size_t i = 0; i < moves.size(); ++i) {
    auto it = ranks_.find(moves[i].stat);
    if (it == ranks_.end()) continue;  // not read yet: built whole on first read
    // A statistic written twice in one call also ends right. For 5 and then 9, both `after` keys
    // are the one for 9; erasing the key for 5, which never entered the tree, does nothing, and
    // the second insert is ignored as a duplicate.
    if (moves[i].before) it->second->tree.erase(*moves[i].before);
    it->second->tree.insert(after[i]);
  }
}

// An unknown name reports 0, the same version a newly created one starts with.
int32_t Store::StatisticVersion(const std::string& name) {
  std::lock_guard lock(mutex_);
  Stmt q(*this, "SELECT version FROM statistic_names WHERE name = ?1");
  q.Bind(1, name);
  return q.Step() ? static_cast<int32_t>(q.Int(0)) : 0;
}

namespace {
// The first seven columns are those ReadPlayer expects, in its order; value follows at index 7.
// The filters appended by BoardSql rely on the aliases s and p.
constexpr const char* kBoardSelect =
    "SELECT p.id, p.playfab_id, COALESCE(p.display_name, ''), p.created_ms, p.last_login_ms, p.country_code, "
    "p.data_version, s.value, s.seq FROM statistics s JOIN players p ON p.id = s.player ";
std::string BoardSql(const char* where) { return std::string(kBoardSelect) + where; }
}  // namespace

// Appends the rows of a board query (kBoardSelect's columns).
void Store::ReadBoardRows(Stmt& q, std::vector<BoardRow>& rows) {
  while (q.Step()) {
    BoardRow r;
    r.player = ReadPlayer(q);
    r.value = static_cast<int32_t>(q.Int(7));
    rows.push_back(std::move(r));
  }
}

// Rows from (value, seq) on in board order, `inclusive` of that row. Two index range scans
// (the rest of this value's ties, then lower values): no OFFSET, so the cost is the rows returned.
std::vector<BoardRow> Store::Forward(int64_t stat, int64_t value, int64_t seq, bool inclusive, int count) {
  static const std::string ties =
      BoardSql("WHERE s.stat = ?1 AND s.value = ?2 AND s.seq >= ?3 ORDER BY s.seq LIMIT ?4");
  static const std::string lower =
      BoardSql("WHERE s.stat = ?1 AND s.value < ?2 ORDER BY s.value DESC, s.seq ASC LIMIT ?3");
  std::vector<BoardRow> rows;
  auto read = [&](Stmt& q) { ReadBoardRows(q, rows); };
  {
    Stmt q(*this, ties.c_str());
    // Since seq is a whole number, starting at seq + 1 leaves out just the given row.
    q.Bind(1, stat).Bind(2, value).Bind(3, inclusive ? seq : seq + 1).Bind(4, count);
    read(q);
  }
  // The second scan fetches only what is missing. From (50, seq 3) with count 3 and entries 50/3,
  // 50/8, 40/2 and 30/1, the ties give two rows and this adds 40/2.
  if (static_cast<int>(rows.size()) < count) {
    Stmt q(*this, lower.c_str());
    q.Bind(1, stat).Bind(2, value).Bind(3, count - static_cast<int64_t>(rows.size()));
    read(q);
  }
  return rows;
}

// Up to `count` rows just above (value, seq), nearest first.
std::vector<BoardRow> Store::Backward(int64_t stat, int64_t value, int64_t seq, int count) {
  // The mirror of Forward, with both sort directions turned round: earlier ties from the nearest
  // seq back, then higher values from the lowest up. The caller has to reverse the rows to get
  // board order.
  static const std::string ties =
      BoardSql("WHERE s.stat = ?1 AND s.value = ?2 AND s.seq < ?3 ORDER BY s.seq DESC LIMIT ?4");
  static const std::string higher =
      BoardSql("WHERE s.stat = ?1 AND s.value > ?2 ORDER BY s.value ASC, s.seq DESC LIMIT ?3");
  std::vector<BoardRow> rows;
  auto read = [&](Stmt& q) { ReadBoardRows(q, rows); };
  {
    Stmt q(*this, ties.c_str());
    q.Bind(1, stat).Bind(2, value).Bind(3, seq).Bind(4, count);
    read(q);
  }
  if (static_cast<int>(rows.size()) < count) {
    Stmt q(*this, higher.c_str());
    q.Bind(1, stat).Bind(2, value).Bind(3, count - static_cast<int64_t>(rows.size()));
    read(q);
  }
  return rows;
}

namespace {
// Gives consecutive positions from `first`, counted from 0, and stops at INT32_MAX instead of
// wrapping.
void Number(std::vector<BoardRow>& rows, int64_t first) {
  for (auto& r : rows) r.position = static_cast<int32_t>(std::min<int64_t>(first++, INT32_MAX));
}
}  // namespace

// Up to `count` rows from position `start`, where 0 is the top. An unknown statistic or a start
// outside the board gives an empty list.
std::vector<BoardRow> Store::Leaderboard(const std::string& name, int64_t start, int count) {
  std::lock_guard lock(mutex_);
  auto stat = StatId(name, false);
  if (!stat) return {};
  const RankTree& tree = Ranks(*stat).tree;
  if (start < 0 || static_cast<uint64_t>(start) >= tree.size()) return {};
  // Turns the position into the key of its entry, so SQLite can begin there instead of counting
  // through all rows before it. The tree must match the table for this to hit the right row.
  const auto at = *tree.find_by_order(static_cast<size_t>(start));
  // Negated again to get back the stored value.
  auto rows = Forward(*stat, -at.first, at.second, true, count);
  Number(rows, start);
  return rows;
}

// A window of up to `count` rows containing the player; empty when the statistic is unknown or the
// player has no entry. `count` must be at least 1, because count - 1 serves as a LIMIT and SQLite
// reads a negative one as unlimited.
std::vector<BoardRow> Store::LeaderboardAround(const std::string& name, int64_t player, int count) {
  std::lock_guard lock(mutex_);
  auto stat = StatId(name, false);
  if (!stat) return {};
  Stmt own(*this, "SELECT value, seq FROM statistics WHERE stat = ?1 AND player = ?2");
  own.Bind(1, *stat).Bind(2, player);
  if (!own.Step()) return {};
  int64_t value = own.Int(0), seq = own.Int(1);
  // The number of entries ahead of the player, which is the position counted from 0.
  const int64_t rank = static_cast<int64_t>(Ranks(*stat).tree.order_of_key(RankIndex::Key(value, seq)));
  // Each side is fetched large enough to fill the window alone, as it is not yet known how many
  // rows the other has.
  auto up = Backward(*stat, value, seq, count - 1);
  auto down = Forward(*stat, value, seq, true, count);  // the player first
  // Centre on the player; near either end, fill the window from the other side.
  size_t takeUp = std::min(up.size(), static_cast<size_t>(count / 2));
  size_t takeDown = std::min(down.size(), static_cast<size_t>(count) - takeUp);
  // With count 5 and the player last, `up` has 4 rows and `down` 1: takeUp starts at 2, takeDown
  // becomes 1, and takeUp then grows to 4. In mid-board it stays 2 and 3, with the player in the
  // centre.
  takeUp = std::min(up.size(), static_cast<size_t>(count) - takeDown);
  // `up` runs nearest first, so walking it backwards gives board order; the offset skips the
  // farthest rows that do not fit.
  std::vector<BoardRow> rows(std::make_move_iterator(up.rbegin() + static_cast<long>(up.size() - takeUp)),
                             std::make_move_iterator(up.rend()));
  rows.insert(rows.end(), std::make_move_iterator(down.begin()),
              std::make_move_iterator(down.begin() + static_cast<long>(takeDown)));
  // The window starts takeUp places above the player.
  Number(rows, rank - static_cast<int64_t>(takeUp));
  return rows;
}

// Loads many players' values for one statistic in a single transaction. Unlike UpdateStatistics it
// replaces the row and takes a new seq even when the value is the same, so resending moves a
// player behind equal scores.
void Store::BulkInsertStatistics(const std::string& name, const std::vector<std::pair<int64_t, int32_t>>& rows,
                                 int64_t nowMs) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  int64_t stat = *StatId(name, true);
  // Dropped before the writes: the next read loads whatever the table then holds, whether this
  // commits or rolls back. Updating the tree row by row would be wasted if no one reads the board.
  ranks_.erase(stat);  // rebuilt on the next read
  for (const auto& [player, value] : rows)
    Stmt(*this, "INSERT OR REPLACE INTO statistics(stat, player, value, seq, updated_ms) VALUES(?1, ?2, ?3, ?4, ?5)")
        .Bind(1, stat)
        .Bind(2, player)
        .Bind(3, value)
        .Bind(4, nextSeq_++)
        .Bind(5, nowMs)
        .Run();
  tx.Commit();
}

// Creates players named `prefix` followed by 0 to count - 1 and returns their row ids in that
// order, ready for BulkInsertStatistics.
std::vector<int64_t> Store::InsertPlayersForBulk(const std::string& prefix, int count, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  std::vector<int64_t> ids;
  ids.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string id = prefix + std::to_string(i);
    // One string fills four columns, three of them UNIQUE besides the shown name, so a prefix used
    // before makes Run throw and the whole batch is rolled back.
    Stmt(*this,
         "INSERT INTO players(playfab_id, custom_id_hash, display_name, display_name_key, created_ms, last_login_ms) "
         "VALUES(?1, ?1, ?1, ?1, ?2, ?2)")
        .Bind(1, id)
        .Bind(2, nowMs)
        .Run();
    ids.push_back(sqlite3_last_insert_rowid(db_));
  }
  tx.Commit();
  return ids;
}

}  // namespace backend
