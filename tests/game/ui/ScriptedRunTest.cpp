// A scripted walk through the menu's windows, clicking by object name through
// the real input.
#include <sstream>

#include "GameUITest.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/UIAutomation.h"

namespace game::ui_test {
namespace {

using engine::ui::automation::ScriptRunner;

TEST_F(GameUITest, AScriptOpensAndClosesWindowsByClicking) {
  ArchiveData::Instance().SetPlayerCash(1200);
  ASSERT_NE(LoadMenu(), nullptr);
  std::ostringstream out;
  ScriptRunner runner(*engine, *driver, out);
  AttachWindowAutomation(runner);
  int code =
      runner.RunFile(std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "gameui" / "scripts" / "menu_walk.script");
  ASSERT_EQ(code, ScriptRunner::kPassed) << out.str();
  const std::string text = out.str();
  // Each print-stacks in order, as the walk left the stacks.
  const char* expected[] = {
      "main: (empty)\npop-up: (empty)",  "main: UIMap > UIWeapon\npop-up: (empty)",
      "main: UIMap\npop-up: (empty)",    "main: UIMap > UIWeapon > UIShop\npop-up: (empty)",
      "main: (empty)\npop-up: (empty)",  "main: (empty)\npop-up: (empty)",
      "main: (empty)\npop-up: QuitGame", "main: (empty)\npop-up: (empty)",
  };
  size_t at = 0;
  for (const char* e : expected) {
    size_t found = text.find(e, at);
    ASSERT_NE(found, std::string::npos) << "missing, in order: " << e << "\n" << text;
    at = found + 1;
  }
  // The double press of the back key also armed and fired the quit.
  EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(GameUITest, ScriptsSeeOnlyTheStacksThereAre) {
  EXPECT_EQ(DescribeWindowStacks(), "no window controller");
  LoadScene("GameUIMission");
  UIGameController::Instance->Push(UIType::Settlement);
  EXPECT_EQ(DescribeWindowStacks(), "mission: Settlement");
  std::vector<GameObject*> roots = OpenWindowRoots();
  ASSERT_FALSE(roots.empty());
  EXPECT_EQ(roots.back()->name, "SettlementPanel");
}

}  // namespace
}  // namespace game::ui_test
