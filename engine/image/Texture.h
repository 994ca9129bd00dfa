#pragma once
// Pictures as CPU-side pixels. The renderer uploads a texture when its version changes; headless
// runs never touch a GPU. Loaded from PNG (and JPEG) files as resources.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine {

enum class PictureFormat : uint8_t { Png, Jpeg, Other };  ///< Other: any other kind Decode reads

/// What a picture's header says, before anything is decoded.
struct PictureInfo {
  int width = 0;   ///< [px]
  int height = 0;  ///< [px]
  PictureFormat format = PictureFormat::Other;
};

/// The size and format of encoded picture bytes, read from the header alone (cheap, allocates
/// nothing), so a download guard can refuse a picture before decoding it; nullopt for bytes no
/// decoder reads. Every guard on pictures from outside uses this.
std::optional<PictureInfo> PeekPicture(std::span<const uint8_t> bytes);

class Texture2D : public Resource {
 public:
  Texture2D() = default;
  Texture2D(int width, int height);  ///< transparent black pixels

  int width() const { return width_; }
  int height() const { return height_; }
  /// RGBA8, top row first, as in the file.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  Color GetPixel(int x, int y) const;  ///< (0, 0) is the top-left pixel; outside reads clear
  void SetPixel(int x, int y, const Color& c);
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  /// Marks pixel changes for the renderer (SetPixel does not, so a burst of edits costs one upload).
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

  static constexpr int kMaxDecodeSide = 8192;  ///< larger pictures are refused by Decode [px]
  /// Decodes PNG/JPEG bytes; throws ResourceError on bad data or a picture over kMaxDecodeSide.
  static std::shared_ptr<Texture2D> Decode(const std::vector<uint8_t>& bytes, const std::string& what);
  /// Encodes as PNG; empty on failure.
  std::vector<uint8_t> EncodeToPNG() const;
  /// Encodes as JPEG (alpha dropped) at `quality` 1..100; empty on failure.
  std::vector<uint8_t> EncodeToJPG(int quality = 90) const;

  /// Opaque slot the renderer keeps its GPU handle in.
  mutable uint32_t gpuHandle = 0;
  mutable uint64_t gpuVersion = 0;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

/// A rectangle of a texture, with a nine-slice border for stretchable frames.
class Sprite : public Resource {
 public:
  std::shared_ptr<Texture2D> texture;
  float x = 0, y = 0, width = 0, height = 0;  ///< rectangle in texture pixels, from the top-left
  Vector4 border{0, 0, 0, 0};                 ///< left, bottom, right, top insets [px]; zero: no slicing
  float pixelsPerUnit = 100.0f;

  /// A sprite over a whole texture.
  static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture2D> texture);
};

/// Registers Texture2D and Sprite as resource types (.png, .jpg). A sprite's border can be
/// given in a "<name>.sprite.json" file next to the picture: {"border": [l, b, r, t]}.
void RegisterImageResources();

}  // namespace engine
