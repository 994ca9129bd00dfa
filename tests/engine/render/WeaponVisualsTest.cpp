// What a gunfight leans on in the renderer: ribbons that stay sane when seen end-on, the held
// weapon in its own lists drawn over the world, glows batched apart, and particle systems that
// burst afresh each time they are enabled.
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/render/Effects.h"

using namespace engine;

namespace {

// Keeps the view model lists too, which the shared recorder leaves out.
class ViewModelRecorder : public render_test::RecordingBackend {
 public:
  void DrawPass(const render::CameraPass& p) override {
    viewModelOpaque.assign(p.viewModelOpaque.begin(), p.viewModelOpaque.end());
    viewModelTransparent.assign(p.viewModelTransparent.begin(), p.viewModelTransparent.end());
    RecordingBackend::DrawPass(p);
  }
  std::vector<render::MeshBatch> viewModelOpaque, viewModelTransparent;
};

class WeaponVisualsTest : public render_test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    auto b = std::make_unique<ViewModelRecorder>();
    recorder = b.get();
    backend = b.get();
    renderer->SetBackend(std::move(b));
  }
  ViewModelRecorder* recorder = nullptr;
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(WeaponVisualsTest, RibbonsSeenEndOnOrWithRepeatedPointsDrawNoDegenerateStrip) {
  // The camera sits at (0, 0, -10) looking along +Z; every ribbon is 0.2 m wide.
  struct Case {
    const char* what;
    std::vector<Vector3> points;
    size_t segments;  ///< quads drawn
  } cases[] = {
      {"from the eye straight along the view", {{0, 0, -10}, {0, 0, 5}}, 0},
      {"ahead of the eye, straight along the view", {{0, 0, -9}, {0, 0, -8}, {0, 0, 30}}, 0},
      {"repeated points", {{-1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 1},
      {"only one point, repeated", {{2, 1, 0}, {2, 1, 0}}, 0},
      // The mean direction at the middle point runs at the eye, the segments do not.
      {"a bend whose middle points at the eye", {{1, 0, -1}, {0, 0, 0}, {1, 0, 1}}, 2},
      {"across the view", {{-2, 0, 0}, {0, 0.5f, 0}, {2, 0, 0}}, 2},
  };
  Camera* cam = MakeCamera({0, 0, -10});
  const Vector3 eye = cam->transform()->position();
  auto* line = GameObject::Create("Tracer")->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.2f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    line->positions = c.points;
    Step();
    const auto& verts = OnlyPass().lines;
    ASSERT_EQ(verts.size(), c.segments * 6);
    for (size_t q = 0; q < c.segments; ++q) {
      // Quad corners: start left, end left, end right, (start left, end right,) start right.
      const Vector3 al = verts[q * 6].position, bl = verts[q * 6 + 1].position;
      const Vector3 br = verts[q * 6 + 2].position, ar = verts[q * 6 + 5].position;
      for (const Vector3& v : {al, bl, br, ar}) EXPECT_TRUE(Finite(v));
      for (auto [l, r] : {std::pair{al, ar}, std::pair{bl, br}}) {
        EXPECT_NEAR(glm::distance(l, r), 0.2f, 1e-4f) << "as wide as asked, no wider";
        // Across the line of sight: the strip faces the camera instead of standing edge-on.
        const Vector3 mid = (l + r) * 0.5f;
        EXPECT_NEAR(glm::dot(Vec3::Normalized(r - l), Vec3::Normalized(eye - mid)), 0.0f, 1e-3f);
      }
      // Not twisted: both ends' sides point the same way.
      EXPECT_GT(glm::dot(ar - al, br - bl), 0.0f);
    }
  }
}

TEST_F(WeaponVisualsTest, ATrailFlyingAwayFromTheEyeIsNotAStripAcrossTheView) {
  MakeCamera({0, 1.6f, 0});
  auto* go = GameObject::Create("Bullet");
  go->transform()->SetPosition({0, 1.6f, 0});
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 1.0f;
  trail->minVertexDistance = 0.0f;
  for (int i = 0; i < 4; ++i) {
    Step();
    go->transform()->SetPosition({0, 1.6f, 3.0f * (i + 1)});
  }
  ASSERT_GE(trail->pointCount(), 3);
  EXPECT_TRUE(OnlyPass().lines.empty());
  // Off the line of sight it draws again.
  go->transform()->SetPosition({2, 1.6f, 15});
  Step();
  EXPECT_FALSE(OnlyPass().lines.empty());
  for (const auto& v : OnlyPass().lines) EXPECT_TRUE(Finite(v.position));
}

TEST_F(WeaponVisualsTest, ViewModelMeshesGetTheirOwnListsAndGlowsBatchApart) {
  MakeCamera({0, 0, -10});
  auto glow = std::make_shared<Material>();
  glow->additive = true;
  auto glass = std::make_shared<Material>();
  glass->transparent = true;
  MakeMesh("Cube", {0, 0, 0});                               // world, opaque
  MakeMesh("Quad", {0, 0, 2}, glass);                        // world, blended
  MakeMesh("Quad", {0, 0, 3}, glow);                         // world, glow
  MakeMesh("Cube", {0.1f, -0.1f, -9.4f})->viewModel = true;  // the gun
  MakeMesh("Sphere", {0.1f, -0.1f, -9.5f})->viewModel = true;
  MakeMesh("Quad", {0.1f, -0.1f, -9.3f}, glow)->viewModel = true;  // its flash
  Step();
  const auto& p = OnlyPass();
  auto count = [](const std::vector<render::MeshBatch>& list) {
    uint32_t n = 0;
    for (const auto& b : list) n += b.instanceCount;
    return n;
  };
  EXPECT_EQ(count(p.opaque), 1u);
  EXPECT_EQ(count(p.transparent), 2u);
  EXPECT_EQ(count(recorder->viewModelOpaque), 2u) << "the gun is not drawn with the world";
  ASSERT_EQ(count(recorder->viewModelTransparent), 1u);
  EXPECT_TRUE(recorder->viewModelTransparent[0].additive);
  ASSERT_EQ(p.transparent.size(), 2u) << "a glow never shares a batch with alpha-blended glass";
  EXPECT_NE(p.transparent[0].additive, p.transparent[1].additive);
  EXPECT_EQ(renderer->stats().visible, 6);
}

TEST_F(WeaponVisualsTest, AParticleSystemBurstsAfreshEachTimeItIsEnabled) {
  MakeCamera({0, 1, -5});
  auto* go = GameObject::Create("Impact");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ASSERT_TRUE(ps->ApplyPreset("Sparks"));
  ps->burst = 10;
  ps->maxParticles = 32;
  go->SetActive(true);
  EXPECT_EQ(ps->particleCount(), 10);
  Step(3);
  go->SetActive(false);  // back in a pool, live sparks and all
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  // Out again elsewhere, as a pool places it before enabling it.
  const Vector3 there(3, 1, 2);
  go->transform()->SetPosition(there);
  go->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  ASSERT_EQ(ps->particleCount(), 10);
  for (int i = 0; i < ps->particleCount(); ++i) EXPECT_EQ(ps->particles()[i].position, there);
  // Drawn this frame, before its own update has moved the bounds.
  EXPECT_LE(ps->boundsMin().x, there.x);
  EXPECT_GE(ps->boundsMax().x, there.x);
  Step();
  EXPECT_EQ(OnlyPass().billboards.size(), static_cast<size_t>(ps->particleCount()));
}

}  // namespace
