/*
 * Connects mesh renderers, LOD groups and lights to the Renderer service and to scene data. Each
 * component adds itself to a Renderer registry in OnEnable and takes itself out in OnDisable.
 * Parts and their LodGroup find each other from both sides: a part looks up the tree when it is
 * enabled, and a group looks down when it is, so either may come first. Serialize handles both
 * directions, so the reading and writing branches must agree on the keys.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// A primitive name wins over a resource path of the same spelling. meshName is stored even when
// the lookup fails, so writing the component out keeps the name it was given. Without a current
// engine, primitives are the one source.
bool MeshRenderer::SetMesh(const std::string& primitiveOrPath) {
  meshName = primitiveOrPath;
  mesh = Mesh::Primitive(primitiveOrPath);
  if (!mesh && !primitiveOrPath.empty())
    if (Engine* e = Engine::TryCurrent()) mesh = e->resources().Load<Mesh>(primitiveOrPath);
  return mesh != nullptr;
}

render::Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return {transform()->position(), Vector3(0)};
  return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

namespace {
// Lets an inline material go through the archive like any nested record (strict keys, paths in errors).
struct MaterialRecord {
  Material* material;
  void Serialize(Archive& ar) { material->Serialize(ar); }
};
}  // namespace

void MeshRenderer::Serialize(Archive& ar) {
  ar.Field("viewModel", viewModel);
  if (!ar.IsReading()) {
    ar.Field("mesh", meshName);
    // A material with a path is written as a reference, one without as an inline record. With no
    // material the key is left out.
    if (material && !material->path.empty()) {
      std::string path = material->path;
      ar.Field("material", path);
    } else if (material) {
      MaterialRecord record{material.get()};
      ar.Field("material", record);
    }
    return;
  }
  // Reads into a copy, and the Has test keeps the present mesh when the key is absent.
  std::string name = meshName;
  ar.Field("mesh", name);
  if (ar.Has("mesh") && !SetMesh(name))
    Log::Write(LogLevel::Error, ar.where() + ".mesh: no primitive or mesh resource named \"" + name + "\"");
  if (!ar.Has("material")) return;
  if (ar.node()["material"].is_object()) {
    auto inline_ = std::make_shared<Material>();
    MaterialRecord record{inline_.get()};
    ar.Field("material", record);
    material = std::move(inline_);
    return;
  }
  Asset<Material> asset;
  ar.Field("material", asset);  // a path (loaded through the template's context) or null
  material = asset.ptr;
  if (!material && !asset.path.empty()) {
    if (Engine* e = Engine::TryCurrent()) material = e->resources().Load<Material>(asset.path);
    if (!material) Log::Write(LogLevel::Error, ar.where() + ".material: no material at \"" + asset.path + "\"");
  }
}

// Takes the nearest group that is already registered, starting at the object itself. A group
// enabled later claims this part in LodGroup::OnEnable.
void MeshRenderer::OnEnable() {
  Engine::Current().Service<Renderer>().meshRenderers.Add(this);
  group = nullptr;
  for (Transform* t = transform(); t && !group; t = t->parent())
    if (auto* g = t->gameObject()->GetComponent<LodGroup>(); g && g->registrySlot >= 0) group = g;
}
void MeshRenderer::OnDisable() {
  if (auto* r = Engine::Current().FindService<Renderer>()) r->meshRenderers.Remove(this);
}

void LodGroup::Serialize(Archive& ar) {
  ar.Field("center", center);
  ar.Field("radius", radius);
  if (ar.IsReading() && !(std::isfinite(radius) && radius > 0.0f))
    throw SerializeError(ar.where() + ".radius: expected a number above 0");
}

void LodGroup::OnEnable() {
  Engine::Current().Service<Renderer>().lodGroups.Add(this);
  visible_ = true;
  // Parts that already have a group keep it, so an outer group enabled after an inner one does not
  // take over the inner one's parts.
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true))
    if (!r->group) r->group = this;
}

void LodGroup::OnDisable() {
  auto* renderer = Engine::Current().FindService<Renderer>();
  if (!renderer) return;
  renderer->lodGroups.Remove(this);
  // Every drawn part, wherever it now sits in the tree: none may keep a group that can go away. Parts
  // switched off find their group again as they are enabled.
  for (MeshRenderer* r : renderer->meshRenderers.items)
    if (r->group == this) r->group = nullptr;
}

void Light::Serialize(Archive& ar) {
  std::string kind = "Directional";
  ar.Field("lightType", kind);
  ar.Field("color", color);
  ar.Field("intensity", intensity);
  if (!ar.IsReading()) return;
  if (kind != "Directional")
    throw SerializeError(ar.where() + ".lightType: only \"Directional\" lights exist, got \"" + kind + "\"");
  // Written as a negation so that NaN, for which every comparison is false, is refused too.
  if (!(intensity >= 0.0f)) throw SerializeError(ar.where() + ".intensity: expected 0 or more");
}

void Light::OnEnable() { Engine::Current().Service<Renderer>().lights.Add(this); }
void Light::OnDisable() {
  if (auto* r = Engine::Current().FindService<Renderer>()) r->lights.Remove(this);
}

}  // namespace engine
