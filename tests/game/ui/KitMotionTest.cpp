// The motions the UI kit puts into every layout, on a window the kit generated (the sample window of the
// kit's fixture) and on the shipped window wrapper: windows open with a scale and a fade, buttons squeeze
// while held; both in unscaled time, so a paused mission's windows move too.
#include "GameUITest.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/automation/ScriptRunner.h"

namespace game::ui_test {
namespace {

using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::CanvasScaler;

class KitMotionTest : public GameUITest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    auto roots = GameUITest::ContentRoots();
    roots.insert(roots.begin(), std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "uikit" / "content");
    return roots;
  }
  /// The kit's sample window over a canvas, as the window layers hold one.
  GameObject* OpenSample() {
    GameObject* layer = GameObject::Create("UIRootFront");
    layer->AddComponent<Canvas>();
    auto* scaler = layer->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    auto sample = Resources::Load<Template>("UIInterface/KitSample");
    EXPECT_TRUE(sample);
    GameObject* window = sample ? Instantiate(*sample, layer->transform()) : nullptr;
    // Every component and field the kit wrote is one the engine knows, every reference finds its object.
    for (const auto& e : Log::Errors()) ADD_FAILURE() << e;
    return window;
  }
  /// Holds a finger on the middle of a control.
  void Hold(GameObject* control) {
    engine::ui::UISystem::Get().Refresh();
    input().FingerEvent(4, engine::ui::RectTransform::Of(control->transform())->screenCenter(), TouchPhase::Began);
  }
  void Lift(GameObject* control) {
    input().FingerEvent(4, engine::ui::RectTransform::Of(control->transform())->screenCenter(), TouchPhase::Ended);
  }
};

TEST_F(KitMotionTest, AWindowOpensWithAScaleAndAFadeEvenWhileTheGameIsPaused) {
  Time::SetTimeScale(0.0f);
  GameObject* window = OpenSample();
  ASSERT_NE(window, nullptr);
  auto* group = window->GetComponent<CanvasGroup>();
  auto* motion = window->GetComponent<WindowOpenMotion>();
  ASSERT_TRUE(group && motion);
  EXPECT_FLOAT_EQ(window->transform()->localScale().x, 0.92f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  Step();
  EXPECT_TRUE(
      engine::ui::automation::ScriptRunner::IsVisible(window->transform()->FindDeep("Button_Play")->gameObject()))
      << "a script may press a window's buttons one frame after it opened";

  driver->RunFor(0.1f - 1.0f / 60);
  const float half = window->transform()->localScale().x;
  EXPECT_GT(half, 0.92f);
  EXPECT_LT(half, 1.0f);
  EXPECT_GT(group->alpha(), 0.5f) << "out-quad: more than half way at half time";
  EXPECT_LT(group->alpha(), 1.0f);
  driver->RunFor(0.12f);
  EXPECT_FLOAT_EQ(window->transform()->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_FALSE(motion->IsPlaying());

  // Hidden half way, it is put back at rest; shown again, it opens again.
  window->SetActive(false);
  window->SetActive(true);
  driver->RunFor(0.05f);
  window->SetActive(false);
  EXPECT_FLOAT_EQ(window->transform()->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  window->SetActive(true);
  EXPECT_TRUE(motion->IsPlaying());
  Time::SetTimeScale(1.0f);
}

TEST_F(KitMotionTest, AHeldButtonShrinksAndComesBackAndADisabledOneStaysStill) {
  GameObject* window = OpenSample();
  ASSERT_NE(window, nullptr);
  driver->RunFor(0.3f);  // opened
  GameObject* play = window->transform()->FindDeep("Button_Play")->gameObject();
  GameObject* locked = window->transform()->FindDeep("Button_Locked")->gameObject();
  ASSERT_TRUE(play && locked);
  ASSERT_FALSE(locked->GetComponent<Button>()->interactable());

  Time::SetTimeScale(0.0f);
  Hold(play);
  driver->RunFor(0.04f);
  const float partway = play->transform()->localScale().x;
  EXPECT_LT(partway, 1.0f);
  EXPECT_GT(partway, 0.95f);
  driver->RunFor(0.06f);
  EXPECT_FLOAT_EQ(play->transform()->localScale().x, 0.95f);
  Lift(play);
  driver->RunFor(0.1f);
  EXPECT_FLOAT_EQ(play->transform()->localScale().x, 1.0f);

  Hold(locked);
  driver->RunFor(0.1f);
  EXPECT_FLOAT_EQ(locked->transform()->localScale().x, 1.0f);
  Lift(locked);
  Step();

  // A control hidden while held comes back at its own size.
  Hold(play);
  driver->RunFor(0.1f);
  play->SetActive(false);
  EXPECT_FLOAT_EQ(play->transform()->localScale().x, 1.0f);
  Time::SetTimeScale(1.0f);
}

TEST_F(KitMotionTest, TheWindowWrapperFadesItsBackdropInOnEveryPush) {
  UIMainController* menu = LoadMenu();
  ASSERT_NE(menu, nullptr);
  menu->Push(UIType::UIMap);
  auto* backdrop = Wrapper(UIType::UIMap)->GetComponent<engine::ui::Image>();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_FLOAT_EQ(backdrop->color.a, 0.0f);
  driver->RunFor(0.25f);
  EXPECT_NEAR(backdrop->color.a, 0.6f, 1e-3f) << "black at 60 %";
  EXPECT_FLOAT_EQ(Wrapper(UIType::UIMap)->transform()->localScale().x, 1.0f) << "the wrapper itself does not scale";

  menu->Pop();
  menu->Push(UIType::UIMap);
  EXPECT_FLOAT_EQ(backdrop->color.a, 0.0f);
  driver->RunFor(0.25f);
  EXPECT_NEAR(backdrop->color.a, 0.6f, 1e-3f);
}

}  // namespace
}  // namespace game::ui_test
