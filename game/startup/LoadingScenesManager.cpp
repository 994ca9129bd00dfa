#include "game/startup/LoadingScenesManager.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace game {

LoadingScenesManager& LoadingScenesManager::GetInstance() {
  static LoadingScenesManager* instance = new LoadingScenesManager();  // lives for the process
  return *instance;
}

int LoadingScenesManager::LoadStartSceneMap(SceneLoaded callback) {
  // Subscribed first: a load made outside a frame happens at once and must reach it too.
  int id = callback ? engine::Engine::Current().scenes().AddSceneLoaded(std::move(callback)) : 0;
  engine::SceneManager::LoadScene(s_StartScene);
  return id;
}

void LoadingScenesManager::RemoveSceneLoaded(int subscription) {
  if (subscription) engine::Engine::Current().scenes().RemoveSceneLoaded(subscription);
}

void LoadingScenesManager::LoadStartScene() { engine::SceneManager::LoadScene(s_StartScene); }

void LoadingScenesManager::LoadGameScene() { engine::SceneManager::LoadScene(s_MenuScene); }

void LoadingScenesManager::ReloadNowScene() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

void LoadingScenesManager::QuitGame() { engine::Application::Quit(); }

}  // namespace game
