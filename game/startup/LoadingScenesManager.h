#pragma once
// Plain scene switches: the menu scene "Start", the current scene again, quitting. Mission scenes
// load behind the loading window instead (LoadingGame).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"

namespace game {

class LoadingScenesManager {
 public:
  /// The one per process, made on first use.
  static LoadingScenesManager& GetInstance();

  std::shared_ptr<engine::AsyncOperation> newao;  ///< the pending asynchronous load, if any
  std::string s_LoadingScene = "Loading";
  std::string s_MenuScene = "Menu";
  std::string s_StartScene = "Start";

  using SceneLoaded = std::function<void(const engine::Scene&)>;
  /// Loads "Start" and subscribes `callback` to every scene load from this one on (it stays
  /// subscribed, as the start's sign-in check wants). Returns the subscription, for a caller that
  /// wants to end it with RemoveSceneLoaded.
  int LoadStartSceneMap(SceneLoaded callback);
  void RemoveSceneLoaded(int subscription);
  /// Loads "Start".
  void LoadStartScene();
  void OnGameMainMenu() { LoadStartScene(); }
  /// Loads "Menu" (the game has no such scene; nothing calls it).
  void LoadGameScene();
  /// Loads the active scene again by its name.
  void ReloadNowScene();
  void QuitGame();

 private:
  LoadingScenesManager() = default;
};

}  // namespace game
