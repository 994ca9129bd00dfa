// Scenes (.scene) as the game loads them: any bytes as a scene file, read and parsed by the resource
// store, checked and built as the scene loader does, with every component of the game able to
// appear. The objects are built asleep and thrown away, as a broken scene is; no component runs.
#include <cstdint>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "fuzz/LoaderWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_support::LoaderWorld world({"Scenes/FuzzInput.scene"});
  world.Put("Scenes/FuzzInput.scene", data, size);
  auto asset = engine::Resources::Load<engine::SceneAsset>("Scenes/FuzzInput");
  if (asset) {
    engine::ObjectBuilder builder(world.engine().world(), "fuzz scene");
    try {
      for (auto it = asset->data.begin(); it != asset->data.end(); ++it)
        if (it.key() != "name" && it.key() != "settings" && it.key() != "objects")
          throw engine::SerializeError(it.key() + ": unknown key");
      if (asset->data.contains("objects")) builder.BuildRoots(asset->data["objects"], true);
    } catch (const engine::SerializeError&) {
    }
    builder.Abandon();
  }
  engine::Log::Clear();
  return 0;
}
