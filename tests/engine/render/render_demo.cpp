// Renders a scene in a real window (X, or SDL's offscreen driver with no display at all) and saves
// a screenshot: how we look at what a player would see.
//   render_demo [--scene RenderDemo] [--out /tmp/render-demo.png] [--seconds 1.5] [--size 1280x720]
//               [--camera x,y,z,pitch,yaw]   (moves the main camera, to look at a detail)
// Exit code 77 means "no display here" (CTest counts it as skipped).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialize.h"
#include "engine/image/Texture.h"
#include "engine/platform/Platform.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

// A crosshair and a health bar through the 2D pass, as the battle HUD would draw them.
class DemoHud : public Component {
 public:
  void LateUpdate() override {
    list_.Clear();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float cx = w * 0.5f, cy = h * 0.5f;
    Color white(1, 1, 1, 0.85f);
    list_.AddRect({cx - 12, cy - 1, 8, 2}, white);
    list_.AddRect({cx + 4, cy - 1, 8, 2}, white);
    list_.AddRect({cx - 1, cy - 12, 2, 8}, white);
    list_.AddRect({cx - 1, cy + 4, 2, 8}, white);
    list_.AddRect({24, 24, 260, 22}, Color(0, 0, 0, 0.45f));
    list_.PushClip({24, 24, 260 * 0.72f, 22});
    list_.AddRect({27, 27, 254, 16}, Color(0.75f, 0.12f, 0.1f, 0.95f));
    list_.PopClip();
    Engine::Current().Service<render::Frame2D>().Submit(&list_);
  }

 private:
  render::DrawList2D list_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string scene = "RenderDemo", out = "/tmp/render-demo.png";
  float seconds = 1.5f;
  int width = 1280, height = 720;
  bool moveCamera = false;
  float cx = 0, cy = 0, cz = 0, pitch = 0, yaw = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--scene")
      scene = v;
    else if (a == "--out")
      out = v;
    else if (a == "--seconds")
      seconds = std::strtof(v.c_str(), nullptr);
    else if (a == "--camera" && std::sscanf(v.c_str(), "%f,%f,%f,%f,%f", &cx, &cy, &cz, &pitch, &yaw) == 5)
      moveCamera = true;
    else if (a == "--size" && std::sscanf(v.c_str(), "%dx%d", &width, &height) == 2) {
    } else {
      std::fprintf(stderr, "render_demo: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (!Platform::HasDisplay()) {
    std::printf("render_demo: no display (set DISPLAY or SDL_VIDEODRIVER=offscreen); skipped\n");
    return 77;
  }
  RegisterImageResources();
  RegisterRenderComponents();
  ComponentRegistry::Instance().Register<DemoHud>("DemoHud");
  EngineConfig config;
  config.contentRoots = {OUTBREAK_TEST_CONTENT_DIR};
  config.dataDir = std::filesystem::temp_directory_path() / "outbreak-render-demo";
  config.headless = false;
  Engine engine(config);
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.screenshotFile = out;
  options.screenshotAfterSeconds = seconds;
  options.fixedDeltaTime = 1.0f / 30.0f;  // the same picture on every machine
  Application::SetTargetFrameRate(0);
  if (!SceneManager::LoadScene(scene)) {
    std::fprintf(stderr, "render_demo: no scene %s\n", scene.c_str());
    return 1;
  }
  if (moveCamera && Camera::main())
    Camera::main()->transform()->SetPositionAndRotation({cx, cy, cz}, Quat::Euler(pitch, yaw, 0));
  GameObject::Create("Hud")->AddComponent<DemoHud>();
  int code = RunWindowed(engine, options);
  const RenderStats& s = engine.Service<Renderer>().stats();
  std::printf("render_demo: %s -> %s (code %d): %d renderers, %d visible, %d draw calls, %d particles, %d shadows\n",
              scene.c_str(), out.c_str(), code, s.renderers, s.visible, s.drawCalls, s.particles, s.shadows);
  return code == 0 && Log::Errors().empty() ? 0 : 1;
}
