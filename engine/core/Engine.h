#pragma once
// The one object that owns the engine's services for a run: world, clock, routines, resources,
// scenes, plus the services upper modules attach (physics, audio, UI, preferences...).
// Exactly one Engine exists at a time; Engine::Current() reaches it from static facades.
//
// A frame (Tick):
//   main-thread queue -> systems' BeginFrame -> async scene loads -> Start -> FixedUpdate x N (+ systems' FixedStep)
//   -> Update -> routines -> systems' AfterUpdate -> LateUpdate -> systems' LateStep, Render
//   -> end-of-frame routines -> destruction -> pending scene load
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"

namespace engine {

struct EngineConfig {
  std::vector<std::filesystem::path> contentRoots;  ///< searched in order
  std::filesystem::path dataDir;                    ///< empty: Application::DefaultDataPath()
  float fixedDeltaTime = 0.02f;                     ///< [s]
  int maxFixedStepsPerFrame = 8;
  uint64_t randomSeed = 0x853c49e6748fea9bull;  ///< every Random::Stream derives from it (engine/core/Random.h)
  bool headless = true;
  DeviceProfile device;
};

/// A per-frame participant of an upper module. Systems run in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Start of the frame, before any component runs (input, network completions).
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterUpdate() {}
  virtual void LateStep() {}
  virtual void Render() {}
  virtual void OnSceneUnloading() {}
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  /// Runs one frame that took `unscaledDeltaSeconds` of real time.
  void Tick(float unscaledDeltaSeconds);
  bool inFrame() const { return inFrame_; }
  /// True on the thread that made the engine (every object, scene and resource call belongs there).
  static bool OnMainThread();

  World& world() { return world_; }
  TimeState& time() { return time_; }
  RoutineScheduler& routines() { return routines_; }
  ResourceStore& resources() { return resources_; }
  SceneLoader& scenes() { return scenes_; }
  const EngineConfig& config() const { return config_; }
  /// The first instance id of this engine's objects: ids minus it count objects in creation order,
  /// the same in every run of the same content (ids themselves go on across engines in a process).
  int firstInstanceID() const { return firstInstanceId_; }

  /// A service of type T, made with T() on first use; lives until the engine goes (reverse order).
  template <class T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    return SetService<T>(std::make_unique<T>());
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get);
  }
  template <class T>
  T& SetService(std::unique_ptr<T> service) {
    T* raw = service.get();
    auto holder = std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); });
    services_[std::type_index(typeid(T))] = {raw, holder};
    serviceOrder_.push_back(holder);
    if constexpr (std::is_base_of_v<EngineSystem, T>) systems_.push_back(raw);
    return *raw;
  }

  /// Queues `fn` to run on the main thread at the start of the next frame; callable from any thread.
  void Post(std::function<void()> fn);

  // Application state behind the Application facade.
  struct AppState {
    std::filesystem::path dataPath;
    int targetFrameRate = 60;
    int qualityLevel = Application::kDefaultQualityLevel;
    bool paused = false;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    DeviceProfile device;
    std::optional<ScreenOrientation> orientation;            ///< asked for by the game; none: the screen's shape
    std::function<void(const std::string&)> openUrlHandler;  ///< set by the platform layer
    WallClockState wallClock;                                ///< behind WallClock
    /// What the run says the device reports instead of the machine ("" = the machine's); applied
    /// whenever the platform fills the device profile.
    std::string systemLanguageOverride, operatingSystemOverride;
    /// Turns a link into one this platform can open (a phone store's market:// link into the web
    /// store's page on a desktop); empty: links go to the platform as they are.
    std::function<std::string(const std::string&)> urlRewriter;
  };
  AppState& app() { return app_; }

  /// Gives the device a stable id, made once per install and kept in the data folder.
  void EnsureDeviceId();

 private:
  void DrainPosted();

  EngineConfig config_;
  TimeState time_;
  World world_;
  RoutineScheduler routines_;
  ResourceStore resources_;
  SceneLoader scenes_;
  AppState app_;
  struct ServiceSlot {
    void* get = nullptr;
    std::shared_ptr<void> holder;
  };
  std::unordered_map<std::type_index, ServiceSlot> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;
  std::vector<EngineSystem*> systems_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  double fixedAccumulator_ = 0.0;
  int firstInstanceId_ = 0;
  bool inFrame_ = false;
  friend class SceneLoader;
};

/// The assert message of the main-thread-only calls.
extern const char* const kOffMainThread;

/// Keeps the object (its root) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().world().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().world().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
