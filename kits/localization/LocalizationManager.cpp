/*
 * Turns JSON term files into one in-memory table and answers text lookups from it. Loading gathers
 * the sources, has ParseTerms check each file on its own, merges the good ones into local
 * variables, and only then swaps them into the members, so lookups never see a half-built table.
 * The UI reaches lookups through a hook set in the constructor, which passes to TryGetTranslation
 * and on to Find, where the English fallback is decided. The current language must be one of the
 * loaded languages, so both a load and SetCurrentLanguage check it before announcing a change.
 */
#include "kits/localization/LocalizationManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <typeindex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace kits::loc {
namespace {

using Json = nlohmann::json;

// Marks a file that is valid JSON but breaks the table's rules. It is a separate type from
// Json::exception so that LoadTermsFromTexts can word the two faults differently.
struct TermsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Stateless, so it never outlives what it points at: each lookup finds the current engine's
// manager, and a Text with no manager around shows its own text.
bool LookUp(std::string_view term, std::string& out) {
  // TryInstance rather than Instance, because a lookup must not create a manager and start loading
  // the table as a side effect.
  LocalizationManager* manager = LocalizationManager::TryInstance();
  return manager && manager->TryGetTranslation(term, out);
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// Gives the constructor its starting list, so that languages can be chosen before a table is
// loaded. A successful load replaces languages_ with the names its files list.
const std::vector<std::string>& LocalizationManager::GameLanguages() {
  static const std::vector<std::string> kLanguages = {"English", "Chinese", "ChineseTraditional", "Japanese",
                                                      "Portuguese"};
  return kLanguages;
}

LocalizationManager& LocalizationManager::Instance() {
  return engine::Engine::Current().Service<LocalizationManager>();
}

LocalizationManager* LocalizationManager::TryInstance() {
  engine::Engine* engine = engine::Engine::TryCurrent();
  return engine ? engine->FindService<LocalizationManager>() : nullptr;
}

LocalizationManager::LocalizationManager() : languages_(GameLanguages()) {
  // Set before loading, because LoadTerms ends by telling the UI that texts may have changed. The
  // hook is a plain function with no pointer to this object.
  engine::ui::SetLocalizer(&LookUp);
  // Without a current engine the manager starts with an empty table, and terms can still be given
  // as text through LoadTermsFromText.
  if (engine::Engine::TryCurrent()) LoadTerms(kTermsFolder);
}

LocalizationManager::~LocalizationManager() = default;

bool LocalizationManager::LoadTerms(std::string_view resourcePath) {
  engine::ResourceStore& store = engine::Resources::Store();
  const std::type_index textType(typeid(engine::TextAsset));
  std::vector<std::string> paths;
  // An asset with exactly this name wins over a folder of the same name, and then it is the only
  // source.
  if (store.Exists(textType, resourcePath))
    paths.emplace_back(resourcePath);
  else
    paths = store.List(textType, resourcePath);
  std::vector<Source> sources;
  for (const std::string& path : paths) {
    std::shared_ptr<engine::TextAsset> asset = store.Load<engine::TextAsset>(path);
    // The extension only matters when there are several candidates: a single asset is read
    // whatever its extension, while in a folder of several the ones that are not .json are passed
    // over.
    if (!asset || (paths.size() > 1 && asset->file.extension() != ".json")) continue;
    sources.push_back({asset->file.empty() ? path : asset->file.string(), asset->text});
  }
  // Returns before anything is replaced, so the table loaded earlier stays in use.
  if (sources.empty()) {
    engine::Log::Write(engine::LogLevel::Error,
                       "Localization: no term table at " + Quoted(resourcePath) + "; terms show untranslated");
    return false;
  }
  return LoadTermsFromTexts(sources);
}

// Replaces the whole table with this one text; it does not add to the terms already loaded.
bool LocalizationManager::LoadTermsFromText(std::string_view text, std::string_view source) {
  return LoadTermsFromTexts({{std::string(source), std::string(text)}});
}

namespace {

// One file's languages and terms, checked on their own.
void ParseTerms(const LocalizationManager::Source& file, std::vector<std::string>& languages,
                std::vector<std::pair<std::string, std::map<std::string, std::string, std::less<>>>>& terms) {
  const std::string& text = file.text;
  Json root = Json::parse(text.begin(), text.end());
  if (!root.is_object()) throw TermsError("the file must hold an object with \"languages\" and \"terms\"");
  // Unknown fields are refused so that a misspelt one, such as "term" for "terms", is reported by
  // name.
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "languages" && it.key() != "terms") throw TermsError("unknown field " + Quoted(it.key()));

  // The contains check comes first because operator[] on a non-const object would insert a null
  // entry for a missing key.
  const Json* list = root.contains("languages") ? &root["languages"] : nullptr;
  if (!list || !list->is_array() || list->empty()) throw TermsError("\"languages\" must be a list of names");
  for (const Json& name : *list) {
    if (!name.is_string() || name.get<std::string>().empty())
      throw TermsError("\"languages\" holds " + name.dump() + ", not a language name");
    std::string n = name.get<std::string>();
    if (std::find(languages.begin(), languages.end(), n) != languages.end())
      throw TermsError("language " + Quoted(n) + " is listed twice");
    languages.push_back(std::move(n));
  }
  // Each accepted file lists English, so the merged list has it too. LoadTermsFromTexts relies on
  // this when it switches to the fallback language without checking.
  if (std::find(languages.begin(), languages.end(), LocalizationManager::kFallbackLanguage) == languages.end())
    throw TermsError("\"languages\" must include \"English\", the fallback language");

  const Json* table = root.contains("terms") ? &root["terms"] : nullptr;
  if (!table || !table->is_object()) throw TermsError("\"terms\" must be an object of term -> translations");
  for (auto t = table->begin(); t != table->end(); ++t) {
    const std::string& term = t.key();
    if (term.empty()) throw TermsError("a term has an empty name");
    if (!t->is_object()) throw TermsError("term " + Quoted(term) + ": expected an object of language -> text");
    std::map<std::string, std::string, std::less<>> row;
    for (auto l = t->begin(); l != t->end(); ++l) {
      // Needs the complete language list, which is why "languages" is read before "terms". A
      // misspelt language name rejects the file instead of leaving a text that no lookup would
      // find.
      if (std::find(languages.begin(), languages.end(), l.key()) == languages.end())
        throw TermsError("term " + Quoted(term) + ": " + Quoted(l.key()) + " is not one of \"languages\"");
      if (!l->is_string()) throw TermsError("term " + Quoted(term) + "." + l.key() + ": expected a text");
      // An empty text is left out of the row, so HasTranslation and Find treat it just like a
      // missing one and the English fallback applies.
      if (!l->get_ref<const std::string&>().empty()) row.emplace(l.key(), l->get<std::string>());
    }
    terms.emplace_back(term, std::move(row));
  }
}

}  // namespace

bool LocalizationManager::LoadTermsFromTexts(const std::vector<Source>& sources) {
  // Everything is built in locals; the members stay untouched until at least one file has been
  // read.
  Table table;
  std::map<std::string, std::string, std::less<>> definedIn;  // term -> the file that defined it
  std::vector<std::string> languages;
  bool clean = true;
  size_t loaded = 0;
  for (const Source& file : sources) {
    // Fresh for each file, so if ParseTerms throws halfway, what it had already collected is
    // dropped and the file adds nothing.
    std::vector<std::string> fileLanguages;
    std::vector<std::pair<std::string, Row>> fileTerms;
    try {
      ParseTerms(file, fileLanguages, fileTerms);
    } catch (const Json::exception& e) {
      engine::Log::Write(engine::LogLevel::Error, "Localization: " + file.name + ": not valid JSON (" + e.what() +
                                                      "); its terms are not loaded");
      clean = false;
      continue;
    } catch (const TermsError& e) {
      engine::Log::Write(engine::LogLevel::Error,
                         "Localization: " + file.name + ": " + e.what() + "; its terms are not loaded");
      clean = false;
      continue;
    }
    ++loaded;
    // The result is the union in order of first appearance: English, Chinese from one file and
    // English, Japanese from the next give English, Chinese, Japanese.
    for (std::string& l : fileLanguages)
      if (std::find(languages.begin(), languages.end(), l) == languages.end()) languages.push_back(std::move(l));
    for (auto& [term, row] : fileTerms) {
      // emplace leaves an existing entry alone, so `at` still names the first file. The second
      // definition is dropped whole; its translations do not fill gaps in the first row.
      auto [at, fresh] = definedIn.emplace(term, file.name);
      if (!fresh) {
        engine::Log::Write(engine::LogLevel::Error, "Localization: term " + Quoted(term) + " is defined in both " +
                                                        at->second + " and " + file.name + "; the first one is used");
        clean = false;
        continue;
      }
      table.emplace(term, std::move(row));
    }
  }
  // Tests the number of files read, not `clean`: a load with some faults still replaces the table
  // and returns false, so false does not mean that nothing changed.
  if (loaded == 0) {
    engine::Log::Write(engine::LogLevel::Error,
                       "Localization: no term file could be read; the term table is unchanged");
    return false;
  }

  terms_ = std::move(table);
  languages_ = std::move(languages);
  // The new table may have other gaps, so each term may warn again.
  warned_.clear();
  // Checked after the swap, so that listeners told of the switch already look up in the new table.
  if (!IsLanguageSupported(current_)) {
    engine::Log::Write(engine::LogLevel::Warning,
                       "Localization: the term table has no " + Quoted(current_) + "; switching to English");
    current_ = kFallbackLanguage;
    NotifyChanged();
  } else {
    engine::ui::NotifyLanguageChanged();  // same language, maybe other texts
  }
  return clean;
}

bool LocalizationManager::HasTerm(std::string_view term) const { return terms_.find(term) != terms_.end(); }

bool LocalizationManager::HasTranslation(std::string_view term, std::string_view language) const {
  auto row = terms_.find(term);
  return row != terms_.end() && row->second.find(language) != row->second.end();
}

std::vector<std::string> LocalizationManager::Terms() const {
  std::vector<std::string> out;
  out.reserve(terms_.size());
  for (const auto& [term, row] : terms_) out.push_back(term);
  return out;
}

bool LocalizationManager::IsLanguageSupported(std::string_view language) const {
  return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

bool LocalizationManager::SetCurrentLanguage(std::string_view language) {
  if (!IsLanguageSupported(language)) {
    std::string known;
    for (const auto& l : languages_) known += (known.empty() ? "" : ", ") + l;
    engine::Log::Write(engine::LogLevel::Error, "Localization: unknown language " + Quoted(language) +
                                                    " (known: " + known + "); staying with " + Quoted(current_));
    return false;
  }
  // Choosing the current language again succeeds but notifies nobody.
  if (language == current_) return true;
  current_ = std::string(language);
  NotifyChanged();
  return true;
}

// Tells the UI first, then the listeners in the order added. One that throws a std::exception is
// logged and the rest still run. A listener that switches the language starts a nested round,
// after which the outer round goes on with the newest name.
void LocalizationManager::NotifyChanged() {
  engine::ui::NotifyLanguageChanged();
  // A listener may add or remove listeners; those changes apply from the next change.
  std::vector<Listener> snapshot = listeners_;
  for (const Listener& l : snapshot) {
    try {
      l.fn(current_);
    } catch (const std::exception& e) {
      engine::Log::Write(engine::LogLevel::Error, std::string("Localization: a language listener threw: ") + e.what());
    }
  }
}

uint64_t LocalizationManager::AddLanguageChangedListener(LanguageChanged listener) {
  // Ids start at 1, so 0 stands for "not added", and passing it to RemoveLanguageChangedListener
  // does nothing.
  if (!listener) return 0;
  uint64_t id = nextListener_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void LocalizationManager::RemoveLanguageChangedListener(uint64_t id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// Remembers the term alone, not the language: a term reported as missing in Chinese stays silent
// when it is also missing in Japanese, until the next successful load clears the set. The set is
// mutable because the const lookups fill it.
void LocalizationManager::WarnOnce(std::string_view term, const std::string& message) const {
  if (warned_.insert(std::string(term)).second) engine::Log::Write(engine::LogLevel::Warning, message);
}

// With language "Chinese" and a row holding only English "Chapter 1", this returns "Chapter 1" and
// sets fellBack. On nullptr fellBack tells nothing useful: it is false for an unknown term and
// true for a row without a usable text. The pointer refers into terms_, so it must not be kept
// across a load.
const std::string* LocalizationManager::Find(std::string_view term, std::string_view language, bool& fellBack) const {
  fellBack = false;
  auto row = terms_.find(term);
  if (row == terms_.end()) return nullptr;
  if (auto it = row->second.find(language); it != row->second.end()) return &it->second;
  fellBack = true;
  if (auto it = row->second.find(kFallbackLanguage); it != row->second.end()) return &it->second;
  return nullptr;
}

std::string LocalizationManager::GetTranslation(std::string_view term) const { return GetTranslation(term, current_); }

// The language is not checked against languages_; an unknown name behaves like a missing text and
// gets the English one.
std::string LocalizationManager::GetTranslation(std::string_view term, std::string_view language) const {
  bool fellBack = false;
  if (const std::string* text = Find(term, language, fellBack)) {
    if (fellBack)
      WarnOnce(term, "Localization: term " + Quoted(term) + " has no " + std::string(language) +
                         " text; showing the English one");
    return *text;
  }
  if (HasTerm(term))
    WarnOnce(term, "Localization: term " + Quoted(term) + " has neither " + std::string(language) +
                       " nor English text; showing the term");
  else
    WarnOnce(term, "Localization: unknown term " + Quoted(term) + "; showing the term");
  return std::string(term);
}

// False means only that the term is unknown, and `out` is then left as it was. A known term
// without a usable text still returns true, with the term itself in `out`.
bool LocalizationManager::TryGetTranslation(std::string_view term, std::string& out) const {
  if (!HasTerm(term)) {
    WarnOnce(term, "Localization: unknown term " + Quoted(term));
    return false;
  }
  out = GetTranslation(term);
  return true;
}

}  // namespace kits::loc
