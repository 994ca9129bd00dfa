/*
 * Checks particle systems, trails, line ribbons and blob shadows, partly through component state
 * and partly through the geometry that reaches the recording backend. Particle tests configure a
 * system on an inactive object and then activate it, because activation starts playback with the
 * values set by then. Ribbon and shadow tests need a camera, since their output is read from the
 * one pass drawn in the latest frame.
 */
#include "RenderTestSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Effects.h"

using namespace engine;

namespace {

class EffectsTest : public render_test::RenderTest {
 protected:
  // Returns a system on an inactive object, so the caller can still change fields and must
  // activate the object to start it. An empty preset name leaves the component's defaults in
  // place.
  ParticleSystem* MakeParticles(const std::string& preset, Vector3 at = {0, 1, 0}) {
    auto* go = GameObject::Create("Fx");
    go->transform()->SetPosition(at);
    go->SetActive(false);  // set up before Awake plays it
    auto* ps = go->AddComponent<ParticleSystem>();
    if (!preset.empty()) {
      EXPECT_TRUE(ps->ApplyPreset(preset));
    }
    return ps;
  }
};

TEST_F(EffectsTest, PresetBurstsPlayOutAndStop) {
  for (const auto& name : ParticleSystem::PresetNames()) {
    SCOPED_TRACE(name);
    ParticleSystem* ps = MakeParticles(name);
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // The burst is emitted during activation itself, before a single frame has run.
    EXPECT_EQ(ps->particleCount(), ps->burst);
    Step();
    EXPECT_GT(ps->particleCount(), 0);
    // A particle born at the very end of the duration can still live for lifetime.y, so both are
    // added; the 0.1 s covers the rounding to whole frames.
    driver->RunFor(ps->lifetime.y + ps->duration + 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
  }
}

TEST_F(EffectsTest, LoopingRateKeepsEmittingWithinTheCap) {
  ParticleSystem* ps = MakeParticles("");
  ps->loop = true;
  // Within one second 600 particles would be due, and none dies before 5 s, so the count reaches
  // the cap of 50 and has to stay there.
  ps->rate = 600;
  ps->lifetime = {5, 5};
  ps->maxParticles = 50;
  ps->gameObject()->SetActive(true);
  driver->RunFor(1.0f);
  EXPECT_EQ(ps->particleCount(), 50);
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 50);  // live ones fade out on their own
  // Passing true also removes the live particles, where the plain Stop just ended emission.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, ParticlesFlyWithinTheSpreadAndFallWithGravity) {
  ParticleSystem* ps = MakeParticles("");
  ps->burst = 200;
  // Set along with the burst so that the cap cannot cut it short.
  ps->maxParticles = 200;
  ps->spread = 10;
  // Equal lower and upper limits take the randomness out of speed, and of lifetime below, leaving
  // direction as the part that varies.
  ps->speed = {5, 5};
  ps->lifetime = {2, 2};
  ps->gravity = 1;
  ps->transform()->SetEulerAngles({0, 90, 0});  // forward is +X
  ps->gameObject()->SetActive(true);
  Step(6);
  for (int i = 0; i < ps->particleCount(); ++i) {
    const auto& p = ps->particles()[i];
    // Height is dropped so that gravity does not disturb the angle. What remains is the sideways
    // deviation from +X, checked against the 10 degree spread plus 2 degrees of slack.
    Vector3 flat = Vec3::Normalized(Vector3(p.position.x, 0, p.position.z));
    EXPECT_GT(flat.x, std::cos(12 * Mathf::Deg2Rad));
    // The steepest launch climbs at 5 * sin(10) = 0.87 m/s, so a strictly smaller value after six
    // frames needs gravity even for that one.
    EXPECT_LT(p.velocity.y, 5 * std::sin(10 * Mathf::Deg2Rad));  // gravity has pulled every one down a bit
  }
}

TEST_F(EffectsTest, BadParticleDataNamesTheField) {
  struct Case {
    const char* fields;
    const char* fragment;
  } cases[] = {
      {R"("preset": "Confetti")", "Confetti"},  {R"("lifetime": [2, 1])", "lifetime"}, {R"("spread": 270)", "spread"},
      {R"("maxParticles": 0)", "maxParticles"}, {R"("burst": -3)", "burst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    Log::Clear();
    Template t;
    t.root =
        Json::parse(std::string(R"({"name": "Fx", "components": [{"type": "ParticleSystem", )") + c.fields + "}]}");
    // One bad field makes the whole template fail; the object is not created with a default in its
    // place.
    EXPECT_EQ(Instantiate(t), nullptr);
    EXPECT_TRUE(Log::Contains(c.fragment, LogLevel::Error));
  }
  Template ok;
  ok.root =
      Json::parse(R"({"name": "Fx", "components": [{"type": "ParticleSystem", "preset": "Sparks", "burst": 5}]})");
  GameObject* go = Instantiate(ok);
  ASSERT_TRUE(go);
  auto* ps = go->GetComponent<ParticleSystem>();
  // The preset fills in the fields first and explicit values go on top, so the template keeps the
  // preset's blending while burst becomes 5.
  EXPECT_TRUE(ps->additive);          // from the preset
  EXPECT_EQ(ps->particleCount(), 5);  // the override, played on awake
}

TEST_F(EffectsTest, TrailPointsAgeOutAndRibbonsFaceTheCamera) {
  MakeCamera({0, 5, -10}, {20, 0, 0});
  auto* go = GameObject::Create("Bullet");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.25f;
  for (int i = 0; i < 10; ++i) {
    // The object moves before the frame runs, so each frame finds it half a metre further on and
    // adds a point.
    go->transform()->SetPosition({i * 0.5f, 1, 0});
    Step();
  }
  int n = trail->pointCount();
  EXPECT_EQ(n, 10);  // 10 frames are younger than 0.25 s
  driver->RunFor(0.15f);
  EXPECT_LT(trail->pointCount(), n);  // the oldest have gone, the head stays
  EXPECT_GT(trail->pointCount(), 0);
  n = trail->pointCount();
  // Index 0 is the oldest point, and ages fall strictly towards the head.
  for (int i = 1; i < n; ++i) EXPECT_LT(trail->pointAge(i), trail->pointAge(i - 1));
  EXPECT_GT(OnlyPass().lines.size(), 0u);
  trail->emitting = false;
  // With emission off no new head is added, and 0.3 s outlasts the trail time of 0.25 s, so the
  // ribbon disappears completely.
  driver->RunFor(0.3f);
  EXPECT_EQ(trail->pointCount(), 0);
  EXPECT_TRUE(OnlyPass().lines.empty());
}

TEST_F(EffectsTest, LineRibbonHasTwoTrianglesPerSegmentAndFadesAlongIt) {
  MakeCamera();
  auto* line = GameObject::Create("Laser")->AddComponent<LineRenderer>();
  line->positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 0}};
  line->startWidth = 0.2f;
  line->endWidth = 0.0f;
  line->startColor = Color(1, 0, 0, 1);
  line->endColor = Color(1, 0, 0, 0);
  Step();
  const auto& lines = OnlyPass().lines;
  // Four points make three segments, each drawn as two triangles without shared vertices: 3 * 6 =
  // 18.
  ASSERT_EQ(lines.size(), 3u * 6u);
  // The first segment starts 0.2 m wide, straight across the line as the camera sees it.
  EXPECT_NEAR(glm::length(lines[0].position - lines[5].position), 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(lines[0].color.a, 1.0f);
  // Index 18 - 5 = 13 is the second of the last segment's six vertices.
  EXPECT_NEAR(lines[lines.size() - 5].color.a, 0.0f, 1e-5f);  // the last point's left edge
}

TEST_F(EffectsTest, BlobShadowsFadeWithHeightAndFollowTheGroundProbe) {
  MakeCamera({0, 5, -10}, {25, 0, 0});
  auto* low = GameObject::Create("Low")->AddComponent<BlobShadow>();
  auto* high = GameObject::Create("High")->AddComponent<BlobShadow>();
  auto* gone = GameObject::Create("Gone")->AddComponent<BlobShadow>();
  high->transform()->SetPosition({1, 1.5f, 0});
  gone->transform()->SetPosition({2, 10, 0});
  Step();
  const auto& shadows = OnlyPass().shadows;
  // The object at 10 m is too high to cast a shadow, which leaves two.
  ASSERT_EQ(shadows.size(), 2u);
  // The order of the shadows is not relied on. The low object stands at x = 0 and the high one at
  // x = 1, so position tells them apart.
  const auto& a = shadows[0].position.x == 0 ? shadows[0] : shadows[1];
  const auto& b = shadows[0].position.x == 0 ? shadows[1] : shadows[0];
  EXPECT_FLOAT_EQ(a.opacity, low->opacity);
  EXPECT_LT(b.opacity, a.opacity);
  EXPECT_GT(b.radius, a.radius);
  EXPECT_FLOAT_EQ(b.position.y, 0.0f);
  // A raised floor from the game's physics.
  renderer->groundProbe = [](const Vector3&, float, float& y) {
    y = 1.5f;
    return true;
  };
  Step();
  ASSERT_EQ(OnlyPass().shadows.size(), 1u);  // high sits on it now; low is under the floor
  EXPECT_FLOAT_EQ(OnlyPass().shadows[0].position.y, 1.5f);
}

}  // namespace
