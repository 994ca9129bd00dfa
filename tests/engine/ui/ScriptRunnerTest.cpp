/*
 * Runs short text scripts against a sample window and checks the exit code, the printed messages
 * and what the controls and preferences hold afterwards. A script is parsed whole before its first
 * command runs: a malformed line gives kBadScript with nothing executed, while a command that
 * fails during the run gives kFailed and stops the rest. Messages carry the script name and a line
 * number counted from 1. The gold counter goes up once per press of the close button, so the tests
 * read it to tell whether a click was really carried out.
 */
#include <sstream>

#include "UITest.h"
#include "engine/core/Instantiate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/automation/ScriptRunner.h"

namespace ui_test {
namespace {

using automation::ScriptRunner;

// Opens the sample window under a canvas and wires it to preferences and the counter. The window
// and the output stream are shared by the test body and the helpers.
class Scripts : public UITest {
 protected:
  // The base SetUp must come first, since it prepares what MakeCanvas and Run rely on. A failed
  // ASSERT here ends the setup, and the test body is then not run.
  void SetUp() override {
    UITest::SetUp();
    Canvas* canvas = MakeCanvas("UIRootFront");
    auto tmpl = Resources::Load<Template>("UIInterface/SampleWindow");
    ASSERT_TRUE(tmpl);
    window = Instantiate(*tmpl, canvas->transform());
    ASSERT_NE(window, nullptr);
    // What a screen would wire: the close button counts gold, the name is stored when edited.
    auto* gold = window->transform()->FindDeep("tx_GoldCount")->gameObject()->GetComponent<Text>();
    // The listener keeps a plain pointer to the label. Both belong to the same window, so the
    // button must not be pressed once the label is gone.
    window->transform()->FindDeep("btn_Close")->gameObject()->GetComponent<Button>()->onClick.AddListener([gold] {
      gold->SetText(std::to_string(std::stoi(gold->text()) + 1));
    });
    window->transform()
        ->FindDeep("InputField_Name")
        ->gameObject()
        ->GetComponent<InputField>()
        ->onEndEdit.AddListener([](const std::string& s) { PlayerPrefs::SetString("PlayerName", s); });
    // The Music preference is written on a change of value, not when the window opens.
    window->transform()
        ->FindDeep("tg_Music")
        ->gameObject()
        ->GetComponent<Toggle>()
        ->onValueChanged.AddListener([](bool on) { PlayerPrefs::SetInt("Music", on ? 1 : 0); });
    // Stored directly and not linked to the slider: dragging sl_Sensitivity leaves this preference
    // at 0.25.
    PlayerPrefs::SetFloat("Sensitivity", 0.25f);
  }
  // Clears the output and builds a fresh runner, so a test sees messages from its latest script
  // only, and providers or added commands don't carry over. The engine, driver and window do stay,
  // so one script's effects are there for the next.
  int Run(const std::string& script) {
    out.str("");
    ScriptRunner runner(*engine, *driver, out);
    return runner.Run(script, "ui.script");
  }
  GameObject* window = nullptr;
  std::ostringstream out;
};

TEST_F(Scripts, ClicksTypesAndChecks) {
  // A last argument such as the text of expect-text takes the rest of the line, spaces included,
  // while a control name with a space needs quotes. The Return key ends the edit, which is what
  // stores PlayerName, so it has to come before expect-pref. Toggle sets a state and does not flip
  // it, so the second "off" changes nothing.
  int code = Run(R"(# a settings walk-through
step 2
expect-text tx_GoldCount 0
click btn_Close
click SampleWindow/btn_Close
expect-text tx_GoldCount 2
type InputField_Name "Zed Ace"
key Return
expect-text InputField_Name Zed Ace
expect-pref PlayerName Zed Ace
toggle tg_Music off
toggle tg_Music off
expect-pref Music 0
expect-pref Sensitivity 0.25
drag sl_Sensitivity -100 0
wait 0.5
expect-visible btn_Close true
expect-visible Checkmark true
expect-interactable btn_Buy false
expect-interactable "UIRootFront/Scroll View/btn_Item0" true
print-text tx_Title
print-pref PlayerName
wait-visible-without btn_Close 1 btn_Nowhere
print-stacks
screenshot shots/settings.png
)");
  EXPECT_EQ(code, ScriptRunner::kPassed) << out.str();
  EXPECT_NE(out.str().find("tx_Title: Settings"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("PlayerName: Zed Ace"), std::string::npos) << out.str();
  // With no provider set, print-stacks and screenshot report that they have nothing to work with
  // and still count as passed.
  EXPECT_NE(out.str().find("no window manager"), std::string::npos);
  EXPECT_NE(out.str().find("skipped"), std::string::npos);
  // The comment line is not counted. Adding or removing a command in the script means changing
  // this number.
  EXPECT_NE(out.str().find("24 commands passed"), std::string::npos) << out.str();
  // The press at the centre set 0.5, the drag a quarter of the track to the left took it to 0.25.
  EXPECT_NEAR(window->transform()->FindDeep("sl_Sensitivity")->gameObject()->GetComponent<Slider>()->value(), 0.25f,
              0.01f);
  EXPECT_FALSE(window->transform()->FindDeep("tg_Music")->gameObject()->GetComponent<Toggle>()->isOn());
}

// A single command that parses correctly but must fail when it runs.
struct FailCase {
  const char* name;
  const char* script;
  const char* message;  // must appear in the output
};

// Inherits the wired window from Scripts and adds the parameter, so each failure case starts with
// a new window and a counter of 0.
class ScriptFailures : public Scripts, public testing::WithParamInterface<FailCase> {};

TEST_P(ScriptFailures, StopWithAMessageNamingTheControl) {
  int code = Run(std::string("step 1\n") + GetParam().script + "\nclick btn_Close\n");
  EXPECT_EQ(code, ScriptRunner::kFailed);
  EXPECT_NE(out.str().find("ui.script:2:"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(GetParam().message), std::string::npos) << out.str();
  EXPECT_EQ(window->transform()->FindDeep("tx_GoldCount")->gameObject()->GetComponent<Text>()->text(), "0")
      << "the run stopped";
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// The cases cover lookup, comparison and the conditions for a press: a click needs a control that
// is interactable, not covered by another and not clipped away. In SeenFirst the unwanted control
// is visible from the start, so the wait fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFailures,
    testing::Values(FailCase{"WrongText", "expect-text tx_GoldCount 5", "'tx_GoldCount' shows \"0\", expected \"5\""},
                    FailCase{"NotInteractable", "click btn_Buy", "'btn_Buy' is not interactable"},
                    FailCase{"Covered", "click btn_Covered",
                             "'btn_Covered' is covered by 'UIRootFront/SampleWindow/Cover'"},
                    FailCase{"Clipped", "click btn_Item4", "'btn_Item4' is outside the visible area"},
                    FailCase{"Missing", "click btn_Nowhere", "no control named 'btn_Nowhere'"},
                    FailCase{"Inactive", "click tx_Missing_Is_Fine\n", "no control named"},
                    FailCase{"Visible", "expect-visible btn_Close false", "'btn_Close' is visible"},
                    FailCase{"Pref", "expect-pref Sensitivity 0.3", "preference 'Sensitivity' is \"0.25\" (float)"},
                    FailCase{"NoPref", "expect-pref Nothing 1", "no preference 'Nothing'"},
                    FailCase{"PrintNoPref", "print-pref Nothing", "no preference 'Nothing'"},
                    FailCase{"SeenFirst", "wait-visible-without btn_Nowhere 1 btn_Close",
                             "'btn_Close' became visible before 'btn_Nowhere'"},
                    FailCase{"NotAToggle", "toggle btn_Close on", "'btn_Close' is not a toggle"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Scripts, HiddenControlsAreNotPressed) {
  window->transform()->FindDeep("btn_Close")->gameObject()->SetActive(false);
  EXPECT_EQ(Run("click btn_Close"), ScriptRunner::kFailed);
  EXPECT_NE(out.str().find("'btn_Close' is not visible: 'UIRootFront/SampleWindow/btn_Close' is inactive"),
            std::string::npos)
      << out.str();
  // For expect-visible a control that doesn't exist counts as not visible, so btn_Gone passes
  // here, whereas clicking a missing control fails.
  EXPECT_EQ(Run("expect-visible btn_Close false\nexpect-visible btn_Gone false"), ScriptRunner::kPassed) << out.str();
  // The group is on the window itself, so its alpha hides the title below it although every object
  // on that path is still active.
  window->GetComponent<CanvasGroup>()->SetAlpha(0);
  EXPECT_EQ(Run("expect-visible tx_Title true"), ScriptRunner::kFailed);
  EXPECT_NE(out.str().find("alpha 0"), std::string::npos) << out.str();
}

TEST_F(Scripts, BadLinesAreReportedBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"step 1\nclick\n", "ui.script:3: usage: click NAME"},
      {"step 1\n\n# fine\nfrobnicate x\n", "ui.script:5: unknown command 'frobnicate'"},
      {"type InputField_Name \"open", "ui.script:2: type: a quoted string is not closed"},
      {"step -3", "ui.script:2: step: FRAMES must be a whole number"},
      {"toggle tg_Music maybe", "ui.script:2: toggle: expected on or off"},
      {"key Enterr", "ui.script:2: key: unknown key 'Enterr'"},
      {"expect-text tx_GoldCount", "needs TEXT"},
      {"click btn_Close extra", "ui.script:2: too many arguments"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(std::string("click btn_Close\n") + c.script), ScriptRunner::kBadScript) << c.script;
    EXPECT_NE(out.str().find(c.message), std::string::npos) << c.script << " -> " << out.str();
  }
  // Every script above began with a valid click. A counter still at 0 shows that none of them ran
  // even its good first line.
  EXPECT_EQ(window->transform()->FindDeep("tx_GoldCount")->gameObject()->GetComponent<Text>()->text(), "0");
  ScriptRunner runner(*engine, *driver, out);
  // A file that can't be opened is reported like a malformed script, not like a failed run.
  EXPECT_EQ(runner.RunFile("/nonexistent/script.txt"), ScriptRunner::kBadScript);
}

TEST_F(Scripts, ProvidersSupplyRootsStacksAndScreenshots) {
  ScriptRunner runner(*engine, *driver, out);
  std::vector<std::string> shots;
  runner.SetStacksProvider([] { return "menu: [UIMap, UIWeapon]"; });
  // The provider returns an empty string for success and otherwise the error text, so a.png passes
  // and b.bmp makes the command fail. It captures the list by reference, so the list must exist
  // during each run.
  runner.SetScreenshotProvider([&](const std::filesystem::path& p) {
    shots.push_back(p.string());
    return p.extension() == ".png" ? std::string() : std::string("only PNG");
  });
  // The runner is used directly because Run() would build a new one without these providers. The
  // output is therefore not cleared between these two scripts.
  EXPECT_EQ(runner.Run("print-stacks\nscreenshot a.png", "s"), ScriptRunner::kPassed) << out.str();
  EXPECT_NE(out.str().find("menu: [UIMap, UIWeapon]"), std::string::npos);
  EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
  EXPECT_EQ(runner.Run("screenshot b.bmp", "s"), ScriptRunner::kFailed);
  // A provider that names no windows finds nothing.
  runner.SetRootsProvider([] { return std::vector<GameObject*>{}; });
  EXPECT_EQ(runner.FindControl("btn_Close"), nullptr);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(Scripts, ClockScenesPrefsAndTheKthMatch) {
  int64_t start = 0;
  ASSERT_TRUE(WallClock::ParseLocal("2024-02-05 09:00:00", start));
  // A known start lets the test measure how far the script moves the clock.
  WallClock::Set(start);
  // Two more items, so "btn_Item#K" has several matches in the one window.
  int code = Run(R"(expect-scene ""
clock +86400
wait 1
set-pref Coins int 42
set-pref Rate float 0.5
set-pref Name string Zed Ace
expect-pref Coins 42
expect-pref Rate 0.5
expect-pref Name Zed Ace
wait-visible btn_Close 1
print-text tx_Title
)");
  EXPECT_EQ(code, ScriptRunner::kPassed) << out.str();
  // 86400 seconds from the clock command and 1 from the wait make 86401. One second of tolerance
  // allows for whole-second rounding and frame steps.
  EXPECT_NEAR(static_cast<double>(WallClock::Now() - start), 86401.0, 1.0) << "a day forward, and a second of play";

  // These parse, then fail during the run. A wait that times out also gives the reason the control
  // was not visible, and a match number beyond the last one gives the number of matches found.
  struct Case {
    const char* script;
    const char* message;
  } failures[] = {
      {"wait-scene Elsewhere 0.5", "the active scene is still '' after 0.5 s"},
      {"expect-scene Start", "the active scene is ''"},
      {"wait-visible btn_Nowhere 0.2", "'btn_Nowhere' is not visible after 0.2 s: no control named 'btn_Nowhere'"},
      {"click btn_Close#7", "no match #7 of 'btn_Close': the most in one window is 1"},
  };
  for (const Case& c : failures) {
    EXPECT_EQ(Run(c.script), ScriptRunner::kFailed) << c.script;
    EXPECT_NE(out.str().find(c.message), std::string::npos) << c.script << " -> " << out.str();
  }
  // These are refused while parsing, hence the other exit code. The clock command requires the
  // plus sign, and the value in set-pref must fit the type before it.
  struct Bad {
    const char* script;
    const char* message;
  } bad[] = {
      {"clock 60", "clock: expected +SECONDS"},
      {"set-pref A bool 1", "set-pref: the type must be int, float or string"},
      {"set-pref A int 1.5", "set-pref: int: VALUE must be a whole number"},
      {"wait-scene Start soon", "wait-scene: SECONDS must be a number"},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(Run(b.script), ScriptRunner::kBadScript) << b.script;
    EXPECT_NE(out.str().find(b.message), std::string::npos) << b.script << " -> " << out.str();
  }
}

TEST_F(Scripts, NamesResolveToTheFirstActiveMatchAndTheKthInHierarchyOrder) {
  // Three same-named labels: the first inactive, then two active ones.
  Transform* host = window->transform();
  std::vector<GameObject*> made;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = GameObject::Create("lbl_Same");
    // Comes before SetParent, so that the transform attached to the window is the rectangle one.
    go->UseTransform<RectTransform>();
    go->transform()->SetParent(host, false);
    go->AddComponent<Text>()->SetText("label " + std::to_string(i));
    made.push_back(go);
  }
  made[0]->SetActive(false);
  ScriptRunner runner(*engine, *driver, out);
  // Without #K the first active match wins, which skips the inactive label 0. With #K the count
  // starts at 0 and includes inactive ones, so #0 and the plain name give different objects.
  EXPECT_EQ(runner.FindControl("lbl_Same"), made[1]) << "the first active one";
  EXPECT_EQ(runner.FindControl("lbl_Same#0"), made[0]) << "K counts every match, active or not";
  EXPECT_EQ(runner.FindControl("lbl_Same#2"), made[2]);
  EXPECT_EQ(runner.FindControl("SampleWindow/lbl_Same#1"), made[1]) << "paths take #K too";
  EXPECT_EQ(Run("expect-text lbl_Same#2 label 2\nexpect-text lbl_Same label 1"), ScriptRunner::kPassed) << out.str();
}

TEST_F(Scripts, TheGameAddsItsOwnCommands) {
  ScriptRunner runner(*engine, *driver, out);
  int seen = 0;
  // The handler returns true to pass, or fills in the error and returns false to fail. An added
  // command stays with its runner over several runs, so this test keeps one runner and doesn't
  // call Run().
  runner.AddCommand({"expect-url", 0, true, "expect-url TEXT", nullptr,
                     [&](ScriptRunner&, const automation::ScriptCommand& c, std::string& error) {
                       ++seen;
                       if (c.args[0] == "market://") return true;
                       error = "no such url";
                       return false;
                     }});
  EXPECT_EQ(runner.Run("step 1\nexpect-url market://", "s"), ScriptRunner::kPassed) << out.str();
  EXPECT_EQ(runner.Run("expect-url mailto:", "s"), ScriptRunner::kFailed);
  // The message repeats the command as written and then adds a colon and the handler's error. The
  // first of the two colons belongs to "mailto:".
  EXPECT_NE(out.str().find("FAILED s:1: expect-url mailto:: no such url"), std::string::npos) << out.str();
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace ui_test
