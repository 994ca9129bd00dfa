#pragma once
// Scenes are data files under "Scenes/" (Scenes/<name>.scene). Loading one destroys every root
// object not kept with DontDestroyOnLoad, builds the scene, runs Awake/OnEnable and then
// raises the scene-loaded notification. A load requested during a frame happens at its end.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
  int AddSceneLoaded(std::function<void(const Scene&)> listener);
  void RemoveSceneLoaded(int id);
  /// Called before the old scene's objects are destroyed.
  int AddSceneUnloading(std::function<void(const Scene&)> listener);
  void RemoveSceneUnloading(int id);

  // Engine hooks.
  void BeginFrame();
  void EndFrame();

 private:
  bool Activate(const std::string& name, const std::shared_ptr<void>& asset);
  Engine& engine_;
  Scene active_;
  std::string pendingSync_;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
  struct Listener {
    int id;
    std::function<void(const Scene&)> fn;
  };
  std::vector<Listener> loaded_, unloading_;
  int nextListener_ = 1;
};

/// Static access to the current engine's scene loader.
class SceneManager {
 public:
  static bool LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static const Scene& GetActiveScene();
};

}  // namespace engine
