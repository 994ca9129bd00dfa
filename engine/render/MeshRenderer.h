#pragma once
// Meshes drawn with materials, and the sun that lights them.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Serialize.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Draws a mesh (a primitive by name, or a Mesh resource) with a material.
/// Data: {"type": "MeshRenderer", "mesh": "Cube", "material": "Materials/Brick" | {"color": "#8a6a4a"}}
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;          ///< nullptr draws nothing
  std::shared_ptr<Material> material;  ///< nullptr: Material::Default()
  std::string meshName;                ///< primitive name or resource path it came from
  /// Part of the first-person view (held weapon, hands): drawn after the world in the front of the
  /// depth range, so a wall the gun pokes into never covers it.
  bool viewModel = false;

  /// Sets the mesh to a primitive or a Mesh resource; false (and no mesh) when neither exists.
  bool SetMesh(const std::string& primitiveOrPath);
  const Material& effectiveMaterial() const { return material ? *material : *Material::Default(); }
  /// World-space box around the mesh, through the object's transform.
  render::Bounds worldBounds() const;

  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;

  int registrySlot = -1;  ///< the Renderer's bookkeeping
};

enum class LightType { Directional };

/// The sun: light travels along the object's forward (+Z). The brightest enabled one lights the scene.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1.0f;  ///< [Limit: >= 0]

  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;

  int registrySlot = -1;  ///< the Renderer's bookkeeping
};

}  // namespace engine
