/*
 * Checks what graphics put into a canvas's draw list: positions, UVs, colours and textures for
 * images, and layout, atlas use and effects for text. Most tests set up a graphic, step a frame so
 * the list is built, and compare it with numbers worked out from the rectangle. A plain quad has
 * four vertices, the first at the bottom-left and the third at the top-right, and later quads are
 * drawn on top. The Texts tests are skipped when there is no font. The last test changes the
 * global default font path and has to put it back.
 */
#include "UITest.h"

#include <fstream>

#include "engine/ui/Utf8.h"

namespace ui_test {
namespace {

class Graphics : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
    // 200 x 100 with its bottom-left at (100, 100).
    image = MakeImage(canvas->transform(), "Bar", {200, 100});
    // With anchors and pivot at the bottom-left, the anchored position is the corner itself, so an
    // expected vertex is simply 100 + fraction * size.
    image->rectTransform()->SetAnchors({0, 0}, {0, 0});
    image->rectTransform()->SetPivot({0, 0});
    image->rectTransform()->SetAnchoredPosition({100, 100});
  }
  // Steps a frame first, so the list reflects changes made just before the call. Call it again
  // after a further change.
  const render::DrawList2D& Drawn() {
    Step();
    return *ListOf(canvas);
  }
  // The texture is 40 x 40, so a border of 10 is a quarter of the UV range. A border of {10, 5,
  // 10, 5} leaves 10 at the sides and 5 at the top and bottom.
  std::shared_ptr<Sprite> MakeSprite(Vector4 border) {
    auto tex = std::make_shared<Texture2D>(40, 40);
    auto sprite = Sprite::Whole(tex);
    sprite->border = border;
    return sprite;
  }
  Canvas* canvas = nullptr;
  Image* image = nullptr;
};

// Area and bounds are checked together because neither is enough: a quarter on the wrong side has
// the right area, and RadialEighth has the same bounds as RadialQuarterFromTop with half its area.
struct FillCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;                    // share of the rectangle
  Vector2 boundsMin, boundsMax;  // of the filled part, as fractions of the rectangle
};

class ImageFills : public Graphics, public testing::WithParamInterface<FillCase> {};

