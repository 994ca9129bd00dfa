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
#include "support/ShotTool.h"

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
  std::string scene = "RenderDemo";
  testing_support::ShotOptions shot;
  shot.out = "/tmp/render-demo.png";
  shot.seconds = 1.5f;
  const bool parsed = shot.Parse("render_demo", argc, argv, [&](const std::string& a, const std::string& v) {
    if (a != "--scene") return false;
    scene = v;
    return true;
  });
  if (!parsed) return 2;
  if (!testing_support::HasDisplayOrSayWhy("render_demo")) return testing_support::kSkipped;
  RegisterImageResources();
  RegisterRenderComponents();
  ComponentRegistry::Instance().Register<DemoHud>("DemoHud");
  EngineConfig config;
  config.contentRoots = {OUTBREAK_TEST_CONTENT_DIR};
  config.dataDir = std::filesystem::temp_directory_path() / "outbreak-render-demo";
  config.headless = false;
  Engine engine(config);
  Application::SetTargetFrameRate(0);
  if (!SceneManager::LoadScene(scene)) {
    std::fprintf(stderr, "render_demo: no scene %s\n", scene.c_str());
    return 1;
  }
  if (Camera::main()) shot.PlaceCamera(Camera::main()->transform());
  GameObject::Create("Hud")->AddComponent<DemoHud>();
  int code = RunWindowed(engine, shot.Window());
  const RenderStats& s = engine.Service<Renderer>().stats();
  std::printf("render_demo: %s -> %s (code %d): %d renderers, %d visible, %d draw calls, %d particles, %d shadows\n",
              scene.c_str(), shot.out.c_str(), code, s.renderers, s.visible, s.drawCalls, s.particles, s.shadows);
  return code == 0 && Log::Errors().empty() ? 0 : 1;
}
