/*
 * Checks what the renderer makes of a whole scene: which meshes survive culling, how they are
 * batched and sorted, which camera draws when, and what environment a pass receives. A typical
 * test sets up objects, runs a Step and compares the renderer's statistics with what the recording
 * backend was given. Scene settings are mostly applied directly as JSON, and once by loading a
 * real scene. The last part builds small figures whose parts are culled and simplified as a group.
 */
#include "RenderTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Draw2D.h"

using namespace engine;

namespace {

class RendererTest : public render_test::RenderTest {};

// Transparency is a flag of its own and is not derived from the alpha value, so callers have to
// ask for it.
std::shared_ptr<Material> Colored(Color c, bool transparent = false) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->transparent = transparent;
  return m;
}

TEST_F(RendererTest, CullsByFrustumAndLayer) {
  MakeCamera({0, 0, -10});
  MakeMesh("Cube", {0, 0, 0});       // ahead
  MakeMesh("Cube", {0, 0, -20});     // behind
  MakeMesh("Cube", {40, 0, 0});      // far off to the side
  MakeMesh("Cube", {0, 0, 2000});    // past the far plane
  // At 10 m the view reaches 10 * tan(30) * 800 / 600 = 7.7 m to the side. The sphere's centre at
  // 8 is outside, but its edge at 7.5 is inside, so a test of the centre alone would lose it.
  MakeMesh("Sphere", {8.0f, 0, 0});  // pokes into the right edge of the view
  MeshRenderer* hidden = MakeMesh("Cube", {0, 1, 0});
  hidden->gameObject()->layer = 9;
  // Layers are bits in the mask; this keeps all of them but number 9.
  Camera::main()->cullingMask = ~(1u << 9);
  Step();
  // This count includes the culled and the masked objects. The visible ones are the cube ahead and
  // the sphere at the edge.
  EXPECT_EQ(renderer->stats().renderers, 6);
  EXPECT_EQ(renderer->stats().visible, 2);
  EXPECT_EQ(OnlyPass().instances.size(), 2u);
}

TEST_F(RendererTest, BatchesOpaqueByTextureAndMeshAndSortsTransparentFarFirst) {
  MakeCamera({0, 0, -10});
  auto red = Colored(Color::Red()), glass = Colored(Color(1, 1, 1, 0.5f), true);
  auto texture = std::make_shared<Texture2D>(2, 2);
  auto textured = Colored(Color::White());
  textured->mainTexture.ptr = texture;
  // Spheres and cubes alternate, three of each, and the first three are red while the others use
  // the default material. A renderer that split batches by material would produce more than the
  // expected number.
  for (int i = 0; i < 6; ++i) MakeMesh(i % 2 ? "Cube" : "Sphere", {i - 3.0f, 0, 0}, i < 3 ? red : nullptr);
  MakeMesh("Cube", {0, 2, 0}, textured);
  MeshRenderer* nearGlass = MakeMesh("Quad", {0, 0, 1}, glass);
  MeshRenderer* farGlass = MakeMesh("Quad", {0, 0, 8}, glass);
  MeshRenderer* midGlass = MakeMesh("Cube", {1, 0, 4}, glass);
  Step();
  const auto& p = OnlyPass();
  // Colours are per instance, so only mesh and texture split batches: sphere, cube, textured cube.
  ASSERT_EQ(p.opaque.size(), 3u);
  int total = 0;
  for (const auto& b : p.opaque) total += static_cast<int>(b.instanceCount);
  // Six untextured shapes and the textured cube.
  EXPECT_EQ(total, 7);
  ASSERT_EQ(p.transparent.size(), 3u);
  // The fourth column of the model matrix holds the translation, so this gives the depth of a
  // batch's first instance.
  auto zOf = [&](const render::MeshBatch& b) { return p.instances[b.firstInstance].model[3].z; };
  // The depths are 8, 4 and 1. Both quads share mesh and material, but the cube lies between them,
  // so merging the quads would break the blending order; hence three batches.
  EXPECT_FLOAT_EQ(zOf(p.transparent[0]), farGlass->transform()->position().z);
  EXPECT_FLOAT_EQ(zOf(p.transparent[1]), midGlass->transform()->position().z);
  EXPECT_FLOAT_EQ(zOf(p.transparent[2]), nearGlass->transform()->position().z);
  EXPECT_EQ(p.instances[p.opaque[0].firstInstance].color.a, 1.0f);
}

