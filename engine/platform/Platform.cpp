/*
 * Runs the game in an SDL window with an OpenGL ES 3 context and reports the machine it runs on.
 * RunWindowed() opens the window, then repeats a frame: drain SDL events into InputState, tick the
 * engine, present, and wait out the target frame time. Opening the window also hands a GLES
 * backend to the Renderer and fills the device profile with language, system and screen size. Two
 * sizes are kept throughout, window points for SDL's mouse events and drawable pixels for the
 * engine, and input is converted from one to the other. Closing undoes the opening in reverse,
 * with the backend going first while its context still exists.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A variable that is set but empty counts as unset, so DISPLAY="" does not pass for a display.
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Letters, the digit row and F1 to F12 map by offset, so KeyCode must keep each of these runs
// contiguous and in SDL's order: SDLK_d is 3 past SDLK_a and becomes KeyCode::A + 3. Keys without
// a case give None, which HandleEvent() drops.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // Android's back key
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

KeyCode MapButton(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    default: return KeyCode::None;
  }
}

void SetPausedState(Engine& engine, bool paused) {
  // One change of state can arrive as several events, such as focus lost followed by minimized;
  // only the first gets past this check.
  if (engine.app().paused == paused) return;
  // The key-up of a held key may go to another window once focus is gone, so held input is let go
  // here or it could stay down after the pause.
  if (paused) engine.Service<InputState>().ReleaseAll();
  Application::SetPaused(paused);
}

}  // namespace

// ---- Platform ----------------------------------------------------------------------------

bool Platform::HasDisplay() {
#ifdef __ANDROID__
  return true;
#else
  if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The offscreen driver needs no display server, so naming it is enough. The match is exact.
  return driver && std::string_view(driver) == "offscreen";
#endif
}

std::string Platform::LanguageName(std::string_view language, std::string_view country) {
  std::string lang(language), ctry(country);
  // tolower and toupper are undefined for negative values, hence the unsigned char parameter.
  // After this, "PT" and "pt" compare alike; the country only matters for Chinese, so "pt" with
  // "BR" is plain "Portuguese".
  std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
  std::transform(ctry.begin(), ctry.end(), ctry.begin(), [](unsigned char c) { return std::toupper(c); });
  if (lang == "zh") {
    // Traditional characters are used in Taiwan, Hong Kong and Macau, Simplified in the mainland
    // and Singapore; a script tag ("Hant", "Hans") may stand where the country would. Chinese
    // with neither is just "Chinese" (the game reads that as Simplified).
    if (ctry == "TW" || ctry == "HK" || ctry == "MO" || ctry == "HANT") return "ChineseTraditional";
    if (ctry == "CN" || ctry == "SG" || ctry == "HANS") return "ChineseSimplified";
    return "Chinese";
  }
  // Several codes may share a name: "iw" and "in" are the older codes for Hebrew and Indonesian,
  // and "sr", "hr" and "sh" all give "SerboCroatian". The lookup needs the whole code to match, so
  // a three-letter code ends as "Unknown".
  static const std::pair<const char*, const char*> kNames[] = {
      {"en", "English"},       {"ja", "Japanese"},  {"pt", "Portuguese"},    {"af", "Afrikaans"},
      {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},    {"bg", "Bulgarian"},
      {"ca", "Catalan"},       {"cs", "Czech"},     {"da", "Danish"},        {"nl", "Dutch"},
      {"et", "Estonian"},      {"fo", "Faroese"},   {"fi", "Finnish"},       {"fr", "French"},
      {"de", "German"},        {"el", "Greek"},     {"he", "Hebrew"},        {"iw", "Hebrew"},
      {"hu", "Hungarian"},     {"is", "Icelandic"}, {"id", "Indonesian"},    {"in", "Indonesian"},
      {"it", "Italian"},       {"ko", "Korean"},    {"lv", "Latvian"},       {"lt", "Lithuanian"},
      {"nb", "Norwegian"},     {"nn", "Norwegian"}, {"no", "Norwegian"},     {"pl", "Polish"},
      {"ro", "Romanian"},      {"ru", "Russian"},   {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
      {"sh", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},     {"es", "Spanish"},
      {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},       {"uk", "Ukrainian"},
      {"vi", "Vietnamese"},    {"hi", "Hindi"},     {"ms", "Malay"},         {"fa", "Persian"}};
  for (const auto& [code, name] : kNames)
    if (lang == code) return name;
  return "Unknown";
}

std::string Platform::SystemLanguage() {
  // The list can be null, and only its first entry, the user's top preference, is looked at. If
  // that one has no name here the result is English, even if a later entry could be named.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string name = "English";
  if (locales && locales[0].language)
    name = LanguageName(locales[0].language, locales[0].country ? locales[0].country : "");
  if (name == "Unknown") name = "English";  // nothing we could name: the game's default language
  // LanguageName() has copied what it needs by now, so the list and its strings can go.
  SDL_free(locales);
  return name;
}

// Builds "platform release machine", for example "Linux 6.1.0 x86_64" from the release
// "6.1.0-18-amd64". If uname() fails, the platform name stands alone.
std::string Platform::OperatingSystemDescription() {
  std::string s = SDL_GetPlatform();
  struct utsname u;
  if (uname(&u) == 0) {
    // The kernel's version numbers only: "6.1.0-18-amd64" has build tags after a "-" that the game
    // would read as a phone's API level.
    std::string release = u.release;
    size_t end = release.find_first_not_of("0123456789.");
    s += " ";
    s += release.substr(0, end == std::string::npos ? release.size() : end);
    s += " ";
    s += u.machine;
  }
  return s;
}

void Platform::FillDeviceProfile(Engine& engine, int screenWidth, int screenHeight) {
  DeviceProfile& d = engine.app().device;
  d.systemLanguage = SystemLanguage();
  d.operatingSystem = OperatingSystemDescription();
#ifdef __ANDROID__
  d.deviceModel = "Android";
#else
  d.deviceModel = "Desktop";
#endif
  // A size that is not positive leaves the profile's earlier screen size in place.
  if (screenWidth > 0 && screenHeight > 0) {
    d.screenWidth = screenWidth;
    d.screenHeight = screenHeight;
  }
  // Overrides go on after detection so that they win each time the profile is filled, including
  // when a window opens after OverrideDevice() was called.
  const auto& app = engine.app();
  if (!app.systemLanguageOverride.empty()) d.systemLanguage = app.systemLanguageOverride;
  if (!app.operatingSystemOverride.empty()) d.operatingSystem = app.operatingSystemOverride;
}

// Stores the overrides for later FillDeviceProfile() calls and also writes them into the current
// profile. An empty string drops the stored override but leaves the current profile value alone
// until the profile is next filled.
void Platform::OverrideDevice(Engine& engine, const std::string& systemLanguage, const std::string& operatingSystem) {
  auto& app = engine.app();
  app.systemLanguageOverride = systemLanguage;
  app.operatingSystemOverride = operatingSystem;
  if (!systemLanguage.empty()) app.device.systemLanguage = systemLanguage;
  if (!operatingSystem.empty()) app.device.operatingSystem = operatingSystem;
}

// ---- Window ------------------------------------------------------------------------------

Window::Window(Engine& engine) : engine_(engine) { std::fill(std::begin(fingers_), std::end(fingers_), -1); }

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string* error) {
  // The caller builds the message before Close() runs, so SDL_GetError() is read before the
  // teardown can replace it. Close() copes with a half-opened window, which lets each failure
  // below use this one exit.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Close();
    return false;
  };
  // A window that is already open is kept as it is; the new options are not applied.
  if (isOpen()) return true;
  if (!Platform::HasDisplay())
    return fail("no display: set DISPLAY (or run under xvfb-run), or SDL_VIDEODRIVER=offscreen for no display at all");
  // The mouse and touch stay separate: the touch controls read fingers, the desktop reads the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android's back button then arrives as a key event, which MapKey() turns into Escape, instead
  // of leaving the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("SDL video would not start: ") + SDL_GetError());
  // Set only after SDL has started, so that Close() calls SDL_QuitSubSystem once for each
  // successful start.
  sdlStarted_ = true;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Sizes out of range are pulled in rather than refused: a width of 0 becomes 64 and 20000
  // becomes 16384.
  int w = std::clamp(options.width, 64, 16384), h = std::clamp(options.height, 64, 16384);
  SDL_Window* win =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win) return fail(std::string("cannot open a window: ") + SDL_GetError());
  // Stored at once, before the next step that can fail, so that Close() destroys the window if the
  // context or renderer cannot start. context_ is stored early for the same reason.
  window_ = win;
  fullscreen_ = options.fullscreen;
  // The window may have focus already, so the starting state is read from SDL instead of waiting
  // for a focus event.
  focused_ = (SDL_GetWindowFlags(win) & SDL_WINDOW_INPUT_FOCUS) != 0;
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) return fail(std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
  context_ = ctx;
  // The backend is created next and needs its context current on this thread.
  SDL_GL_MakeCurrent(win, ctx);

  std::string why;
  auto backend = render::CreateGles3Backend(&why);
  if (!backend) return fail("the GLES 3 renderer cannot start: " + why);
  Log::Write(LogLevel::Info,
             std::string("Renderer: ") + backend->name() + ", video driver " + SDL_GetCurrentVideoDriver());
  engine_.Service<Renderer>().SetBackend(std::move(backend));
  engine_.app().openUrlHandler = [](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Write(LogLevel::Warning, "Cannot open " + url + ": " + SDL_GetError());
  };
  // Must come before FillDeviceProfile(), which takes the drawable size measured here, and after
  // SetBackend(), so the renderer learns the size with its backend in place.
  RefreshSize();
  Platform::FillDeviceProfile(engine_, drawableW_, drawableH_);
  UpdateSwapInterval();
  return true;
}

// Runs after a failed Open(), at the end of RunWindowed() and again from the destructor. Each step
// checks its own state and clears it, so a second call finds nothing left to do.
void Window::Close() {
  // The backend's GL objects go while their context is still current.
  if (auto* r = engine_.FindService<Renderer>(); r && context_) r->SetBackend(nullptr);
  // The window_ check keeps a repeated Close() from clearing a handler that was installed after
  // the window had gone.
  if (engine_.app().openUrlHandler && window_) engine_.app().openUrlHandler = nullptr;
  if (captured_) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    captured_ = false;
    // The game is told that the capture ended, so its view of the cursor does not outlive the
    // window.
    if (auto* input = engine_.FindService<InputState>()) input->CursorCaptureEvent(false);
  }
  focused_ = captureRefused_ = false;
  // The context goes before the window it was made for, and SDL's video system goes after both.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  context_ = nullptr;
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlStarted_ = false;
}

// Needs an open window. On a HiDPI screen the two sizes differ, for example 1280x720 points with
// 2560x1440 pixels; HandleEvent() uses their ratio to scale the mouse. The renderer and the device
// profile get the pixels.
void Window::RefreshSize() {
  auto* win = static_cast<SDL_Window*>(window_);
  SDL_GetWindowSize(win, &windowW_, &windowH_);
  SDL_GL_GetDrawableSize(win, &drawableW_, &drawableH_);
  // Without a usable drawable size, one point is taken as one pixel.
  if (drawableW_ <= 0 || drawableH_ <= 0) {
    drawableW_ = windowW_;
    drawableH_ = windowH_;
  }
  engine_.Service<Renderer>().SetScreenSize(drawableW_, drawableH_);
  auto& device = engine_.app().device;
  device.screenWidth = drawableW_;
  device.screenHeight = drawableH_;
}

void Window::SetFullscreen(bool fullscreen) {
  if (!window_ || fullscreen == fullscreen_) return;
  if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Write(LogLevel::Warning, std::string("Fullscreen toggle failed: ") + SDL_GetError());
    return;
  }
  // Changed only once SDL has accepted the switch, so after a failure the next toggle asks for the
  // same mode again.
  fullscreen_ = fullscreen;
  RefreshSize();
}

void Window::UpdateSwapInterval() {
  int target = engine_.app().targetFrameRate;
  // Called every frame, so it returns early unless the target has changed. Without a context there
  // is nothing to set an interval on.
  if (!context_ || target == swapTarget_) return;
  swapTarget_ = target;
  // With a target rate we pace ourselves; otherwise let the display's refresh do it.
  if (target > 0)
    SDL_GL_SetSwapInterval(0);
  else if (SDL_GL_SetSwapInterval(-1) != 0)
    SDL_GL_SetSwapInterval(1);
}

void Window::SetFocused(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  UpdateCursorCapture();
}

// Brings the real capture state in line with what the game requests. It runs after each event pump
// and on focus changes, and does nothing while the two agree.
void Window::UpdateCursorCapture() {
  InputState& input = engine_.Service<InputState>();
  bool requested = input.cursorCaptureRequested();
  // Withdrawing the request clears an earlier refusal, so the next request gets a fresh try. This
  // has to happen before the flag is used below.
  if (!requested) captureRefused_ = false;
  bool want = window_ && focused_ && requested && !captureRefused_;
  if (want == captured_) return;
  auto* win = static_cast<SDL_Window*>(window_);
  if (want) {
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
      // Asking every frame would only repeat the warning; the game goes on with a free cursor.
      captureRefused_ = true;
      Log::Write(LogLevel::Warning, std::string("Cannot capture the cursor: ") + SDL_GetError());
      return;
    }
  } else {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    // SDL would leave the cursor wherever its hidden pointer drifted; put it back where it was.
    if (win && focused_) SDL_WarpMouseInWindow(win, cursorX_, cursorY_);
  }
  // Reached only when SDL did what was asked, so captured_ and the event sent to the game reflect
  // the real state.
  captured_ = want;
  input.CursorCaptureEvent(want);
}

// Gives each touch a small slot number that stays the same until the finger lifts. With fingers in
// slots 0 and 1, lifting the first frees slot 0 for the next touch while the other stays 1.
int Window::FingerSlot(long long id, bool allocate) {
  // Known ids are looked up before a free slot is claimed; otherwise a repeated down event could
  // give one finger two slots.
  for (int i = 0; i < kFingers; ++i)
    if (fingers_[i] == id) return i;
  if (!allocate) return -1;
  for (int i = 0; i < kFingers; ++i)
    if (fingers_[i] == -1) {
      fingers_[i] = id;
      return i;
    }
  return -1;  // more fingers than we track: ignore the extra ones
}

// Handles one SDL_Event and returns false only when the user wants to quit or close the window.
// Events without a case are ignored.
bool Window::HandleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  InputState& input = engine_.Service<InputState>();
  // SDL's window points run top-down; the engine's pixels run bottom-up and may be denser (HiDPI).
  float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / windowW_ : 1.0f;
  float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / windowH_ : 1.0f;
  // The half aims at the middle of a window point. With an 800x600 window and a 1600x1200
  // drawable, point (0, 0) becomes pixel (1, 1199) and (799, 599) becomes (1599, 1).
  auto toPixels = [&](int x, int y) {
    return Vector2((static_cast<float>(x) + 0.5f) * sx,
                   static_cast<float>(drawableH_) - (static_cast<float>(y) + 0.5f) * sy);
  };
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_APP_WILLENTERBACKGROUND: SetPausedState(engine_, true); break;
    case SDL_APP_DIDENTERFOREGROUND: SetPausedState(engine_, false); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetFocused(false);  // the cursor goes back to the desktop
          SetPausedState(engine_, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetFocused(true);
          SetPausedState(engine_, false);
          break;
        case SDL_WINDOWEVENT_RESTORED: SetPausedState(engine_, false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
        case SDL_WINDOWEVENT_CLOSE: return false;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      SDL_Keycode k = e.key.keysym.sym;
      // Repeats are left out, or holding F11 would flip the window back and forth.
      if (down && !e.key.repeat &&
          (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
        SetFullscreen(!fullscreen_);
        break;  // the toggle is the window's; the game does not see it
      }
      if (down && e.key.repeat) break;  // held keys stay down; repeats are for text input
      KeyCode key = MapKey(k);
      if (key != KeyCode::None) input.KeyEvent(key, down);
      break;
    }
    case SDL_TEXTINPUT: input.TextInput(e.text.text); break;
    case SDL_MOUSEMOTION:
      // Mouse events that SDL makes from touches are dropped, since the same touch already comes
      // in as a finger event.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (captured_) {
        // The hidden pointer's position means nothing; the position stays where it was captured.
        input.MouseMotion(Vector2(static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy));
        break;
      }
      cursorX_ = e.motion.x;
      cursorY_ = e.motion.y;
      input.MouseMove(toPixels(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // cursorX_ and cursorY_ must keep the spot from before the capture, because
      // UpdateCursorCapture() moves the pointer back there on release.
      if (!captured_) {
        cursorX_ = e.button.x;
        cursorY_ = e.button.y;
        input.MouseMove(toPixels(e.button.x, e.button.y));
      }
      KeyCode key = MapButton(e.button.button);
      if (key != KeyCode::None) input.KeyEvent(key, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      // With a flipped (natural) wheel SDL reports the opposite sign, so it is turned back.
      // preciseY keeps the fractions that smooth wheels and touchpads send.
      input.MouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a down event may claim a slot, so moves and lifts of an untracked finger come back as
      // -1 and are dropped.
      int slot = FingerSlot(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      // Finger coordinates are 0..1 of the window, top-down.
      Vector2 p(e.tfinger.x * static_cast<float>(drawableW_), (1.0f - e.tfinger.y) * static_cast<float>(drawableH_));
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      input.FingerEvent(slot, p, phase);
      // Freed after the Ended event has gone out, since that event still needs the slot number.
      if (e.type == SDL_FINGERUP) fingers_[slot] = -1;
      break;
    }
    default: break;
  }
  return true;
}

// Empties the whole queue even after a quit event, then returns false if one was seen.
bool Window::PumpEvents() {
  bool keepGoing = true;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!HandleEvent(&e)) keepGoing = false;
  if (!keepGoing) std::fill(std::begin(fingers_), std::end(fingers_), -1);
  UpdateCursorCapture();  // what the last frame asked for
  return keepGoing;
}

void Window::Present() {
  if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

// ---- main loop ---------------------------------------------------------------------------

int RunWindowed(Engine& engine, const WindowOptions& options, std::function<void()> perFrame) {
  // Returns 0 after a normal run, 3 if the window cannot open and 4 if the screenshot cannot be
  // saved.
  Window window(engine);
  std::string error;
  if (!window.Open(options, &error)) {
    Log::Write(LogLevel::Error, "Cannot open the game window: " + error);
    return 3;
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int exitCode = 0;
  // A negative time turns the screenshot off even when a file is named.
  bool wantShot = !options.screenshotFile.empty() && options.screenshotAfterSeconds >= 0.0f;
  while (true) {
    auto frameStart = Clock::now();
    // Checked before the tick, so a quit event ends the loop without running another frame.
    if (!window.PumpEvents() || engine.app().quitRequested) break;
    window.UpdateSwapInterval();
    // A fixed step is passed to the engine whatever the real time was. Otherwise dt runs from one
    // frame start to the next and so includes the pacing wait; on the first frame it is close to
    // zero.
    float dt = options.fixedDeltaTime > 0.0f ? options.fixedDeltaTime
                                             : std::chrono::duration<float>(frameStart - last).count();
    last = frameStart;
    engine.Tick(dt);
    if (perFrame) perFrame();
    double elapsed = engine.time().unscaledTime;
    if (wantShot && elapsed >= options.screenshotAfterSeconds) {
      // Taken before Present(), because a buffer swap leaves the contents of the back buffer
      // undefined.
      if (!engine.Service<Renderer>().SaveScreenshot(options.screenshotFile)) exitCode = 4;
      break;
    }
    window.Present();
    // A negative limit means run on; a limit of 0 stops after the first frame.
    if (options.maxSeconds >= 0.0f && elapsed >= options.maxSeconds) break;
    // Tick() or perFrame may have asked to quit; leaving here skips the pacing wait.
    if (engine.app().quitRequested) break;

    // Pace to the target rate: sleep most of the remainder, then yield to the deadline.
    int target = engine.app().targetFrameRate;
    if (target > 0) {
      // The deadline counts from this frame's start, so a late frame is not made up for by
      // shortening the next ones.
      auto deadline =
          frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
      auto now = Clock::now();
      // Sleeping can overrun, so the last millisecond is left to the yield loop. At 60 frames a
      // second with 5 ms of work, about 11.7 ms remain: it sleeps 10.7 and yields for the rest.
      // With 2 ms or less left it only yields, and past the deadline it does neither.
      if (deadline - now > std::chrono::milliseconds(2))
        std::this_thread::sleep_for(deadline - now - std::chrono::milliseconds(1));
      while (Clock::now() < deadline) std::this_thread::yield();
    }
  }
  window.Close();
  return exitCode;
}

}  // namespace engine
