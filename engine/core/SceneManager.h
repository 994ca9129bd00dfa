#pragma once
// Scenes are data files under "Scenes/" (Scenes/<name>.scene). Loading one destroys every root
// object not kept with DontDestroyOnLoad, builds the scene, runs Awake/OnEnable and then
// raises the scene-loaded notification. A load requested during a frame happens at its end.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

class Engine;

struct Scene {
  std::string name;
  nlohmann::json settings;  ///< free-form scene settings (fog, light, ambient sound ...)
  bool isLoaded = false;
};

/// A scene load in progress. progress stops at 0.9 while allowSceneActivation is false.
class AsyncOperation {
 public:
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
  /// Runs when the scene has been activated.
  std::function<void(AsyncOperation&)> completed;
  bool failed = false;

 private:
  friend class SceneLoader;
  std::string sceneName;
  int stage = 0;
  std::shared_ptr<void> asset;
};

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine);

  /// Loads now when no frame is running, else at the end of this frame. False if there is no such scene.
  bool LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  const Scene& activeScene() const { return active_; }
  bool Exists(const std::string& name) const;

  /// Called with each scene after it has loaded.
  ListenerToken AddSceneLoaded(std::function<void(const Scene&)> listener);
  void RemoveSceneLoaded(ListenerToken token);
  /// Called before the old scene's objects are destroyed.
  ListenerToken AddSceneUnloading(std::function<void(const Scene&)> listener);
  void RemoveSceneUnloading(ListenerToken token);

  // Engine hooks.
  void BeginFrame();
  void EndFrame();

 private:
  bool Activate(const std::string& name, const std::shared_ptr<void>& asset);
  Engine& engine_;
  Scene active_;
  std::string pendingSync_;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
  Signal<const Scene&> loaded_{"SceneLoader.sceneLoaded", nullptr, SignalRemoval::AfterRaise};
  Signal<const Scene&> unloading_{"SceneLoader.sceneUnloading", nullptr, SignalRemoval::AfterRaise};
};

/// Static access to the current engine's scene loader.
class SceneManager {
 public:
  static bool LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static const Scene& GetActiveScene();
};

}  // namespace engine
