// Every UI layout of the game (windows, row templates, the toast, the HUD), built as data in all five languages on a
// 1280x720 screen and a phone's 2400x1080: no text bigger than its box, no control off the screen, no touch control
// outside the safe area, no term without its text. Texts the code fills at run time are measured with the
// worst-case sample the layout carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UI.h"
#include "kits/localization/LocalizationManager.h"
#include "support/EngineFixture.h"
#include "tools/ui/LayoutProbe.h"

namespace {

using namespace engine;
using outbreak::ui_tools::CheckFit;
using outbreak::ui_tools::FitProblem;
using outbreak::ui_tools::HostedLayout;

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kScreens[] = {{1280, 720}, {2400, 1080}};

std::string Describe(const std::string& path, const FitProblem& p, const std::string& language, ScreenSize s) {
  return path + ": " + p.control + " (" + language + ", " + std::to_string(s.width) + "x" + std::to_string(s.height) +
         "): " + p.message;
}

class LayoutFit : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    outbreak::ui_tools::RegisterLayoutComponents();
  }
  /// Every problem of the layout over both screens and all languages, one line each.
  std::vector<std::string> Problems(const std::string& path) {
    // Without the project's font every text would measure as nothing and pass.
    if (!ui::UISystem::Get().defaultFont()) return {"no font at " + ui::Font::DefaultPath().string()};
    std::vector<std::string> out;
    std::string error;
    outbreak::ui_tools::StripUnregistered(path, error);
    if (!error.empty()) return {path + ": " + error};
    auto& loc = kits::loc::LocalizationManager::Instance();
    for (ScreenSize screen : kScreens) {
      testing_support::SetScreenSize(screen.width, screen.height);
      HostedLayout hosted;
      if (!outbreak::ui_tools::HostLayout(path, hosted, error)) return {path + ": " + error};
      outbreak::ui_tools::ShowEverything(hosted);  // what the code shows later must fit as well
      for (const std::string& language : kits::loc::LocalizationManager::GameLanguages()) {
        loc.SetCurrentLanguage(language);
        ui::UISystem::Get().Layout();
        for (const FitProblem& p : CheckFit(hosted)) out.push_back(Describe(path, p, language, screen));
      }
      outbreak::ui_tools::DestroyHosted(hosted);
    }
    loc.SetCurrentLanguage("English");
    return out;
  }
};

// ---- the game's layouts ---------------------------------------------------------------------------

class ShippedLayout : public LayoutFit, public testing::WithParamInterface<std::string> {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {OUTBREAK_TEST_CONTENT_DIR, OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
};

TEST_P(ShippedLayout, FitsInEveryLanguageOnBothScreens) {
  const std::string& path = GetParam();
  for (const std::string& problem : Problems(path)) ADD_FAILURE() << problem;
  for (const auto& e : Log::Errors()) ADD_FAILURE() << path << ": " << e;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShippedLayout,
                         testing::ValuesIn(outbreak::ui_tools::ListLayouts(OUTBREAK_TEST_CONTENT_DIR)), TestName);

// ---- the check itself, on small fixtures ----------------------------------------------------------

class FixtureLayout : public LayoutFit {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "uikit" / "content", OUTBREAK_TEST_CONTENT_DIR,
            OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
};

TEST_F(FixtureLayout, TheKitsSampleWindowsFitEverywhere) {
  for (const char* path : {"UIInterface/KitSample", "UIInterface/KitSampleRewards", "UIInterface/KitSampleConfirm",
                           "UIInterface/KitSampleHud"})
    for (const std::string& problem : Problems(path)) ADD_FAILURE() << problem;
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(FixtureLayout, NamesTheLayoutControlAndLanguageOfEachFault) {
  const std::vector<std::string> problems = Problems("UIInterface/BadFit");
  auto count = [&](const std::string& a, const std::string& b) {
    return std::count_if(problems.begin(), problems.end(), [&](const std::string& p) {
      return p.find(a) != std::string::npos && p.find(b) != std::string::npos;
    });
  };
  struct Case {
    const char* control;
    const char* what;
    long times;  // of the 5 languages x 2 screens
  } cases[] = {
      {"Panel/Text_Long", "text needs", 10},          // too long in every language
      {"Panel/Text_Portuguese", "Portuguese", 2},     // only the Portuguese text is too long
      {"Panel/Text_Wrapped", "breaks the word", 10},  // a word wider than its box
      {"Button_OffScreen", "control leaves the screen", 10},
      {"Button_Margin", "leaves the safe area", 10},  // on the screen, inside the 60-unit margin
      {"Panel/Text_Term", "unknown term", 10},
      {"Panel/Text_Fits", "", 0},                         // a best-fit text that fits at its smallest size
      {"Panel/Note_Hidden/Text_Note", "text needs", 10},  // in a panel the layout leaves inactive
      {"Scroll/Viewport/Content/Button_Row9", "", 0},     // clipped by its list's mask, not off the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    EXPECT_EQ(count(std::string("UIInterface/BadFit: ") + c.control + " (", c.what), c.times);
  }
  EXPECT_NE(std::find_if(problems.begin(), problems.end(),
                         [](const std::string& p) {
                           return p.find("Text_Portuguese (Portuguese, 2400x1080)") != std::string::npos;
                         }),
            problems.end());
}

}  // namespace