TEST_F(RendererTest, WithoutABackendNothingIsCollected) {
  renderer->SetBackend(nullptr);
  MakeCamera();
  MakeMesh("Cube", {0, 0, 0});
  Step();
  // The scene holds a camera and a mesh, so the zero counts below come from the missing backend
  // and not from an empty world.
  EXPECT_EQ(renderer->stats().renderers, 0);
  EXPECT_EQ(renderer->stats().cpuMilliseconds, 0.0);
  EXPECT_EQ(renderer->CaptureScreen(), nullptr);
  Log::Clear();
  EXPECT_FALSE(renderer->SaveScreenshot((dataDir / "x.png").string()));
  EXPECT_TRUE(Log::Contains("no graphics backend", LogLevel::Error));
}

TEST_F(RendererTest, TargetCamerasDrawFirstThenScreenCamerasByDepth) {
  Camera* screenLate = MakeCamera();
  screenLate->depth = 2;
  Camera* screenEarly = MakeCamera();
  screenEarly->depth = -1;
  Camera* preview = MakeCamera();
  // The highest depth would put this camera last if depth alone decided. Its target texture moves
  // it to the front, so that its picture is finished before the screen cameras draw.
  preview->depth = 10;
  preview->targetTexture = std::make_shared<RenderTexture>(128, 128);
  Step();
  ASSERT_EQ(backend->passes.size(), 3u);
  EXPECT_EQ(backend->passes[0].pass.target, preview->targetTexture.get());
  // Elements 2 and 3 of the viewport are its width and height.
  EXPECT_EQ(backend->passes[0].pass.viewport[2], 128);
  EXPECT_EQ(backend->passes[1].pass.target, nullptr);
  EXPECT_EQ(backend->passes[1].pass.viewport[2], 800);
  EXPECT_EQ(renderer->stats().cameras, 3);
}

