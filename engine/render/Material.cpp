/*
 * Turns JSON into materials and meshes and registers the loaders for both with the resource store.
 * A material is built with defaults and filled through Serialize, which handles reading and
 * writing alike; FromJson wraps it with texture lookup and a check for unknown fields. A mesh is
 * read key by key, given normals if the file has none, validated and then applied. Bad input ends
 * in an exception, so a half-read object is not returned.
 */
#include "engine/render/Material.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace engine {

// The counter is atomic, so materials made on different threads still get distinct ids. Numbering
// starts at 1.
uint64_t Material::NextUid() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

void Material::Serialize(Archive& ar) {
  ar.Field("color", color);
  ar.Field("emission", emission);
  ar.Field("texture", mainTexture);
  // Starts from the current shading, so the same Field call serves writing. Reading also takes
  // "Lit" and "Unlit", but writing gives lower case.
  std::string mode = shading == Shading::Lit ? "lit" : "unlit";
  ar.Field("shading", mode);
  if (ar.IsReading()) {
    if (mode == "lit" || mode == "Lit")
      shading = Shading::Lit;
    else if (mode == "unlit" || mode == "Unlit")
      shading = Shading::Unlit;
    else
      throw SerializeError(ar.where() + ".shading: expected \"lit\" or \"unlit\", got \"" + mode + "\"");
  }
  ar.Field("transparent", transparent);
  ar.Field("additive", additive);
  ar.Field("noise", noise);
  ar.Field("noiseScale", noiseScale);
  if (ar.IsReading()) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(noise >= 0.0f && noise <= 1.0f)) throw SerializeError(ar.where() + ".noise: expected 0 to 1");
    if (!(noiseScale > 0.0f)) throw SerializeError(ar.where() + ".noiseScale: expected a positive number");
  }
}

namespace {
// Resolves the texture path through the current resource store, as templates do.
class MaterialContext : public SerializeContext {
 public:
  GameObject* Resolve(const Json&) override { return nullptr; }
  Json ReferenceTo(const GameObject*) override { return nullptr; }
};
}  // namespace

std::shared_ptr<Material> Material::FromJson(const Json& j, const std::string& where) {
  if (!j.is_object()) throw SerializeError(where + ": expected a material object");
  auto m = std::make_shared<Material>();
  MaterialContext ctx;
  std::string warning;
  ctx.onWarning = [&](const std::string& field, const std::string& message) { warning = field + ": " + message; };
  // With no current engine there is no store to load from, so the texture resolves to null instead
  // of failing.
  ctx.loadResource = [](std::type_index type, const std::string& path) -> std::shared_ptr<void> {
    Engine* e = Engine::TryCurrent();
    return e ? e->resources().LoadAs(type, path) : nullptr;
  };
  Archive ar(Archive::Mode::Read, const_cast<Json&>(j), &ctx, where);
  m->Serialize(ar);
  // Has to follow Serialize, which reads the known fields; a key left over, such as a misspelt
  // "colour", is an error.
  auto unused = ar.UnusedKeys({});
  if (!unused.empty()) throw SerializeError(where + "." + unused.front() + ": unknown field");
  if (!warning.empty()) Log::Write(LogLevel::Warning, warning);
  return m;
}

// Built on first use and shared by callers, so a change made through the pointer shows wherever
// the default is used.
const std::shared_ptr<Material>& Material::Default() {
  static const std::shared_ptr<Material> m = [] {
    auto d = std::make_shared<Material>();
    d->color = Color(0.78f, 0.78f, 0.76f, 1);
    d->name = "Default";
    return d;
  }();
  return m;
}

namespace {
// A missing key leaves out as it was; otherwise it gets one element per list entry, each with
// exactly n numbers. A bad third uv entry is reported as "uv[2]: expected 2 numbers".
template <class T>
void ReadVectors(const Json& j, const char* key, std::vector<T>& out, int n) {
  if (!j.contains(key)) return;
  const Json& list = j[key];
  if (!list.is_array()) throw ResourceError(std::string(key) + ": expected a list");
  out.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& v = list[i];
    if (!v.is_array() || static_cast<int>(v.size()) != n)
      throw ResourceError(std::string(key) + "[" + std::to_string(i) + "]: expected " + std::to_string(n) + " numbers");
    for (int k = 0; k < n; ++k) {
      if (!v[k].is_number())
        throw ResourceError(std::string(key) + "[" + std::to_string(i) + "]: expected " + std::to_string(n) +
                            " numbers");
      out[i][k] = v[k].get<float>();
    }
  }
}
}  // namespace

void RegisterRenderResources() {
  ResourceStore::RegisterType<Material>({".material"}, [](const std::filesystem::path& file) {
    JsonFile json = JsonFile::Read(file);
    try {
      return std::shared_ptr<Resource>(Material::FromJson(json.data(), json.name()));
    } catch (const SerializeError& e) {
      json.Rethrow(e);
    }
  });
  ResourceStore::RegisterType<Mesh>({".mesh"}, [](const std::filesystem::path& file) {
    // Copies the data, because the temporary JsonFile is gone after this statement.
    const Json j = JsonFile::Read(file).data();
    if (!j.is_object()) throw ResourceError("a mesh must be a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "vertices" && it.key() != "triangles" && it.key() != "normals" && it.key() != "uv")
        throw ResourceError(it.key() + ": unknown field");
    auto m = std::make_shared<Mesh>();
    ReadVectors(j, "vertices", m->vertices, 3);
    ReadVectors(j, "normals", m->normals, 3);
    ReadVectors(j, "uv", m->uv, 2);
    if (j.contains("triangles")) {
      const Json& t = j["triangles"];
      if (!t.is_array()) throw ResourceError("triangles: expected a list of indices");
      for (const Json& i : t) {
        // Negative numbers and fractions fail the first test. The range is checked at 64 bits
        // because 4294967296 would become index 0 when narrowed.
        if (!i.is_number_unsigned() || i.get<uint64_t>() > 0xffffffffull)
          throw ResourceError("triangles: expected whole numbers from 0 to 4294967295");
        m->triangles.push_back(i.get<uint32_t>());
      }
    }
    // Runs after the vertices and triangles are read, and leaves normals given in the file alone.
    if (m->normals.empty()) m->RecalculateNormals();
    std::string why;
    if (!m->Validate(&why)) throw ResourceError(why);
    m->Apply();
    return std::shared_ptr<Resource>(m);
  });
}

}  // namespace engine
