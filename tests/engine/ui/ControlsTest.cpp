/*
 * Drives toggles, a slider, an input field and a scroll view with simulated pointer and key input,
 * then checks their state and the events they raised. Each test builds its controls under the
 * canvas that SetUp makes, steps frames so the UI takes them in, sends input and reads the
 * results. Listeners write to counters and vectors local to the test, which shows how often an
 * event fired as well as the final value. Positions are screen pixels with y going up; the canvas
 * centre is (667, 375), so a control offset by 200 sits at x = 867.
 */
#include "UITest.h"

namespace ui_test {
namespace {

class Controls : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
  }
  // The checkmark is the toggle's graphic but no raycast target, so a press at the centre lands on
  // the parent image, which carries the Toggle. group and changes may be null. The listener keeps
  // the bare changes pointer, so the counter has to outlive the toggle's last event.
  Toggle* MakeToggle(Transform* parent, const std::string& name, Vector2 pos, ToggleGroup* group, int* changes) {
    Image* img = MakeImage(parent, name, {80, 80}, pos);
    Image* mark = MakeImage(img->transform(), "Checkmark", {40, 40});
    mark->raycastTarget = false;
    auto* t = img->gameObject()->AddComponent<Toggle>();
    t->graphic = mark;
    if (group) t->SetGroup(group);
    if (changes) t->onValueChanged.AddListener([changes](bool) { ++*changes; });
    return t;
  }
  Canvas* canvas = nullptr;
};

