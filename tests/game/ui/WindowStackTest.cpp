// The window manager and the two controllers' stacks, in the fixture menu and
// mission scenes.
#include <gmock/gmock.h>

#include "GameUITest.h"
#include "engine/core/Instantiate.h"

namespace game::ui_test {
namespace {

using engine::ui::Canvas;
using engine::ui::RenderMode;
using ::testing::ElementsAre;

// ---- building windows
// ------------------------------------------------------------------------

TEST(UIResourceDefinesTest, EveryTypeButUnknownHasItsLayoutUnderUIInterface) {
  // The loop below relies on the enum values running from 1 to 17 without a gap, so a new type
  // means changing both numbers.
  EXPECT_EQ(UIResourceDefines::windowPrefabPathDic.size(), 17u);
  for (int i = 1; i <= 17; ++i) {
    auto type = static_cast<UIType>(i);
    // The expected path is built from the type's own name, which ties the path table to the name
    // table. The literal check for UIMap after the loop keeps the two from being wrong together.
    EXPECT_EQ(UIResourceDefines::GetUIPrefabPath(type),
              "UIInterface/" + std::string(UIResourceDefines::TypeName(type)));
  }
  EXPECT_EQ(UIResourceDefines::GetUIPrefabPath(UIType::UIMap), "UIInterface/UIMap");
  EXPECT_EQ(UIResourceDefines::GetUIPrefabPath(UIType::UnKnown), "");
  // A value outside the enum gets the same empty path as UnKnown, so callers have one result to
  // test for.
  EXPECT_EQ(UIResourceDefines::GetUIPrefabPath(static_cast<UIType>(99)), "");
  UIType parsed = UIType::UnKnown;
  EXPECT_TRUE(UIResourceDefines::TryParseType("LuckDrawPlane", parsed));
  EXPECT_EQ(parsed, UIType::LuckDrawPlane);
  // Parsing is case-sensitive: "uimap" does not match UIMap.
  EXPECT_FALSE(UIResourceDefines::TryParseType("uimap", parsed));
}

class WindowManagerTest : public GameUITest {};

TEST_F(WindowManagerTest, BuildsAWindowOnceInsideItsNamedWrapper) {
  auto& manager = UIWindowManager::GetInstance();
  UIBaseWindow* map = manager.GetWindow(UIType::UIMap);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->gameObject()->name, "UIMap");
  EXPECT_EQ(map->GetUIType(), UIType::UIMap);
  // The wrapper is an object of its own around the window. The window is its child and each holds
  // a link to the other, so either can be reached from the other.
  UIWindowPanel* panel = map->GetWindowPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject()->name, "UIMapPanel");
  EXPECT_EQ(map->transform()->parent(), panel->transform());
  EXPECT_EQ(panel->uiwindow.get(), map);
  EXPECT_TRUE(panel->bgImage) << "the wrapper's backdrop is taken when it is created";
  // Its creation handlers ran while the engine built it.
  EXPECT_EQ(static_cast<FixtureWindow*>(map)->awakes, 1);

  // The second request must return the same object without building again, which the unchanged
  // awake count confirms.
  EXPECT_EQ(manager.GetWindow(UIType::UIMap), map) << "cached";
  EXPECT_EQ(static_cast<FixtureWindow*>(map)->awakes, 1);
}

TEST_F(WindowManagerTest, AWindowThatDestroyedItselfIsRebuiltAndItsEmptyWrapperGoes) {
  auto& manager = UIWindowManager::GetInstance();
  UIBaseWindow* first = manager.GetWindow(UIType::UIMap);
  ASSERT_NE(first, nullptr);
  // Held as a Ref because the wrapper is expected to be destroyed, and the check at the end needs
  // to see that.
  Ref<GameObject> oldWrapper = first->GetWindowPanel()->gameObject();
  int oldId = first->GetInstanceID();
  // Only the window is destroyed, not its wrapper. Destruction is queued, so the object still
  // exists when FindWindow is asked, and the manager has to treat it as gone already.
  Component::Destroy(first->gameObject());  // what the map screen does when it closes
  EXPECT_EQ(manager.FindWindow(UIType::UIMap), nullptr) << "a window queued for destruction counts as gone";

  // Asked for in the same frame, before the old window is really removed. The manager has to build
  // a new one and get rid of the old wrapper itself.
  UIBaseWindow* second = manager.GetWindow(UIType::UIMap);
  ASSERT_NE(second, nullptr);
  // Ids are compared because an address says little once objects are being destroyed and created.
  EXPECT_NE(second->GetInstanceID(), oldId);
  // Lets the queued destruction happen. The new window has to survive it.
  Step();
  EXPECT_FALSE(oldWrapper) << "the emptied wrapper does not pile up";
  EXPECT_EQ(manager.FindWindow(UIType::UIMap), second);
  EXPECT_EQ(static_cast<FixtureWindow*>(second)->awakes, 1);
}

