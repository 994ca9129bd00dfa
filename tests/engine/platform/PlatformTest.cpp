/*
 * Checks how the engine meets its host: locale names, display detection, windows with real GL
 * drawing, SDL events turned into engine input, cursor capture, and the windowed main loop.
 * Environment variables are the main lever, since SDL picks its video driver from them, so a
 * driver must be chosen before a window opens. WindowTest owns that window on top of the engine
 * fixture. The drawing tests build a scene, call Step to run one frame, then capture the result
 * and sample single pixels. The input tests feed hand-made SDL events to the window and read
 * InputState after a Step.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Texture.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // A null value means the variable is unset for the scope, not set to empty. The old value is
  // copied into a string at once, because the pointer from getenv may be overwritten by the setenv
  // or unsetenv that follows.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Locals are destroyed in reverse order, so nested scopes on the same variable unwind correctly:
  // an inner one puts back what the outer one had set.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  // Empty when the variable was not set at all, which is different from being set to an empty
  // string. The destructor needs that difference to choose between setenv and unsetenv.
  std::optional<std::string> old_;
};

TEST(PlatformLanguage, MapsLocalesToTheGamesLanguageNames) {
  // The second field takes a script tag such as Hans or Hant as well as a country, and case must
  // not matter ("EN", "hk"). Chinese is the language whose answer depends on it here: with nothing
  // given it stays plain "Chinese", while CN and SG give simplified and TW, HK and MO traditional.
  struct Case {
    const char* language;
    const char* country;
    const char* name;
  } cases[] = {
      {"en", "US", "English"},
      {"EN", "", "English"},
      {"zh", "CN", "ChineseSimplified"},
      {"zh", "", "Chinese"},
      {"zh", "Hans", "ChineseSimplified"},
      {"zh", "Hant", "ChineseTraditional"},
      {"zh", "SG", "ChineseSimplified"},
      {"zh", "TW", "ChineseTraditional"},
      {"zh", "hk", "ChineseTraditional"},
      {"zh", "MO", "ChineseTraditional"},
      {"ja", "JP", "Japanese"},
      {"pt", "BR", "Portuguese"},
      {"pt", "PT", "Portuguese"},
      {"de", "AT", "German"},
      {"nb", "NO", "Norwegian"},
      {"xx", "", "Unknown"},
      {"", "", "Unknown"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Platform::LanguageName(c.language, c.country), c.name) << c.language << "_" << c.country;
  EXPECT_FALSE(Platform::SystemLanguage().empty());
  // LanguageName may answer "Unknown", but the system language must be a known name on whatever
  // machine runs the test, including one with no useful locale.
  EXPECT_NE(Platform::SystemLanguage(), "Unknown");
  std::string os = Platform::OperatingSystemDescription();
  EXPECT_NE(os.find(SDL_GetPlatform()), std::string::npos) << os;
}

TEST(PlatformDisplay, FollowsTheEnvironment) {
  // Both stay unset for the whole test, so each block below changes just one thing: no driver, a
  // named driver, or an X display.
  ScopedEnv noX("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr);
  {
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    EXPECT_FALSE(Platform::HasDisplay());
  }
  {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    EXPECT_TRUE(Platform::HasDisplay());
  }
  {
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    // Overrides the outer noX for this block only; its destructor unsets DISPLAY again before noX
    // restores the real value.
    ScopedEnv x("DISPLAY", ":99");
    EXPECT_TRUE(Platform::HasDisplay());
  }
}

// Fixture for tests that need a window. It does not open one itself: a test first sets
// SDL_VIDEODRIVER, then calls OPEN_OR_SKIP, and TearDown closes whatever was opened.
class WindowTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The static initialiser runs the two registrations once per process, however many tests use
    // the fixture, and before the base SetUp.
    static bool registered = [] {
      RegisterImageResources();
      RegisterRenderComponents();
      return true;
    }();
    (void)registered;
    EngineTest::SetUp();
  }
  void TearDown() override {
    // The window was built on a reference to the engine, so it has to go before the base class
    // tears the fixture down.
    window.reset();
    EngineTest::TearDown();
  }
  std::vector<std::filesystem::path> ContentRoots() override { return {OUTBREAK_TEST_CONTENT_DIR}; }

  /// Opens a small offscreen window, or skips the test when this machine cannot.
  bool OpenOffscreen(int w = 320, int h = 240) {
    window = std::make_unique<Window>(*engine);
    WindowOptions o;
    o.width = w;
    o.height = h;
    std::string error;
    if (!window->Open(o, &error)) {
      window.reset();
      skipReason = "no offscreen GLES 3 window here (" + error + ")";
      return false;
    }
    return true;
  }
  std::unique_ptr<Window> window;
  std::string skipReason;
};

// A macro rather than a function because GTEST_SKIP returns from the function it stands in, which
// has to be the test body itself. The do-while makes it a single statement.
#define OPEN_OR_SKIP(...)                                        \
  do {                                                           \
    if (!OpenOffscreen(__VA_ARGS__)) GTEST_SKIP() << skipReason; \
  } while (0)

// The mesh name doubles as the object's name. Every part gets a material of its own, so setting
// its colour or shading leaves the other parts alone.
GameObject* Part(const char* mesh, Vector3 at, Vector3 scale, Color color, Shading shading = Shading::Lit) {
  auto* go = GameObject::Create(mesh);
  go->transform()->SetPosition(at);
  go->transform()->SetLocalScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  r->material = std::make_shared<Material>();
  r->material->color = color;
  r->material->shading = shading;
  return go;
}

// Takes y counted from the bottom, as WorldToScreenPoint results are used here, and turns it into
// an image row counted from the top. In a 240 pixel high shot, y 235 becomes row 4, close to the
// upper edge.
Color PixelAt(const Texture2D& shot, int x, int yFromBottom) {
  return shot.GetPixel(x, shot.height() - 1 - yFromBottom);
}

// Draws a frame of a small scene through the real GL backend and checks what came out.
TEST_F(WindowTest, OffscreenFrameShowsSkyLitMeshesShadowsParticlesAndTheTwoDPass) {
  SCOPED_TRACE("SDL_VIDEODRIVER=offscreen");
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  OPEN_OR_SKIP(320, 240);
  auto& renderer = engine->Service<Renderer>();
  ASSERT_NE(renderer.backend(), nullptr);
  EXPECT_EQ(Screen::width(), window->drawableWidth());
  EXPECT_EQ(window->drawableWidth(), 320);

  // Sky and horizon share one colour, so the sky sample does not depend on its height: #2040c0 is
  // about 0.13 red and 0.75 blue. Fog starts at 30, well beyond the objects a few units from the
  // camera.
  renderer.ApplySceneSettings(Json::parse(R"({"sky": "#2040c0", "skyHorizon": "#2040c0", "ambient": "#303030",
      "fog": {"color": "#808080", "start": 30, "end": 60}})"));
  auto* cam = GameObject::Create("Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 2, -6});
  cam->transform()->SetEulerAngles({12, 0, 0});
  cam->AddComponent<Camera>();
  auto* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>()->color = Color(1, 1, 1, 1);

  Part("Plane", {0, 0, 0}, {2, 1, 2}, Color(0.8f, 0.8f, 0.8f));
  GameObject* cube = Part("Cube", {-1.2f, 0.5f, 0}, {1, 1, 1}, Color(0.9f, 0.1f, 0.1f));
  GameObject* floater = Part("Sphere", {1.5f, 0.6f, 0}, {0.5f, 0.5f, 0.5f}, Color(0.1f, 0.1f, 0.9f));
  floater->AddComponent<BlobShadow>()->radius = 0.6f;
  auto* fx = GameObject::Create("Sparks");
  fx->transform()->SetPosition({0, 1.5f, 0});
  // Kept inactive until the preset is applied, so the particle system first becomes active with
  // its settings already in place.
  fx->SetActive(false);
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->ApplyPreset("Explosion");
  fx->SetActive(true);

  // A textured quad in the bottom-left corner: green texture tinted by half.
  auto tex = std::make_shared<Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, Color(0, 1, 0, 1));
  tex->Apply();
  render::DrawList2D hud;
  // The tint is white, so the texture's green should arrive at full strength. The rectangle spans
  // x 10 to 50 and y 10 to 40, and the sample at (30, 25) is its centre.
  hud.AddRect({10, 10, 40, 30}, Color(1, 1, 1, 1), tex.get());
  // Leaves x 60 to 70 and y 10 to 20 visible. The sample at (65, 15) is inside; (80, 25) lies in
  // the rectangle but outside the clip.
  hud.PushClip({60, 10, 10, 10});
  hud.AddRect({60, 10, 40, 30}, Color(1, 1, 0, 1));  // clipped to 10 x 10
  hud.PopClip();
  // Hands the list to the 2D frame during each step. It holds a plain pointer to a local of the
  // test, so that list must stay alive through every Step.
  struct Hud : EngineSystem {
    render::DrawList2D* list = nullptr;
    void LateStep() override { Engine::Current().Service<render::Frame2D>().Submit(list); }
  };
  engine->SetService(std::make_unique<Hud>()).list = &hud;

  Step();
  // Captured before Present, because the contents of the back buffer are not defined after a swap.
  auto shot = renderer.CaptureScreen();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 320);
  ASSERT_EQ(shot->height(), 240);
  window->Present();

  Color sky = PixelAt(*shot, 160, 235);
  EXPECT_GT(sky.b, 0.6f);
  EXPECT_LT(sky.r, 0.25f);
  // Half a unit towards the camera from the cube's centre is the middle of its front face.
  Vector3 cubeScreen = Camera::main()->WorldToScreenPoint(cube->transform()->position() + Vector3(0, 0, -0.5f));
  Color lit = PixelAt(*shot, static_cast<int>(cubeScreen.x), static_cast<int>(cubeScreen.y));
  EXPECT_GT(lit.r, 0.3f);
  // Compares channels instead of exact values: lighting changes the brightness, but the cube's 0.9
  // to 0.1 colour should keep red clearly ahead.
  EXPECT_GT(lit.r, lit.g * 2.5f);
  EXPECT_GT(lit.r, lit.b * 2.5f);

  Color quad = PixelAt(*shot, 30, 25);
  EXPECT_NEAR(quad.r, 0.0f, 0.02f);
  EXPECT_NEAR(quad.g, 1.0f, 0.02f);
  Color clippedIn = PixelAt(*shot, 65, 15), clippedOut = PixelAt(*shot, 80, 25);
  EXPECT_GT(clippedIn.r, 0.95f);
  EXPECT_GT(clippedIn.g, 0.95f);
  // The scene shows through here, so its colour is not fixed; the check only rules out the yellow
  // of the clipped rectangle.
  EXPECT_FALSE(clippedOut.r > 0.95f && clippedOut.g > 0.95f && clippedOut.b < 0.05f);

  // Under the floating sphere the ground is darker than beside it.
  Vector3 under = Camera::main()->WorldToScreenPoint({1.5f, 0, -0.35f});
  Vector3 beside = Camera::main()->WorldToScreenPoint({1.5f, 0, -1.6f});
  Color shade = PixelAt(*shot, static_cast<int>(under.x), static_cast<int>(under.y));
  Color ground = PixelAt(*shot, static_cast<int>(beside.x), static_cast<int>(beside.y));
  EXPECT_LT(shade.r + shade.g + shade.b, (ground.r + ground.g + ground.b) * 0.9f);

  EXPECT_GT(renderer.stats().particles, 0);
  EXPECT_EQ(renderer.stats().lists2D, 1);
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(WindowTest, RenderTexturesShowUpInTheTwoDPassTheRightWayUp) {
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  OPEN_OR_SKIP(200, 200);
  // A preview camera sees a red upper half and a blue lower half.
  auto* cam = GameObject::Create("Preview");
  cam->transform()->SetPosition({0, 0, -5});
  auto* preview = cam->AddComponent<Camera>();
  preview->clearFlags = render::CameraClearFlags::SolidColor;
  preview->backgroundColor = Color(0, 0, 0, 1);
  preview->targetTexture = std::make_shared<RenderTexture>(64, 64);
  // The two quads meet at y = 0, level with the camera, so the boundary falls in the middle of the
  // image. Unlit shading keeps the colours pure, and a vertical flip anywhere on the way would
  // swap the red and blue samples.
  Part("Quad", {0, 2, 0}, {10, 4, 1}, Color(1, 0, 0), Shading::Unlit);
  Part("Quad", {0, -2, 0}, {10, 4, 1}, Color(0, 0, 1), Shading::Unlit);
  render::DrawList2D list;
  list.AddRect({0, 0, 200, 200}, Color::White(), preview->targetTexture.get());
  struct Show : EngineSystem {
    render::DrawList2D* list = nullptr;
    void LateStep() override { Engine::Current().Service<render::Frame2D>().Submit(list); }
  };
  engine->SetService(std::make_unique<Show>()).list = &list;
  Step();
  auto shot = engine->Service<Renderer>().CaptureScreen();
  ASSERT_TRUE(shot);
  Color top = PixelAt(*shot, 100, 180), bottom = PixelAt(*shot, 100, 20);
  EXPECT_GT(top.r, 0.9f);
  EXPECT_LT(top.b, 0.1f);
  EXPECT_GT(bottom.b, 0.9f);
  EXPECT_LT(bottom.r, 0.1f);
}

// What a camera drew into its target, read back from the target itself: depth sorts inside it, a
// clear with no alpha stays see-through (a model stage shown over UI art relies on it), and a camera
// with its own light is lit by that light while the screen camera keeps the scene's.
TEST_F(WindowTest, ARenderTargetReadsBackWithDepthClearAlphaAndTheCamerasOwnLight) {
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  OPEN_OR_SKIP(160, 120);
  auto& renderer = engine->Service<Renderer>();
  // With black ambient, a face that no light reaches reads as black, which lets the dark checks
  // below use a tight limit.
  renderer.ApplySceneSettings(Json::parse(R"({"ambient": "#000000", "ambientGround": "#000000"})"));
  // The scene's sun shines from behind the cubes: their faces towards the cameras stay dark.
  auto* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({0, 180, 0});
  sun->AddComponent<Light>()->intensity = 2.0f;

  auto* stage = GameObject::Create("Stage");
  // The stage stands 100 units along X from the origin, which keeps its cubes away from the screen
  // camera's view of the grey cube.
  stage->transform()->SetPosition({100, 0, 0});
  auto* key = GameObject::Create("Key");
  key->transform()->SetParent(stage->transform());
  key->transform()->SetEulerAngles({0, 0, 0});  // shines along +Z, onto the faces the camera sees
  Light* keyLight = key->AddComponent<Light>();
  keyLight->intensity = 1.0f;
  auto* camObject = GameObject::Create("StageCamera");
  camObject->transform()->SetParent(stage->transform());
  camObject->transform()->SetLocalPosition({0, 0, -4});
  auto* cam = camObject->AddComponent<Camera>();
  cam->clearFlags = render::CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 0, 0, 0);
  cam->fieldOfView = 40;
  // Ties this light to the stage camera. It shines along +Z, so if it also lit the main scene it
  // would brighten the grey cube's front face.
  cam->light = keyLight;
  auto target = std::make_shared<RenderTexture>(64, 48);
  cam->targetTexture = target;
  // A white cube in front of a larger red one further back, both left of centre; the right half is empty.
  Part("Cube", {99.4f, 0, -1}, {0.6f, 0.6f, 0.6f}, Color(1, 1, 1));
  Part("Cube", {99.4f, 0, 1}, {1.6f, 1.6f, 1.6f}, Color(1, 0, 0));

  // The screen camera looks at a grey cube in the scene, lit only by the sun from behind.
  auto* main = GameObject::Create("Camera");
  main->tag = "MainCamera";
  main->transform()->SetPosition({0, 0, -4});
  main->AddComponent<Camera>()->clearFlags = render::CameraClearFlags::SolidColor;
  Part("Cube", {0, 0, 0}, {1, 1, 1}, Color(0.8f, 0.8f, 0.8f));

  // A target no camera has drawn into gives null, not a blank image.
  EXPECT_EQ(renderer.CaptureTexture(*target), nullptr);  // nothing drawn into it yet
  Step();
  auto shot = renderer.CaptureTexture(*target);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 64);
  ASSERT_EQ(shot->height(), 48);
  // The white cube is centred at z -1 and 0.6 deep, so its front face is at -1.3. Both cubes are
  // strong in red, so green is what tells white from red.
  Vector3 front = cam->WorldToScreenPoint({99.4f, 0, -1.3f});
  Color near = PixelAt(*shot, static_cast<int>(front.x), static_cast<int>(front.y));
  EXPECT_GT(near.g, 0.5f) << "the white cube is in front of the red one";
  EXPECT_NEAR(near.a, 1.0f, 0.01f);
  // A point on the red cube's front face (1 - 0.8 = 0.2), high enough at y 0.7 to show above the
  // white cube, whose top is at 0.3.
  Vector3 behind = cam->WorldToScreenPoint({99.4f, 0.7f, 0.2f});
  Color far = PixelAt(*shot, static_cast<int>(behind.x), static_cast<int>(behind.y));
  EXPECT_GT(far.r, 0.4f);
  EXPECT_LT(far.g, 0.1f);
  // The red cube ends at x 100.2, barely past the camera's axis at 100, so column 60 of 64 holds
  // nothing but the clear colour.
  Color empty = PixelAt(*shot, 60, 24);
  EXPECT_NEAR(empty.a, 0.0f, 0.01f) << "the clear leaves the target see-through";

  auto screen = renderer.CaptureScreen();
  ASSERT_TRUE(screen);
  // The centre of the 160 x 120 screen, which falls on the grey cube's unlit face.
  Color sceneCube = PixelAt(*screen, 80, 60);
  EXPECT_LT(sceneCube.r, 0.1f) << "the stage's key light must not light the scene";
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

// SDL_Event is a union, so it is zeroed whole; fields a test does not set then read as 0 instead
// of stack leftovers.
SDL_Event MakeEvent(Uint32 type) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = type;
  return e;
}

TEST_F(WindowTest, EventsBecomeEngineInputInBottomLeftPixels) {
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  OPEN_OR_SKIP(320, 240);
  auto& input = engine->Service<InputState>();

  SDL_Event move = MakeEvent(SDL_MOUSEMOTION);
  move.motion.x = 10;
  move.motion.y = 20;
  EXPECT_TRUE(window->HandleEvent(&move));
  SDL_Event down = MakeEvent(SDL_MOUSEBUTTONDOWN);
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 10;
  down.button.y = 20;
  window->HandleEvent(&down);
  SDL_Event back = MakeEvent(SDL_KEYDOWN);
  back.key.keysym.sym = SDLK_AC_BACK;
  window->HandleEvent(&back);
  SDL_Event finger = MakeEvent(SDL_FINGERDOWN);
  finger.tfinger.fingerId = 123456789;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  window->HandleEvent(&finger);
  Step();
  // SDL counts pixels down from the top. The engine position is the pixel's centre counted from
  // the bottom, so (10, 20) becomes (10.5, 219.5).
  EXPECT_NEAR(input.mousePosition().x, 10.5f, 1e-4f);
  EXPECT_NEAR(input.mousePosition().y, 240 - 20.5f, 1e-4f);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Mouse0));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].fingerId, 0);  // small ids, as game code expects
  // SDL gives finger positions as fractions of the window from the top left: 0.25 x 320 = 80, and
  // (1 - 0.75) x 240 = 60.
  EXPECT_NEAR(input.touches()[0].position.x, 80.0f, 1e-3f);
  EXPECT_NEAR(input.touches()[0].position.y, 60.0f, 1e-3f);

  // Losing focus pauses and lets go of everything held; coming back resumes.
  SDL_Event blur = MakeEvent(SDL_WINDOWEVENT);
  blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  window->HandleEvent(&blur);
  // The pause takes effect inside HandleEvent, while the released keys are checked after the next
  // Step.
  EXPECT_TRUE(Application::isPaused());
  Step();
  EXPECT_FALSE(input.GetKey(KeyCode::Mouse0));
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
  SDL_Event focus = MakeEvent(SDL_WINDOWEVENT);
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  window->HandleEvent(&focus);
  EXPECT_FALSE(Application::isPaused());

  // F11 toggles fullscreen and is not passed on as a key.
  SDL_Event f11 = MakeEvent(SDL_KEYDOWN);
  f11.key.keysym.sym = SDLK_F11;
  window->HandleEvent(&f11);
  Step();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::F11));
  SDL_Event quit = MakeEvent(SDL_QUIT);
  // False is the signal to stop; the mouse motion above returned true.
  EXPECT_FALSE(window->HandleEvent(&quit));
}

void SendWindowEvent(Window& window, Uint8 event) {
  SDL_Event e = MakeEvent(SDL_WINDOWEVENT);
  e.window.event = event;
  window.HandleEvent(&e);
}

TEST_F(WindowTest, CapturedCursorStandsStillReportsMotionAndFollowsFocus) {
  // Needs a real X server (xvfb-run): the offscreen driver has no relative mouse mode.
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  OPEN_OR_SKIP(320, 240);
  auto& input = engine->Service<InputState>();
  SDL_Event move = MakeEvent(SDL_MOUSEMOTION);
  // Gives the cursor a known place before capture, so there is a position to hold.
  move.motion.x = 100;
  move.motion.y = 40;
  window->HandleEvent(&move);
  SendWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
  input.RequestCursorCapture(true);
  // The request only records a wish in InputState; this call makes the window try to act on it.
  window->UpdateCursorCapture();
  if (!window->cursorCaptured()) GTEST_SKIP() << "this X server has no relative mouse mode";
  Step();
  EXPECT_TRUE(input.cursorCaptured());
  Vector2 held = input.mousePosition();

  // Motion far past the window edge all arrives; the position stays put, for clicks too.
  for (int i = 0; i < 3; ++i) {
    SDL_Event rel = MakeEvent(SDL_MOUSEMOTION);
    // In relative mode the xrel and yrel fields carry the motion. The absolute x is pinned at the
    // window's last column and must be ignored.
    rel.motion.x = 319;
    rel.motion.y = 0;
    rel.motion.xrel = 400;
    rel.motion.yrel = -5;
    window->HandleEvent(&rel);
  }
  SDL_Event down = MakeEvent(SDL_MOUSEBUTTONDOWN);
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 5;
  down.button.y = 5;
  window->HandleEvent(&down);
  Step();
  // Three events of 400 add up to 1200, and three of -5 to -15, which flips to +15 because SDL's y
  // points down.
  EXPECT_EQ(input.mouseDelta(), Vector2(1200, 15));  // y up, as positions
  EXPECT_EQ(input.mousePosition(), held);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Mouse0));

  // Focus loss frees it; coming back takes it again only while it is still asked for.
  SendWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(window->cursorCaptured());
  Step();
  EXPECT_FALSE(input.cursorCaptured());
  // Losing focus ends the capture but not the request, which is why the next focus gain can take
  // the cursor again.
  EXPECT_TRUE(input.cursorCaptureRequested());
  SendWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(window->cursorCaptured());
  SendWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  // Withdrawn while the window has no focus, so the focus gain that follows must leave the cursor
  // free.
  input.RequestCursorCapture(false);
  SendWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(window->cursorCaptured());
  Step();
  EXPECT_FALSE(input.cursorCaptured());
  // Asks SDL itself, so the engine's flags cannot pass while the real mouse is still held.
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
}

// Matches on part of the message text, so rewording that warning means changing this too. It
// counts since the last Log::Clear.
int CaptureWarnings() {
  int n = 0;
  for (const auto& e : Log::Entries())
    if (e.level == LogLevel::Warning && e.message.find("capture the cursor") != std::string::npos) ++n;
  return n;
}

TEST_F(WindowTest, CaptureTheDriverCannotGiveIsOneWarningAndAFreeCursor) {
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  OPEN_OR_SKIP(320, 240);
  auto& input = engine->Service<InputState>();
  SendWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
  Log::Clear();
  input.RequestCursorCapture(true);
  // The request stays on for three frames, yet the failure may be logged only once, not once a
  // frame.
  for (int i = 0; i < 3; ++i) {
    window->PumpEvents();
    Step();
  }
  EXPECT_FALSE(window->cursorCaptured());
  EXPECT_FALSE(input.cursorCaptured());
  EXPECT_EQ(CaptureWarnings(), 1);
  // A fresh request tries again.
  input.RequestCursorCapture(false);
  // The window has to see the request dropped before it is made again; without this pump the two
  // calls would look like one unbroken request. The log is not cleared, so the total becomes 2.
  window->PumpEvents();
  input.RequestCursorCapture(true);
  window->PumpEvents();
  EXPECT_EQ(CaptureWarnings(), 2);
}

TEST_F(WindowTest, RunWindowedWritesTheScreenshotAndStops) {
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  auto file = dataDir / "shot.png";
  WindowOptions o;
  o.width = 160;
  o.height = 90;
  o.screenshotFile = file.string();
  o.screenshotAfterSeconds = 0.1f;
  o.fixedDeltaTime = 0.05f;
  int frames = 0;
  // RunWindowed opens its own window, so the fixture's stays null and OPEN_OR_SKIP is not used.
  // Code 3 means no window could be opened.
  int code = RunWindowed(*engine, o, [&] { ++frames; });
  if (code == 3) GTEST_SKIP() << "no offscreen GLES 3 window here: " << Log::Errors().front();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(frames, 2);  // 0.05 s per frame, stop once 0.1 s have passed
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto decoded = Texture2D::Decode(bytes, file.string());
  // Decoding the file shows that a complete image was written, not merely that a file exists.
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 160);
  EXPECT_EQ(decoded->height(), 90);
}

TEST_F(WindowTest, NoDisplayIsAClearErrorNotACrash) {
  // With all three unset SDL has neither a display nor a named driver, the same state in which
  // HasDisplay is false.
  ScopedEnv noX("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  Log::Clear();
  EXPECT_EQ(RunWindowed(*engine, WindowOptions{}), 3);
  EXPECT_TRUE(Log::Contains("no display", LogLevel::Error));
  // The run must give up before a GL backend is attached to the renderer.
  EXPECT_EQ(engine->Service<Renderer>().backend(), nullptr);
}

}  // namespace
