#pragma once
// Terms per language. A term is a key the game writes ("第一章", "少量现金"); the table gives its
// text in each language of the game. The table is every .json text asset in the folder
// "Localization" (Terms.json, and one file per screen or feature), each of this form:
//
//   { "languages": ["English", "Chinese", "ChineseTraditional", "Japanese", "Portuguese"],
//     "terms": { "第一章": { "English": "Chapter 1", "Chinese": "第一章", ... }, ... } }
//
// The files are merged in resource-path order. A term may be defined in one file only: a second
// definition is an error naming both files, and the first one stays. A file with a fault is
// skipped with an error naming it; the others still load.
//
// A translation missing (or empty) in the current language falls back to English, then to the
// term itself; each such term is warned about once. The current language is chosen by name among
// the table's languages; English until set.
//
// Lifetime: an engine service, one per Engine (reach it with LocalizationManager::Instance()).
// It loads the packaged table when first used. While it exists the UI's Text components show their
// `term` through it, and a language change makes them look their terms up again.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kits::loc {

class LocalizationManager {
 public:
  static constexpr const char* kTermsFolder = "Localization";
  static constexpr const char* kTermsPath = "Localization/Terms";  ///< the game's shared terms
  static constexpr const char* kFallbackLanguage = "English";
  /// The languages of the game, in the order the table lists them.
  static const std::vector<std::string>& GameLanguages();

  /// The current engine's manager, made (and the packaged table loaded) on first use.
  static LocalizationManager& Instance();
  /// The current engine's manager if one was made; nullptr otherwise.
  static LocalizationManager* TryInstance();

  /// Loads kTermsFolder when an engine with resources exists.
  LocalizationManager();
  ~LocalizationManager();
  LocalizationManager(const LocalizationManager&) = delete;
  LocalizationManager& operator=(const LocalizationManager&) = delete;

  // --- Table --------------------------------------------------------------------------------
  /// Replaces the table with the text asset at `resourcePath`, or with every .json text asset in
  /// the folder of that name, merged (see above). Faults are logged (file, term, field) and make
  /// it return false; when no file could be read at all the table it had stays.
  bool LoadTerms(std::string_view resourcePath = kTermsFolder);
  /// One file of terms, given as text.
  struct Source {
    std::string name;  ///< names the file in errors
    std::string text;  ///< its JSON
  };
  /// The same from JSON texts, merged in the order given.
  bool LoadTermsFromTexts(const std::vector<Source>& sources);
  bool LoadTermsFromText(std::string_view json, std::string_view source);
  bool HasTerm(std::string_view term) const;
  /// The term has its own (non-empty) text in `language`, not only the English fallback.
  bool HasTranslation(std::string_view term, std::string_view language) const;
  /// Every term of the table, sorted.
  std::vector<std::string> Terms() const;
  /// The table's languages ("English" first when the table lists it first).
  const std::vector<std::string>& Languages() const { return languages_; }

  // --- Language -----------------------------------------------------------------------------
  const std::string& CurrentLanguage() const { return current_; }
  /// Switches language by name (case-sensitive). An unknown name is logged as an error and the
  /// current language stays; returns false. A real change notifies the listeners and the UI.
  bool SetCurrentLanguage(std::string_view language);
  bool IsLanguageSupported(std::string_view language) const;

  using LanguageChanged = std::function<void(const std::string& language)>;
  /// Called after each change of the current language, in the order added.
  uint64_t AddLanguageChangedListener(LanguageChanged listener);
  void RemoveLanguageChangedListener(uint64_t id);

  // --- Lookup -------------------------------------------------------------------------------
  /// The term in the current language, else in English, else the term itself.
  std::string GetTranslation(std::string_view term) const;
  /// The term in `language` with the same fallbacks.
  std::string GetTranslation(std::string_view term, std::string_view language) const;
  /// For the UI: the text of a term the table has (with the English fallback); false for a term
  /// it does not have, so the Text shows its own placeholder text.
  bool TryGetTranslation(std::string_view term, std::string& out) const;

 private:
  using Row = std::map<std::string, std::string, std::less<>>;  ///< language -> text
  using Table = std::map<std::string, Row, std::less<>>;        ///< term -> row
  /// Nullptr when neither the language nor English has a text.
  const std::string* Find(std::string_view term, std::string_view language, bool& fellBack) const;
  void WarnOnce(std::string_view term, const std::string& message) const;
  void NotifyChanged();

  Table terms_;
  std::vector<std::string> languages_;
  std::string current_ = kFallbackLanguage;
  struct Listener {
    uint64_t id;
    LanguageChanged fn;
  };
  std::vector<Listener> listeners_;
  uint64_t nextListener_ = 1;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace kits::loc