TEST_F(WindowManagerTest, AStaleEntryFromAnEarlierSceneIsReplaced) {
  LoadMenu();
  UIBaseWindow* before = UIWindowManager::GetInstance().GetWindow(UIType::UIShop);
  ASSERT_NE(before, nullptr);
  LoadScene("GameUIMission");  // destroys every window
  // FindWindow only looks and gives null for a dead entry, while GetWindow below replaces that
  // entry with a fresh window.
  EXPECT_EQ(UIWindowManager::GetInstance().FindWindow(UIType::UIShop), nullptr);
  UIBaseWindow* after = UIWindowManager::GetInstance().GetWindow(UIType::UIShop);
  ASSERT_NE(after, nullptr);
  // Reads through the returned pointer, so the entry has to be a live window of this scene.
  EXPECT_EQ(after->gameObject()->name, "UIShop");
}

struct BadWindow {
  UIType type;
  // A fragment of the error expected in the log, enough to tell the reasons for failure apart.
  const char* logged;
};

TEST_F(WindowManagerTest, WindowsThatCannotBeBuiltAreLoggedAndLeaveNothingBehind) {
  // The cases fail at successive stages: a type without a path, a path without a layout, a layout
  // without a window component, and a layout that names an unknown component. 42 lies outside the
  // enum's 1 to 17.
  const BadWindow cases[] = {
      {UIType::UnKnown, "has no layout"},
      {static_cast<UIType>(42), "has no layout"},
      {UIType::StartGame, "no window layout at UIInterface/StartGame"},
      {UIType::SelfProfile, "UIInterface/SelfProfile has no window component"},
      {UIType::LeaderBoard, "NoSuchComponent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    // Cleared on each turn, so a message from the previous case cannot satisfy this one.
    Log::Clear();
    // Counted before the attempt and again after a frame, which gives queued destruction time to
    // finish. A wrapper or half-built window left behind would raise the number.
    size_t objects = engine->world().objectCount();
    EXPECT_EQ(UIWindowManager::GetInstance().GetWindow(c.type), nullptr);
    EXPECT_TRUE(Log::Contains(c.logged, LogLevel::Error)) << (Log::Errors().empty() ? "" : Log::Errors().back());
    Step();
    EXPECT_EQ(engine->world().objectCount(), objects);
  }
}

// ---- the main stack
// --------------------------------------------------------------------------

class MainStackTest : public GameUITest {
 protected:
  void SetUp() override {
    GameUITest::SetUp();
    menu = LoadMenu();
    // A fatal failure in SetUp keeps the test body from running, so the tests may use menu without
    // checking it.
    ASSERT_NE(menu, nullptr);
  }
  // Belongs to the loaded scene, not to the fixture.
  UIMainController* menu = nullptr;
};

TEST_F(MainStackTest, FindsItsLayersAndCamerasAndStartsEmpty) {
  EXPECT_EQ(UIMainController::Instance, menu);
  EXPECT_TRUE(menu->uiRootBack && menu->uiRootFrontMain && menu->uiRootHelp);
  EXPECT_EQ(menu->uiRootFrontMain->gameObject()->name, "UIRootFront");
  EXPECT_TRUE(menu->frontUICamera && menu->backUICamera) << "found at any depth below the controller";
  EXPECT_EQ(menu->GetCurrentUIType(), UIType::UnKnown);
  EXPECT_EQ(menu->GetCurrentHTTPUIType(), UIType::UnKnown);
  // Popping either stack while it is empty must do nothing and log nothing.
  menu->Pop();
  menu->HttpPop();
  EXPECT_TRUE(menu->windowStack.empty());
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(MainStackTest, APushMovesTheOldTopActiveToTheBackLayer) {
  GameObject* front = GameObject::Find("UIRootFront");
  // The canvas begins as an overlay, and the first push is what switches it to its camera.
  EXPECT_EQ(front->GetComponent<Canvas>()->renderMode(), RenderMode::ScreenSpaceOverlay);
  menu->Push(UIType::UIMap);
  EXPECT_EQ(front->GetComponent<Canvas>()->renderMode(), RenderMode::ScreenSpaceCamera)
      << "after a push the front layer draws through its camera";
  menu->Push(UIType::UIWeapon);

  EXPECT_THAT(menu->windowStack, ElementsAre(UIType::UIMap, UIType::UIWeapon));
  EXPECT_EQ(menu->GetCurrentUIType(), UIType::UIWeapon);
  EXPECT_EQ(LayerOf(UIType::UIWeapon), "UIRootFront");
  EXPECT_EQ(LayerOf(UIType::UIMap), "UIRootBack");
  EXPECT_TRUE(Wrapper(UIType::UIMap)->activeInHierarchy()) << "windows under the top stay visible";
  // Each layer keeps its own list besides the controller's windowStack. Two windows are open in
  // all, one in front and one behind.
  EXPECT_EQ(menu->uiRootFrontMain->WindowStack().size(), 1u);
  EXPECT_EQ(menu->uiRootBack->WindowStack().size(), 1u);
  // The map is told to exit before the new window is enabled. There is no UIMap.Disable, so
  // changing layers does not switch it off.
  EXPECT_THAT(FixtureWindow::Events(), ElementsAre("UIMap.Enable", "UIMap.Exit", "UIWeapon.Enable"));
}

TEST_F(MainStackTest, APopBringsTheWindowBelowToTheFrontAndEntersItOnce) {
  menu->Push(UIType::UIMap);
  menu->Push(UIType::UIWeapon);
  // Drops the events of the two pushes, so the lists below hold only what the pops cause.
  FixtureWindow::Events().clear();

  menu->Pop();
  EXPECT_THAT(menu->windowStack, ElementsAre(UIType::UIMap));
  // The popped window is only deactivated. Its wrapper still exists and can be shown again by a
  // later push.
  EXPECT_FALSE(Wrapper(UIType::UIWeapon)->activeSelf());
  EXPECT_EQ(LayerOf(UIType::UIMap), "UIRootFront");
  EXPECT_TRUE(Wrapper(UIType::UIMap)->activeInHierarchy());
  EXPECT_TRUE(menu->uiRootBack->WindowStack().empty());
  EXPECT_THAT(FixtureWindow::Events(), ElementsAre("UIWeapon.Disable", "UIMap.Enter"))
      << "moved back without being enabled again";

  menu->Pop();
  EXPECT_EQ(menu->GetCurrentUIType(), UIType::UnKnown);
  EXPECT_FALSE(Wrapper(UIType::UIMap)->activeSelf());
  menu->Pop();  // empty: nothing happens
  // The list was not cleared between pops, so it covers all three. The second added UIMap.Disable
  // and the third, on an empty stack, added nothing.
  EXPECT_THAT(FixtureWindow::Events(), ElementsAre("UIWeapon.Disable", "UIMap.Enter", "UIMap.Disable"));
}

TEST_F(MainStackTest, PushingATypeAlreadyOnTheStackPopsBackToIt) {
  menu->Push(UIType::UIMap);
  menu->Push(UIType::UIWeapon);
  FixtureWindow::Events().clear();
  // The stack goes from UIMap, UIWeapon to UIMap alone. A type occurs once at most, so this push
  // acts as a pop and the map is entered, not enabled a second time.
  menu->Push(UIType::UIMap);
  EXPECT_THAT(menu->windowStack, ElementsAre(UIType::UIMap));
  EXPECT_THAT(FixtureWindow::Events(), ElementsAre("UIWeapon.Disable", "UIMap.Enter"));
  EXPECT_EQ(Window(UIType::UIMap)->enables, 1);

  // Three deep: every window above the target closes, each one below it is
  // entered on the way.
  menu->Push(UIType::UIWeapon);
  menu->Push(UIType::UIShop);
  FixtureWindow::Events().clear();
  // The windows close one by one from the top. UIWeapon is therefore entered when UIShop goes and
  // disabled straight after, although it is not where the walk ends.
  menu->PopTo(UIType::UIMap);
  EXPECT_THAT(menu->windowStack, ElementsAre(UIType::UIMap));
  EXPECT_THAT(FixtureWindow::Events(),
              ElementsAre("UIShop.Disable", "UIWeapon.Enter", "UIWeapon.Disable", "UIMap.Enter"));
  // PopTo of a type that is not there pushes it.
  menu->PopTo(UIType::UIShop);
  EXPECT_THAT(menu->windowStack, ElementsAre(UIType::UIMap, UIType::UIShop));
}

TEST_F(MainStackTest, AWindowThatCannotBeBuiltChangesNoStack) {
  menu->Push(UIType::UIMap);
  FixtureWindow::Events().clear();
  // The new window has to be built before the current top is sent back. Done the other way round,
  // a failure would leave the map behind with nothing in front of it.
  menu->Push(UIType::SelfProfile);    // its layout has no window component
  menu->HttpPush(UIType::StartGame);  // no layout at all
  EXPECT_THAT(menu->windowStack, ElementsAre(UIType::UIMap));
  EXPECT_TRUE(menu->httpWindowStack.empty());
  EXPECT_EQ(LayerOf(UIType::UIMap), "UIRootFront");
  EXPECT_TRUE(FixtureWindow::Events().empty()) << "the map was not sent to the back";
  // The pop must take the map itself. An entry left by the failed push would be popped in its
  // place and the map would stay in the front layer.
  menu->Pop();
  EXPECT_TRUE(menu->uiRootFrontMain->WindowStack().empty());
}

TEST_F(MainStackTest, ReplaceAndClear) {
  menu->Push(UIType::UIMap);
  // The top is exchanged, so the depth stays 1 and popping afterwards would not bring the map
  // back.
  menu->Replace(UIType::UIShop);
  EXPECT_THAT(menu->windowStack, ElementsAre(UIType::UIShop));
  EXPECT_FALSE(Wrapper(UIType::UIMap)->activeSelf());
  EXPECT_EQ(LayerOf(UIType::UIShop), "UIRootFront");

  menu->Push(UIType::UIWeapon);
  menu->HttpPush(UIType::QuitGame);
  // Clear has to empty both stacks. At this point the main one holds two windows and the pop-up
  // one holds the quit prompt.
  menu->Clear();
  EXPECT_TRUE(menu->windowStack.empty());
  EXPECT_TRUE(menu->httpWindowStack.empty());
  // All three windows were built above, so each has a wrapper to look at even though it is closed.
  for (UIType t : {UIType::UIShop, UIType::UIWeapon, UIType::QuitGame}) {
    SCOPED_TRACE(UIResourceDefines::TypeName(t));
    EXPECT_FALSE(Wrapper(t)->activeSelf());
  }
  EXPECT_TRUE(menu->uiRootHelp->WindowStack().empty()) << "no prompt is left that nothing can close";
}

TEST_F(MainStackTest, AWindowDestroyedOnTheStackIsPoppedQuietly) {
  menu->Push(UIType::UIMap);
  menu->Push(UIType::UIWeapon);
  // The stack stores types, not windows, so UIWeapon stays listed after its object is gone. The
  // frame that follows makes the destruction real before the pop.
  Component::Destroy(Window(UIType::UIWeapon)->gameObject());
  Step();
  // Cleared so that the final check speaks only for the pop.
  Log::Clear();
  menu->Pop();
  EXPECT_THAT(menu->windowStack, ElementsAre(UIType::UIMap));
  EXPECT_EQ(LayerOf(UIType::UIMap), "UIRootFront");
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(MainStackTest, UIParticlesMoveBetweenTheTwoCameras) {
  // Layer 18 as a culling mask bit. The call sets it on one camera and clears it on the other, so
  // the particles are drawn by just one of them.
  const uint32_t bit = 1u << 18;
  menu->CameraShowUIParticle(true);
  EXPECT_TRUE(menu->frontUICamera->cullingMask & bit);
  EXPECT_FALSE(menu->backUICamera->cullingMask & bit);
  // The mask is changed bit by bit: layer 5 must still be set, which assigning a whole new mask
  // could lose.
  EXPECT_TRUE(menu->frontUICamera->cullingMask & (1u << 5)) << "other layers untouched";
  menu->CameraShowUIParticle(false);
  EXPECT_FALSE(menu->frontUICamera->cullingMask & bit);
  EXPECT_TRUE(menu->backUICamera->cullingMask & bit);
}

// ---- the pop-up stack
// ------------------------------------------------------------------------

TEST_F(MainStackTest, ThePopUpLayerNeverHoldsTheQuitPromptTwice) {
  menu->Push(UIType::UIMap);
  FixtureWindow::Events().clear();
  menu->HttpPush(UIType::QuitGame);
  // The prompt is already on top, so neither the controller's stack nor the layer's list may grow.
  menu->HttpPush(UIType::QuitGame);
  EXPECT_THAT(menu->httpWindowStack, ElementsAre(UIType::QuitGame));
  EXPECT_EQ(menu->uiRootHelp->WindowStack().size(), 1u);
  EXPECT_EQ(LayerOf(UIType::QuitGame), "UIRootHelp");

  menu->HttpPush(UIType::MoreGame);
  menu->HttpPush(UIType::QuitGame);  // already there: back down to it
  EXPECT_THAT(menu->httpWindowStack, ElementsAre(UIType::QuitGame));
  EXPECT_FALSE(Wrapper(UIType::MoreGame)->activeSelf());
  EXPECT_TRUE(Wrapper(UIType::QuitGame)->activeSelf());
  // The prompt was uncovered, not opened again, so its enable count is still 1 after three pushes.
  EXPECT_EQ(Window(UIType::QuitGame)->enables, 1);

  menu->HttpPop();
  // The first pop closed the prompt, so this one meets an empty stack.
  menu->HttpPop();
  EXPECT_TRUE(menu->httpWindowStack.empty());
  EXPECT_THAT(menu->windowStack, ElementsAre(UIType::UIMap)) << "pop-ups leave the main stack alone";
  // Opening and closing pop-ups sends the window underneath neither an enter nor an exit.
  EXPECT_EQ(Window(UIType::UIMap)->enters + Window(UIType::UIMap)->exits, 0);
  EXPECT_EQ(LayerOf(UIType::UIMap), "UIRootFront");

  menu->PopToHttp(UIType::MoreGame);  // not there: pushed
  EXPECT_EQ(menu->GetCurrentHTTPUIType(), UIType::MoreGame);
  menu->HttpClear();
  EXPECT_TRUE(menu->httpWindowStack.empty());
  EXPECT_FALSE(Wrapper(UIType::MoreGame)->activeSelf());
}

// ---- the back key
// ----------------------------------------------------------------------------

struct BackPresses {
  const char* name;
  // Measured from press to press, the test takes one frame off when it waits.
  float gap;             ///< seconds between the two presses
  bool luckDrawRefuses;  ///< a luck-draw window exists and is spinning
  // The expected outcome, used for the cleanup hook as well as for the quit itself.
  bool quits;
  friend void PrintTo(const BackPresses& b, std::ostream* os) { *os << b.name; }
};

class BackKeyTest : public GameUITest, public ::testing::WithParamInterface<BackPresses> {};

TEST_P(BackKeyTest, ASecondPressWithinHalfASecondQuitsATenthLater) {
  const BackPresses& c = GetParam();
  UIMainController* menu = LoadMenu();
  ASSERT_NE(menu, nullptr);
  int raised = 0, cleared = 0;
  // Counts the announcements separately from the quit, because a refused quit must still be
  // announced to the open windows.
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(EventStringEnum::OnAndroidBackClose,
                                                                            [&raised](const std::string& arg) {
                                                                              EXPECT_EQ(arg, "");
                                                                              ++raised;
                                                                            });
  // The hook runs at the accepted second press, not when the quit happens: it is checked below
  // while the quit is still waiting.
  UIMainController::beforeQuit = [&cleared] { ++cleared; };
  if (c.luckDrawRefuses) {
    // The window refuses by default, which the assertion confirms before the presses rely on it.
    menu->Push(UIType::LuckDrawPlane);
    ASSERT_FALSE(Window(UIType::LuckDrawPlane)->allowsQuit);
  }

  PressBack();
  // The first press is remembered as pending unless the luck draw refuses. In that case the flag
  // stays false, so the second press has nothing to complete.
  EXPECT_TRUE(menu->_isFirstClick != c.luckDrawRefuses);
  // One frame of 1/60 s comes off the gap, so 0.4 s becomes a wait of about 0.383 s and the
  // shortest case does not wait at all.
  driver->RunFor(c.gap - 1.0f / 60.0f);
  PressBack();
  EXPECT_EQ(raised, 2) << "every press is announced, whatever the luck draw says";
  EXPECT_EQ(cleared, c.quits ? 1 : 0);
  EXPECT_FALSE(Application::isQuitRequested()) << "the quit waits 0.1 s";
  // Stops half-way through the 0.1 s delay. The next run brings the time to 0.15 s, after which
  // the quit must have been requested.
  driver->RunFor(0.05f);
  EXPECT_FALSE(Application::isQuitRequested());
  driver->RunFor(0.1f);
  EXPECT_EQ(Application::isQuitRequested(), c.quits);
  // Long enough for a late quit to show in the cases that must not quit. It also outlasts the half
  // second in which a press made 0.6 s after the first counts as a new first one.
  driver->RunFor(1.0f);
  EXPECT_EQ(Application::isQuitRequested(), c.quits);
  EXPECT_FALSE(menu->_isFirstClick) << "the pending press expires";
}

// 0.4 and 0.6 lie on either side of the half-second limit. The luck-draw case uses 0.2, a gap that
// would otherwise quit, so only the refusal can explain its result.
INSTANTIATE_TEST_SUITE_P(Presses, BackKeyTest,
                         ::testing::Values(BackPresses{"FourTenthsApart", 0.4f, false, true},
                                           BackPresses{"SixTenthsApart", 0.6f, false, false},
                                           BackPresses{"InTheSameBreath", 1.0f / 60.0f, false, true},
                                           BackPresses{"WhileTheLuckDrawSpins", 0.2f, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameUITest, AnIdleLuckDrawWindowLetsTheBackKeyQuit) {
  UIMainController* menu = LoadMenu();
  menu->Push(UIType::LuckDrawPlane);
  // Shows that the window's answer decides, not its mere presence on the stack.
  Window(UIType::LuckDrawPlane)->allowsQuit = true;
  PressBack();
  PressBack();
  // Longer than the 0.1 s between the second press and the quit.
  driver->RunFor(0.2f);
  EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(GameUITest, OnePressClosesEveryOpenWindowThatListens) {
  UIMainController* menu = LoadMenu();
  menu->Push(UIType::UIMap);
  menu->Push(UIType::UIWeapon);
  for (UIType t : {UIType::UIMap, UIType::UIWeapon}) {
    // Listening from now on, as a screen that attached its listener when it
    // became active.
    FixtureWindow* w = Window(t);
    w->closeOnBack = true;
    // Both windows were enabled by their push, before closeOnBack was set. Calling the handler
    // again lets the flag take effect.
    w->OnEnable();
  }
  // One announcement reaches both windows and each closes itself. The main menu offers the quit
  // prompt only on an empty stack, so its answer depends on hearing the key before they close.
  PressBack();
  EXPECT_TRUE(menu->windowStack.empty()) << "both windows stay active, so both close";
  EXPECT_EQ(Window(UIType::UIMap)->backCloses, 1);
  EXPECT_TRUE(menu->httpWindowStack.empty()) << "the main menu saw a non-empty stack first";
  // Nothing is open any more, so the same key now brings up the prompt.
  PressBack();
  EXPECT_THAT(menu->httpWindowStack, ElementsAre(UIType::QuitGame)) << "now the main menu offers to quit";
}

// ---- the mission scene
// -----------------------------------------------------------------------

class MissionStackTest : public GameUITest {
 protected:
  void SetUp() override {
    GameUITest::SetUp();
    // LoadScene returns the menu controller where there is one, so null is the expected result
    // here and not a failed load.
    EXPECT_EQ(LoadScene("GameUIMission"), nullptr) << "no menu controller in a mission";
    mission = UIGameController::Instance;
    ASSERT_NE(mission, nullptr);
  }
  UIGameController* mission = nullptr;
};

TEST_F(MissionStackTest, WindowsStackOnOneLayerAndTheOneBelowStaysActive) {
  ASSERT_TRUE(mission->UIFrontMain);
  EXPECT_EQ(mission->UIFrontMain->gameObject()->name, "UIRootMain");
  mission->Push(UIType::Settlement);
  mission->Push(UIType::RatePlane);
  EXPECT_THAT(mission->windowStack, ElementsAre(UIType::Settlement, UIType::RatePlane));
  EXPECT_EQ(LayerOf(UIType::Settlement), "UIRootMain");
  EXPECT_EQ(LayerOf(UIType::RatePlane), "UIRootMain");
  EXPECT_TRUE(Wrapper(UIType::Settlement)->activeInHierarchy());
  // Siblings are drawn in index order, so the higher index ends up on top. With a single layer
  // this is what puts the newer window in front.
  EXPECT_GT(Wrapper(UIType::RatePlane)->transform()->GetSiblingIndex(),
            Wrapper(UIType::Settlement)->transform()->GetSiblingIndex())
      << "the newer window draws above";
  EXPECT_THAT(FixtureWindow::Events(), ElementsAre("Settlement.Enable", "RatePlane.Enable")) << "no exit here";

  mission->Pop();
  EXPECT_EQ(mission->GetCurrentUIType(), UIType::Settlement);
  EXPECT_FALSE(Wrapper(UIType::RatePlane)->activeSelf());
  // The window below is entered when it is uncovered, even though it got no exit when it was
  // covered.
  EXPECT_EQ(Window(UIType::Settlement)->enters, 1);
  mission->Pop();
  // The stack is already empty, so this pop must be harmless.
  mission->Pop();
  EXPECT_EQ(mission->GetCurrentUIType(), UIType::UnKnown);
}

TEST_F(MissionStackTest, ReplaceKeepsTheStackInStepWithTheLayer) {
  mission->Push(UIType::Settlement);
  mission->Replace(UIType::RatePlane);
  EXPECT_THAT(mission->windowStack, ElementsAre(UIType::RatePlane));
  EXPECT_FALSE(Wrapper(UIType::Settlement)->activeSelf());
  // Had Replace left Settlement on the controller's stack, this pop would address the closed
  // window and RatePlane would stay on screen.
  mission->Pop();
  EXPECT_FALSE(Wrapper(UIType::RatePlane)->activeSelf()) << "the pop takes down the window that is shown";
  // Settlement was closed by the Replace and is opened again here, so Clear has two windows to
  // take down.
  mission->Push(UIType::Settlement);
  mission->Push(UIType::Setting);
  mission->Clear();
  EXPECT_TRUE(mission->windowStack.empty());
  EXPECT_TRUE(mission->UIFrontMain->WindowStack().empty());
  EXPECT_FALSE(Wrapper(UIType::Setting)->activeSelf());
}

TEST_F(MissionStackTest, TheBackKeyRaisesNothingWithoutAMenuController) {
  int raised = 0;
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      EventStringEnum::OnAndroidBackClose, [&raised](const std::string&) { ++raised; });
  PressBack();
  PressBack();
  // Outlasts the 0.1 s that a quit from a double press would need, so a delayed one would be seen
  // as well.
  driver->RunFor(0.3f);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(Application::isQuitRequested());
  // Raised by someone else, the mission controller has no quit prompt to ask
  // for.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnAndroidBackClose, "");
  // The event reaches the mission controller while there is no menu controller to ask, and that
  // must pass without an error.
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(GameUITest, WithAMenuControllerTheMissionControllerAsksForTheQuitPrompt) {
  UIMainController* menu = LoadMenu();
  menu->Push(UIType::UIMap);  // so the main menu itself does not ask
  // Adds a mission controller next to the loaded menu, with just the one layer its stack needs, so
  // that both controllers exist at once.
  Template t;
  t.root = Json::parse(
      R"({"name": "UIRoot", "components": [{"type": "UIGameController"}], "children": [
      {"name": "UIRootMain", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GameUIRoot"}]}]})");
  GameObject* root = Instantiate(t);
  ASSERT_NE(root, nullptr);
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  // Raised directly instead of through the key, which keeps the double-press timing out of this
  // test.
  bus.TriggerEvent(EventStringEnum::OnAndroidBackClose, "");
  EXPECT_THAT(menu->httpWindowStack, ElementsAre(UIType::QuitGame));
  // Takes the prompt down again, otherwise the second event could not be judged by whether the
  // stack is empty.
  menu->HttpPop();
  // The map is still on the main stack, so the menu does not ask by itself and the inactive
  // mission controller is the only other one that could.
  root->SetActive(false);  // an inactive controller does not listen
  bus.TriggerEvent(EventStringEnum::OnAndroidBackClose, "");
  EXPECT_TRUE(menu->httpWindowStack.empty());
}

}  // namespace
}  // namespace game::ui_test
