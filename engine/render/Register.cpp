/*
 * Makes the render components known by the type names that scene data uses, and sets up the
 * loading of render resources, with the render texture loader written out here.
 */
#include "engine/core/JsonFile.h"
#include "engine/core/Serialize.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterRenderComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<Camera>("Camera");
  registry.Register<CameraShake>("CameraShake");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<LodGroup>("LodGroup");
  registry.Register<Light>("Light");
  registry.Register<LineRenderer>("LineRenderer");
  registry.Register<TrailRenderer>("TrailRenderer");
  registry.Register<BlobShadow>("BlobShadow");
  registry.Register<ParticleSystem>("ParticleSystem");
  RegisterRenderResources();
  // The size and depth flag start as 256 x 256 with depth, and the file's fields are read over
  // them.
  ResourceStore::RegisterType<RenderTexture>({".rendertexture"}, [](const std::filesystem::path& file) {
    JsonFile json = JsonFile::Read(file);
    Json& j = json.data();
    if (!j.is_object()) throw ResourceError("a render texture must be a JSON object");
    int width = 256, height = 256;
    bool depth = true;
    try {
      Archive ar(Archive::Mode::Read, j, nullptr, json.name());
      ar.Field("width", width);
      ar.Field("height", height);
      ar.Field("depth", depth);
      // Keys that the three Field calls did not use are reported, so a misspelt "widht" does not
      // pass unnoticed while the width stays at 256.
      auto unused = ar.UnusedKeys({});
      if (!unused.empty()) json.Fail(unused.front(), "unknown field");
    } catch (const SerializeError& e) {
      json.Rethrow(e);
    }
    if (width < 1 || width > 4096 || height < 1 || height > 4096)
      throw ResourceError("width and height must be 1 to 4096 pixels");
    return std::make_shared<RenderTexture>(width, height, depth);
  });
}

}  // namespace engine
