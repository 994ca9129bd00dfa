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
// Not thread-safe: use one store from one thread (the game's main thread).
#include <filesystem>
#include <string>
#include <string_view>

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

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