TEST_P(ImageFills, CoverTheRightPartOfTheRectangle) {
  const FillCase& fc = GetParam();
  image->type = ImageType::Filled;
  image->fillMethod = fc.method;
  image->fillOrigin = fc.origin;
  image->fillClockwise = fc.clockwise;
  image->SetFillAmount(fc.amount);
  const render::DrawList2D& list = Drawn();
  EXPECT_NEAR(Area(list), fc.area * 200 * 100, 1.0f);
  // An empty fill must add no vertices at all. It returns here because the bounds below would keep
  // their start values.
  if (fc.area == 0) {
    EXPECT_TRUE(list.vertices.empty());
    return;
  }
  // One scalar fills both components in glm. The start values lie far outside the canvas, so the
  // first vertex replaces them.
  Vector2 lo{1e9f}, hi{-1e9f};
  for (const auto& v : list.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  EXPECT_NEAR(lo.x, 100 + fc.boundsMin.x * 200, 0.01f);
  EXPECT_NEAR(lo.y, 100 + fc.boundsMin.y * 100, 0.01f);
  EXPECT_NEAR(hi.x, 100 + fc.boundsMax.x * 200, 0.01f);
  EXPECT_NEAR(hi.y, 100 + fc.boundsMax.y * 100, 0.01f);
}

// The origin's meaning depends on the method: 1 is the right for Horizontal and the top for
// Vertical, while for Radial360 0 is the bottom and 2 the top. VerticalTop with 0.4 covers y from
// 160 to 200. Radial amounts are shares of the area, not true angles: RadialEighth must cover 2500
// of 20000 and reach the corner, while a real 45 degree cut of the 100 x 50 quarter would cover
// 1250.
INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFills,
    testing::Values(
        FillCase{"HorizontalLeft", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {0, 0}, {0.25f, 1}},
        FillCase{"HorizontalRight", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {0.75f, 0}, {1, 1}},
        FillCase{"VerticalTop", FillMethod::Vertical, 1, true, 0.4f, 0.4f, {0, 0.6f}, {1, 1}},
        // A quarter turn clockwise from the top covers the top-right quarter, whatever the aspect.
        FillCase{"RadialQuarterFromTop", FillMethod::Radial360, 2, true, 0.25f, 0.25f, {0.5f, 0.5f}, {1, 1}},
        FillCase{"RadialQuarterCounterClockwise", FillMethod::Radial360, 2, false, 0.25f, 0.25f, {0, 0.5f}, {0.5f, 1}},
        FillCase{"RadialHalfFromBottom", FillMethod::Radial360, 0, true, 0.5f, 0.5f, {0, 0}, {0.5f, 1}},
        FillCase{"RadialEighth", FillMethod::Radial360, 2, true, 0.125f, 0.125f, {0.5f, 0.5f}, {1, 1}},
        FillCase{"Radial90Half", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0, 0}, {1, 1}},
        FillCase{"Empty", FillMethod::Radial360, 0, true, 0.0f, 0.0f, {0, 0}, {0, 0}},
        FillCase{"Full", FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0, 0}, {1, 1}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Graphics, FillAmountIsClampedAndNanSafe) {
  image->SetFillAmount(3.0f);
  EXPECT_EQ(image->fillAmount(), 1.0f);
  // NaN passes through an ordinary comparison clamp in some argument orders, so it is tested apart
  // from large values; it has to give 0.
  image->SetFillAmount(std::nanf(""));
  EXPECT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(Graphics, NineSliceKeepsBordersAndCanSkipTheCentre) {
  image->SetSprite(MakeSprite({10, 5, 10, 5}));
  image->type = ImageType::Sliced;
  const render::DrawList2D& list = Drawn();
  // The nine cells do not share vertices, so each has four of its own.
  ASSERT_EQ(list.vertices.size(), 9u * 4);
  // The bottom-left cell is the border's size, mapped to the sprite's corner.
  const auto& v = list.vertices;
  EXPECT_EQ(v[0].position, Vector2(100, 100));
  EXPECT_EQ(v[2].position, Vector2(110, 105));
  // u is 10 / 40 = 0.25. v counts from the top of the texture, so 5 up from the bottom is 1 -
  // 0.125 = 0.875.
  EXPECT_NEAR(v[2].uv.x, 10.0f / 40, 1e-6f);
  EXPECT_NEAR(v[2].uv.y, 1 - 5.0f / 40, 1e-6f);
  EXPECT_NEAR(Area(list), 200 * 100, 0.5f);

  image->fillCenter = false;
  const render::DrawList2D& hollow = Drawn();
  EXPECT_EQ(hollow.vertices.size(), 8u * 4);
  // The centre cell is 200 - 2 * 10 by 100 - 2 * 5, so 20000 - 16200 = 3800 is left for the frame.
  EXPECT_NEAR(Area(hollow), 200 * 100 - 180 * 90, 0.5f);
}

TEST_F(Graphics, ColourMultipliesTintAndCanvasGroupAlpha) {
  image->color = Color(1, 0.5f, 1, 0.8f);
  image->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  const render::DrawList2D& list = Drawn();
  ASSERT_FALSE(list.vertices.empty());
  // The alphas multiply, 0.8 * 0.5 = 0.4, while the group leaves green at its 0.5.
  EXPECT_NEAR(list.vertices[0].color.a, 0.4f, 1e-6f);
  EXPECT_NEAR(list.vertices[0].color.g, 0.5f, 1e-6f);
}

TEST_F(Graphics, RawImageUvRectCountsFromTheBottom) {
  // With the bar off, the preview's quad is the only one in the list and its vertices start at 0.
  image->SetEnabled(false);
  RectTransform* rt = MakeRect(canvas->transform(), "Preview", {100, 100});
  auto* raw = rt->gameObject()->AddComponent<RawImage>();
  raw->SetTexture(std::make_shared<Texture2D>(8, 8));
  raw->uvRect = {0.25f, 0, 0.5f, 0.5f};
  const render::DrawList2D& list = Drawn();
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_EQ(list.commands[0].texture, raw->texture().get());
  // The rect's y of 0 is the bottom, which is v = 1 in the texture; its height of 0.5 puts the top
  // edge at v = 0.5. u runs from 0.25 to 0.25 + 0.5.
  EXPECT_EQ(list.vertices[0].uv, Vector2(0.25f, 1.0f));  // bottom-left
  EXPECT_EQ(list.vertices[2].uv, Vector2(0.75f, 0.5f));  // top-right
}

TEST_F(Graphics, LaterSiblingsDrawOnTopAndListsAreSubmittedEachFrame) {
  Image* top = MakeImage(canvas->transform(), "Top", {10, 10});
  const render::DrawList2D& list = Drawn();
  ASSERT_EQ(list.vertices.size(), 8u);
  // Vertices 0 to 3 are the bar, so 4 is the bottom-left of Top: 667 - 5 = 662.
  EXPECT_NEAR(list.vertices[4].position.x, 1334 / 2.0f - 5, 1e-3f);
  (void)top;
  auto& frame = engine->Service<render::Frame2D>();
  EXPECT_EQ(frame.lists().size(), 1u);
  Step(10);  // headless: nobody draws, and the queue does not grow
  EXPECT_EQ(frame.lists().size(), 1u);
}

// ---- text ---------------------------------------------------------------------------------

class Texts : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // GTEST_SKIP returns from SetUp and the test body does not run, so canvas staying null does no
    // harm.
    if (!HasFont()) GTEST_SKIP() << "no font at " << Font::DefaultPath();
    canvas = MakeCanvas();
  }
  Text* MakeText(const std::string& s, Vector2 size, int fontSize = 20) {
    RectTransform* rt = MakeRect(canvas->transform(), "Text", size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(fontSize);
    t->SetText(s);
    return t;
  }
  Canvas* canvas = nullptr;
};

