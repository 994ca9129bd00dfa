/*
 * Checks where the UI layout puts rectangles, in canvas units and in screen pixels. A test builds
 * a small tree with MakeCanvas and MakeRect, attaches layout components where it needs them, runs
 * Layout() or Step(), and only then reads sizes and screen rectangles, since these come out of the
 * layout pass. MakeRect takes size delta, anchored position, minimum anchor, maximum anchor and
 * pivot in that order; when the last three are left out, the rectangle is centred in its parent.
 * Screen y grows upwards, so a top edge is y + height.
 */
#include "UITest.h"

namespace ui_test {
namespace {

// The game's rule: wider than the reference aspect matches height, otherwise width.
float MatchFor(int w, int h) { return static_cast<float>(w) / static_cast<float>(h) > 1.7786666f ? 1.0f : 0.0f; }

// One screen and the scaling it should give. With a 1334 x 750 reference, 2340 x 1080 is wider and
// matches height: 1080 / 750 = 1.44, and 2340 / 1.44 = 1625 units. The 1024 x 768 screen matches
// width: 1024 / 1334 is about 0.768, and 768 / 0.768 is about 1000.5 units.
struct ScreenCase {
  int width, height;
  float scale;   // expected pixels per unit
  Vector2 size;  // expected canvas size [units]
};

// Serves both parameterised and plain tests. The TEST_F bodies must not call GetParam(), which is
// valid only inside a TEST_P body.
class RectLayout : public UITest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(RectLayout, AnchorsAndPivotsUnderTheScaler) {
  const ScreenCase& sc = GetParam();
  SetScreen(sc.width, sc.height);
  Canvas* canvas = MakeCanvas("Canvas", MatchFor(sc.width, sc.height));
  // Top-right corner, pivot at its own top-right, 200 x 100, 10 in and 20 down.
  RectTransform* corner = MakeRect(canvas->transform(), "Corner", {200, 100}, {-10, -20}, {1, 1}, {1, 1}, {1, 1});
  // Stretched over the bottom half with 50-unit margins left and right.
  RectTransform* band = MakeRect(canvas->transform(), "Band", {-100, 0}, {0, 0}, {0, 0}, {1, 0.5f});
  // Centred child of the corner, scaled 2x.
  RectTransform* inner = MakeRect(corner, "Inner", {20, 10});
  // Scale enlarges the drawn rectangle but not the size delta: 20 units become 40 on the canvas,
  // or 57.6 pixels at scale 1.44.
  inner->SetLocalScale({2, 2, 1});
  Layout();

  EXPECT_NEAR(canvas->scaleFactor(), sc.scale, 1e-3f);
  EXPECT_NEAR(canvas->rectTransform()->size().x, sc.size.x, 0.5f);
  EXPECT_NEAR(canvas->rectTransform()->size().y, sc.size.y, 0.5f);

  // Pixels are canvas units times the scale. On the 2340 x 1080 screen the right edge is (1625 -
  // 10) * 1.44 = 2325.6 and the top edge (750 - 20) * 1.44 = 1051.2.
  Rect2D r = corner->screenRect();
  EXPECT_NEAR(r.x + r.width, (sc.size.x - 10) * sc.scale, 0.5f);
  EXPECT_NEAR(r.y + r.height, (sc.size.y - 20) * sc.scale, 0.5f);
  EXPECT_NEAR(r.width, 200 * sc.scale, 0.5f);

  // On a stretched axis the size delta is added to the anchored span, so -100 takes 50 units off
  // each side: 1625 - 100 = 1525 units, or 2196 pixels at 1.44. The height comes from the anchors
  // alone, half the screen.
  Rect2D b = band->screenRect();
  EXPECT_NEAR(b.x, 50 * sc.scale, 0.5f);
  EXPECT_NEAR(b.width, (sc.size.x - 100) * sc.scale, 0.5f);
  EXPECT_NEAR(b.height, sc.height * 0.5f, 0.5f);

