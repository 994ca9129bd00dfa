#pragma once
// The desktop / phone front end on SDL2: a window with an OpenGL ES 3.0 context, the main loop
// with frame pacing, and the translation of SDL's events into engine input. The game's code never
// sees SDL; it reads Input, Screen and Application. Headless runs use engine::HeadlessDriver.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

struct WindowOptions {
  int width = 1280, height = 720;  ///< requested size [px]
  bool fullscreen = false;         ///< desktop-sized fullscreen; F11 or Alt+Enter toggles it
  bool resizable = true;
  std::string title = "Outbreak Front";
  /// When set, written as PNG once `screenshotAfterSeconds` of unscaled game time have passed;
  /// then the loop ends (CI screenshots).
  std::string screenshotFile;
  float screenshotAfterSeconds = -1.0f;  ///< < 0: no screenshot
  /// > 0: every frame advances the game by exactly this [s], whatever the wall clock says, so a
  /// screenshot run is repeatable. 0: real frame times.
  float fixedDeltaTime = 0.0f;
  float maxSeconds = -1.0f;  ///< ends the loop after this much unscaled game time; < 0: until quit
};

/// Facts about the machine, usable without a window.
class Platform {
 public:
  /// A display to open a window on: $DISPLAY or $WAYLAND_DISPLAY is set, or SDL's offscreen
  /// driver was asked for ($SDL_VIDEODRIVER=offscreen).
  static bool HasDisplay();
  /// The system language's name for a locale: zh with CN, SG or the script Hans gives
  /// "ChineseSimplified", with TW, HK, MO or Hant "ChineseTraditional", any other zh "Chinese";
  /// ja "Japanese", pt "Portuguese", otherwise the language's English name ("German", "English"),
  /// or "Unknown". `language` is ISO 639-1 ("zh"), `country` ISO 3166 ("TW"), a script tag
  /// ("Hant") or empty; case does not matter.
  static std::string LanguageName(std::string_view language, std::string_view country);
  /// The user's first preferred language as LanguageName gives it; "English" when unknown.
  static std::string SystemLanguage();
  /// "Linux 6.1.0 x86_64": SDL's platform name, the kernel's version numbers and the machine. A
  /// phone reports its own form ("Android OS 8.0.0 / API-26 ..."); a desktop has no API level.
  static std::string OperatingSystemDescription();
  /// Fills the engine's device profile (language, OS, screen size) from this machine, then applies
  /// the run's overrides. A size of 0 keeps the profile's size (headless).
  static void FillDeviceProfile(Engine& engine, int screenWidth, int screenHeight);
  /// Makes the device report `systemLanguage` and `operatingSystem` (each "" = the machine's own)
  /// from now on, also after a window fills the profile again.
  static void OverrideDevice(Engine& engine, const std::string& systemLanguage, const std::string& operatingSystem);
};

/// An SDL window with a GLES 3.0 context and the renderer's GL backend attached to it.
class Window {
 public:
  explicit Window(Engine& engine);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and its context and gives the renderer a GLES backend. False, with the
  /// reason in `error`, when there is no display or no GLES 3 context.
  bool Open(const WindowOptions& options, std::string* error = nullptr);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  /// Handles pending events (input, focus, resize). False once the user asked to quit.
  bool PumpEvents();
  /// Shows what was drawn (after Engine::Tick).
  void Present();
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  /// Applies Application::targetFrameRate: vsync off when a rate is set, on otherwise.
  void UpdateSwapInterval();

  /// Feeds one SDL event to the engine (an SDL_Event*; void* keeps SDL out of this header).
  /// False for a quit request.
  bool HandleEvent(const void* sdlEvent);
  /// Captures or frees the cursor as InputState asks, while the window has focus (PumpEvents
  /// calls it). While captured the engine's mouse position stands still and motion arrives as
  /// MouseMotion; freed, the cursor comes back where it was captured.
  void UpdateCursorCapture();
  bool cursorCaptured() const { return captured_; }

 private:
  void RefreshSize();
  void SetFocused(bool focused);
  int FingerSlot(long long sdlFingerId, bool allocate);

  Engine& engine_;
  void* window_ = nullptr;   ///< SDL_Window*
  void* context_ = nullptr;  ///< SDL_GLContext
  bool fullscreen_ = false;
  bool sdlStarted_ = false;
  int drawableW_ = 0, drawableH_ = 0, windowW_ = 0, windowH_ = 0;
  int swapTarget_ = -2;  ///< the frame rate the swap interval was last set for
  bool focused_ = false;
  bool captured_ = false;
  bool captureRefused_ = false;    ///< SDL said no; not asked again until the request is renewed
  int cursorX_ = 0, cursorY_ = 0;  ///< last cursor position from SDL, kept while captured [window points]
  static constexpr int kFingers = 10;
  long long fingers_[kFingers];  ///< SDL finger id per engine finger id; -1 free
};

/// Opens a window, runs the main loop until quit (or the screenshot / time limit), then closes it.
/// `perFrame` runs after each Engine::Tick. Returns 0, or 3 when no window or context could be
/// made, or 4 when the screenshot could not be written.
int RunWindowed(Engine& engine, const WindowOptions& options, std::function<void()> perFrame = {});

}  // namespace engine