TEST_F(Texts, MetricsScaleWithTheFontSize) {
  Text* small = MakeText("Hello, world", {500, 100}, 20);
  Text* big = MakeText("Hello, world", {500, 100}, 40);
  ASSERT_GT(small->preferredWidth(), 50.0f);
  EXPECT_NEAR(big->preferredWidth() / small->preferredWidth(), 2.0f, 0.01f);
  Font* f = small->font();
  EXPECT_GT(f->LineHeight(20), 20.0f * 0.9f);
  // Descent is measured from the baseline with up as positive, so it is below zero.
  EXPECT_LT(f->Descent(20), 0.0f);
  EXPECT_TRUE(f->HasGlyph(U'A'));
  EXPECT_TRUE(f->HasGlyph(U'你'));
  EXPECT_TRUE(f->HasGlyph(U'の'));
}

TEST_F(Texts, WrapsLatinAtSpacesAndCjkBetweenCharacters) {
  Font* f = MakeText("x", {10, 10})->font();
  TextLayout layout;
  // Room for two words, not three.
  LayoutText(*f, U"aaa bbb", 20, 1, 0, layout);
  // A width limit of 0 means no wrapping, which makes this the natural width of two words.
  float two = layout.width;
  LayoutText(*f, U"aaa bbb ccc", 20, 1, two + 1, layout);
  ASSERT_EQ(layout.lines.size(), 2u);
  // The space at the break is not carried over: the second line is just "ccc", starting at x = 0.
  EXPECT_EQ(layout.lines[1].count, 3);
  EXPECT_EQ(layout.glyphs[layout.lines[1].first].cp, U'c');
  EXPECT_NEAR(layout.glyphs[layout.lines[1].first].x, 0, 1e-4f);

  float han = f->Advance(U'你', 20);
  // Three and a half characters of room hold three, so eight split into 3 + 3 + 2. The layout's
  // width is that of its widest line, not the limit.
  LayoutText(*f, U"你好世界你好世界", 20, 1, han * 3.5f, layout);
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(layout.lines[0].count, 3);
  EXPECT_EQ(layout.lines[2].count, 2);
  EXPECT_NEAR(layout.width, han * 3, 0.01f);

  // A word longer than the line breaks between letters; newlines always break.
  LayoutText(*f, U"abcdefgh\nx", 20, 1, f->Advance(U'a', 20) * 4.5f, layout);
  // The long word fills two lines and the x after the newline makes the third.
  EXPECT_EQ(layout.lines.size(), 3u);
  LayoutText(*f, U"one\ntwo", 20, 1, 0, layout);
  EXPECT_EQ(layout.lines.size(), 2u);
  EXPECT_NEAR(layout.height(), 2 * f->LineHeight(20), 1e-3f);
}

