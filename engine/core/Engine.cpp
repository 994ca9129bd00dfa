/*
 * Runs the frame loop and holds the state behind the static Time, Application and Screen calls,
 * which all go through the one current Engine. Tick advances the clocks, then runs posted
 * callbacks, system and scene hooks, starts, fixed steps, updates, late updates, rendering and
 * destruction in that order. Other threads hand work in through Post, and it runs on the thread
 * that calls Tick. An Engine must exist before most of these calls; without one, Current throws.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

#include "engine/core/Assert.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
Engine* g_current = nullptr;
std::thread::id g_mainThread;  // the thread that made g_current
}  // namespace

const char* const kOffMainThread =
    "called off the main thread: hand the work to the main thread with Engine::Post (network completions "
    "arrive there already)";

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), routines_(time_), resources_(config_.contentRoots), scenes_(*this) {
  // Throwing here leaves g_current alone, since the destructor does not run for an object whose
  // constructor threw.
  if (g_current) throw std::logic_error("An Engine already exists; destroy it before making another");
  g_current = this;
  firstInstanceId_ = Object::NextInstanceID();
  g_mainThread = std::this_thread::get_id();
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  world_.SetRoutineScheduler(&routines_);
  app_.device = config_.device;
  app_.dataPath = config_.dataDir.empty() ? Application::DefaultDataPath() : config_.dataDir;
  scenes_.AddSceneLoaded([](const Scene&) { FrameTimes::Process().SceneLoaded(); });
}

Engine::~Engine() {
  // Objects go first and g_current is cleared last, so teardown hooks and service destructors can
  // still reach the engine and its services through Engine::Current().
  world_.DestroyAll();
  routines_.Clear();
  systems_.clear();
  // Services go newest first: later ones may use earlier ones while they shut down.
  services_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("No Engine: create an engine::Engine before using objects or services");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

// With no engine there is no main thread to compare against, so any thread passes.
bool Engine::OnMainThread() { return !g_current || g_mainThread == std::this_thread::get_id(); }

void Engine::Post(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Engine::DrainPosted() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(postedMutex_);
    // The queue is swapped out so callbacks run without the lock. A callback may call Post without
    // deadlocking, and what it posts runs in the next frame.
    batch.swap(posted_);
  }
  for (auto& fn : batch) {
    // A callback that throws a standard exception is logged, and the rest of the batch still runs.
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Write(LogLevel::Error, std::string("Exception in a main-thread callback: ") + e.what());
    }
  }
}

void Engine::Tick(float dt) {
  OUTBREAK_ASSERT(OnMainThread(), kOffMainThread);
  FrameTimes::Process().BeginTick();
  if (!(dt >= 0.0f)) dt = 0.0f;  // also catches NaN
  inFrame_ = true;
  TimeState& t = time_;
  t.frameCount += 1;
  t.unscaledDeltaTime = dt;
  // Only game time is capped and scaled. With a dt of 0.5, a maximum of 0.1 and a scale of 2,
  // deltaTime is 0.2 while the unscaled clocks advance by the full 0.5.
  t.deltaTime = std::min(dt, t.maximumDeltaTime) * std::max(t.timeScale, 0.0f);
  t.time += t.deltaTime;
  t.unscaledTime += dt;
  t.realtimeSinceStartup += dt;

  DrainPosted();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();  // by index: a hook may add a service
  scenes_.BeginFrame();
  world_.RunStarts();

  // Time left over carries into the next frame. With a fixed step of 0.02, a deltaTime of 0.05
  // runs two steps and leaves about 0.01. A time scale of 0 adds nothing.
  fixedAccumulator_ += t.deltaTime;
  float frameDelta = t.deltaTime;
  int steps = 0;
  // A fixed step of 0 or less skips the loop, which would otherwise not drain the accumulator.
  while (fixedAccumulator_ >= t.fixedDeltaTime && t.fixedDeltaTime > 0.0f) {
    if (steps >= config_.maxFixedStepsPerFrame) {
      fixedAccumulator_ = 0.0;  // drop the backlog rather than spiral
      break;
    }
    t.inFixedStep = true;
    // Code that reads Time::deltaTime during a fixed step gets the step length; the frame's own
    // value is put back after the loop, before Update.
    t.deltaTime = t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    world_.RunFixedUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
    fixedAccumulator_ -= t.fixedDeltaTime;
    ++steps;
  }
  t.deltaTime = frameDelta;

  world_.RunUpdate();
  routines_.RunAfterUpdate();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();
  world_.RunLateUpdate();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateStep();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  routines_.RunEndOfFrame();
  world_.ProcessDestroys(t.time);
  inFrame_ = false;
  scenes_.EndFrame();
  FrameTimes::Process().EndTick(scenes_.activeScene().name);
}

// ---- Time ---------------------------------------------------------------------------------

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::SetTimeScale(float scale) {
  // Written as a negation so that NaN is refused too; the old scale stays in force.
  if (!(scale >= 0.0f)) {
    Log::Write(LogLevel::Error, "Time scale must be 0 or more; got " + std::to_string(scale));
    return;
  }
  Engine::Current().time().timeScale = scale;
}
float Time::time() { return static_cast<float>(Engine::Current().time().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().time().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().time().realtimeSinceStartup); }
int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

// ---- Application --------------------------------------------------------------------------

fs::path Application::DefaultDataPath() {
  // A variable that is set but empty counts as unset. This folder is used exactly as given, while
  // the others get the identifier appended. With none of the three set, saves go under the
  // system's temporary folder.
  if (const char* env = std::getenv("OUTBREAK_DATA_DIR"); env && *env) return fs::path(env);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / identifier;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share" / identifier;
  return fs::temp_directory_path() / identifier;
}

const fs::path& Application::persistentDataPath() {
  auto& app = Engine::Current().app();
  std::error_code ec;
  fs::create_directories(app.dataPath, ec);
  // A failure is only logged; the path is returned either way, so later file operations there can
  // still fail.
  if (ec) Log::Write(LogLevel::Error, "Cannot create the data folder " + app.dataPath.string() + ": " + ec.message());
  return app.dataPath;
}

int Application::targetFrameRate() { return Engine::Current().app().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().app().targetFrameRate = fps; }
int Application::qualityLevel() { return Engine::Current().app().qualityLevel; }
void Application::SetQualityLevel(int level) { Engine::Current().app().qualityLevel = std::clamp(level, 0, 5); }
bool Application::isPaused() { return Engine::Current().app().paused; }

void Application::SetPaused(bool paused) {
  auto& e = Engine::Current();
  // Repeating the current state does nothing, so components hear only real changes. The flag is
  // set before the broadcast, so a hook that reads isPaused sees the new value.
  if (e.app().paused == paused) return;
  e.app().paused = paused;
  e.world().BroadcastApplicationPause(paused);
}

void Application::Quit() { Engine::Current().app().quitRequested = true; }
bool Application::isQuitRequested() { return Engine::Current().app().quitRequested; }

void Application::OpenURL(const std::string& url) {
  auto& app = Engine::Current().app();
  app.openedUrls.push_back(url);
  const std::string target = app.urlRewriter ? app.urlRewriter(url) : url;
  Log::Write(LogLevel::Info, "Open URL: " + url + (target == url ? "" : " (as " + target + ")"));
  if (app.openUrlHandler) app.openUrlHandler(target);
}

const std::vector<std::string>& Application::openedUrls() { return Engine::Current().app().openedUrls; }

const DeviceProfile& Application::device() {
  Engine& e = Engine::Current();
  // The id is made or read on first use. A profile set later without an id gets the stored one
  // again.
  if (e.app().device.deviceUniqueIdentifier.empty()) e.EnsureDeviceId();
  return e.app().device;
}

void Application::SetDeviceProfile(const DeviceProfile& profile) { Engine::Current().app().device = profile; }

void Engine::EnsureDeviceId() {
  // One random id per install, kept in the data folder.
  fs::path file = Application::persistentDataPath() / "device-id";
  std::string id;
  if (std::ifstream in(file); in) std::getline(in, id);
  // A missing, empty or cut-short file yields fewer than 16 characters and is replaced by 32
  // random hex digits.
  if (id.size() < 16) {
    std::random_device rd;
    std::mt19937_64 rng((static_cast<uint64_t>(rd()) << 32) ^ rd());
    static const char* hex = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 32; ++i) id += hex[rng() & 15];
    // Writing to a temporary file and renaming it keeps a half-written id from appearing under the
    // real name. If saving fails, the new id still serves this run.
    fs::path tmp = file;
    tmp += ".tmp";
    if (std::ofstream out(tmp, std::ios::trunc); out) {
      out << id << "\n";
      out.close();
      std::error_code ec;
      fs::rename(tmp, file, ec);
    }
  }
  app_.device.deviceUniqueIdentifier = id;
}

int Screen::width() { return Engine::Current().app().device.screenWidth; }
int Screen::height() { return Engine::Current().app().device.screenHeight; }

ScreenOrientation Screen::orientation() {
  const auto& app = Engine::Current().app();
  if (app.orientation) return *app.orientation;
  // A square screen counts as landscape, as does the default 1334 by 750.
  return app.device.screenHeight > app.device.screenWidth ? ScreenOrientation::Portrait
                                                          : ScreenOrientation::LandscapeLeft;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
  Engine::Current().app().orientation = orientation;
  Log::Write(LogLevel::Info, std::string("Screen orientation: ") + ScreenOrientationName(orientation));
}

const char* ScreenOrientationName(ScreenOrientation orientation) {
  switch (orientation) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "LandscapeLeft";
}

void DontDestroyOnLoad(GameObject* object) { Engine::Current().world().DontDestroyOnLoad(object); }

}  // namespace engine
