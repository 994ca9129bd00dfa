#pragma once
// Text: a string laid out in its rectangle with one font at one size (alignment, wrapping,
// truncation, best fit), drawn from the font's glyph atlas. A non-empty `term` shows the term's
// localised text through the Localizer that the localisation kit installs.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor : int {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int { Truncate = 0, Overflow = 1 };

/// Turns a term into the current language's text; false when the term is unknown (the Text then
/// shows its own `text`).
using Localizer = std::function<bool(std::string_view term, std::string& out)>;
void SetLocalizer(Localizer localizer);
/// The language changed: every Text with a term looks it up again.
void NotifyLanguageChanged();

/// One laid-out run of text: code points with pen positions, broken into lines.
struct TextLayout {
  struct Glyph {
    char32_t cp;
    float x;        ///< pen position from the line start [units]
    float advance;  ///< [units]
    int line;
  };
  struct Line {
    int first = 0, count = 0;
    float width = 0;
  };
  std::vector<Glyph> glyphs;
  std::vector<Line> lines;
  float width = 0;  ///< widest line
  float lineHeight = 0;
  float height() const { return lineHeight * static_cast<float>(lines.size()); }
};
/// Lays `text` out at em size `size`; `wrapWidth` <= 0 breaks only at newlines. Lines break after
/// spaces and between CJK characters; a word wider than a line breaks between characters.
void LayoutText(const Font& font, std::u32string_view text, float size, float lineSpacing, float wrapWidth,
                TextLayout& out);

class Text : public Graphic {
 public:
  Text();
  ~Text() override;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  const std::string& term() const { return term_; }
  void SetTerm(std::string_view term);
  /// What is shown: the localised term, or `text`.
  const std::string& displayedText() const;

  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);  ///< [Limit: 1..512]
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  /// Best fit: the largest size in [min, max] at which the text fits its rectangle.
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetBestFit(bool on, int minSize = 10, int maxSize = 40);
  int resizeTextMinSize() const { return bestMin_; }
  int resizeTextMaxSize() const { return bestMax_; }
  /// The font; nullptr: the default font (Font::DefaultPath).
  void SetFont(std::shared_ptr<Font> font);
  Font* font() const;

  /// Width of the widest line without wrapping [units].
  float preferredWidth() const;
  /// Height of all lines wrapped at the current width (when wrapping) [units].
  float preferredHeight() const;
  /// Font size used by the last draw (best fit changes it).
  int cachedFontSize() const { return drawnSize_; }
  /// Lines shown by the last draw.
  int cachedLineCount() const { return drawnLines_; }

  /// An input field shows its caret after the text through this.
  bool showCaret = false;
  Color caretColor = Color(0.2f, 0.2f, 0.2f, 1);

  void Populate(DrawContext& ctx) override;
  bool GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) override;
  void Serialize(Archive& ar) override;

 private:
  void Touch(bool affectsLayout = true);
  void Resolve() const;
  int FitSize(const Font& f, float width, float height) const;
  mutable uint64_t fitKey_ = 0;
  mutable float fitWidth_ = -1, fitHeight_ = -1;
  mutable int fitSize_ = 0;
  float HorizontalAlign() const { return static_cast<float>(static_cast<int>(alignment_) % 3) * 0.5f; }
  float VerticalAlign() const { return static_cast<float>(static_cast<int>(alignment_) / 3) * 0.5f; }

  std::string text_;
  std::string term_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool bestFit_ = false;
  int bestMin_ = 10, bestMax_ = 40;
  Asset<Font> font_;

  // Caches, rebuilt when their key changes.
  mutable uint64_t version_ = 1;
  mutable uint64_t resolvedVersion_ = 0, resolvedLanguage_ = 0;
  mutable std::string shown_;
  mutable std::u32string codepoints_;
  mutable uint64_t prefWidthKey_ = 0;
  mutable float prefWidth_ = 0;
  mutable uint64_t prefHeightKey_ = 0;
  mutable float prefHeightWidth_ = -1, prefHeight_ = 0;
  mutable TextLayout scratch_;
  struct Quad {
    Rect2D local;
    int x, y, w, h;  ///< atlas pixels
  };
  std::vector<Quad> quads_;
  struct DrawKey {
    uint64_t version = 0, language = 0, generation = 0;
    float width = -1, height = -1;
    int pixelSize = 0;
    bool operator==(const DrawKey&) const = default;
  } drawKey_;
  Rect2D caret_{0, 0, 0, 0};
  int drawnSize_ = 0, drawnLines_ = 0;
};

}  // namespace engine::ui
