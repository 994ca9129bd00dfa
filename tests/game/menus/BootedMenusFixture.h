#pragma once
// The main screen and the windows it opens as a player meets them: the real game started on the
// shipped content (scene "Loading", the boot object, then "Start"), with helpers that press
// controls through the real touch input and read the open windows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/startup/BootFixture.h"
#include "game/startup/GameAutomation.h"
#include "game/ui/UIAutomation.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowManager.h"

namespace menus_test {

/// `root` itself when it is named `name`, else the first object below it in Transform::FindDeep's order.
inline engine::GameObject* Deep(engine::GameObject* root, const std::string& name, bool includeInactive = true) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  engine::Transform* found = root->transform()->FindDeep(name, includeInactive);
  return found ? found->gameObject() : nullptr;
}

class MenusTest : public startup_test::BootTest {
 protected:
  void TearDown() override {
    startup_test::BootTest::TearDown();
    game::EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
  }

  /// Boots to the main screen with the stores `prepare` writes in place (a returning player), and
  /// closes the daily sign-in when the start offers it.
  void BootMenu(const std::function<void()>& prepare = {}, const startup_test::RunOptions& o = {}) {
    if (prepare) {
      Launch(o);
      prepare();
      ASSERT_TRUE(driver->RunUntil([] { return engine::SceneManager::GetActiveScene().name == "Start"; }, 120));
      driver->RunFor(1.0f);
    } else {
      Boot(o);
    }
    auto* menu = game::UIMainController::Instance;
    ASSERT_NE(menu, nullptr);
    while (menu->GetCurrentUIType() == game::UIType::SignInPlane) menu->Pop();
  }

  /// The first active object named `name` among the main screen and the open windows, topmost
  /// first (as the script runner finds controls).
  static engine::GameObject* Control(const std::string& name) {
    std::vector<engine::GameObject*> roots = game::OpenWindowRoots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
      if (engine::GameObject* go = Deep(*it, name, false)) return go;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
      if (engine::GameObject* go = Deep(*it, name, true)) return go;
    return nullptr;
  }
  template <class T>
  static T* Get(const std::string& name) {
    engine::GameObject* go = Control(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static std::string TextOf(const std::string& name) {
    auto* text = Get<engine::ui::Text>(name);
    return text ? text->displayedText() : "<no text " + name + ">";
  }
  static bool Visible(const std::string& name) {
    engine::GameObject* go = Control(name);
    return go && go->activeInHierarchy();
  }

  /// Runs script lines through the game's automation (as --script does); false on a failing line.
  bool Script(const std::string& lines) {
    std::ostringstream out;
    engine::ui::automation::ScriptRunner runner(*engine, *driver, out);
    game::AttachGameAutomation(runner);
    const int code = runner.Run(lines, "test");
    EXPECT_EQ(code, engine::ui::automation::ScriptRunner::kPassed) << out.str();
    return code == engine::ui::automation::ScriptRunner::kPassed;
  }

  engine::InputState& input() { return engine->Service<engine::InputState>(); }
  /// Presses and releases a control at its centre with a finger, as a player does.
  void Tap(const std::string& name) {
    engine::GameObject* go = Control(name);
    ASSERT_NE(go, nullptr) << name;
    TapObject(go);
  }
  void TapObject(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    engine::ui::UISystem::Get().Refresh();
    auto* rect = engine::ui::RectTransform::Of(go->transform());
    ASSERT_NE(rect, nullptr) << go->name;
    engine::Vector2 p = rect->screenCenter();
    input().FingerEvent(4, p, engine::TouchPhase::Began);
    driver->Step();
    input().FingerEvent(4, p, engine::TouchPhase::Ended);
    driver->Step();
  }
  void PressBack() {
    input().KeyEvent(engine::KeyCode::Escape, true);
    driver->Step();
    input().KeyEvent(engine::KeyCode::Escape, false);
    driver->Step();
  }
  static game::UIType Top() {
    return game::UIMainController::Instance ? game::UIMainController::Instance->GetCurrentUIType()
                                            : game::UIType::UnKnown;
  }
  static game::UIType TopPopup() {
    return game::UIMainController::Instance ? game::UIMainController::Instance->GetCurrentHTTPUIType()
                                            : game::UIType::UnKnown;
  }
  template <class T>
  static T* Window(game::UIType type) {
    return dynamic_cast<T*>(game::UIWindowManager::GetInstance().FindWindow(type));
  }
};

}  // namespace menus_test
