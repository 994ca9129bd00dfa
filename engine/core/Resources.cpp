/*
 * Finds content files by key, loads them with the loader registered for a C++ type, and caches the
 * results. Rescan walks the roots and fills index_, where files that differ only in extension
 * share a key; FileFor picks the one that fits the type asked for. LoadAs goes from cache to index
 * to loader, and LoadAllAs does that for the keys from List. The loader table is shared by all
 * stores, while index_ and cache_ belong to each store.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct LoaderEntry {
  std::vector<std::string> extensions;
  ResourceStore::Loader loader;
};

std::unordered_map<std::type_index, LoaderEntry>& Loaders() {
  static std::unordered_map<std::type_index, LoaderEntry> loaders;
  return loaders;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ResourceError("cannot open the file");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Normalise(std::string_view path) {
  std::string s(path);
  // \Game\Walker and /Game/Walker both become Game/Walker. Case and trailing slashes stay as
  // given.
  std::replace(s.begin(), s.end(), '\\', '/');
  while (!s.empty() && s.front() == '/') s.erase(s.begin());
  return s;
}

// Built-in resource types.
struct BuiltinTypes {
  BuiltinTypes() {
    ResourceStore::RegisterType<TextAsset>({".txt", ".json", ".csv", ".bytes"}, [](const fs::path& file) {
      auto t = std::make_shared<TextAsset>();
      t->text = ReadFile(file);
      return t;
    });
    ResourceStore::RegisterType<Template>({".prefab"}, [](const fs::path& file) {
      auto t = std::make_shared<Template>();
      t->root = JsonFile::Read(file).data();
      if (!t->root.is_object()) throw ResourceError("a template must be a JSON object");
      return t;
    });
    ResourceStore::RegisterType<SceneAsset>({".scene"}, [](const fs::path& file) {
      auto s = std::make_shared<SceneAsset>();
      s->data = JsonFile::Read(file).data();
      if (!s->data.is_object()) throw ResourceError("a scene must be a JSON object");
      return s;
    });
  }
};

void EnsureBuiltins() { static BuiltinTypes builtins; }

}  // namespace

void ResourceStore::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
  Loaders()[type] = {std::move(extensions), std::move(loader)};
}

ResourceStore::ResourceStore(std::vector<fs::path> roots) : roots_(std::move(roots)) {
  // Registers once per process, however many stores are made. A loader set for a built-in type
  // before the first store is replaced here.
  EnsureBuiltins();
  Rescan();
}

void ResourceStore::Rescan() {
  index_.clear();
  for (const auto& root : roots_) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end; it != end;
         it.increment(ec)) {
      if (ec) break;
      if (!it->is_regular_file(ec)) continue;
      fs::path rel = fs::relative(it->path(), root, ec);
      if (ec) continue;
      // Only the last extension goes: Walker.prefab gives Walker, a.b.json gives a.b. A Walker.txt
      // in the same folder lands under the same key as the prefab.
      std::string key = Normalise((rel.parent_path() / rel.stem()).generic_string());
      index_[key].push_back(it->path());
    }
  }
}

const fs::path* ResourceStore::FileFor(std::type_index type, const std::string& key) const {
  auto loader = Loaders().find(type);
  if (loader == Loaders().end()) return nullptr;
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Roots were scanned in order, so the first match belongs to the first root that has it.
  for (const auto& file : it->second) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    // Only the file's extension was lowered: Walker.PREFAB matches ".prefab", but a registered
    // ".PREFAB" matches nothing. The order of this list gives no priority; the order of files
    // does.
    for (const auto& want : loader->second.extensions)
      if (ext == want) return &file;
  }
  return nullptr;
}

std::shared_ptr<Resource> ResourceStore::LoadAs(std::type_index type, std::string_view pathIn) {
  OUTBREAK_ASSERT(Engine::OnMainThread(), kOffMainThread);
  std::string key = Normalise(pathIn);
  // The cache comes before the index, so a loaded resource stays available even if a Rescan no
  // longer finds its file. Failures aren't cached: the next call tries again.
  auto cached = cache_.find({type, key});
  if (cached != cache_.end()) return cached->second;
  // Points into index_ and is read again after the loader returns, so a loader must not call
  // Rescan on this store.
  const fs::path* file = FileFor(type, key);
  if (!file) return nullptr;
  std::shared_ptr<Resource> r;
  try {
    r = Loaders().at(type).loader(*file);
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Error, "Resource \"" + key + "\" (" + file->string() + "): " + e.what());
    return nullptr;
  }
  if (!r) return nullptr;
  r->path = key;
  r->name = fs::path(key).filename().string();
  r->file = *file;
  cache_[{type, key}] = r;
  return r;
}

std::vector<std::string> ResourceStore::List(std::type_index type, std::string_view folderIn) const {
  std::string prefix = Normalise(folderIn);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> out;
  // Keys with the same prefix are neighbours in the sorted map, so the first mismatch ends the
  // walk. "Game" became "Game/", which takes in Game/Walker but not GameOver/Intro; an empty
  // folder matches every key.
  for (auto it = index_.lower_bound(prefix); it != index_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    if (FileFor(type, it->first)) out.push_back(it->first);
  }
  return out;
}

std::vector<std::shared_ptr<Resource>> ResourceStore::LoadAllAs(std::type_index type, std::string_view folder) {
  std::vector<std::shared_ptr<Resource>> out;
  for (const auto& key : List(type, folder))
    if (auto r = LoadAs(type, key)) out.push_back(std::move(r));
  return out;
}

bool ResourceStore::Exists(std::type_index type, std::string_view path) const {
  // Asks the index only: a file that exists may still fail to parse in LoadAs.
  return FileFor(type, Normalise(path)) != nullptr;
}

ResourceStore& Resources::Store() { return Engine::Current().resources(); }

}  // namespace engine
