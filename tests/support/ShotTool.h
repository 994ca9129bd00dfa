#pragma once
// What the picture tools under tests/ share (render_demo, zombie_lineup): their command line, the
// skip without a display and a repeatable screenshot window.
//
//   tool --out FILE --seconds S --size WxH --camera x,y,z,pitch,yaw [the tool's own options]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"

namespace testing_support {

struct ShotOptions {
  std::string out;                             ///< the picture to write (PNG)
  float seconds = 1.0f;                        ///< game time before the picture is taken [s]
  int width = 1280, height = 720;              ///< [px]
  bool moveCamera = false;                     ///< --camera given
  engine::Vector3 cameraAt{0.0f};              ///< [m]
  float cameraPitch = 0.0f, cameraYaw = 0.0f;  ///< [deg]

  /// Reads the options in pairs; `own` is asked first for the tool's own names and answers
  /// whether it took the pair. False (with a message naming the option) on anything else.
  bool Parse(const char* tool, int argc, char** argv,
             const std::function<bool(const std::string& name, const std::string& value)>& own = {}) {
    for (int i = 1; i < argc; i += 2) {
      const std::string a = argv[i];
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: %s wants a value\n", tool, a.c_str());
        return false;
      }
      const std::string v = argv[i + 1];
      float x = 0, y = 0, z = 0;
      if (own && own(a, v)) continue;
      if (a == "--out") {
        out = v;
      } else if (a == "--seconds") {
        seconds = std::strtof(v.c_str(), nullptr);
      } else if (a == "--camera" &&
                 std::sscanf(v.c_str(), "%f,%f,%f,%f,%f", &x, &y, &z, &cameraPitch, &cameraYaw) == 5) {
        cameraAt = {x, y, z};
        moveCamera = true;
      } else if (!(a == "--size" && std::sscanf(v.c_str(), "%dx%d", &width, &height) == 2)) {
        std::fprintf(stderr, "%s: unknown option %s\n", tool, a.c_str());
        return false;
      }
    }
    return true;
  }

  /// Puts the camera where --camera said; nothing without it.
  void PlaceCamera(engine::Transform* camera) const {
    if (moveCamera && camera) camera->SetPositionAndRotation(cameraAt, engine::Quat::Euler(cameraPitch, cameraYaw, 0));
  }

  /// A window that takes the picture after `seconds`, every frame the same fixed step so the
  /// picture is the same on every machine.
  engine::WindowOptions Window() const {
    engine::WindowOptions w;
    w.width = width;
    w.height = height;
    w.screenshotFile = out;
    w.screenshotAfterSeconds = seconds;
    w.fixedDeltaTime = 1.0f / 30.0f;
    return w;
  }
};

/// The tools' exit code for "skipped" (CTest's SKIP_RETURN_CODE) when there is no display.
constexpr int kSkipped = 77;

inline bool HasDisplayOrSayWhy(const char* tool) {
  if (engine::Platform::HasDisplay()) return true;
  std::printf("%s: no display (set DISPLAY or SDL_VIDEODRIVER=offscreen); skipped\n", tool);
  return false;
}

}  // namespace testing_support
