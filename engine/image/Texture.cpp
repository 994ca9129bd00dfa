/*
 * Keeps pictures as rows of four-byte RGBA pixels and moves them between encoded files and memory
 * through stb. Decode checks the header with PeekPicture before it lets stb unpack anything, then
 * hands the result to SetPixels, which keeps size and buffer in step. RegisterImageResources,
 * which must run before the store can load these types, builds textures and sprites on that path.
 * A sprite may also take its border and scale from a JSON side file. Load failures are thrown as
 * ResourceError.
 */
#include "engine/image/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"

namespace engine {

// Negative sizes become 0, and the new pixels are transparent black.
Texture2D::Texture2D(int w, int h) : width_(std::max(w, 0)), height_(std::max(h, 0)) {
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  // Row by row, four bytes a pixel: at width 4, the pixel x = 1, y = 2 starts at (2 * 4 + 1) * 4 =
  // 36.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  // Adding 0.5 rounds to the nearest step instead of down: 0.5 gives 127.5 + 0.5 = 128. Values
  // outside 0 to 1 are clamped first, as the cast would not hold them.
  auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  p[0] = to8(c.r);
  p[1] = to8(c.g);
  p[2] = to8(c.b);
  p[3] = to8(c.a);
}

void Texture2D::SetPixels(int w, int h, std::vector<uint8_t> rgba) {
  // Checked before any member changes, so a throw leaves the texture as it was. A 2 x 3 picture
  // needs exactly 24 bytes.
  if (w < 0 || h < 0 || rgba.size() != static_cast<size_t>(w) * h * 4)
    throw std::invalid_argument("SetPixels: the pixel buffer does not match the size");
  width_ = w;
  height_ = h;
  pixels_ = std::move(rgba);
  ++version_;
}

std::optional<PictureInfo> PeekPicture(std::span<const uint8_t> bytes) {
  // stb takes the length as an int; this bound keeps the casts of the size in range.
  if (bytes.empty() || bytes.size() > (1u << 30)) return std::nullopt;
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) return std::nullopt;
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PictureInfo info{w, h, PictureFormat::Other};
  // The format is judged by the leading bytes, not by a file name. The length tests come first so
  // short data is not read past its end; whatever else stb recognises is reported as Other.
  if (bytes.size() >= 8 && std::equal(kPng, kPng + 8, bytes.begin()))
    info.format = PictureFormat::Png;
  else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    info.format = PictureFormat::Jpeg;
  return info;
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::vector<uint8_t>& bytes, const std::string& what) {
  if (bytes.empty() || bytes.size() > (1u << 30)) throw ResourceError(what + ": no picture data");
  // A small file can claim a huge picture; read the header first so it cannot make us allocate
  // gigabytes (pictures also come from the network).
  const auto info = PeekPicture(bytes);
  if (!info) throw ResourceError(what + ": not a readable picture (" + stbi_failure_reason() + ")");
  // With both sides bounded, the decoded buffer is bounded too, at four bytes a pixel.
  if (info->width <= 0 || info->height <= 0 || info->width > kMaxDecodeSide || info->height > kMaxDecodeSide)
    throw ResourceError(what + ": " + std::to_string(info->width) + " x " + std::to_string(info->height) +
                        " pixels is more than " + std::to_string(kMaxDecodeSide) + " on a side");
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb expand grey or RGB pictures to RGBA, which the size check in SetPixels
  // depends on; n still reports the channels in the file.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) throw ResourceError(what + ": not a readable picture (" + stbi_failure_reason() + ")");
  auto t = std::make_shared<Texture2D>();
  // Copied because stb's buffer has to go back through stbi_image_free.
  t->SetPixels(w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4));
  stbi_image_free(data);
  return t;
}