  Rect2D in = inner->screenRect();
  EXPECT_NEAR(in.width, 40 * sc.scale, 0.5f);
  Vector2 centre = corner->screenCenter();
  EXPECT_NEAR(in.x + in.width / 2, centre.x, 0.5f);
  // The plain pose follows: a UI object's position is its pivot on screen.
  EXPECT_NEAR(corner->position().x, r.x + r.width, 0.5f);
  EXPECT_NEAR(corner->position().y, r.y + r.height, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RectLayout,
                         testing::Values(ScreenCase{2340, 1080, 1.44f, {1625, 750}},
                                         ScreenCase{1334, 750, 1.0f, {1334, 750}},
                                         ScreenCase{1024, 768, 1024.0f / 1334.0f, {1334, 1000.5f}}),
                         [](const auto& param_info) {
                           return std::to_string(param_info.param.width) + "x" +
                                  std::to_string(param_info.param.height);
                         });

TEST_F(RectLayout, LocalPositionFromCodeMovesTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas->transform(), "Panel", {400, 300}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
  RectTransform* item = MakeRect(panel, "Item", {50, 50}, {30, 40});
  Layout();
  // Centre anchors in a 400 x 300 panel pivoted at its corner: the anchor point is (200, 150).
  EXPECT_EQ(item->localPosition(), Vector3(230, 190, 0));
  // Writing the local position must update the anchored position at once, which is why it is read
  // before the next Layout(). The anchor point itself, (200, 150), means an offset of zero.
  item->SetLocalPosition({200, 150, 0});
  EXPECT_EQ(item->anchoredPosition(), Vector2(0, 0));
  Layout();
  EXPECT_NEAR(item->screenCenter().x, 200, 1e-3f);
  EXPECT_NEAR(item->screenCenter().y, 150, 1e-3f);
}

// Compares against a count taken after two settling steps, so the passes spent on building the
// tree don't matter. Idle steps add none, and one change followed by one step adds exactly one.
TEST_F(RectLayout, LaysOutOnlyWhenSomethingChanged) {
  Canvas* canvas = MakeCanvas();
  RectTransform* a = MakeRect(canvas->transform(), "A", {100, 100});
  Step(2);
  uint64_t passes = UISystem::Get().layoutPasses();
  Step(5);
  EXPECT_EQ(UISystem::Get().layoutPasses(), passes);
  a->SetSizeDelta({120, 100});
  Step();
  EXPECT_EQ(UISystem::Get().layoutPasses(), passes + 1);
  EXPECT_FLOAT_EQ(a->size().x, 120);
  // A new screen size needs a pass as well, even though no rectangle was touched.
  SetScreen(2340, 1080);
  Step();
  EXPECT_EQ(UISystem::Get().layoutPasses(), passes + 2);
}

TEST_F(RectLayout, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  Canvas* canvas = MakeCanvas();
  RectTransform* list = MakeRect(canvas->transform(), "List", {300, 500}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
  auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom.
  group->padding = {10, 20, 30, 0};
  group->spacing = 5;
  // The three rows and their gaps need 130 of the 470 units left under the padding. Forced
  // expansion would hand the surplus to the rows and they would no longer be 40 high.
  group->childForceExpandHeight = false;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) {
    RectTransform* row = MakeRect(list, "Row" + std::to_string(i), {0, 0});
    auto* le = row->gameObject()->AddComponent<LayoutElement>();
    le->preferredHeight = 40;
    rows.push_back(row);
  }
  Layout();
  // From the top: 30 padding, then 40-high rows 5 apart, 270 wide (300 - 10 - 20).
  for (int i = 0; i < 3; ++i) {
    Rect2D r = rows[i]->screenRect();
    EXPECT_NEAR(r.x, 10, 1e-3f) << i;
    EXPECT_NEAR(r.width, 270, 1e-3f) << i;
    // Each step down is 40 + 5 = 45, so the row tops are at 470, 425 and 380.
    EXPECT_NEAR(r.y + r.height, 500 - 30 - i * 45, 1e-3f) << i;
    EXPECT_NEAR(r.height, 40, 1e-3f) << i;
  }
  // An inactive row leaves no gap.
  rows[1]->gameObject()->SetActive(false);
  Layout();
  EXPECT_NEAR(rows[2]->screenRect().y + rows[2]->screenRect().height, 500 - 30 - 45, 1e-3f);
}

// The preferred widths take 100 + 50 = 150 of 400. The remaining 250 goes to the only child with a
// flexible width, which ends at 50 + 250 = 300 and starts where the fixed one stops.
TEST_F(RectLayout, HorizontalGroupShareSurplusByFlexibility) {
  Canvas* canvas = MakeCanvas();
  RectTransform* bar = MakeRect(canvas->transform(), "Bar", {400, 50}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
  auto* group = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  RectTransform* fixed = MakeRect(bar, "Fixed", {0, 0});
  fixed->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 100;
  RectTransform* flex = MakeRect(bar, "Flex", {0, 0});
  auto* le = flex->gameObject()->AddComponent<LayoutElement>();
  le->preferredWidth = 50;
  le->flexibleWidth = 1;
  Layout();
  EXPECT_NEAR(fixed->screenRect().width, 100, 1e-3f);
  EXPECT_NEAR(flex->screenRect().x, 100, 1e-3f);
  EXPECT_NEAR(flex->screenRect().width, 300, 1e-3f);
  EXPECT_NEAR(flex->screenRect().height, 50, 1e-3f);  // controls and expands height too
}

TEST_F(RectLayout, GridWithFixedColumnsAndAFitterSizesItsContent) {
  Canvas* canvas = MakeCanvas();
  // Top-anchored content, as in a scroll view.
  RectTransform* content = MakeRect(canvas->transform(), "Content", {0, 0}, {0, 0}, {0, 1}, {1, 1}, {0.5f, 1});
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 80};
  grid->spacing = {10, 20};
  // Three columns put seven cells in rows of 3, 3 and 1. The row count, and with it the fitted
  // height, depends on this constraint.
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->padding = {5, 5, 7, 7};
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(MakeRect(content, "Cell" + std::to_string(i), {1, 1}));
  Layout();
  // 3 rows: 7 + 3 * 80 + 2 * 20 + 7.
  EXPECT_NEAR(content->size().y, 294, 1e-3f);
  // The fifth cell has index 4, so it is in the second column of the second row: one step of 100 +
  // 10 to the right and one of 80 + 20 down. The cells' own 1 x 1 size gives way to cellSize.
  Rect2D first = cells[0]->screenRect(), fifth = cells[4]->screenRect();
  EXPECT_NEAR(first.x, 5, 1e-3f);
  EXPECT_NEAR(first.y + first.height, 750 - 7, 1e-3f);
  EXPECT_NEAR(fifth.x, 5 + 110, 1e-3f);
  EXPECT_NEAR(fifth.y + fifth.height, 750 - 7 - 100, 1e-3f);
  EXPECT_NEAR(fifth.width, 100, 1e-3f);
  // More cells grow the content on the next pass.
  for (int i = 7; i < 10; ++i) MakeRect(content, "Cell" + std::to_string(i), {1, 1});
  Layout();
  // Ten cells need a fourth row: 7 + 4 * 80 + 3 * 20 + 7 = 394.
  EXPECT_NEAR(content->size().y, 394, 1e-3f);
}

TEST_F(RectLayout, FitterSizesATextToItsPreferredWidth) {
  if (!HasFont()) GTEST_SKIP() << "no font at " << Font::DefaultPath();
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect(canvas->transform(), "Label", {10, 30});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetFontSize(30);
  text->SetText("Weapons");
  rt->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  Layout();
  // Compared with the text's own measure and not a fixed number, because glyph widths depend on
  // the font found on the machine.
  EXPECT_NEAR(rt->size().x, text->preferredWidth(), 1e-3f);
  float w = rt->size().x;
  text->SetText("Weapons and more");
  Layout();
  EXPECT_GT(rt->size().x, w * 1.5f);
}

}  // namespace
}  // namespace ui_test
