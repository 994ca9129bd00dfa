// Templates (.prefab) as the game loads them: any bytes as a template file, read and parsed by the
// resource store, then built into objects with every component of the game able to appear. The
// objects are built asleep and thrown away, as a failed instantiation would; no component runs.
#include <cstdint>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "fuzz/LoaderWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_support::LoaderWorld world({"FuzzInput/Input.prefab"});
  world.Put("FuzzInput/Input.prefab", data, size);
  auto asset = engine::Resources::Load<engine::Template>("FuzzInput/Input");
  if (asset) {
    engine::ObjectBuilder builder(world.engine().world(), "fuzz template");
    try {
      builder.BuildOne(asset->root, nullptr);
    } catch (const engine::SerializeError&) {
    }
    builder.Abandon();
  }
  engine::Log::Clear();
  return 0;
}
