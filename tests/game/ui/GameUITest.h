#pragma once
// An engine over the framework's fixture windows and scenes (first), the
// packaged content (the wrapper and toast templates) and the build's generated
// pictures and sounds; the fixture window and menu components the layouts name;
// helpers to press keys and buttons through the real input path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/ui/GameUI.h"
#include "support/EngineFixture.h"

namespace game::ui_test {

/// A stand-in screen: records its window hooks; "btn_Close" closes it (pop-up
/// or main stack), "btn_Open" pushes `opens`, "btn_Back" pushes `backTo`.
class FixtureWindow : public UIBaseWindow {
 public:
  std::string opens, backTo;
  bool popup = false;        ///< closes with HttpPop
  bool opensPopup = false;   ///< `opens` goes on the pop-up stack
  bool allowsQuit = true;    ///< what the luck-draw window answers
  bool closeOnBack = false;  ///< closes itself on "On_AndroidBackClose", as real screens do
  int awakes = 0, enables = 0, disables = 0, enters = 0, exits = 0, backCloses = 0;

  /// Every hook of every fixture window, in order: "UIMap.Enable",
  /// "UIWeapon.Exit"...
  static std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
  }

  void Awake() override {
    ++awakes;
    EventTriggerListener::OnClickAddListener(
        Find("btn_Close"), [this] { Close(); }, true);
    EventTriggerListener::OnClickAddListener(
        Find("btn_Open"), [this] { Open(opens); }, true);
    EventTriggerListener::OnClickAddListener(
        Find("btn_Back"), [this] { Open(backTo); }, true);
  }
  void OnEnable() override {
    if (closeOnBack) Bus().AddEventListener(EventStringEnum::OnAndroidBackClose, this, &FixtureWindow::OnBack);
  }
  void OnDisable() override {
    if (closeOnBack) Bus().RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &FixtureWindow::OnBack);
  }
  void OnWindowEnable() override { Note("Enable", enables); }
  void OnWindwoDisable() override { Note("Disable", disables); }
  void OnWindowEnter() override { Note("Enter", enters); }
  void OnWindowExit() override { Note("Exit", exits); }
  bool AllowsBackKeyQuit() const override { return allowsQuit; }

  void Close() {
    if (popup) {
      if (UIMainController::Instance) UIMainController::Instance->HttpPop();
    } else if (UIMainController::Instance) {
      UIMainController::Instance->Pop();
    } else if (UIGameController::Instance) {
      UIGameController::Instance->Pop();
    }
  }
  void Serialize(Archive& ar) override {
    ar.Field("opens", opens);
    ar.Field("backTo", backTo);
    ar.Field("popup", popup);
    ar.Field("opensPopup", opensPopup);
    ar.Field("allowsQuit", allowsQuit);
    ar.Field("closeOnBack", closeOnBack);
  }

 private:
  static EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
  engine::ui::Button* Find(const char* name) {
    return GameUtility::FindDeepChild<engine::ui::Button>(transform(), name);
  }
  void Note(const char* hook, int& counter) {
    ++counter;
    Events().push_back(std::string(UIResourceDefines::TypeName(GetUIType())) + "." + hook);
  }
  void Open(const std::string& name) {
    UIType type;
    if (name.empty() || !UIResourceDefines::TryParseType(name, type)) return;
    if (UIMainController::Instance) {
      if (opensPopup)
        UIMainController::Instance->HttpPush(type);
      else
        UIMainController::Instance->Push(type);
    } else if (UIGameController::Instance) {
      UIGameController::Instance->Push(type);
    }
  }
  void OnBack(const std::string&) {
    ++backCloses;
    Close();
  }
};

