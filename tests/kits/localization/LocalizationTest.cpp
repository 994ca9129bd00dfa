/*
 * Runs the localization manager on tables written in the tests, then on the term files packaged
 * with the game. The manager is reached through LocalizationManager::Instance(), and the first two
 * fixtures load a small table into it, so expected texts depend only on strings given here.
 * Results are judged by return values and by the shared engine log, which is cleared where earlier
 * messages would blur a check. The component tests build labels from JSON templates and watch
 * their Text follow the manager. The last fixture loads no small table and compares the manager
 * with the files on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Instantiate.h"
#include "engine/ui/UI.h"
#include "kits/localization/LocalizationManager.h"
#include "kits/localization/Localize.h"
#include "support/EngineFixture.h"

namespace kits::loc {
namespace {

using engine::Log;
using engine::LogLevel;

// A small table: a complete term, one missing Japanese, one with no English, one with an empty text.
constexpr const char* kSmallTable = R"({
  "languages": ["English", "Chinese", "ChineseTraditional", "Japanese", "Portuguese"],
  "terms": {
    "Shop": {"English": "Shop", "Chinese": "商店", "ChineseTraditional": "商店", "Japanese": "ショップ",
             "Portuguese": "Loja"},
    "Back": {"English": "Back", "Chinese": "返回", "ChineseTraditional": "返回", "Portuguese": "Voltar"},
    "只有中文": {"Chinese": "只有中文"},
    "Blank": {"English": "Blank", "Japanese": ""}
  }})";

// Counts warnings since the log was last cleared, matching the fragment anywhere in the message.
// Callers looking for a term pass it with its quotes, so that "Back" does not also match a longer
// term containing it.
int WarningsAbout(const std::string& fragment) {
  int n = 0;
  for (const auto& e : Log::Entries())
    n += e.level == LogLevel::Warning && e.message.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

class LocalizationTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Calling Instance() before the clear gets the expected complaint about the absent table out
    // of the way. In the other order it would sit in the log that the tests search.
    manager = &LocalizationManager::Instance();  // the fixture content has no table: logged
    Log::Clear();
    // A fatal failure here makes gtest skip the test body, so no test runs on a table that failed
    // to load.
    ASSERT_TRUE(manager->LoadTermsFromText(kSmallTable, "small table"));
  }
  LocalizationManager* manager = nullptr;
};

// The order is the asked language, then English, then the term itself. "Back" has no Japanese and
// gives its English text; "Blank" has an empty Japanese text, which counts as missing; "只有中文" has
// neither Japanese nor English, so the term comes back.
TEST_F(LocalizationTest, LooksUpTermsWithEnglishThenTheTermAsFallback) {
  struct Case {
    const char* term;
    const char* language;
    const char* expected;
  } cases[] = {
      {"Shop", "English", "Shop"},         {"Shop", "Chinese", "商店"},         {"Shop", "Japanese", "ショップ"},
      {"Shop", "Portuguese", "Loja"},      {"Back", "Japanese", "Back"},        {"Back", "Chinese", "返回"},
      {"只有中文", "Chinese", "只有中文"}, {"只有中文", "English", "只有中文"}, {"只有中文", "Japanese", "只有中文"},
      {"Blank", "Japanese", "Blank"},      {"Missing", "Chinese", "Missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " in " + c.language);
    EXPECT_TRUE(manager->SetCurrentLanguage(c.language));
    // The same lookup goes once through the current language and once with the language named, and
    // both must agree.
    EXPECT_EQ(manager->GetTranslation(c.term), c.expected);
    EXPECT_EQ(manager->GetTranslation(c.term, c.language), c.expected);
  }
  // One warning per term, however often it is looked up.
  for (int i = 0; i < 5; ++i) manager->GetTranslation("Back", "Japanese");
  // The case table has already looked "Back" up in Japanese twice, so with the loop above this is
  // one warning for seven lookups.
  EXPECT_EQ(WarningsAbout("\"Back\""), 1);
  EXPECT_EQ(WarningsAbout("\"Missing\""), 1);
  EXPECT_EQ(WarningsAbout("\"Shop\""), 0);

  // The UI hook: known terms translate, unknown ones leave the Text its own text.
  std::string out;
  manager->SetCurrentLanguage("Japanese");
  // Falling back to English still counts as found. Only a term absent from the table returns
  // false, unlike GetTranslation, which returns the term in that case.
  EXPECT_TRUE(manager->TryGetTranslation("Back", out));
  EXPECT_EQ(out, "Back");
  EXPECT_FALSE(manager->TryGetTranslation("Missing", out));
}

// A switch returns true when the language is in the table, even if it is already current, but
// listeners are called only on a real change. The second listener is removed between two switches,
// so it hears one name and the first hears two.
TEST_F(LocalizationTest, SwitchingLanguageNotifiesAndUnknownNamesAreRefused) {
  std::vector<std::string> heard, second;
  uint64_t id = manager->AddLanguageChangedListener([&](const std::string& l) { heard.push_back(l); });
  uint64_t other = manager->AddLanguageChangedListener([&](const std::string& l) { second.push_back(l); });
  EXPECT_EQ(manager->CurrentLanguage(), "English");

  EXPECT_TRUE(manager->SetCurrentLanguage("ChineseTraditional"));
  EXPECT_TRUE(manager->SetCurrentLanguage("ChineseTraditional"));  // no change, no call
  manager->RemoveLanguageChangedListener(other);
  EXPECT_TRUE(manager->SetCurrentLanguage("Portuguese"));
  EXPECT_THAT(heard, ::testing::ElementsAre("ChineseTraditional", "Portuguese"));
  EXPECT_THAT(second, ::testing::ElementsAre("ChineseTraditional"));

  // Names must match exactly: "english" fails on case alone, and "ChineseSimplified" is not what
  // the table calls its Chinese. A refused name leaves the language alone and notifies nobody, so
  // the count below stays at 2.
  for (const char* bad : {"Klingon", "english", "ChineseSimplified", ""}) {
    SCOPED_TRACE(bad);
    Log::Clear();
    EXPECT_FALSE(manager->SetCurrentLanguage(bad));
    EXPECT_EQ(manager->CurrentLanguage(), "Portuguese");
    EXPECT_TRUE(Log::Contains("unknown language", LogLevel::Error));
  }
  EXPECT_EQ(heard.size(), 2u);
  // The listener holds a reference to the local vector, so it is taken off before that vector goes
  // out of scope.
  manager->RemoveLanguageChangedListener(id);
}

// Each text breaks a different rule of the format, and the error must give both the reason and the
// source name passed in.
TEST_F(LocalizationTest, ABadTableIsRefusedAndTheOldOneKept) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{ not json", "not valid JSON"},
      {R"([1, 2])", "must hold an object"},
      {R"({"languages": ["English"], "terms": {}, "extra": 1})", "unknown field \"extra\""},
      {R"({"terms": {}})", "\"languages\" must be a list"},
      {R"({"languages": ["Chinese"], "terms": {}})", "must include \"English\""},
      {R"({"languages": ["English", "English"], "terms": {}})", "listed twice"},
      {R"({"languages": ["English", 3], "terms": {}})", "not a language name"},
      {R"({"languages": ["English"]})", "\"terms\" must be an object"},
      {R"({"languages": ["English"], "terms": {"A": "text"}})", "term \"A\": expected an object"},
      {R"({"languages": ["English"], "terms": {"A": {"Englsh": "a"}}})", "\"Englsh\" is not one of"},
      {R"({"languages": ["English"], "terms": {"A": {"English": 5}}})", "term \"A\".English: expected a text"},
  };
  // Chinese is chosen because it is not the default: a load that dropped the table or reset the
  // language would no longer give "商店" for "Shop".
  manager->SetCurrentLanguage("Chinese");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Log::Clear();
    EXPECT_FALSE(manager->LoadTermsFromText(c.text, "bad.json"));
    EXPECT_TRUE(Log::Contains(c.error, LogLevel::Error)) << (Log::Errors().empty() ? "" : Log::Errors().back());
    EXPECT_TRUE(Log::Contains("bad.json", LogLevel::Error));
    EXPECT_EQ(manager->GetTranslation("Shop"), "商店");
    EXPECT_EQ(manager->CurrentLanguage(), "Chinese");
  }
  EXPECT_FALSE(manager->LoadTerms("Localization/Nowhere"));
  // The four terms of the small table, still there after the path that does not exist.
  EXPECT_EQ(manager->Terms().size(), 4u);

  // A good table without the current language switches back to English, and says so.
  std::string heard;
  manager->AddLanguageChangedListener([&](const std::string& l) { heard = l; });
  // Loading replaces the table instead of adding to it; "Store" in place of "Shop" shows that the
  // text is the new one.
  EXPECT_TRUE(manager->LoadTermsFromText(R"({"languages": ["English"], "terms": {"Shop": {"English": "Store"}}})",
                                         "english.json"));
  EXPECT_EQ(manager->CurrentLanguage(), "English");
  EXPECT_EQ(heard, "English");
  EXPECT_EQ(manager->GetTranslation("Shop"), "Store");
}

TEST_F(LocalizationTest, TermFilesMergeInOrderAndATermDefinedTwiceNamesBothFiles) {
  // The first and last files both define "Shop" and the middle one does not parse, so a single
  // load meets a conflict and a broken file together.
  const std::vector<LocalizationManager::Source> files = {
      {"Localization/Menus.json", R"({"languages": ["English", "Japanese"],
          "terms": {"Play": {"English": "Play", "Japanese": "プレイ"}, "Shop": {"English": "Store"}}})"},
      {"Localization/Rewards.json", "{ not json"},
      {"Localization/Terms.json", R"({"languages": ["English", "Chinese"],
          "terms": {"Shop": {"English": "Shop", "Chinese": "商店"}, "Back": {"English": "Back"}}})"},
  };
  Log::Clear();
  EXPECT_FALSE(manager->LoadTermsFromTexts(files));  // faults reported, the good terms loaded
  EXPECT_TRUE(Log::Contains("term \"Shop\" is defined in both Localization/Menus.json and Localization/Terms.json",
                            LogLevel::Error));
  EXPECT_TRUE(Log::Contains("Localization/Rewards.json: not valid JSON", LogLevel::Error));
  // Terms come back sorted, with "Back" first although the last file brings it. Languages keep the
  // order in which they are first met: English and Japanese from the first file, then Chinese from
  // the third.
  EXPECT_THAT(manager->Terms(), ::testing::ElementsAre("Back", "Play", "Shop"));
  EXPECT_THAT(manager->Languages(), ::testing::ElementsAre("English", "Japanese", "Chinese"));
  EXPECT_EQ(manager->GetTranslation("Shop", "English"), "Store");  // the first file in name order wins
  EXPECT_EQ(manager->GetTranslation("Play", "Japanese"), "プレイ");

  // Clean files merge without complaint; files that all fail leave the table as it was.
  Log::Clear();
  EXPECT_TRUE(manager->LoadTermsFromTexts({files[0], {"b.json", R"({"languages": ["English"], "terms": {}})"}}));
  EXPECT_TRUE(Log::Errors().empty());
  // False is also what the partly good load returned above, so the unchanged term list is what
  // shows that nothing was replaced here.
  EXPECT_FALSE(manager->LoadTermsFromTexts({files[1]}));
  EXPECT_THAT(manager->Terms(), ::testing::ElementsAre("Play", "Shop"));
}

// ---- the component ----------------------------------------------------------------------------

class LocalizeTest : public LocalizationTest {
 protected:
  // The component types must be registered before Label instantiates a template that names them.
  void SetUp() override {
    LocalizationTest::SetUp();
    engine::ui::RegisterUIComponents();
    RegisterLocalizationComponents();
  }
  // Builds a label whose own text is "placeholder". The argument is spliced into the component
  // list after Text, so it must be one complete JSON object; anything else makes the parse throw.
  engine::GameObject* Label(const std::string& localize) {
    engine::Template t;
    t.root = nlohmann::json::parse(R"({"name": "tx_PlayZhang", "components": [{"type": "RectTransform"},
        {"type": "Text", "text": "placeholder"}, )" +
                                   localize + "]}");
    return engine::Instantiate(t);
  }
};

TEST_F(LocalizeTest, ShowsItsTermOnTheTextAndFollowsTheLanguage) {
  engine::GameObject* go = Label(R"({"type": "Localize", "term": "Shop"})");
  ASSERT_NE(go, nullptr);
  auto* text = go->GetComponent<engine::ui::Text>();
  auto* localize = go->GetComponent<Localize>();
  ASSERT_TRUE(text && localize);
  EXPECT_EQ(text->term(), "Shop");
  EXPECT_EQ(text->displayedText(), "Shop");

  // No frame is stepped between the switch and the checks, so the label has to follow the language
  // at once.
  manager->SetCurrentLanguage("Japanese");
  EXPECT_EQ(text->displayedText(), "ショップ");
  EXPECT_EQ(localize->Translation(), "ショップ");

  localize->SetTerm("Back");  // no Japanese: English
  EXPECT_EQ(text->displayedText(), "Back");
  manager->SetCurrentLanguage("Chinese");
  EXPECT_EQ(text->displayedText(), "返回");

  localize->SetTerm("NotATerm");  // the layout's own text stands in
  EXPECT_EQ(text->displayedText(), "placeholder");
}

TEST_F(LocalizeTest, ALocalizeWithoutTextOrTermChangesNothing) {
  engine::GameObject* empty = Label(R"({"type": "Localize"})");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetComponent<engine::ui::Text>()->displayedText(), "placeholder");

  engine::Template t;
  t.root = nlohmann::json::parse(R"({"name": "NoText", "components": [{"type": "Localize", "term": "Shop"}]})");
  engine::GameObject* bare = engine::Instantiate(t);
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(Log::Contains("no Text on the object", LogLevel::Warning));
  // "Back" is in the table, so the empty translation comes from the object having no Text, not
  // from a failed lookup.
  bare->GetComponent<Localize>()->SetTerm("Back");
  EXPECT_EQ(bare->GetComponent<Localize>()->Translation(), "");
}

// ---- the packaged table -------------------------------------------------------------------------

class PackagedTermsTest : public testing_support::EngineTest {
 protected:
  // Points the engine at the packaged content instead of the fixture folder. Deriving from
  // EngineTest directly also keeps the small table from replacing the packaged terms.
  std::vector<std::filesystem::path> ContentRoots() override { return {OUTBREAK_TEST_CONTENT_DIR}; }
};

TEST_F(PackagedTermsTest, EveryTermHasAllFiveLanguages) {
  LocalizationManager& m = LocalizationManager::Instance();
  // The log is not cleared first, so faults met while loading show up here. The streamed message
  // is evaluated only on failure, when there is at least one error for front() to return.
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
  EXPECT_EQ(m.Languages(), LocalizationManager::GameLanguages());
  // Stops on an empty table, which would otherwise pass the checks below with nothing to look at.
  ASSERT_FALSE(m.Terms().empty());
  // Read the files themselves too: the manager drops empty texts, and this must see them.
  size_t terms = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(OUTBREAK_TEST_CONTENT_DIR) /
                                                               LocalizationManager::kTermsFolder)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path());
    nlohmann::json table = nlohmann::json::parse(in);
    EXPECT_EQ(table["languages"], nlohmann::json(LocalizationManager::GameLanguages()));
    // Summed per file to compare with the merged count: two files of 10 terms sharing one would
    // give 20 here but 19 in the manager.
    terms += table["terms"].size();
    for (auto& [term, row] : table["terms"].items()) {
      SCOPED_TRACE(term);
      for (const std::string& language : LocalizationManager::GameLanguages()) {
        // Must be fatal: indexing a missing language would insert a null, and reading that as a
        // string throws.
        ASSERT_TRUE(row.contains(language)) << language;
        EXPECT_FALSE(row[language].get<std::string>().empty()) << language;
      }
    }
  }
  EXPECT_EQ(terms, m.Terms().size());  // no term in two files
  EXPECT_EQ(WarningsAbout("Localization"), 0);
}

TEST_F(PackagedTermsTest, TheGameTermsAreAllThere) {
  LocalizationManager& m = LocalizationManager::Instance();
  std::ifstream in(std::filesystem::path(OUTBREAK_TEST_CONTENT_DIR) / "TextShop/TextShop.json");
  nlohmann::json shop = nlohmann::json::parse(in);
  int names = 0;
  for (const auto& tab : shop["items"]) {
    std::stringstream list(tab["shopName"].get<std::string>());
    // Splits on commas without trimming, so a space beside a comma would become part of the term
    // looked up.
    for (std::string name; std::getline(list, name, ',');) {
      EXPECT_TRUE(m.HasTerm(name)) << "shop item " << name;
      ++names;
    }
  }
  // Guards the loop itself: with an empty list it would check no names and still pass.
  EXPECT_EQ(names, 22);  // six cash packs, eight deals, eight supply packs
  // Chapter names written with a numeral word and with a spaced digit are separate terms, so "第三章"
  // and "第 3 章" must both be present.
  for (const char* term : {"第一章", "第二章", "第三章", "第四章", "第 1 章", "第 2 章", "第 3 章", "第 4 章",
                           "Abandoned Town", "Military Area", "Enemy Barracks", "Biochemical Institute"})
    EXPECT_TRUE(m.HasTerm(term)) << term;

  struct Case {
    const char* term;
    const char* language;
    const char* expected;
  } cases[] = {{"第 3 章", "English", "Chapter 3"},
               {"第二章", "Japanese", "第2章"},
               {"手雷小包", "ChineseTraditional", "手榴彈小包"},
               {"AK47", "Portuguese", "AK47"},
               {"Grenade", "Chinese", "手雷"},
               {"Abandoned Town", "Portuguese", "Cidade Abandonada"}};
  for (const Case& c : cases) EXPECT_EQ(m.GetTranslation(c.term, c.language), c.expected) << c.term;
}

}  // namespace
}  // namespace kits::loc
