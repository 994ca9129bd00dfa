#pragma once
// A TrueType font (a .ttf, or one face of a .ttc collection) through stb_truetype: metrics for
// layout at any size, and glyphs baked on demand into one atlas texture (white, alpha = coverage)
// that grows, and is cleared and refilled when it cannot grow further. No GPU is involved.
// Sizes are em sizes in canvas units (Text::fontSize); bakes are in screen pixels.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/image/Texture.h"

namespace engine::ui {

class Font : public Resource {
 public:
  /// The packaged font that covers Latin, Chinese and Japanese.
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  /// Where Text finds its font when it names none (a setting; tests and ports change it).
  static void SetDefaultPath(std::filesystem::path path);
  static std::filesystem::path DefaultPath();

  /// Loads face `faceIndex` of a font file; throws ResourceError naming the file and the fault.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file, int faceIndex = 0);
  ~Font() override;

  // Metrics at em size `size` [units].
  float Ascent(float size) const { return ascent_ * unitScale_ * size; }
  float Descent(float size) const { return descent_ * unitScale_ * size; }  ///< negative, below the baseline
  /// Baseline-to-baseline distance.
  float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * unitScale_ * size; }
  float Advance(char32_t cp, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  bool HasGlyph(char32_t cp) const;

  /// A glyph baked at `pixelSize`: where it sits in the atlas and relative to the pen.
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  ///< atlas pixels, from the top-left; width 0: nothing to draw
    float left = 0, top = 0;                  ///< bitmap offset from the pen on the baseline [px, y up]
  };
  /// Bakes on first use. [Limit: pixelSize 1..512]
  const Glyph& Bake(char32_t cp, int pixelSize);
  const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
  /// Changes when the atlas was cleared: glyph positions taken before are stale.
  uint64_t generation() const { return generation_; }
  /// Publishes baked pixels to the renderer (once per frame at most).
  void FlushAtlas();
  int atlasSize() const { return atlasSize_; }

 private:
  Font() = default;
  struct Impl;
  struct Metrics {
    int glyph = 0;
    int advance = 0;
  };
  const Metrics& MetricsOf(char32_t cp) const;
  bool Place(int w, int h, int& x, int& y);
  void Grow();
  void ClearAtlas();

  std::shared_ptr<const std::vector<uint8_t>> data_;
  std::unique_ptr<Impl> impl_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float unitScale_ = 0;  ///< em-size-1 scale: units per font unit
  mutable std::unordered_map<char32_t, Metrics> metrics_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::shared_ptr<Texture2D> atlas_;
  int atlasSize_ = 512;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  uint64_t generation_ = 1;
  bool atlasDirty_ = false;
  std::vector<uint8_t> scratch_;
};

/// Makes .ttf/.ttc/.otf files loadable as Font resources (face 0).
void RegisterFontResources();

}  // namespace engine::ui