TEST_F(Controls, ToggleGroupKeepsOneOn) {
  GameObject* tabs = MakeRect(canvas->transform(), "Tabs", {600, 100})->gameObject();
  auto* group = tabs->AddComponent<ToggleGroup>();
  int changes = 0;
  Toggle* a = MakeToggle(tabs->transform(), "TabA", {-200, 0}, group, &changes);
  Toggle* b = MakeToggle(tabs->transform(), "TabB", {0, 0}, group, &changes);
  Toggle* c = MakeToggle(tabs->transform(), "TabC", {200, 0}, group, &changes);
  Step(2);
  // Without switch-off, the group starts with its first toggle on.
  EXPECT_TRUE(a->isOn());
  EXPECT_EQ(a->graphic->crossFadeAlpha, 1.0f);
  // Choosing TabA at the start may already have raised events, so the count restarts here and
  // covers the taps alone.
  changes = 0;
  Tap({667, 375});
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  EXPECT_EQ(changes, 2);  // b on, a off
  EXPECT_EQ(a->graphic->crossFadeAlpha, 0.0f);
  Tap({667, 375});
  EXPECT_TRUE(b->isOn()) << "the last toggle on cannot be switched off";
  EXPECT_EQ(changes, 2);
  group->allowSwitchOff = true;
  Tap({667, 375});
  EXPECT_FALSE(b->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
  // Turning c on this way raises no event: b's switch-off made the count 2 + 1 = 3, and it stays
  // there.
  c->SetIsOnWithoutNotify(true);
  EXPECT_EQ(group->GetFirstActiveToggle(), c);
  EXPECT_EQ(changes, 3);
}

TEST_F(Controls, SliderValueFollowsThePointer) {
  RectTransform* track = MakeRect(canvas->transform(), "Sensitivity", {400, 40});
  track->gameObject()->AddComponent<Image>();
  RectTransform* fillArea = MakeRect(track, "Fill Area", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  RectTransform* fill = MakeRect(fillArea, "Fill", {0, 0}, {0, 0}, {0, 0}, {0, 1});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  slider->SetRange(0, 2);
  Step();
  // The track runs from x = 467 to 867.
  Press({567, 375});
  // 567 is 100 into a track 400 wide, a quarter of the range 0 to 2, hence 0.5. At 767 it is 300 /
  // 400 * 2 = 1.5.
  EXPECT_NEAR(slider->value(), 0.5f, 1e-3f);
  Move({767, 375});
  // Past the end of the track the slider still follows the held pointer, cut to its maximum. The
  // release at the same spot changes nothing, so three values are reported: 0.5, 1.5 and 2.
  Move({2000, 375});
  Release({2000, 375});
  EXPECT_NEAR(slider->value(), 2.0f, 1e-3f);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[1], 1.5f, 1e-3f);
  Step();
  EXPECT_EQ(fill->anchorMax().x, 1.0f);
  slider->wholeNumbers = true;
  slider->SetValue(0.6f);
  EXPECT_EQ(slider->value(), 1.0f);
  // NaN cannot be clamped or rounded to a position, so the last good value, 1, has to stay.
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(Controls, InputFieldFocusLimitAndEditing) {
  RectTransform* box = MakeRect(canvas->transform(), "InputField_Name", {300, 60});
  box->gameObject()->AddComponent<Image>();
  RectTransform* label = MakeRect(box, "Text", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->raycastTarget = false;
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->textComponent = text;
  field->SetCharacterLimit(6);
  std::vector<std::string> changed, ended;
  field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  int other = 0;
  MakeButton(canvas->transform(), "Elsewhere", {100, 100}, {400, 0}, &other);
  Step();

  input().TextInput("ignored");
  Step();
  EXPECT_EQ(field->text(), "") << "typing goes nowhere without focus";
  Tap({667, 375});
  ASSERT_TRUE(field->isFocused());
  // The limit counts characters: six of these are eighteen bytes.
  input().TextInput("玩家一号玩家二号");
  Step();
  EXPECT_EQ(field->text(), "玩家一号玩家");
  EXPECT_EQ(text->text(), "玩家一号玩家");
  // The key stays down over a Step before it is let go. Backspace takes away one whole character,
  // here three bytes.
  input().KeyEvent(KeyCode::Backspace, true);
  Step();
  input().KeyEvent(KeyCode::Backspace, false);
  EXPECT_EQ(field->text(), "玩家一号玩");
  // The control byte 0x01 and the byte 0xff, which UTF-8 never uses, are dropped; the ! fits as
  // the sixth character.
  input().TextInput(std::string("\x01\xff!", 3));
  Step();
  EXPECT_EQ(field->text(), "玩家一号玩!");
  input().KeyEvent(KeyCode::Return, true);
  Step();
  input().KeyEvent(KeyCode::Return, false);
  EXPECT_FALSE(field->isFocused());
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], "玩家一号玩!");
  EXPECT_EQ(changed.back(), "玩家一号玩!");

  // Escape puts back what was there; a press elsewhere ends the edit and keeps the text.
  Tap({667, 375});
  input().TextInput("x");
  input().KeyEvent(KeyCode::Escape, true);
  Step();
  input().KeyEvent(KeyCode::Escape, false);
  EXPECT_EQ(field->text(), "玩家一号玩!");
  // Escape raises onEndEdit too, so this count goes from 1 to 2.
  EXPECT_EQ(ended.size(), 2u);
  field->SetText("ab");
  Tap({667, 375});
  input().TextInput("c");
  Step();
  // 667 + 400 = 1067 is the centre of Elsewhere: one tap both ends the edit and clicks the button.
  Tap({1067, 375});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(other, 1);
  EXPECT_EQ(ended.back(), "abc");

  // Text set from code is cleaned and cut as well.
  field->SetText("line\nbreak and more");
  // The newline is removed before the cut to six; cutting first would leave just "lineb".
  EXPECT_EQ(field->text(), "linebr");
}

TEST_F(Controls, ScrollViewClipsDragsAndClamps) {
  // A 300 x 200 viewport at the centre with a 300 x 600 content list.
  RectTransform* view = MakeRect(canvas->transform(), "Scroll View", {300, 200});
  view->gameObject()->AddComponent<Image>();
  view->gameObject()->AddComponent<RectMask2D>();
  // Anchor and pivot are both at the top edge, so anchoredPosition.y is the distance scrolled: 0
  // at the top, 600 - 200 = 400 at the bottom.
  RectTransform* content = MakeRect(view, "Content", {0, 600}, {0, 0}, {0, 1}, {1, 1}, {0.5f, 1});
  auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  int firstClicks = 0;
  std::vector<Button*> items;
  for (int i = 0; i < 6; ++i) {
    Button* b = MakeButton(content, "Item" + std::to_string(i), {0, 0}, {0, 0}, i == 0 ? &firstClicks : nullptr);
    b->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 100;
    items.push_back(b);
  }
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  // Without inertia the list stops where the drag leaves it, so the positions below can be exact.
  scroll->inertia = false;
  Step();

  // Item 3 lies below the viewport: it is clipped when drawn and cannot be hit.
  const CanvasFrame* frame = UISystem::Get().frames().front();
  const render::DrawList2D& list = frame->list;
  bool clipped = false;
  for (const auto& cmd : list.commands)
    if (cmd.clipped && cmd.clip.y == 275 && cmd.clip.height == 200) clipped = true;
  EXPECT_TRUE(clipped);
  RaycastResult hit;
  // Item 2 covers y from 175 to 275, so 260 is on the item but below the viewport's bottom edge at
  // 375 - 100 = 275.
  EXPECT_FALSE(UISystem::Get().events().Raycast({667, 260}, hit)) << "item 2 is hidden there by the mask";
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);

  // Drag the list up by 150: the content follows, and the first item does not get clicked.
  Press({667, 400});
  Move({667, 430});
  Move({667, 550});
  Release({667, 550});
  Step();
  EXPECT_EQ(firstClicks, 0);
  // The drag counts from where it began (the first move, past the threshold).
  EXPECT_NEAR(content->anchoredPosition().y, 120, 1e-3f);
  // Far past the end it stops at the bottom.
  Press({667, 300});
  Move({667, 320});
  Move({667, 1500});
  Release({667, 1500});
  Step();
  // The drag adds 1500 - 320 = 1180 to the 120 from before; the sum is clamped to 400.
  EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3f);
  Step();
  // Scrolled by 200, the list has its top at 675, so item 2 now covers 375 to 475 and is hit at
  // 465.
  ASSERT_TRUE(UISystem::Get().events().Raycast({667, 375 + 90}, hit));
  EXPECT_EQ(hit.gameObject->name, "Item2");
}

}  // namespace
}  // namespace ui_test
