/*
 * Checks how a camera maps between world, viewport and screen space, how the main camera is
 * picked, how camera data is read from JSON templates, and how a shake offsets the view. The tests
 * build cameras through the fixture, which tags them as main cameras and fixes the screen at 800 x
 * 600, so expected pixel values are worked out from that size. Tests that depend on time advance
 * the engine with Step or the driver and then look at the camera again.
 */
#include "RenderTestSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class CameraTest : public render_test::RenderTest {};

// The tolerance is absolute and applies per component, so callers loosen or tighten eps to suit
// the size of the values.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ViewportPointsAreLeftHandedWithDepthInMetres) {
  Camera* cam = MakeCamera({0, 0, -10});
  // The camera stands at z = -10, so the origin is 10 m ahead, and z carries that distance rather
  // than a normalised depth.
  ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
  Vector3 right = cam->WorldToViewportPoint({1, 0, 0});
  Vector3 up = cam->WorldToViewportPoint({0, 1, 0});
  EXPECT_GT(right.x, 0.5f);  // +X is on the right
  EXPECT_NEAR(right.y, 0.5f, 1e-4f);
  EXPECT_GT(up.y, 0.5f);                                      // +Y is up
  EXPECT_LT(cam->WorldToViewportPoint({0, 0, -20}).z, 0.0f);  // behind the camera
  // The screen is 800 x 600 (set by the fixture); the top of the view frustum at 10 m.
  float top = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
  // With a vertical field of view of 60 degrees, top is 10 * tan(30) = 5.77 m. It lands on y =
  // 600, so screen y grows upwards from the bottom edge.
  ExpectNear(cam->WorldToScreenPoint({0, top, 0}), {400, 600, 10});
  EXPECT_NEAR(cam->aspect(), 800.0f / 600.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripForATurnedCamera) {
  Camera* cam = MakeCamera({3, 2, -4}, {20, 35, 5});
  cam->fieldOfView = 50;
  const Vector3 points[] = {{0, 0, 0}, {5, 1, 2}, {-2, 3, 6}, {3.5f, 2, 0}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
    Vector3 s = cam->WorldToScreenPoint(p);
    ASSERT_GT(s.z, 0.0f);
    // The way back needs s.z: x and y alone fix a ray, and the depth picks the point on it.
    ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
    // The ray through the screen point passes through the world point.
    render::Ray ray = cam->ScreenPointToRay(s);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // With a unit direction, the dot product is the distance along the ray to the point nearest p.
    // That point equals p only if the ray really passes through it.
    Vector3 along = ray.GetPoint(glm::dot(p - ray.origin, ray.direction));
    ExpectNear(along, p, 2e-3f);
  }
  render::Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(centre.direction, cam->transform()->forward(), 1e-4f);
  // Rays start on the near plane, not at the camera's own position.
  ExpectNear(centre.origin, cam->transform()->position() + cam->transform()->forward() * cam->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, RectAndTargetTextureSetTheViewport) {
  Camera* cam = MakeCamera();
  // The rect is x, y, width and height as fractions of the target: half of 800 gives a left edge
  // at 400 and a width of 400, so the view's centre falls at 400 + 200 = 600.
  cam->rect = {0.5f, 0, 0.5f, 1};
  Vector4 px = cam->pixelRect();
  EXPECT_EQ(px, Vector4(400, 0, 400, 600));
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {600, 300, 10});
  cam->rect = {0, 0, 1, 1};
  // From here the size comes from the texture and no longer from the screen: 256 / 128 gives an
  // aspect of 2.
  cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
  EXPECT_EQ(cam->targetWidth(), 256);
  EXPECT_NEAR(cam->aspect(), 2.0f, 1e-5f);
  // Texture sizes are clamped, so 100000 comes out as 4096 and -5 as 1.
  auto huge = std::make_shared<RenderTexture>(100000, -5);
  EXPECT_EQ(huge->width(), 4096);
  EXPECT_EQ(huge->height(), 1);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = MakeCamera();
  // The fixture tags its cameras as main. Taking the tag off the oldest one shows that being
  // enabled first is not enough.
  other->gameObject()->tag = "Untagged";
  Camera* first = MakeCamera();
  Camera* second = MakeCamera();
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), second);  // re-enabled cameras join at the back
  // Deactivating the object drops its camera just as disabling the component does.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  engine->world().DestroyImmediate(first->gameObject());
  // One camera is destroyed, one is inactive and the remaining one is untagged, so no candidate is
  // left.
  EXPECT_EQ(Camera::main(), nullptr);
  other->depth = 5;
  second->gameObject()->SetActive(true);
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], second);  // depth 0 before depth 5
}

TEST_F(CameraTest, BadDataIsRejectedWithTheField) {
  struct Case {
    const char* fields;
    const char* fragment;
  } cases[] = {
      {R"("clearFlags": "Sky")", "clearFlags"},
      {R"("fieldOfView": 0)", "fieldOfView"},
      {R"("nearClipPlane": 5, "farClipPlane": 1)", "farClipPlane"},
      {R"("rect": [0, 0, 0, 1])", "rect"},
      {R"("cullingMask": 99999999999)", "cullingMask"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    Log::Clear();
    Template t;
    // The fields are spliced in after the type, so a case must be a valid fragment of a JSON
    // object.
    t.root = Json::parse(std::string(R"({"name": "Cam", "components": [{"type": "Camera", )") + c.fields + "}]}");
    EXPECT_EQ(Instantiate(t), nullptr);
    EXPECT_TRUE(Log::Contains(c.fragment, LogLevel::Error));
  }
  Template ok;
  ok.root = Json::parse(R"({"name": "Cam", "components": [{"type": "Camera", "cullingMask": -1,
      "clearFlags": "SolidColor", "backgroundColor": "#102030"}]})");
  GameObject* go = Instantiate(ok);
  ASSERT_TRUE(go);
  // -1 is accepted as shorthand for all 32 layer bits, while the 99999999999 above does not fit in
  // 32 bits and is refused.
  EXPECT_EQ(go->GetComponent<Camera>()->cullingMask, 0xffffffffu);
  EXPECT_EQ(go->GetComponent<Camera>()->clearFlags, render::CameraClearFlags::SolidColor);
}

TEST_F(CameraTest, ShakeMovesTheViewNotTheTransformAndSettles) {
  Camera* cam = MakeCamera({0, 1, 0});
  auto* shake = cam->gameObject()->AddComponent<CameraShake>();
  shake->Shake(0.3f, 0.5f);
  float biggest = 0;
  for (int i = 0; i < 20; ++i) {
    Step();
    biggest = std::max(biggest, glm::length(cam->renderOffset));
    // The strength caps the length of the offset; the extra 1% leaves room for rounding.
    EXPECT_LE(glm::length(cam->renderOffset), 0.3f * 1.01f);
  }
  EXPECT_GT(biggest, 0.05f);
  ExpectNear(cam->transform()->position(), {0, 1, 0}, 1e-6f);
  driver->RunFor(0.5f);
  EXPECT_FALSE(shake->isShaking());
  EXPECT_EQ(cam->renderOffset, Vector3(0));
  // A weak shake does not cut a strong one short.
  shake->Shake(1.0f, 1.0f);
  shake->Shake(0.01f, 0.05f);
  // Had the 0.05 s shake replaced the 1 s one, the shaking would be over by now.
  driver->RunFor(0.5f);
  EXPECT_TRUE(shake->isShaking());
}

}  // namespace
