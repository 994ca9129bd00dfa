#pragma once
// Meshes drawn with materials, and the sun that lights them.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Serialize.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class LodGroup;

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
  /// The enabled LodGroup above this renderer when it was enabled (or that came after), or nullptr.
  LodGroup* group = nullptr;
};

/// A figure of many mesh parts (a character) culled as one: when the sphere of `radius` around
/// `center` (in the object's space and scale) is outside a camera's view, or wholly past the end of
/// linear fog, no part under the object is looked at for that camera (blob shadows are culled on their
/// own). Parts are the MeshRenderers below the object, found as they or the group are enabled; a part
/// moved out from under its group keeps following it until the part is enabled again.
/// Data: {"type": "LodGroup", "center": [0, 0.9, 0], "radius": 1.4}
class LodGroup : public Component {
 public:
  Vector3 center{0.0f, 0.9f, 0.0f};  ///< middle of the figure, object space [m]
  float radius = 1.4f;               ///< holds every part in any pose, before scale [m] [Limit: > 0]

  /// Whether the last camera pass drew it (culling state of the Renderer).
  bool visibleInPass() const { return visible_; }

  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;

  int registrySlot = -1;  ///< the Renderer's bookkeeping

 private:
  friend class Renderer;
  bool visible_ = true;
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