TEST_F(RendererTest, SceneSettingsSetFogAmbientAndSky) {
  // Without an explicit mode the fields decide: start and end give linear fog, density gives
  // exponential. Contradictory or unknown values switch fog off and log an error, while leaving
  // fog out altogether is no error.
  struct Case {
    const char* json;
    render::FogMode mode;
    bool logsError;
  } cases[] = {
      {R"({"fog": {"color": "#808080", "start": 5, "end": 50}, "ambient": "#404060", "sky": "#102040"})",
       render::FogMode::Linear, false},
      {R"({"fog": {"density": 0.05}})", render::FogMode::Exponential, false},
      {R"({"fog": {"density": 0.05, "mode": "exp2"}})", render::FogMode::ExponentialSquared, false},
      {R"({"fog": {"start": 50, "end": 5}})", render::FogMode::Off, true},
      {R"({"fog": {"mode": "thick"}})", render::FogMode::Off, true},
      {R"({"fog": "grey"})", render::FogMode::Off, true},
      {R"({"note": "no fog here"})", render::FogMode::Off, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Log::Clear();
    // Settings replace the earlier ones, so a case that ends with fog off also shows that the fog
    // of the case before it did not linger.
    renderer->ApplySceneSettings(Json::parse(c.json));
    EXPECT_EQ(renderer->environment().fogMode, c.mode);
    EXPECT_EQ(!Log::Errors().empty(), c.logsError);
  }
  // One bad value costs only itself.
  Log::Clear();
  renderer->ApplySceneSettings(Json::parse(R"({"ambient": "blue", "sky": "#ff0000", "fog": {"color": "#00ff00"}})"));
  // Colours must be written as hex; a colour name such as this one is reported, and the values
  // beside it still apply.
  EXPECT_TRUE(Log::Contains("ambient", LogLevel::Error));
  EXPECT_EQ(renderer->environment().skyTop, Color(1, 0, 0, 1));
  EXPECT_EQ(renderer->environment().skyHorizon, Color(0, 1, 0, 1));  // follows the fog colour
}

TEST_F(RendererTest, LoadingASceneAppliesItsSettings) {
  // Loading alone must apply the settings, as the fog is checked before any frame has run.
  ASSERT_TRUE(SceneManager::LoadScene("RenderDemo"));
  EXPECT_EQ(renderer->environment().fogMode, render::FogMode::Linear);
  EXPECT_FLOAT_EQ(renderer->environment().fogEnd, 75.0f);
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
  ASSERT_TRUE(Camera::main());
  Step();
  const RenderStats& s = renderer->stats();
  EXPECT_GT(s.visible, 50);
  EXPECT_LT(s.drawCalls, 40);  // a hundred-odd parts, a handful of batches
  EXPECT_GT(s.shadows, 3);
  EXPECT_GT(s.lineVertices, 0);
  EXPECT_GT(s.cpuMilliseconds, 0.0);  // the frame's own cost is reported with it
}

TEST_F(RendererTest, LightComesFromTheBrightestLight) {
  auto* dim = GameObject::Create("Dim")->AddComponent<Light>();
  dim->intensity = 0.2f;
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->intensity = 2.0f;
  sun->color = Color(1, 0.5f, 0.25f, 1);
  // Turning 90 degrees about x brings the forward axis from +Z to -Y, which is the direction
  // expected below.
  sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
  MakeCamera();
  Step();
  const auto& env = *OnlyPass().pass.environment;
  EXPECT_NEAR(env.lightDirection.y, -1.0f, 1e-4f);
  // Intensity is multiplied into the colour but not into alpha: (1, 0.5, 0.25) * 2 = (2, 1, 0.5).
  // The dim light adds nothing.
  EXPECT_EQ(env.lightColor, Color(2, 1, 0.5f, 1));
}

TEST_F(RendererTest, TwoDListsDrawBySortOrderAndTheQueueEmptiesNextFrame) {
  MakeCamera();
  render::DrawList2D top, bottom, middle;
  top.sortOrder = 10;
  middle.sortOrder = 0;
  bottom.sortOrder = -5;
  top.AddRect({0, 0, 10, 10}, Color::White());
  auto& frame = engine->Service<render::Frame2D>();
  // Submits from within the frame, as the game's own systems would have to, because the queue is
  // emptied when the next frame comes. It holds plain pointers, so the lists must live through
  // every Step.
  struct Submitter : EngineSystem {
    std::vector<const render::DrawList2D*> lists;
    void LateStep() override {
      for (auto* l : lists) Engine::Current().Service<render::Frame2D>().Submit(l);
    }
  };
  auto& submitter = engine->SetService(std::make_unique<Submitter>());
  // Handed over in the order 10, 0, -5, the reverse of the expected drawing order, so the result
  // cannot come from submission order.
  submitter.lists = {&top, &middle, &bottom};
  Step();
  ASSERT_EQ(backend->lists.size(), 3u);
  EXPECT_EQ(backend->lists[0], &bottom);
  EXPECT_EQ(backend->lists[1], &middle);
  EXPECT_EQ(backend->lists[2], &top);
  EXPECT_EQ(frame.lists().size(), 3u);  // still readable after the frame
  submitter.lists.clear();
  Step();
  EXPECT_TRUE(frame.lists().empty());
  EXPECT_TRUE(backend->lists.empty());
}

// A figure of three parts culled as one, the way the zombies carry it.
struct Figure {
  GameObject* root;
  // Plain pointers: a part still under root is gone once root is destroyed.
  std::vector<MeshRenderer*> parts;
};
// Stands a figure with its feet at the given point; the parts are placed relative to the root.
Figure MakeFigure(const Vector3& feet) {
  Figure f{GameObject::Create("Figure"), {}};
  f.root->transform()->SetPosition(feet);
  auto* group = f.root->AddComponent<LodGroup>();
  group->center = {0, 0.9f, 0};
  // The sphere must enclose all parts, or one could vanish while still in view. The top of the
  // head at 2.1 is 1.2 above the centre at 0.9, and the cube's farthest corner is about 1.19 away,
  // so 1.4 covers both.
  group->radius = 1.4f;
  const std::pair<const char*, Vector3> parts[] = {
      {"Capsule", {0, 0.9f, 0}}, {"Sphere", {0, 1.6f, 0}}, {"Cube", {0.4f, 1, 0}}};
  for (const auto& [mesh, at] : parts) {
    auto* part = GameObject::Create(mesh);
    part->transform()->SetParent(f.root->transform(), false);
    part->transform()->SetLocalPosition(at);
    auto* r = part->AddComponent<MeshRenderer>();
    EXPECT_TRUE(r->SetMesh(mesh));
    f.parts.push_back(r);
  }
  return f;
}

TEST_F(RendererTest, AFigureIsCulledWholeAndItsPartsGetCoarserWithDistance) {
  MakeCamera({0, 0.9f, 0});
  renderer->ApplySceneSettings(Json::parse(R"({"fog": {"start": 100, "end": 200}})"));
  // The sum over the finest level of the three shapes, used as the vertex count for a figure seen
  // up close.
  long long fullDetail = 0;
  for (const char* mesh : {"Capsule", "Sphere", "Cube"})
    fullDetail += static_cast<long long>(Mesh::Primitive(mesh)->vertices.size());
  // In the row just out of view, the view is 3.85 m wide to the side at 5 m. The figure's centre
  // at x = 5 is about 0.9 m outside the edge plane, within the radius of 1.4, so the group stays.
  // The parts are then tested one by one and all fail.
  struct Case {
    const char* where;
    Vector3 feet;
    // The first counts single parts, the second whole groups, so a figure dropped in one go shows
    // as 0 and 1.
    int visible, culled;
  } cases[] = {
      {"ahead", {0, 0, 5}, 3, 0},
      {"behind", {0, 0, -5}, 0, 1},
      {"far off to the side", {80, 0, 5}, 0, 1},
      {"just out of view, its sphere not: each part looked at", {5, 0, 5}, 0, 0},
      {"far ahead, coarse", {0, 0, 60}, 3, 0},
      {"farther, coarsest", {0, 0, 150}, 3, 0},
      {"in the fog past its end", {0, 0, 205}, 0, 1},
  };
  // One above the full count, so the nearest figure passes the check for fewer vertices and can
  // still be required to have exactly the full number.
  long long nearer = fullDetail + 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Figure f = MakeFigure(c.feet);
    Step();
    // In the fog row the sphere's nearest point is 205 - 1.4 = 203.6 m away, beyond the fog's end
    // at 200, so the figure could not be seen anyway.
    const RenderStats& s = renderer->stats();
    EXPECT_EQ(s.groupsCulled, c.culled);
    EXPECT_EQ(s.visible, c.visible);
    if (c.feet.x == 0 && c.visible == 3) {
      // Straight ahead: each step away sends fewer vertices; up close, every part in full.
      EXPECT_LT(s.vertices, nearer);
      if (c.feet.z < 10) {
        EXPECT_EQ(s.vertices, fullDetail);
      }
      nearer = s.vertices;
    }
    // Removes the figure so that the next case's statistics describe its own figure alone.
    Component::DestroyImmediate(f.root);
  }
}

TEST_F(RendererTest, APartTakenFromItsFigureIsDrawnOnItsOwnOnceTheFigureGoes) {
  MakeCamera({0, 0.9f, 0});
  Figure f = MakeFigure({0, 0, -5});  // behind the camera: culled whole
  Transform* head = f.parts[1]->transform();
  // True keeps the world position while detaching; the part leaves the hierarchy but not the
  // group's list.
  head->SetParent(nullptr, true);
  head->SetPosition({0, 0.9f, 5});  // now ahead, but still listed with its figure
  Step();
  // The group is tested at the root, behind the camera, and its verdict still covers the detached
  // part in front.
  EXPECT_EQ(renderer->stats().visible, 0);
  Component::DestroyImmediate(f.root);  // the group goes: nothing may look at it again
  Step();
  EXPECT_EQ(renderer->stats().groupsCulled, 0);
  // The detached part is no longer a child of the root, so it outlives it and is now tested by its
  // own bounds.
  EXPECT_EQ(renderer->stats().visible, 1);
}

}  // namespace
