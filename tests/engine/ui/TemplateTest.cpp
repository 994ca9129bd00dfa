/*
 * Builds windows from templates and checks that components, references and enum values arrive
 * intact, both on the first build and after a copy. OpenSample loads the template, instantiates it
 * under a new canvas and steps once, so positions can be read as soon as it returns. The round
 * trip compares the serialised trees of a window and its copy, and the last test feeds in a
 * template with a bad enum name and expects no object and a logged error.
 */
#include "UITest.h"

#include "engine/core/Instantiate.h"

namespace ui_test {
namespace {

class Layouts : public UITest {
 protected:
  // Returns null when the template can't be loaded. ASSERT can't be used in a function that
  // returns a value, so callers must check the result before using it.
  GameObject* OpenSample() {
    canvas = MakeCanvas("UIRootFront");
    auto tmpl = Resources::Load<Template>("UIInterface/SampleWindow");
    EXPECT_TRUE(tmpl);
    if (!tmpl) return nullptr;
    GameObject* window = Instantiate(*tmpl, canvas->transform());
    Step();
    return window;
  }
  Canvas* canvas = nullptr;
};

TEST_F(Layouts, ASampleWindowBuildsWithItsControlsWired) {
  GameObject* w = OpenSample();
  ASSERT_NE(w, nullptr);
  auto* close = w->transform()->FindDeep("btn_Close")->gameObject()->GetComponent<Button>();
  ASSERT_NE(close, nullptr);
  // References in the template must resolve to live components: here the Image on the button's own
  // object, and below the checkmark's graphic.
  EXPECT_EQ(close->targetGraphic.get(), close->GetComponent<Image>());
  auto* music = w->transform()->FindDeep("tg_Music")->gameObject()->GetComponent<Toggle>();
  EXPECT_TRUE(music->isOn());
  EXPECT_EQ(music->graphic.get(), w->transform()->FindDeep("Checkmark")->gameObject()->GetComponent<Graphic>());
  auto* title = w->transform()->FindDeep("tx_Title")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(title->term(), "Settings_Title");
  EXPECT_EQ(title->fontSize(), 40);
  auto* field = w->transform()->FindDeep("InputField_Name")->gameObject()->GetComponent<InputField>();
  EXPECT_EQ(field->characterLimit(), 8);
  EXPECT_TRUE(field->placeholder->enabled());

  // The window stretches over the canvas; the close button sits 60 in from the top-right corner.
  auto* rt = dynamic_cast<RectTransform*>(w->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_NEAR(rt->screenRect().width, 1334, 1e-3f);
  Vector2 c = dynamic_cast<RectTransform*>(close->transform())->screenCenter();
  EXPECT_NEAR(c.x, 1334 - 60, 1e-3f);
  EXPECT_NEAR(c.y, 750 - 60, 1e-3f);
  // The fitter made the scroll content as wide as its five cells.
  auto* content = dynamic_cast<RectTransform*>(w->transform()->FindDeep("Content")->gameObject()->transform());
  // Five cells of 160, four gaps of 20 and 10 at each end make 900.
  EXPECT_NEAR(content->size().x, 10 + 5 * 160 + 4 * 20 + 10, 1e-3f);
  int clicks = 0;
  close->onClick.AddListener([&] { ++clicks; });
  // The canvas is at scale 1 here, so the centre can be used directly as the tap position.
  Tap(c);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Layouts, RoundTripKeepsEveryField) {
  GameObject* w = OpenSample();
  ASSERT_NE(w, nullptr);
  auto* slider = w->transform()->FindDeep("sl_Sensitivity")->gameObject()->GetComponent<Slider>();
  // Set after the build, so the copy has to carry the current value and not just what the template
  // gave.
  slider->SetValue(0.7f);
  Json saved = SerializeTree(w);
  GameObject* copy = Instantiate(w, canvas->transform());
  ASSERT_NE(copy, nullptr);
  Step();
  Json again = SerializeTree(copy);
  // The root's name may differ in the copy, so it is evened out before the full comparison.
  again["name"] = saved["name"];
  EXPECT_EQ(saved.dump(), again.dump());
  // References inside the copy point into the copy.
  auto* toggle = copy->transform()->FindDeep("tg_Music")->gameObject()->GetComponent<Toggle>();
  EXPECT_TRUE(toggle->graphic->transform()->IsChildOf(copy->transform()));
  EXPECT_FLOAT_EQ(copy->transform()->FindDeep("sl_Sensitivity")->gameObject()->GetComponent<Slider>()->value(), 0.7f);
  // Enums are written by name.
  EXPECT_EQ(saved["children"][0]["components"][1]["alignment"], "MiddleCenter");
}

TEST_F(Layouts, ABadEnumNameIsAnErrorNamingTheField) {
  auto tmpl = Resources::Load<Template>("UIInterface/BadEnum");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(Instantiate(*tmpl), nullptr);
  bool named = false;
  // One log entry must hold all three parts, the object, the field and the bad value. Finding them
  // spread over several entries is not enough.
  for (auto& e : Log::Errors())
    named = named || (e.find("tx_Label") != std::string::npos && e.find("alignment") != std::string::npos &&
                      e.find("Centre") != std::string::npos);
  EXPECT_TRUE(named) << (Log::Errors().empty() ? "" : Log::Errors().back());
}

}  // namespace
}  // namespace ui_test
