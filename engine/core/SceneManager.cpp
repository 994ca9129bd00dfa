/*
 * Swaps one scene for another, at once or over several frames. LoadScene activates right away
 * outside a frame and otherwise leaves the name in pendingSync_ for EndFrame. LoadSceneAsync
 * queues an operation that BeginFrame moves through its stages and EndFrame activates. Both paths
 * meet in Activate, which builds the new objects before it touches the old scene, then updates
 * active_ and notifies the listeners.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::string ScenePath(const std::string& name) { return "Scenes/" + name; }
}  // namespace

SceneLoader::SceneLoader(Engine& engine) : engine_(engine) {}

bool SceneLoader::Exists(const std::string& name) const {
  return engine_.resources().Exists(std::type_index(typeid(SceneAsset)), ScenePath(name));
}

bool SceneLoader::LoadScene(const std::string& name) {
  OUTBREAK_ASSERT(Engine::OnMainThread(), kOffMainThread);
  if (!Exists(name)) {
    Log::Write(LogLevel::Error, "Scene '" + name + "' couldn't be loaded: there is no \"" + ScenePath(name) + "\"");
    return false;
  }
  if (engine_.inFrame()) {
    // There is one slot: a later request in the same frame replaces this one. True means accepted;
    // if the file then fails at EndFrame, that is only logged.
    pendingSync_ = name;
    return true;
  }
  return Activate(name, nullptr);
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(const std::string& name) {
  OUTBREAK_ASSERT(Engine::OnMainThread(), kOffMainThread);
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  if (!Exists(name)) {
    Log::Write(LogLevel::Error, "Scene '" + name + "' couldn't be loaded: there is no \"" + ScenePath(name) + "\"");
    op->failed = true;
    op->isDone = true;
    return op;
  }
  async_.push_back(op);
  return op;
}

void SceneLoader::BeginFrame() {
  if (async_.empty()) return;
  // One load at a time, in request order; reading and parsing are spread over two frames.
  AsyncOperation& op = *async_.front();
  // With nothing ahead of it, an operation queued during frame 10 is read in frame 11, reaches
  // stage 2 in frame 12 and can be activated at the end of that frame.
  if (op.stage == 0) {
    auto asset = engine_.resources().Load<SceneAsset>(ScenePath(op.sceneName));
    if (!asset) {
      op.failed = true;
      op.isDone = true;
      async_.erase(async_.begin());
      return;
    }
    op.asset = asset;
    op.progress = 0.5f;
    op.stage = 1;
  } else if (op.stage == 1) {
    op.progress = 0.9f;
    op.stage = 2;
  }
}

void SceneLoader::EndFrame() {
  if (!pendingSync_.empty()) {
    std::string name;
    // Emptied before Activate, so a request that a scene listener leaves here is kept for the next
    // EndFrame.
    name.swap(pendingSync_);
    Activate(name, nullptr);
  }
  if (async_.empty()) return;
  auto op = async_.front();
  // Until activation is allowed this operation stays at the front, and those behind it wait too.
  if (op->stage != 2 || !op->allowSceneActivation) return;
  async_.erase(async_.begin());
  bool ok = Activate(op->sceneName, op->asset);
  op->asset.reset();
  op->failed = !ok;
  op->progress = ok ? 1.0f : op->progress;
  op->isDone = true;
  if (op->completed) op->completed(*op);
}

bool SceneLoader::Activate(const std::string& name, const std::shared_ptr<void>& assetIn) {
  auto asset =
      assetIn ? std::static_pointer_cast<SceneAsset>(assetIn) : engine_.resources().Load<SceneAsset>(ScenePath(name));
  if (!asset) {
    Log::Write(LogLevel::Error, "Scene '" + name + "' couldn't be loaded");
    return false;
  }
  const std::string source = asset->file.string();
  const Json& data = asset->data;
  // Build the new scene first, asleep, so a broken file leaves the current scene as it was.
  ObjectBuilder builder(engine_.world(), source);
  std::vector<GameObject*> roots;
  try {
    // A misspelt "object" is an error instead of a scene without objects; leaving out "objects"
    // gives an empty scene.
    for (auto it = data.begin(); it != data.end(); ++it)
      if (it.key() != "name" && it.key() != "settings" && it.key() != "objects")
        throw SerializeError(it.key() + ": unknown key");
    if (data.contains("objects")) roots = builder.BuildRoots(data["objects"], true);
  } catch (const SerializeError& e) {
    Log::Write(LogLevel::Error, "Scene '" + name + "' (" + source + "): " + e.what());
    builder.Abandon();
    return false;
  }
  // Listeners still see the old scene in active_; on the first load that is a default one with an
  // empty name and isLoaded false.
  unloading_.Invoke(active_);
  for (size_t i = 0; i < engine_.systems_.size(); ++i) engine_.systems_[i]->OnSceneUnloading();
  engine_.world().DestroySceneObjects(roots);
  // Set before Finish, so objects that wake there read the new scene's name and settings from
  // GetActiveScene.
  active_.name = name;
  active_.settings = data.contains("settings") ? data["settings"] : Json::object();
  active_.isLoaded = true;
  builder.Finish();
  Log::Write(LogLevel::Info, "Scene '" + name + "' loaded");
  loaded_.Invoke(active_);
  return true;
}

ListenerToken SceneLoader::AddSceneLoaded(std::function<void(const Scene&)> listener) {
  return loaded_.AddListener(std::move(listener));
}

void SceneLoader::RemoveSceneLoaded(ListenerToken token) { loaded_.RemoveListener(token); }

ListenerToken SceneLoader::AddSceneUnloading(std::function<void(const Scene&)> listener) {
  return unloading_.AddListener(std::move(listener));
}

void SceneLoader::RemoveSceneUnloading(ListenerToken token) { unloading_.RemoveListener(token); }

bool SceneManager::LoadScene(const std::string& name) { return Engine::Current().scenes().LoadScene(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().scenes().LoadSceneAsync(name);
}

// Refers to the loader's own record, which the next load overwrites in place; copy it to keep the
// old values.
const Scene& SceneManager::GetActiveScene() { return Engine::Current().scenes().activeScene(); }

}  // namespace engine