TEST_F(Texts, DrawsGlyphsFromTheAtlasAlignedAndTruncated) {
  Text* t = MakeText("AB\nCD\nEF", {300, 50}, 20);
  float lh = t->font()->LineHeight(20);
  // Sized from the font's own line height, so the test holds for whatever font is installed.
  t->rectTransform()->SetSizeDelta({300, lh * 2.5f});
  t->SetAlignment(TextAnchor::MiddleCenter);
  Step();
  const render::DrawList2D& list = *ListOf(canvas);
  // Room for two and a half lines: the third is dropped.
  EXPECT_EQ(t->cachedLineCount(), 2);
  // Two lines of two letters, four vertices each; line breaks draw nothing.
  ASSERT_EQ(list.vertices.size(), 4u * 4);
  EXPECT_EQ(list.commands[0].texture, t->font()->atlas().get());
  Vector2 lo{1e9f}, hi{-1e9f};
  for (const auto& v : list.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  EXPECT_NEAR((lo.x + hi.x) / 2, 1334 / 2.0f, 2.0f);  // centred
  // The box reaches lh * 1.25 to either side of 375, with one pixel to spare for rounding.
  EXPECT_GT(lo.y, 375 - lh * 1.25f - 1);
  EXPECT_LT(hi.y, 375 + lh * 1.25f + 1);
  // The atlas holds the baked coverage: some pixels are opaque white.
  const auto& px = t->font()->atlas()->pixels();
  bool inked = false;
  // Pixels are four bytes with alpha last, so the loop starts at byte 3, and px[i - 1] is a colour
  // byte of the same pixel.
  for (size_t i = 3; i < px.size() && !inked; i += 4) inked = px[i] > 200 && px[i - 1] == 255;
  EXPECT_TRUE(inked);

  t->SetVerticalOverflow(VerticalWrapMode::Overflow);
  Step();
  EXPECT_EQ(t->cachedLineCount(), 3);
}

TEST_F(Texts, BestFitPicksTheLargestSizeThatFits) {
  Text* t = MakeText("Game Over", {200, 100}, 14);
  // Without this the text could wrap to fit a larger size, and the unwrapped layouts below would
  // no longer match.
  t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  t->SetBestFit(true, 10, 80);
  Step();
  int size = t->cachedFontSize();
  // Above the set size of 14 and below the limit of 80, so the box decided the result and not one
  // of those numbers.
  ASSERT_GT(size, 14);
  EXPECT_LT(size, 80);
  TextLayout layout;
  LayoutText(*t->font(), U"Game Over", static_cast<float>(size), 1, 0, layout);
  EXPECT_LE(layout.width, 200.0f);
  // One size larger has to overflow in width or height, or the chosen size was not the largest.
  LayoutText(*t->font(), U"Game Over", static_cast<float>(size + 1), 1, 0, layout);
  EXPECT_TRUE(layout.width > 200.0f || layout.height() > 100.0f);
}

TEST_F(Texts, TermsShowTheLocalisedTextAndFollowLanguageChanges) {
  std::string language = "en";
  // Returning false means the term is unknown, and the Text then shows its own string. The lambda
  // refers to the local language variable, so it must be taken out again before the test returns.
  SetLocalizer([&](std::string_view term, std::string& out) {
    if (term != "Shop") return false;
    out = language == "en" ? "Shop" : "商店";
    return true;
  });
  Text* t = MakeText("fallback", {200, 50});
  t->SetTerm("Shop");
  EXPECT_EQ(t->displayedText(), "Shop");
  language = "zh";
  // Changing the variable tells nobody; this call makes existing texts look their terms up again.
  NotifyLanguageChanged();
  EXPECT_EQ(t->displayedText(), "商店");
  t->SetTerm("Unknown");
  EXPECT_EQ(t->displayedText(), "fallback");
  SetLocalizer(nullptr);
}

TEST_F(Texts, BadUtf8NeverBreaksLayout) {
  // 0xff and 0xfe never occur in UTF-8, and 0xc3 opens a two-byte character that the string cuts
  // off.
  Text* t = MakeText(std::string("ok\xff\xfe\xc3", 5), {300, 50});
  Step();
  EXPECT_GT(t->preferredWidth(), 0.0f);
  // The first three bytes are one character and the stray 0xff counts as another. Sanitize, by
  // contrast, drops such bytes, and control characters with them.
  EXPECT_EQ(utf8::Length("\xe4\xbd\xa0\xff"), 2u);
  EXPECT_EQ(utf8::Sanitize("a\xffz\x01"), "az");
  std::string s = "名字";
  // Takes off the whole last character, three bytes here, and never leaves half of one behind.
  EXPECT_TRUE(utf8::PopBack(s));
  EXPECT_EQ(s, "名");
}

TEST_F(Texts, DigitsShareOneWidthSoCountUpsDoNotJitter) {
  // The packaged font draws its digits at one advance without kerning between them: a number that counts
  // up keeps its width, so Text needs no digit spacing of its own.
  Font* f = MakeText("0", {10, 10})->font();
  const float zero = f->Advance(U'0', 32);
  for (char32_t d = U'1'; d <= U'9'; ++d) EXPECT_FLOAT_EQ(f->Advance(d, 32), zero) << static_cast<char>(d);
  for (char32_t a = U'0'; a <= U'9'; ++a)
    for (char32_t b = U'0'; b <= U'9'; ++b) ASSERT_EQ(f->Kerning(a, b, 32), 0.0f);
  TextLayout one, other;
  // Both strings have the comma and the k in the same places, so equal widths also cover the
  // spacing next to those characters.
  LayoutText(*f, U"1,111k", 32, 1, 0, one);
  LayoutText(*f, U"8,808k", 32, 1, 0, other);
  EXPECT_FLOAT_EQ(one.width, other.width);
}

TEST_F(Texts, ShadowAndOutlineDrawCopiesBeneathTheGraphic) {
  Text* t = MakeText("Hi", {300, 60}, 30);
  Step();
  const size_t glyphs = ListOf(canvas)->vertices.size() / 4;
  ASSERT_EQ(glyphs, 2u);
  // Returns a copy of a quad's first vertex, and looks the list up on each call, so it stays
  // correct after further steps.
  auto at = [&](size_t quad) { return ListOf(canvas)->vertices[quad * 4]; };
  const Vector2 plain = at(0).position;

  auto* shadow = t->gameObject()->AddComponent<Shadow>();
  // Right by 3 and down by 4, since y goes up. The shadow's alpha is multiplied by the text's: 0.5
  // * 0.8 = 0.4.
  shadow->effectDistance = {3, -4};
  shadow->effectColor = Color(0, 0, 0, 0.5f);
  t->color = Color(1, 1, 1, 0.8f);
  Step();
  // Quads 0 and 1 are now the shadow's two letters, and 2 and 3 the text's.
  ASSERT_EQ(ListOf(canvas)->vertices.size() / 4, glyphs * 2);
  // The copy comes first, so the text is drawn over it: offset, in the effect's colour, faded with the text.
  EXPECT_NEAR(at(0).position.x, plain.x + 3, 1e-3f);
  EXPECT_NEAR(at(0).position.y, plain.y - 4, 1e-3f);
  EXPECT_EQ(at(0).color, Color(0, 0, 0, 0.4f));
  EXPECT_EQ(at(glyphs).position, plain);
  EXPECT_EQ(at(glyphs).color, Color(1, 1, 1, 0.8f));

  // An outline adds four copies around, on the diagonals; a disabled effect draws nothing.
  auto* outline = t->gameObject()->AddComponent<Outline>();
  outline->effectDistance = {2, 2};
  Step();
  // Effects add up and do not multiply: one text, one shadow and four outline copies make 6, where
  // outlining the shadow too would give 10.
  EXPECT_EQ(ListOf(canvas)->vertices.size() / 4, glyphs * (1 + 1 + 4));
  shadow->SetEnabled(false);
  Step();
  ASSERT_EQ(ListOf(canvas)->vertices.size() / 4, glyphs * (1 + 4));
  Vector2 lo{1e9f}, hi{-1e9f};
  // q * glyphs is the first letter of copy q, so the differences from plain are the offsets of the
  // four copies.
  for (size_t q = 0; q < 4; ++q) {
    lo = glm::min(lo, at(q * glyphs).position - plain);
    hi = glm::max(hi, at(q * glyphs).position - plain);
  }
  EXPECT_EQ(lo, Vector2(-2, -2));
  EXPECT_EQ(hi, Vector2(2, 2));
  EXPECT_EQ(at(glyphs * 4).position, plain) << "the text itself still comes last";

  // Images take effects the same way.
  Image* img = MakeImage(canvas->transform(), "Icon", {40, 40}, {200, 0});
  img->gameObject()->AddComponent<Shadow>();
  Step();
  // Ten quads for the outlined text, then the image's shadow and the image itself: 12.
  EXPECT_EQ(ListOf(canvas)->vertices.size() / 4, glyphs * 5 + 2);
}

TEST(FontFile, MissingOrBrokenFontsAreClearErrors) {
  EXPECT_THROW(Font::Load("/nonexistent/font.ttc"), ResourceError);
  auto dir = testing_support::MakeTempDir("font");
  auto bad = dir / "bad.ttf";
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(bad) << "not a font at all, just text";
  try {
    Font::Load(bad);
    FAIL() << "loaded a text file as a font";
  } catch (const ResourceError& e) {
    // The message has to name the file, so that a broken font can be found from the log.
    EXPECT_NE(std::string(e.what()).find("bad.ttf"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(UITest, AMissingDefaultFontIsLoggedOnceAndTextsStayEmpty) {
  // Set before any Text exists, so the first font lookup already uses the missing path. The plain
  // UITest fixture is used because Texts would skip itself where no font is installed.
  Font::SetDefaultPath("/nonexistent/none.ttc");
  Canvas* canvas = MakeCanvas();
  auto* t = MakeRect(canvas->transform(), "T", {100, 40})->gameObject()->AddComponent<Text>();
  t->SetText("hello");
  Step(3);
  // The path is global, so it is restored ahead of the checks for the tests that follow.
  Font::SetDefaultPath(Font::kDefaultPath);
  EXPECT_EQ(t->preferredWidth(), 0.0f);
  // Three frames were stepped, so one match shows that the error is not repeated every frame.
  size_t errors = 0;
  for (auto& e : Log::Errors()) errors += e.find("no default font") != std::string::npos;
  EXPECT_EQ(errors, 1u);
}

}  // namespace
}  // namespace ui_test
