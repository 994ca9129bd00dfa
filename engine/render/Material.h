#pragma once
// How a surface looks. Inline in data ({"color": "#8a6a4a", "noise": 0.2}) or by resource path
// ("Materials/Rust" -> content/Materials/Rust.material, the same JSON).
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/image/Texture.h"

namespace engine {

enum class Shading { Lit, Unlit };

class Material : public Resource {
 public:
  Color color{1, 1, 1, 1};       ///< base colour; alpha matters only when transparent
  Color emission{0, 0, 0, 1};    ///< added after lighting and before fog (lamps, windows at night)
  Asset<Texture2D> mainTexture;  ///< optional; multiplies the colour
  Shading shading = Shading::Lit;
  bool transparent = false;  ///< alpha-blended, drawn after opaque geometry, back to front
  /// Glows: added onto what is behind it (flashes, sparks), both faces, with the transparent meshes.
  bool additive = false;
  float noise = 0.0f;       ///< world-space grain that breaks up flat colour [Limit: 0..1]
  float noiseScale = 1.0f;  ///< grain cells per metre [Limit: > 0]

  /// Reads {"color", "emission", "texture", "shading": "lit"|"unlit", "transparent", "additive", "noise",
  /// "noiseScale"}.
  void Serialize(Archive& ar);
  /// Throws SerializeError naming the field for bad values.
  static std::shared_ptr<Material> FromJson(const Json& j, const std::string& where);
  /// The material renderers use when they name none: plain light grey, lit.
  static const std::shared_ptr<Material>& Default();
  /// Drawn in the blended pass (transparent or additive).
  bool blended() const { return transparent || additive; }

  /// Process-unique, for sorting batches.
  uint64_t uid() const { return uid_; }

 private:
  uint64_t uid_ = NextUid();
  static uint64_t NextUid();
};

}  // namespace engine
