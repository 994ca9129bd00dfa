// Picture bytes as they come from the network or a file: the header check refuses what is not a
// picture or claims more than the side limit before anything is decoded.
#include <cstdint>
#include <vector>

#include "engine/image/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  try {
    auto texture = engine::Texture2D::Decode(bytes, "fuzz");
    if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
        texture->width() > engine::Texture2D::kMaxDecodeSide || texture->height() > engine::Texture2D::kMaxDecodeSide)
      __builtin_trap();
  } catch (const engine::ResourceError&) {
  }
  return 0;
}
