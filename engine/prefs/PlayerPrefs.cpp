/*
 * Looks up the current engine's preference store, creating it when absent.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Engine.h"

namespace engine {

PreferenceStore& PlayerPrefs::Store() {
  Engine& e = Engine::Current();
  if (PreferenceStore* store = e.FindService<PreferenceStore>()) return *store;
  // If opening the file throws, nothing is registered and the next call retries.
  return e.SetService(std::make_unique<PreferenceStore>(Application::persistentDataPath() / kFileName));
}

}  // namespace engine
