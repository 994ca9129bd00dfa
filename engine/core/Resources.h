#pragma once
// Packaged resources, addressed by path without extension ("Game/Zombies/Walker").
// Several content roots may be given (sources, then what the build generated); the first root
// that has a path wins. Loads are cached per type and path for the engine's lifetime.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Resource {
 public:
  virtual ~Resource() = default;
  std::string name;  ///< file name without extension
  std::string path;  ///< resource path without extension
  std::filesystem::path file;
};

/// Any text file (.txt, .json, .csv).
class TextAsset : public Resource {
 public:
  std::string text;
};

/// An object tree to instantiate (.prefab, JSON).
class Template : public Resource {
 public:
  nlohmann::json root;
};

/// A scene description (.scene, JSON): {"name", "settings", "objects": [...]}.
class SceneAsset : public Resource {
 public:
  nlohmann::json data;
};

/// Thrown by loaders; the store logs it with the file and returns nothing.
struct ResourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ResourceStore {
 public:
  using Loader = std::function<std::shared_ptr<Resource>(const std::filesystem::path& file)>;

  explicit ResourceStore(std::vector<std::filesystem::path> roots);

  /// Makes files of these extensions (with the dot, lower case) loadable as T. Call once per type, at start-up.
  template <class T>
  static void RegisterType(std::vector<std::string> extensions, Loader loader) {
    RegisterLoader(std::type_index(typeid(T)), std::move(extensions), std::move(loader));
  }

  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadAs(std::type_index(typeid(T)), path));
  }
  /// Every T in a folder and its subfolders, sorted by resource path.
  template <class T>
  std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& r : LoadAllAs(std::type_index(typeid(T)), folder)) out.push_back(std::static_pointer_cast<T>(r));
    return out;
  }

  std::shared_ptr<Resource> LoadAs(std::type_index type, std::string_view path);
  std::vector<std::shared_ptr<Resource>> LoadAllAs(std::type_index type, std::string_view folder);
  /// Resource paths of every T under a folder, sorted.
  std::vector<std::string> List(std::type_index type, std::string_view folder) const;
  bool Exists(std::type_index type, std::string_view path) const;
  /// Re-reads the folders (after the build generated assets, say). Keeps the cache.
  void Rescan();
  void ClearCache() { cache_.clear(); }
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

 private:
  static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
  const std::filesystem::path* FileFor(std::type_index type, const std::string& key) const;

  std::vector<std::filesystem::path> roots_;
  std::map<std::string, std::vector<std::filesystem::path>> index_;  ///< key -> files, sorted by key
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>> cache_;
};

/// Static access to the current engine's resources.
class Resources {
 public:
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(Store().LoadAs(std::type_index(typeid(T)), path));
  }
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    return Store().LoadAll<T>(folder);
  }
  static ResourceStore& Store();
};

}  // namespace engine