namespace {
// stb may deliver the encoded picture in several pieces, so each call appends to the vector passed
// as ctx.
void AppendBytes(void* ctx, void* data, int size) {
  auto* v = static_cast<std::vector<uint8_t>*>(ctx);
  v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}
}  // namespace

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  // The last argument is the row stride in bytes; rows are packed without padding.
  stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, pixels_.data(), width_ * 4);
  return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  // A failed write may have appended part of a picture, so the output is emptied. JPEG has no
  // alpha channel, so transparency is lost.
  if (!stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 4, pixels_.data(), std::clamp(quality, 1, 100)))
    out.clear();
  return out;
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture2D> texture) {
  auto s = std::make_shared<Sprite>();
  // Without a texture the sprite keeps its default size and names.
  if (texture) {
    s->width = static_cast<float>(texture->width());
    s->height = static_cast<float>(texture->height());
    s->name = texture->name;
    s->path = texture->path;
  }
  // Moved last, because the lines above still read from texture.
  s->texture = std::move(texture);
  return s;
}

namespace {
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ResourceError("cannot open the file");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "<name>.sprite.json" beside the picture, else at the same relative path in another content
// root: the build writes the PNGs into its own root while the side files stay with the sources.
std::filesystem::path SpriteSideFile(const std::filesystem::path& file) {
  // "hero.png" gives "hero.sprite.json".
  const std::string name = file.stem().string() + ".sprite.json";
  // Passing an error code makes the file system calls report trouble through it instead of
  // throwing, so an unreadable place counts as not found.
  std::error_code ec;
  if (auto beside = file.parent_path() / name; std::filesystem::exists(beside, ec)) return beside;
  Engine* engine = Engine::TryCurrent();
  if (!engine) return {};
  const auto& roots = engine->resources().roots();
  const auto picture = std::filesystem::absolute(file, ec).lexically_normal();
  for (const auto& root : roots) {
    // With roots /out and /src, the picture /out/ui/hero.png is ui/hero.png relative to the first,
    // so /src/ui/hero.sprite.json is tried.
    auto rel = picture.lexically_relative(std::filesystem::absolute(root, ec).lexically_normal());
    // An empty result or a leading ".." means the picture does not lie under this root.
    if (rel.empty() || *rel.begin() == "..") continue;
    for (const auto& other : roots)
      if (auto candidate = other / rel.parent_path() / name; std::filesystem::exists(candidate, ec)) return candidate;
  }
  return {};
}
}  // namespace

void RegisterImageResources() {
  // Makes repeated calls harmless: the loaders are registered once per process.
  static bool done = false;
  if (done) return;
  done = true;
  ResourceStore::RegisterType<Texture2D>({".png", ".jpg", ".jpeg"}, [](const std::filesystem::path& file) {
    return Texture2D::Decode(ReadBytes(file), file.filename().string());
  });
  ResourceStore::RegisterType<Sprite>({".png", ".jpg", ".jpeg"}, [](const std::filesystem::path& file) {
    // Decodes the file itself, so the sprite's texture is a separate object from the one the
    // Texture2D loader makes.
    auto sprite = Sprite::Whole(Texture2D::Decode(ReadBytes(file), file.filename().string()));
    auto meta = SpriteSideFile(file);
    if (!meta.empty()) {
      const JsonFile side = JsonFile::Read(meta);
      const nlohmann::json& j = side.data();
      if (!j.is_object()) throw ResourceError(meta.filename().string() + ": expected a JSON object");
      if (j.contains("border")) {
        // A malformed border fails the load with a message naming the side file, while a
        // pixelsPerUnit that is not a number is passed over and the default stays.
        const auto& b = j["border"];
        if (!b.is_array() || b.size() != 4)
          throw ResourceError(meta.filename().string() + ": border: expected [l, b, r, t]");
        for (int i = 0; i < 4; ++i) {
          if (!b[i].is_number()) throw ResourceError(meta.filename().string() + ": border: expected numbers");
          sprite->border[i] = b[i].get<float>();
        }
      }
      if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number())
        sprite->pixelsPerUnit = j["pixelsPerUnit"].get<float>();
    }
    return sprite;
  });
}

}  // namespace engine
