/*
 * Loads font files through stb_truetype and bakes glyphs into a shared atlas. Load reads the bytes
 * through a process-wide cache, and each Font keeps them alive because stb_truetype reads from
 * them on every later call. Metrics are cached per character in font units and scaled on request,
 * whereas bitmaps are cached per character and pixel size by Bake. Bake gets its space from Place,
 * then tries Grow, and as a last resort ClearAtlas, which bumps the generation.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>

namespace engine::ui {

namespace {
constexpr int kMaxAtlas = 4096;
constexpr int kPad = 1;

// Guards the default path and the file cache; the Font objects themselves are not locked.
std::mutex g_mutex;
std::filesystem::path g_defaultPath = Font::kDefaultPath;
// Font files are shared between engines: a 5 MB collection is read once per process.
std::map<std::filesystem::path, std::weak_ptr<const std::vector<uint8_t>>> g_files;

// Returns the cached bytes while some font still holds them, otherwise reads the file again;
// nullptr when it cannot be opened. The lock is held during the read, so two threads that ask for
// one file do not both read it.
std::shared_ptr<const std::vector<uint8_t>> ReadShared(const std::filesystem::path& file) {
  std::lock_guard lock(g_mutex);
  if (auto it = g_files.find(file); it != g_files.end())
    if (auto live = it->second.lock()) return live;
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto bytes =
      std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Kept as a weak pointer, so the memory goes when the last font using it does.
  g_files[file] = bytes;
  return bytes;
}
}  // namespace

struct Font::Impl {
  stbtt_fontinfo info{};
};

void Font::SetDefaultPath(std::filesystem::path path) {
  std::lock_guard lock(g_mutex);
  g_defaultPath = std::move(path);
}

std::filesystem::path Font::DefaultPath() {
  std::lock_guard lock(g_mutex);
  return g_defaultPath;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, int faceIndex) {
  auto data = ReadShared(file);
  if (!data)
    throw ResourceError("font " + file.string() +
                        ": cannot read the file (install fonts-wqy-microhei, or set "
                        "engine::ui::Font::SetDefaultPath)");
  if (data->size() < 12) throw ResourceError("font " + file.string() + ": not a font file");
  // Finds where the face starts within a collection; the result is negative for an index that does
  // not exist.
  int offset = stbtt_GetFontOffsetForIndex(data->data(), faceIndex);
  if (offset < 0 || static_cast<size_t>(offset) >= data->size())
    throw ResourceError("font " + file.string() + ": has no face " + std::to_string(faceIndex));
  std::shared_ptr<Font> font(new Font());
  font->impl_ = std::make_unique<Impl>();
  if (!stbtt_InitFont(&font->impl_->info, data->data(), offset))
    throw ResourceError("font " + file.string() + ": not a TrueType/OpenType font");
  // `info` points into these bytes, so the font must own them for as long as it lives. Moving the
  // shared pointer does not move the bytes.
  font->data_ = std::move(data);
  font->file = file;
  font->name = file.stem().string();
  stbtt_GetFontVMetrics(&font->impl_->info, &font->ascent_, &font->descent_, &font->lineGap_);
  // The scale for an em of one unit. In a font with 2048 units per em, an advance of 1024 at size
  // 32 gives 1024 / 2048 * 32 = 16.
  font->unitScale_ = stbtt_ScaleForMappingEmToPixels(&font->impl_->info, 1.0f);
  font->atlas_ = std::make_shared<Texture2D>();
  font->atlas_->name = font->name + " atlas";
  font->ClearAtlas();
  return font;
}

// Fills the cache on first use. A character the font lacks gets glyph 0, which HasGlyph tests for.
const Font::Metrics& Font::MetricsOf(char32_t cp) const {
  auto it = metrics_.find(cp);
  if (it != metrics_.end()) return it->second;
  Metrics m;
  m.glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
  int lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, m.glyph, &m.advance, &lsb);
  return metrics_.emplace(cp, m).first->second;
}

float Font::Advance(char32_t cp, float size) const { return MetricsOf(cp).advance * unitScale_ * size; }

float Font::Kerning(char32_t left, char32_t right, float size) const {
  int k = stbtt_GetGlyphKernAdvance(&impl_->info, MetricsOf(left).glyph, MetricsOf(right).glyph);
  return k * unitScale_ * size;
}

bool Font::HasGlyph(char32_t cp) const { return MetricsOf(cp).glyph != 0; }

void Font::ClearAtlas() {
  // Clear texels are white with zero alpha, so filtering at a glyph's edge blends only the alpha
  // and brings in no dark fringe.
  std::vector<uint8_t> white(static_cast<size_t>(atlasSize_) * atlasSize_ * 4, 255);
  for (size_t i = 3; i < white.size(); i += 4) white[i] = 0;
  atlas_->SetPixels(atlasSize_, atlasSize_, std::move(white));
  glyphs_.clear();
  shelfX_ = shelfY_ = kPad;
  shelfHeight_ = 0;
  ++generation_;
  atlasDirty_ = false;
}

// Doubles the side and copies row by row, since the row length changes. The shelf position stays,
// so the current row simply has more room to its right. Glyph positions in pixels still hold, so
// the generation is not bumped.
void Font::Grow() {
  int next = atlasSize_ * 2;
  std::vector<uint8_t> pixels(static_cast<size_t>(next) * next * 4, 255);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
  const auto& old = atlas_->pixels();
  for (int y = 0; y < atlasSize_; ++y)
    std::copy_n(old.begin() + static_cast<size_t>(y) * atlasSize_ * 4, static_cast<size_t>(atlasSize_) * 4,
                pixels.begin() + static_cast<size_t>(y) * next * 4);
  atlasSize_ = next;
  atlas_->SetPixels(next, next, std::move(pixels));
  atlasDirty_ = false;
}

// Packs glyphs left to right in rows as tall as their tallest glyph. In a 512 atlas with shelfX_
// at 500, a glyph 20 wide opens a new row, as 500 + 20 + 1 is over 512. False means no room at
// this size.
bool Font::Place(int w, int h, int& x, int& y) {
  if (w + 2 * kPad > atlasSize_ || h + 2 * kPad > atlasSize_) return false;
  if (shelfX_ + w + kPad > atlasSize_) {
    shelfY_ += shelfHeight_ + kPad;
    shelfX_ = kPad;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPad > atlasSize_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPad;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const Font::Glyph& Font::Bake(char32_t cp, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  // The size is at most 512 and fits the low 10 bits, so keys cannot collide: 'A' (65) at 32 gives
  // 65 * 1024 + 32 = 66592.
  uint64_t key = (static_cast<uint64_t>(cp) << 10) | static_cast<uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  const Metrics& m = MetricsOf(cp);
  float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, m.glyph, scale, scale, &x0, &y0, &x1, &y1);
  Glyph g;
  g.left = static_cast<float>(x0);
  // stb_truetype counts y downwards from the baseline, so a box top of -20 becomes 20 above it.
  g.top = static_cast<float>(-y0);
  int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    int ax = 0, ay = 0;
    bool placed = Place(w, h, ax, ay);
    // Growing keeps every glyph where it was (the old pixels move to the top-left); past the
    // largest size the atlas starts over and texts rebuild from the new generation.
    while (!placed && atlasSize_ < kMaxAtlas) {
      Grow();
      placed = Place(w, h, ax, ay);
    }
    if (!placed) {
      // This also empties `glyphs_`, so Glyph references returned earlier are no longer valid.
      ClearAtlas();
      placed = Place(w, h, ax, ay);
    }
    // A glyph too large even for an empty atlas is cached with width 0 and is not tried again
    // until the atlas is cleared.
    if (!placed) return glyphs_.emplace(key, g).first->second;
    scratch_.assign(static_cast<size_t>(w) * h, 0);
    stbtt_MakeGlyphBitmap(&impl_->info, scratch_.data(), w, h, w, scale, scale, m.glyph);
    g.x = ax;
    g.y = ay;
    g.width = w;
    g.height = h;
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        float a = scratch_[static_cast<size_t>(yy) * w + xx] / 255.0f;
        atlas_->SetPixel(ax + xx, ay + yy, Color(1, 1, 1, a));
      }
    // Bumps the version only: the renderer uploads once per frame however many glyphs came in.
    atlas_->Apply();
  }
  // Glyphs without a bitmap, such as a space, are cached too, with width 0.
  return glyphs_.emplace(key, g).first->second;
}

void Font::FlushAtlas() {
  if (!atlasDirty_) return;
  atlas_->Apply();
  atlasDirty_ = false;
}

void RegisterFontResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Always loads face 0; other faces of a collection need Font::Load.
  ResourceStore::RegisterType<Font>({".ttf", ".ttc", ".otf"},
                                    [](const std::filesystem::path& file) { return Font::Load(file, 0); });
}

}  // namespace engine::ui
