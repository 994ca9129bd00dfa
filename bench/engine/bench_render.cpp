// A mission-sized frame: 200 zombie figures of 20 parts with blob shadows, walking, in a
// 100 x 100 m level of ~2,000 primitives, at 1280x720. The windowed case renders offscreen
// through the real GLES backend (glFinish each frame, since offscreen swaps do not wait);
// the CPU case swaps in the null backend to show what culling and batching alone cost.
// Time per iteration is one frame: fps = 1 / Time, and CPU is the main thread's share.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Texture.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

// Unpacks 0xRRGGBB a byte at a time into 0..1 channels: 0x8a4634 gives 138, 70 and 52, so about
// 0.54, 0.27 and 0.20. Each call makes a new Material, so parts share one only when the caller
// passes the same pointer again.
std::shared_ptr<Material> Mat(uint32_t rgb, float noise = 0.3f) {
  auto m = std::make_shared<Material>();
  m->color = Color(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1);
  m->noise = noise;
  m->noiseScale = 4;
  return m;
}

// The mesh name also serves as the object's name. Position and scale are set after parenting and
// are relative to the parent, so moving a zombie's root carries its parts along.
void AddPart(Transform* parent, const char* mesh, Vector3 at, Vector3 scale, const std::shared_ptr<Material>& m) {
  auto* go = GameObject::Create(mesh);
  go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  r->material = m;
}

// Parallel arrays: heading[i] belongs to zombies[i], so both must grow together. The transforms
// are not owned here.
struct Level {
  std::vector<Transform*> zombies;
  std::vector<Vector3> heading;
};

// Needs a live engine, which Make creates first. The seed is fixed so that runs draw comparable
// scenes; adding, removing or reordering a random draw shifts everything placed after it.
Level Build() {
  Level level;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-50, 50), size(0.5f, 6.0f), unit(0, 1);
  const char* shapes[] = {"Cube", "Cube", "Cube", "Cylinder", "Wedge", "Prism", "Sphere"};
  std::vector<std::shared_ptr<Material>> mats = {Mat(0x8a4634), Mat(0x8c877d), Mat(0x8a6a4a), Mat(0x6e4a33),
                                                 Mat(0x3e4246), Mat(0xa89a82), Mat(0x3d3436), Mat(0x5e3a30)};
  auto* world = GameObject::Create("Level")->transform();
  AddPart(world, "Plane", {0, 0, 0}, {10, 1, 10}, Mat(0x3b3b40));
  for (int i = 0; i < 2000; ++i) {
    // Drawn once because it sets both the height and the centre: h = 4 puts the centre at y = 2,
    // so a mesh one unit tall stands on y = 0.
    float h = size(rng);
    // Seven shapes and eight materials have no common factor, so the pairs repeat only after 56
    // primitives and every shape meets every material.
    AddPart(world, shapes[i % 7], {pos(rng), h * 0.5f, pos(rng)}, {size(rng), h, size(rng)}, mats[i % mats.size()]);
  }
  // Made once outside the loop: the 4,000 zombie parts share these five materials.
  auto skin = Mat(0x7f8f62), shirt = Mat(0x3e4e69), pants = Mat(0x4d3d2d), dark = Mat(0x553f2c), blood = Mat(0x5a0e0c);
  for (int z = 0; z < 200; ++z) {
    auto* root = GameObject::Create("Zombie");
    root->transform()->SetPosition({pos(rng), 0, pos(rng)});
    root->AddComponent<BlobShadow>();
    Transform* t = root->transform();
    // 20 parts, as the zombie templates have.
    AddPart(t, "Cube", {-0.12f, 0.5f, 0}, {0.18f, 0.9f, 0.2f}, pants);
    AddPart(t, "Cube", {0.12f, 0.5f, 0}, {0.18f, 0.9f, 0.2f}, pants);
    AddPart(t, "Cube", {-0.12f, 0.06f, 0.06f}, {0.2f, 0.12f, 0.32f}, dark);
    AddPart(t, "Cube", {0.12f, 0.06f, 0.06f}, {0.2f, 0.12f, 0.32f}, dark);
    AddPart(t, "Cube", {0, 1.0f, 0}, {0.44f, 0.22f, 0.26f}, pants);
    AddPart(t, "Cube", {0, 1.33f, 0.03f}, {0.52f, 0.5f, 0.28f}, shirt);
    AddPart(t, "Cube", {0, 1.55f, 0.06f}, {0.58f, 0.22f, 0.3f}, shirt);
    AddPart(t, "Cylinder", {0, 1.7f, 0.08f}, {0.12f, 0.06f, 0.12f}, skin);
    AddPart(t, "Sphere", {0, 1.86f, 0.1f}, {0.27f, 0.3f, 0.28f}, skin);
    AddPart(t, "Cube", {0, 1.77f, 0.18f}, {0.17f, 0.07f, 0.1f}, skin);
    AddPart(t, "Sphere", {-0.05f, 1.9f, 0.22f}, {0.05f, 0.04f, 0.03f}, blood);
    AddPart(t, "Sphere", {0.08f, 1.9f, 0.22f}, {0.05f, 0.04f, 0.03f}, blood);
    AddPart(t, "Cube", {0.1f, 1.3f, 0.18f}, {0.18f, 0.14f, 0.02f}, skin);
    AddPart(t, "Cube", {-0.12f, 1.45f, 0.2f}, {0.14f, 0.18f, 0.02f}, blood);
    AddPart(t, "Capsule", {-0.31f, 1.47f, 0.28f}, {0.14f, 0.3f, 0.14f}, shirt);
    AddPart(t, "Capsule", {0.31f, 1.47f, 0.28f}, {0.14f, 0.3f, 0.14f}, shirt);
    AddPart(t, "Sphere", {-0.31f, 1.42f, 0.6f}, {0.13f, 0.13f, 0.15f}, skin);
    AddPart(t, "Sphere", {0.31f, 1.42f, 0.6f}, {0.13f, 0.13f, 0.15f}, skin);
    AddPart(t, "Cube", {0, 1.2f, -0.14f}, {0.4f, 0.3f, 0.02f}, blood);
    AddPart(t, "Cube", {0.2f, 0.7f, 0.1f}, {0.1f, 0.2f, 0.02f}, blood);
    level.zombies.push_back(t);
    // An angle of up to about one full turn gives a heading of length 1 on the ground plane, so
    // the speed in Walk is in metres per second.
    float a = unit(rng) * 6.283f;
    level.heading.emplace_back(std::cos(a), 0, std::sin(a));
  }
  auto* cam = GameObject::Create("Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 1.7f, -45});
  cam->transform()->SetEulerAngles({6, 0, 0});
  // The farthest corner of the floor is about 107 m from the camera, so the far plane does not cut
  // the level short.
  cam->AddComponent<Camera>()->farClipPlane = 150;
  auto* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({30, 140, 0});
  sun->AddComponent<Light>();
  return level;
}

