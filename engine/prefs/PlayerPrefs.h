#pragma once
// The game's preference store: static access to one PreferenceStore per engine, kept in
// "<persistent data folder>/prefs.db" and opened on first use.
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  /// Writes are durable as they happen; kept for callers that flush by habit.
  static void Save() {}

  /// Several writes of the game's store as one: all land or none does, across a kill at any moment.
  /// Scoped: leaving the scope commits, an exception rolls back; nests; reads inside see its writes.
  /// See PreferenceStore::Batch for Commit and Cancel.
  ///
  ///   {
  ///     engine::PlayerPrefs::Batch batch;
  ///     engine::PlayerPrefs::SetInt("Cash", cash - price);
  ///     engine::PlayerPrefs::SetInt("Owned_" + item, 1);
  ///     if (!batch.Commit()) return;  // nothing paid, nothing granted; the error is logged
  ///   }
  class Batch : public PreferenceStore::Batch {
   public:
    Batch() : PreferenceStore::Batch(Store()) {}
  };

  static PreferenceStore& Store();
  static constexpr const char* kFileName = "prefs.db";
};

}  // namespace engine
