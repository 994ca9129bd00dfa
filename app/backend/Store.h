#pragma once
// The server's storage: one SQLite file per title, WAL, every statement prepared with bound
// parameters. Thread-safe (one connection behind a mutex). Times are Unix milliseconds.
// Private data lives here: the file and its -wal/-shm are made readable by their owner only (0600),
// and the folder it makes is 0700.
//
// Schema (user_version 1):
//   players(id PK, playfab_id UNIQUE, custom_id_hash UNIQUE, display_name, display_name_key UNIQUE,
//           created_ms, last_login_ms, country_code, data_version)
//   sessions(ticket_hash PK, player, created_ms, expires_ms)            -- tickets kept only as SHA-256
//   user_data(player, key, value, public, updated_ms; PK(player, key))
//   statistic_names(id PK, name UNIQUE, version)
//   statistics(stat, player, value, seq, updated_ms; PK(stat, player)) + index (stat, value DESC, seq)
//   title_data(key PK, value, updated_ms)
//   player_events(id PK, player, name, body, timestamp_ms, received_ms) + index (player, id)
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PlayerRow {
  int64_t id = 0;
  std::string playFabId;
  std::string displayName;  ///< empty when none
  int64_t createdMs = 0;
  int64_t lastLoginMs = 0;
  std::string countryCode;
  uint32_t dataVersion = 0;
};

struct UserDataRow {
  std::string key;
  std::string value;
  bool isPublic = false;
  int64_t updatedMs = 0;
};

struct PlayerEventRow {
  int64_t id = 0;  ///< grows with every event stored; 0 before it is stored
  std::string name;
  std::string body;  ///< a JSON object as text
  int64_t timestampMs = 0;
};

struct BoardRow {
  PlayerRow player;
  int32_t value = 0;
  int32_t position = 0;
};

class Store {
 public:
  /// Opens or creates `file` (":memory:": a store that lives in memory only, for fuzzing). Throws
  /// StoreError with the file and SQLite's message on failure.
  explicit Store(const std::filesystem::path& file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  struct LoginOutcome {
    bool found = false;    ///< false: unknown id and no account made
    bool refused = false;  ///< not found, and `mayCreate` said no
    bool created = false;
    PlayerRow player;
    int64_t previousLoginMs = 0;  ///< 0 for a first login
  };
  /// Finds the account of `customIdHash` (or makes it, when it is unknown and `mayCreate()` says
  /// yes; asked only then) and opens a session for it. Keeps at most `maxSessionsPerPlayer`
  /// sessions a player and drops expired ones.
  LoginOutcome Login(const std::string& customIdHash, const std::function<bool()>& mayCreate,
                     const std::string& newPlayFabId, const std::string& ticketHash, int64_t nowMs, int64_t expiresMs,
                     const std::string& country, int maxSessionsPerPlayer);

  /// The player of a live session.
  std::optional<int64_t> SessionPlayer(const std::string& ticketHash, int64_t nowMs);

  std::optional<PlayerRow> PlayerById(int64_t id);
  std::optional<PlayerRow> PlayerByPlayFabId(const std::string& playFabId);

  /// false when another player holds the same name key.
  bool SetDisplayName(int64_t player, const std::string& name, const std::string& nameKey);

  /// Rows for `keys` (all when nullopt), Public ones only when `publicOnly`; sorted by key.
  std::vector<UserDataRow> UserData(int64_t player, const std::optional<std::vector<std::string>>& keys,
                                    bool publicOnly);
  struct DataChange {
    std::string key;
    std::optional<std::string> value;  ///< nullopt deletes
  };
  struct DataQuota {
    size_t maxKeys;
    size_t maxBytes;  ///< keys and values of one player together
  };
  struct DataOutcome {
    uint32_t version = 0;  ///< the new data version when written
    bool tooManyKeys = false;
    bool tooManyBytes = false;
  };
  /// Applies the changes in one transaction and bumps the data version; writes nothing when the
  /// player would go past the quota.
  DataOutcome UpdateUserData(int64_t player, const std::vector<DataChange>& changes, bool isPublic, int64_t nowMs,
                             DataQuota quota);

  std::map<std::string, std::string> TitleData(const std::optional<std::vector<std::string>>& keys);
  void SetTitleData(const std::string& key, const std::string& value, int64_t nowMs);

  /// Stores one analytics event of `player` and keeps only the newest `keepPerPlayer` of theirs;
  /// the event's id.
  int64_t AddPlayerEvent(int64_t player, const PlayerEventRow& event, int64_t nowMs, size_t keepPerPlayer);
  /// A player's stored events, oldest first.
  std::vector<PlayerEventRow> PlayerEvents(int64_t player);

  struct StatWrite {
    std::string name;
    int32_t value;
  };
  /// Writes in one transaction; a changed value counts as a new write for tie order.
  void UpdateStatistics(int64_t player, const std::vector<StatWrite>& writes, int64_t nowMs);
  /// The board's current version (0 for a statistic never written).
  int32_t StatisticVersion(const std::string& name);
  /// Rows [start, start+count) by value descending, earlier write first on ties. The row at
  /// `start` comes from the board's rank index in O(log n), the rows after it from an index range
  /// scan: the cost does not grow with the offset.
  std::vector<BoardRow> Leaderboard(const std::string& name, int64_t start, int count);
  /// `count` rows centred on `player`; empty when the player has no value on the board.
  std::vector<BoardRow> LeaderboardAround(const std::string& name, int64_t player, int count);

  /// A transaction for bulk loads (benchmarks, seeding): many writes, one commit.
  void BulkInsertStatistics(const std::string& name, const std::vector<std::pair<int64_t, int32_t>>& rows,
                            int64_t nowMs);
  /// Makes `count` bare players "<prefix><i>" (also their display names) in one transaction; their ids.
  std::vector<int64_t> InsertPlayersForBulk(const std::string& prefix, int count, int64_t nowMs);

  struct RankIndex;  // a board's order with ranks; defined in the .cpp

 private:
  class Stmt;
  RankIndex& Ranks(int64_t stat);
  sqlite3_stmt* Prepare(const char* sql);
  void Exec(const char* sql);
  std::optional<PlayerRow> PlayerWhere(const char* sql, const std::string* text, int64_t id);
  std::optional<int64_t> StatId(const std::string& name, bool create);
  std::vector<BoardRow> Forward(int64_t stat, int64_t value, int64_t seq, bool inclusive, int count);
  std::vector<BoardRow> Backward(int64_t stat, int64_t value, int64_t seq, int count);
  static void ReadBoardRows(Stmt& q, std::vector<BoardRow>& rows);

  std::mutex mutex_;
  // Built from the table on a board's first read, kept up to date by every write after it.
  std::map<int64_t, std::unique_ptr<RankIndex>> ranks_;
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
  int64_t nextSeq_ = 1;
};

}  // namespace backend