// At 1/60 s a step is 0.02 m. A zombie that crosses the border still takes that step, turns round
// in the same call and walks back in on the next one.
void Walk(Level& level, float dt) {
  for (size_t i = 0; i < level.zombies.size(); ++i) {
    Transform* t = level.zombies[i];
    Vector3 p = t->position() + level.heading[i] * (1.2f * dt);
    if (std::fabs(p.x) > 50 || std::fabs(p.z) > 50) level.heading[i] = -level.heading[i];
    t->SetPositionAndRotation(p, Quat::LookRotation(level.heading[i]));
  }
}

// Members are destroyed in reverse order, so the window, which was built on the engine, goes
// before it.
struct Setup {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Window> window;
  Level level;
};

std::unique_ptr<Setup> Make(bool withWindow, std::string& error) {
  // The benchmark library may call a case several times while it settles the iteration count, so
  // Make can run often; the static keeps registration to once per process.
  static bool registered = [] {
    RegisterImageResources();
    RegisterRenderComponents();
    return true;
  }();
  (void)registered;
  Log::SetEcho(false);
  auto s = std::make_unique<Setup>();
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "outbreak-bench-render";
  s->engine = std::make_unique<Engine>(config);
  if (withWindow) {
    // A driver chosen by the user wins. The variable has to be set before the window opens, and it
    // stays set for later cases in this process.
    if (!std::getenv("SDL_VIDEODRIVER") && !Platform::HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    s->window = std::make_unique<Window>(*s->engine);
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.resizable = false;
    if (!s->window->Open(o, &error)) return nullptr;
  } else {
    auto& r = s->engine->Service<Renderer>();
    r.SetBackend(std::make_unique<render::NullRenderBackend>());
    // No window supplies a size here, so it is given by hand and matches the windowed case.
    r.SetScreenSize(1280, 720);
  }
  s->engine->Service<Renderer>().ApplySceneSettings(
      Json::parse(R"({"fog": {"color": "#6e5a66", "start": 14, "end": 80}, "ambient": "#5d6490"})"));
  s->level = Build();
  return s;
}

void Run(benchmark::State& state, bool withWindow) {
  std::string error;
  auto s = Make(withWindow, error);
  // Only a window that fails to open gives null, so the null-backend case does not end here.
  if (!s) {
    state.SkipWithError(("no offscreen GLES window: " + error).c_str());
    return;
  }
  auto& renderer = s->engine->Service<Renderer>();
  for (int i = 0; i < 3; ++i) s->engine->Tick(1.0f / 60);  // uploads and first-frame work
  for (auto _ : state) {
    // Moves the horde before the tick, so the frame is drawn from this step's positions.
    Walk(s->level, 1.0f / 60);
    s->engine->Tick(1.0f / 60);
    renderer.Finish();
    if (s->window) s->window->Present();
  }
  // A reference into the renderer, so it must be read before the engine is reset below. The counts
  // are those left after the last tick, not averages over the run.
  const RenderStats& st = renderer.stats();
  state.counters["renderers"] = st.renderers;
  state.counters["visible"] = st.visible;
  state.counters["drawCalls"] = st.drawCalls;
  state.counters["shadows"] = st.shadows;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  s->window.reset();
  s->engine.reset();
}

void BM_MissionFrameOffscreenGles(benchmark::State& state) { Run(state, true); }
void BM_MissionFrameCpuOnly(benchmark::State& state) { Run(state, false); }

// Wall time is used because rasterising may happen off the main thread, where the default CPU time
// would miss it. The null-backend case keeps the default.
BENCHMARK(BM_MissionFrameOffscreenGles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_MissionFrameCpuOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
