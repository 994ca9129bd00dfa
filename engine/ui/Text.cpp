/*
 * Breaks strings into positioned glyphs and turns them into textured quads from a font's atlas.
 * The setters raise a version counter through Touch, and the work waits until a size query or a
 * draw asks for it. Resolve then picks the localised or own string and decodes it, LayoutText
 * places the code points, and Populate bakes glyphs and emits quads. Results are kept with keys
 * made from the version, the global language counter and inputs such as the width. Resolve must
 * run before codepoints_ is read, and measuring, fitting and drawing all overwrite the same
 * scratch_ layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/detail/EnumField.h"

namespace engine::ui {

namespace {
Localizer g_localizer;
// Counts language changes. It starts at 1 while a Text's resolvedLanguage_ starts at 0, so the
// first Resolve always does the work.
uint64_t g_language = 1;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces: a line may break between any two of their characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that must not start a line (closing punctuation).
bool NoBreakBefore(char32_t c) {
  static constexpr char32_t kList[] = {U',',   U'.',   U'!',   U'?',   U';',   U':',   U')',   U']',   U'}',  0x3001,
                                       0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0x300D, 0x300F, 0xFF09, 0x30FC};
  for (char32_t k : kList)
    if (c == k) return true;
  return false;
}
}  // namespace

// An empty localizer is accepted: Resolve tests it and falls back to each Text's own string.
void SetLocalizer(Localizer localizer) {
  g_localizer = std::move(localizer);
  NotifyLanguageChanged();
}

// No list of texts is kept. The raised counter makes their cached keys stale, so each one looks
// its term up again when next measured or drawn.
void NotifyLanguageChanged() {
  ++g_language;
  UISystem::MarkLayoutDirty();
}

void LayoutText(const Font& font, std::u32string_view text, float size, float lineSpacing, float wrapWidth,
                TextLayout& out) {
  out.glyphs.clear();
  out.lines.clear();
  out.width = 0;
  out.lineHeight = font.LineHeight(size) * lineSpacing;
  const bool wrap = wrapWidth > 0;
  int line = 0;
  int lineFirst = 0;
  int breakAt = -1;  // a glyph index a line may start at
  float pen = 0;
  char32_t prev = 0;
  // Closes the line holding glyphs [lineFirst, end). A line that is empty or all spaces keeps
  // width 0.
  auto finishLine = [&](int end) {
    TextLayout::Line l;
    l.first = lineFirst;
    l.count = end - lineFirst;
    // Trailing spaces hang past the edge: they do not count towards the width.
    for (int i = end - 1; i >= lineFirst; --i)
      if (!IsSpace(out.glyphs[i].cp)) {
        l.width = out.glyphs[i].x + out.glyphs[i].advance;
        break;
      }
    out.width = std::max(out.width, l.width);
    out.lines.push_back(l);
  };
  for (char32_t cp : text) {
    // Dropping the carriage return makes CR LF count as one line break.
    if (cp == U'\r') continue;
    if (cp == U'\n') {
      finishLine(static_cast<int>(out.glyphs.size()));
      ++line;
      lineFirst = static_cast<int>(out.glyphs.size());
      breakAt = -1;
      pen = 0;
      prev = 0;
      continue;
    }
    float advance = font.Advance(cp, size);
    float x = pen + (prev ? font.Kerning(prev, cp, size) : 0.0f);
    int index = static_cast<int>(out.glyphs.size());
    // A CJK character also allows a break in front of itself, even after a Latin word, unless it
    // is closing punctuation.
    if (IsCjk(cp) && !NoBreakBefore(cp)) breakAt = index;
    // The index test leaves at least one glyph on each wrapped line, so a width narrower than a
    // character still makes progress. The small tolerance keeps rounding from wrapping text whose
    // box was sized to its exact width.
    if (wrap && index > lineFirst && !IsSpace(cp) && x + advance > wrapWidth + 1e-3f) {
      int start = breakAt > lineFirst ? breakAt : index;
      // With no earlier break to use, closing punctuation takes the character before it down to
      // the new line, provided the old line still keeps one.
      if (NoBreakBefore(cp) && start == index && index - 1 > lineFirst) start = index - 1;
      finishLine(start);
      ++line;
      // Spaces at the break stay on the old line.
      while (start < index && IsSpace(out.glyphs[start].cp)) ++start;
      lineFirst = start;
      // Positions count from the line start, so the moved glyphs shift left by the first one's x.
      // If nothing moves, the current glyph itself starts the line at 0.
      float shift = start < index ? out.glyphs[start].x : x;
      for (int i = start; i < index; ++i) {
        out.glyphs[i].x -= shift;
        out.glyphs[i].line = line;
      }
      x -= shift;
      if (start == index) x = 0;
      breakAt = -1;
    }
    out.glyphs.push_back({cp, x, advance, line});
    pen = x + advance;
    prev = cp;
    if (IsSpace(cp) || IsCjk(cp)) breakAt = index + 1;
    if (cp == U'-') breakAt = index + 1;
  }
  // The last line is closed even when it has no glyphs, so empty text has one line and a final
  // newline adds an empty one. Populate relies on there being at least one line.
  finishLine(static_cast<int>(out.glyphs.size()));
}

// ---- Text ---------------------------------------------------------------------------------

Text::Text() = default;
Text::~Text() = default;

// The version is raised before the early return, so changes made without a game object still
// invalidate the caches.
void Text::Touch(bool affectsLayout) {
  ++version_;
  if (!affectsLayout || !gameObject()) return;
  // Only texts that size something need a layout pass when they change.
  Transform* p = transform()->parent();
  if (GetComponent<ContentSizeFitter>() || GetComponent<LayoutElement>() ||
      (p && p->gameObject()->GetComponent<LayoutGroup>()))
    UISystem::MarkLayoutDirty();
}

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_ = std::string(text);
  Touch();
}

void Text::SetTerm(std::string_view term) {
  if (term == term_) return;
  term_ = std::string(term);
  Touch();
}

void Text::SetFontSize(int size) {
  // Clamping comes before the comparison, so asking for 600 when the size is already 512 changes
  // nothing.
  size = std::clamp(size, 1, 512);
  if (size == fontSize_) return;
  fontSize_ = size;
  Touch();
}

void Text::SetAlignment(TextAnchor a) {
  if (a == alignment_) return;
  alignment_ = a;
  // Alignment moves the glyphs but not the preferred sizes, so only the drawn quads are rebuilt.
  Touch(false);
}

void Text::SetLineSpacing(float spacing) {
  // Written as a negated test so that NaN also falls back to 1.
  if (!(spacing > 0)) spacing = 1.0f;
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Touch();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontalOverflow_) return;
  horizontalOverflow_ = mode;
  Touch();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == verticalOverflow_) return;
  verticalOverflow_ = mode;
  Touch(false);
}

void Text::SetBestFit(bool on, int minSize, int maxSize) {
  minSize = std::clamp(minSize, 1, 512);
  // The upper limit is clamped against the corrected lower one, so the range is never inverted:
  // (50, 20) becomes 50 to 50.
  maxSize = std::clamp(maxSize, minSize, 512);
  bestFit_ = on;
  bestMin_ = minSize;
  bestMax_ = maxSize;
  Touch();
}

void Text::SetFont(std::shared_ptr<Font> font) {
  // The path must be read before the pointer is moved from on the next line.
  font_.path = font ? font->path : std::string();
  font_.ptr = std::move(font);
  Touch();
}

Font* Text::font() const {
  if (font_.ptr) return font_.ptr.get();
  UISystem* ui = UISystem::TryGet();
  return ui ? ui->defaultFont() : nullptr;
}

// Brings shown_ and codepoints_ up to date, and returns at once if neither the text nor the
// language has changed. An unknown term shows text_ instead.
void Text::Resolve() const {
  if (resolvedVersion_ == version_ && resolvedLanguage_ == g_language) return;
  std::string localised;
  if (!term_.empty() && g_localizer && g_localizer(term_, localised))
    shown_ = std::move(localised);
  else
    shown_ = text_;
  codepoints_.clear();
  utf8::Decode(shown_, codepoints_);
  resolvedVersion_ = version_;
  resolvedLanguage_ = g_language;
}

const std::string& Text::displayedText() const {
  Resolve();
  return shown_;
}

float Text::preferredWidth() const {
  Font* f = font();
  if (!f) return 0;
  Resolve();
  // Folds both counters into one number, so either a changed property or a changed language misses
  // the cache.
  uint64_t key = version_ * 1315423911u + g_language;
  if (key != prefWidthKey_) {
    LayoutText(*f, codepoints_, static_cast<float>(fontSize_), lineSpacing_, 0, scratch_);
    prefWidth_ = scratch_.width;
    prefWidthKey_ = key;
  }
  return prefWidth_;
}

// Reads the rectangle's current width when wrapping, so the width has to be settled before the
// height means anything. That width is part of the cache test.
float Text::preferredHeight() const {
  Font* f = font();
  if (!f) return 0;
  Resolve();
  RectTransform* rt = rectTransform();
  float width = horizontalOverflow_ == HorizontalWrapMode::Wrap && rt ? rt->rect().width : 0.0f;
  uint64_t key = version_ * 1315423911u + g_language;
  if (key != prefHeightKey_ || width != prefHeightWidth_) {
    LayoutText(*f, codepoints_, static_cast<float>(fontSize_), lineSpacing_, width > 0 ? width : 0, scratch_);
    prefHeight_ = scratch_.height();
    prefHeightKey_ = key;
    prefHeightWidth_ = width;
  }
  return prefHeight_;
}

bool Text::GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) {
  min = 0;
  flexible = 0;
  preferred = axis == 0 ? preferredWidth() : preferredHeight();
  return true;
}

// Binary search for the largest size that fits, assuming that if one size fails, larger ones fail
// too. With limits 10 to 40 and 18 the largest fit, it tries 25 (no), 17 (yes), 21 (no), 19 (no)
// and 18 (yes). If nothing fits, the minimum is returned.
int Text::FitSize(const Font& f, float width, float height) const {
  uint64_t key = version_ * 1315423911u + g_language;
  if (key == fitKey_ && width == fitWidth_ && height == fitHeight_) return fitSize_;
  const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  auto fits = [&](int size) {
    LayoutText(f, codepoints_, static_cast<float>(size), lineSpacing_, wrap ? width : 0, scratch_);
    return scratch_.height() <= height + 1e-3f && scratch_.width <= width + 1e-3f;
  };
  int lo = bestMin_, hi = bestMax_, best = bestMin_;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  fitKey_ = key;
  fitWidth_ = width;
  fitHeight_ = height;
  fitSize_ = best;
  return best;
}

void Text::Populate(DrawContext& ctx) {
  Font* f = font();
  if (!f) return;
  Resolve();
  const Rect2D& r = ctx.rect;
  int size = bestFit_ ? FitSize(*f, r.width, r.height) : fontSize_;
  // Glyphs are baked at the real pixel size, while layout stays in units at the font size. Size 14
  // at scale 1.5 bakes at 21 pixels, and k below is 14/21, so a bitmap 12 pixels wide covers 8
  // units.
  int px = std::clamp(static_cast<int>(std::lround(size * ctx.pixelScale)), 1, 512);
  DrawKey key{version_, g_language, f->generation(), r.width, r.height, px};
  for (int attempt = 0; attempt < 2 && !(key == drawKey_); ++attempt) {
    quads_.clear();
    const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    // LayoutText takes 0 as no wrapping, so a collapsed rectangle passes a tiny positive width
    // instead.
    LayoutText(*f, codepoints_, static_cast<float>(size), lineSpacing_, wrap ? std::max(r.width, 1e-3f) : 0, scratch_);
    int shown = static_cast<int>(scratch_.lines.size());
    if (verticalOverflow_ == VerticalWrapMode::Truncate && scratch_.lineHeight > 0) {
      // Lines that do not fit are dropped, but the first line always shows.
      int fit = static_cast<int>(std::floor((r.height + 1e-3f) / scratch_.lineHeight));
      shown = std::clamp(fit, 1, shown);
    }
    float blockHeight = scratch_.lineHeight * static_cast<float>(shown);
    // The y axis points up, and the free space is shared out by the alignment factor 0, 0.5 or 1.
    // A block of 40 in a height of 100, centred, has its top at r.y + 70.
    float top = r.y + r.height - (r.height - blockHeight) * VerticalAlign();
    float ascent = f->Ascent(static_cast<float>(size));
    float k = static_cast<float>(size) / static_cast<float>(px);
    float caretX = r.x + (r.width) * HorizontalAlign(), caretBase = top - ascent;
    for (int li = 0; li < shown; ++li) {
      const TextLayout::Line& line = scratch_.lines[li];
      float lineX = r.x + (r.width - line.width) * HorizontalAlign();
      float baseline = top - ascent - scratch_.lineHeight * static_cast<float>(li);
      for (int gi = line.first; gi < line.first + line.count; ++gi) {
        const TextLayout::Glyph& g = scratch_.glyphs[gi];
        const Font::Glyph& baked = f->Bake(g.cp, px);
        // Glyphs with no bitmap, such as spaces, still take up their advance but need no quad.
        if (baked.width == 0) continue;
        Rect2D local{lineX + g.x + baked.left * k, baseline + (baked.top - static_cast<float>(baked.height)) * k,
                     static_cast<float>(baked.width) * k, static_cast<float>(baked.height) * k};
        quads_.push_back({local, baked.x, baked.y, baked.width, baked.height});
      }
      caretX = lineX + line.width;
      caretBase = baseline;
    }
    float descent = f->Descent(static_cast<float>(size));
    // The caret stands just after the last shown line, from descent to ascent. Its width is 8% of
    // the size but at least 1 unit: 1.12 at size 14.
    caret_ = {caretX + 1, caretBase + descent, std::max(1.0f, size * 0.08f), ascent - descent};
    drawnSize_ = size;
    drawnLines_ = shown;
    // Stored with the generation from before baking, so if the atlas restarted, the refreshed key
    // below differs and the loop runs again.
    drawKey_ = key;
    // Baking may have started the atlas over; then build once more against the new atlas.
    key.generation = f->generation();
  }
  // Colour and alpha are applied outside the cached part, so fades and tints do not lay the text
  // out again.
  Color c = ctx.Shade(FinalColor(ctx.alpha));
  if (c.a > 0.0f) {
    const Texture2D* tex = f->atlas().get();
    float inv = 1.0f / static_cast<float>(f->atlasSize());
    for (const Quad& q : quads_)
      AddLocalQuad(ctx, q.local, {q.x * inv, q.y * inv}, {(q.x + q.w) * inv, (q.y + q.h) * inv}, c, tex);
  }
  // Effect passes skip the caret, so shadows and outlines do not copy it.
  if (showCaret && !ctx.effectPass) {
    Color cc = caretColor;
    cc.a *= ctx.alpha;
    AddLocalQuad(ctx, caret_, {0, 0}, {1, 1}, cc, nullptr);
  }
}

void Text::Serialize(Archive& ar) {
  Graphic::Serialize(ar);
  // The names are in the order of the enum values, so the two lists must change together.
  static constexpr std::array<const char*, 9> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
  static constexpr std::array<const char*, 2> kH = {"Wrap", "Overflow"};
  static constexpr std::array<const char*, 2> kV = {"Truncate", "Overflow"};
  ar.Field("text", text_);
  ar.Field("term", term_);
  ar.Field("fontSize", fontSize_);
  detail::EnumField(ar, "alignment", alignment_, kAnchors);
  ar.Field("lineSpacing", lineSpacing_);
  detail::EnumField(ar, "horizontalOverflow", horizontalOverflow_, kH);
  detail::EnumField(ar, "verticalOverflow", verticalOverflow_, kV);
  ar.Field("bestFit", bestFit_);
  ar.Field("bestFitMinSize", bestMin_);
  ar.Field("bestFitMaxSize", bestMax_);
  ar.Field("font", font_);
  if (ar.IsReading()) {
    // A font size out of range rejects the data, while bad spacing and best-fit limits are quietly
    // corrected.
    if (fontSize_ < 1 || fontSize_ > 512)
      throw SerializeError(ar.where() + ".fontSize: expected 1 to 512, got " + std::to_string(fontSize_));
    if (!(lineSpacing_ > 0)) lineSpacing_ = 1.0f;
    bestMin_ = std::clamp(bestMin_, 1, 512);
    bestMax_ = std::clamp(bestMax_, bestMin_, 512);
    text_ = utf8::Sanitize(text_, true);
    // Loading writes the fields without the setters, so the caches have to be invalidated here.
    ++version_;
  }
}

}  // namespace engine::ui