/// The main menu's part in this: its buttons open windows, the back key on an
/// empty main stack asks for the quit prompt.
class FixtureMainMenu : public MonoBehaviour {
 public:
  void Awake() override {
    auto on = [this](const char* name, std::function<void()> fn) {
      EventTriggerListener::OnClickAddListener(GameUtility::FindDeepChild<engine::ui::Button>(transform(), name),
                                               std::move(fn), true);
    };
    on("btn_Map", [] { UIMainController::Instance->Push(UIType::UIMap); });
    on("btn_Setting", [] {
      UIMainController::Instance->HttpClear();
      UIMainController::Instance->Push(UIType::Setting);
    });
    on("btn_More", [] { UIMainController::Instance->HttpPush(UIType::MoreGame); });
    on("btn_Toast", [] {
      if (GameUtility::ist) GameUtility::ist->CreateDoMoveTips("Head shots pay double today");
    });
    on("btn_Close", [] { OfferQuit(); });
  }
  void OnEnable() override {
    Bus().AddEventListener(EventStringEnum::OnAndroidBackClose, this, &FixtureMainMenu::OnBack);
  }
  void OnDisable() override {
    Bus().RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &FixtureMainMenu::OnBack);
  }

 private:
  static EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
  static void OfferQuit() {
    if (UIMainController::Instance && UIMainController::Instance->windowStack.empty())
      UIMainController::Instance->HttpPush(UIType::QuitGame);
  }
  void OnBack(const std::string&) { OfferQuit(); }
};

class GameUITest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "gameui" / "content", OUTBREAK_TEST_CONTENT_DIR,
            OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
  void SetUp() override {
    EngineTest::SetUp();
    engine::RegisterRenderComponents();
    RegisterCoreComponents();
    RegisterGameUIComponents();
    auto& registry = ComponentRegistry::Instance();
    registry.Register<FixtureWindow>("FixtureWindow");
    registry.Register<FixtureMainMenu>("FixtureMainMenu");
    FixtureWindow::Events().clear();
    EventTriggerListener::SetClickSoundPlayer({});
    UIMainController::beforeQuit = {};
    SetScreen(1334, 750);
  }
  void TearDown() override {
    EventTriggerListener::SetClickSoundPlayer({});
    UIMainController::beforeQuit = {};
    EngineTest::TearDown();
    EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
  }
  static void SetScreen(int w, int h) { testing_support::SetScreenSize(w, h); }
  /// Loads a fixture scene and runs its first frame; the menu controller, if
  /// any.
  UIMainController* LoadScene(const std::string& name) {
    EXPECT_TRUE(SceneManager::LoadScene(name)) << name;
    Step();
    return UIMainController::Instance;
  }
  UIMainController* LoadMenu() { return LoadScene("GameUIMenu"); }

  static FixtureWindow* Window(UIType type) {
    return dynamic_cast<FixtureWindow*>(UIWindowManager::GetInstance().FindWindow(type));
  }
  static GameObject* Wrapper(UIType type) {
    UIBaseWindow* w = UIWindowManager::GetInstance().FindWindow(type);
    return w && w->GetWindowPanel() ? w->GetWindowPanel()->gameObject() : nullptr;
  }
  /// The layer object a window's wrapper sits under ("UIRootFront"...), or "".
  static std::string LayerOf(UIType type) {
    GameObject* wrapper = Wrapper(type);
    Transform* parent = wrapper ? wrapper->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->name : std::string();
  }
  engine::InputState& input() { return engine->Service<engine::InputState>(); }
  /// Presses and releases the back key within one frame.
  void PressBack() {
    input().KeyEvent(KeyCode::Escape, true);
    Step();
    input().KeyEvent(KeyCode::Escape, false);
  }
  /// Taps the centre of a control through the touch input, as a player would.
  void Tap(GameObject* control) {
    ASSERT_NE(control, nullptr);
    engine::ui::UISystem::Get().Refresh();
    auto* rect = engine::ui::RectTransform::Of(control->transform());
    ASSERT_NE(rect, nullptr);
    Vector2 p = rect->screenCenter();
    input().FingerEvent(3, p, TouchPhase::Began);
    Step();
    input().FingerEvent(3, p, TouchPhase::Ended);
    Step();
  }
  /// A control by name in the topmost open window that has it.
  static GameObject* Control(UIType window, const char* name) {
    UIBaseWindow* w = UIWindowManager::GetInstance().FindWindow(window);
    Transform* found = w ? w->transform()->FindDeep(name) : nullptr;
    return found ? found->gameObject() : nullptr;
  }
};

}  // namespace game::ui_test
