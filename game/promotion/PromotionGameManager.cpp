/*
 * Turns the two catalogue messages into lists of games with icons. A message reaches
 * ApplyJsonData, is written to its cache file and read back by LoadAndCheckLocalJsonTxt, which
 * passes the text to DealPromotionMessages. Entries whose icon is shipped or cached go straight to
 * the live list, while those with no icon at hand wait in a queue. StartDownload takes the front
 * entry and asks PlayFabManager for its picture; DowloadImageFromUrl, reached through a hook,
 * attaches the picture and starts the next one. The two kinds share this path but keep separate
 * lists, queues and current entries, and events on the bus announce changes to listeners.
 */
#include "game/promotion/PromotionGameManager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "game/core/BootState.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/online/PlayFabManager.h"
#include "game/online/TitleDataJson.h"
#include "game/promotion/PackageManager.h"

namespace game {

namespace fs = std::filesystem;
using nlohmann::json;

PromotionGameManager* PromotionGameManager::Instance = nullptr;

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

const char* KindName(PromotionType kind) { return kind == PromotionType::Highly ? "Highly" : "Common"; }

// Cache files are small; anything larger than title data can be is not ours.
constexpr std::uintmax_t kMaxCacheFileBytes = 1u << 20;

// Returns false with the reason in `why` and leaves `out` untouched on failure. An empty file
// counts as success and gives an empty string.
bool ReadWholeFile(const fs::path& file, std::string& out, std::uintmax_t limit, std::string& why) {
  std::error_code ec;
  // The size is checked before the file is opened, so an oversized file is refused without being
  // read into memory.
  auto size = fs::file_size(file, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  if (size > limit) {
    why = "larger than " + std::to_string(limit) + " bytes";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = "cannot be opened";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// Written beside the target and renamed over it, so a kill never leaves half a file behind.
bool WriteWholeFile(const fs::path& file, const void* data, size_t size, std::string& why) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // The partial file sits in the target's own folder, which keeps the rename within one file
  // system.
  fs::path part = file;
  part += ".part";
  {
    // The inner block closes the stream before the rename below; some platforms refuse to rename a
    // file that is still open.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) {
      why = "cannot be created";
      return false;
    }
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
      why = "cannot be written";
      return false;
    }
  }
  // The rename replaces an existing target, so a newer message or picture takes the place of the
  // old one under the same name.
  fs::rename(part, file, ec);
  if (ec) {
    // The message is copied out first because the remove call below overwrites `ec`.
    why = ec.message();
    fs::remove(part, ec);
    return false;
  }
  return true;
}

// Reports both undecodable bytes and oversized pictures by throwing, so a returned texture is
// within the limit. With a limit of 2048, a 2048 x 2048 picture passes and one of 2049 x 100 is
// refused.
std::shared_ptr<Texture2D> DecodeIcon(const std::vector<uint8_t>& bytes, const std::string& what) {
  auto texture = Texture2D::Decode(bytes, what);  // throws on bad data
  if (texture->width() > PromotionGameManager::kMaxIconSide || texture->height() > PromotionGameManager::kMaxIconSide)
    throw ResourceError(what + ": larger than " + std::to_string(PromotionGameManager::kMaxIconSide) + " px a side");
  return texture;
}

// Allows up to 16 << 20 = 16,777,216 bytes, far above the limit for JSON files, since pictures are
// larger. A read failure becomes an exception, so callers handle it together with a decode
// failure.
std::shared_ptr<Texture2D> LoadCachedIcon(const fs::path& file) {
  std::string bytes, why;
  if (!ReadWholeFile(file, bytes, 16u << 20, why)) throw ResourceError(file.string() + ": " + why);
  return DecodeIcon(std::vector<uint8_t>(bytes.begin(), bytes.end()), file.string());
}

// Read at the first call and kept for the rest of the run, because the list filters compare
// against it once per entry.
const std::string& SelfPackageId() {
  static const std::string id = Application::identifier;
  return id;
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void PromotionGameManager::Awake() {
  // A second instance leaves before it touches `Instance` or the hooks, so the first one keeps
  // receiving messages.
  if (Instance && Instance != this) {
    Debug::LogWarning("PromotionGameManager: one already runs; this one is removed");
    Destroy(this);
    return;
  }
  Instance = this;
  // Title data and icon URLs reach the catalogue through the online manager's hooks.
  PlayFabHooks hooks = PlayFabManager::GetHooks();
  // The hooks look up `Instance` at call time instead of capturing `this`, so a call that arrives
  // after the manager is gone does nothing.
  hooks.applyJsonData = [](PromotionType kind, const std::string& message) {
    if (Instance) Instance->ApplyJsonData(kind, message);
  };
  hooks.dowloadImageFromUrl = [](const std::string& url, const std::string& name, PromotionType kind) {
    if (Instance) Instance->DowloadImageFromUrl(url, name, kind);
  };
  hooks.donwLoadNextPromotionInfo = [](PromotionType kind) {
    if (Instance) Instance->StartDownload(kind);
  };
  hooks.setFirstAppShowHighRecommented = [](bool show) {
    if (BootState* boot = BootState::Current()) boot->SetFirstAppShowHighRecommented(show);
  };
  // The hooks are read, changed and set back as a whole, so fields this class does not assign keep
  // their values.
  PlayFabManager::SetHooks(std::move(hooks));
}

void PromotionGameManager::Start() {
  // A duplicate that Awake rejected is not carried over to the next scene.
  if (Instance == this) DontDestroyOnLoad(gameObject());
}

void PromotionGameManager::OnDestroy() {
  // A rejected duplicate must not clear the hooks, which belong to the manager still running.
  if (Instance != this) return;
  Instance = nullptr;
  PlayFabHooks hooks = PlayFabManager::GetHooks();
  hooks.applyJsonData = nullptr;
  hooks.dowloadImageFromUrl = nullptr;
  hooks.donwLoadNextPromotionInfo = nullptr;
  hooks.setFirstAppShowHighRecommented = nullptr;
  PlayFabManager::SetHooks(std::move(hooks));
}

// ---- paths -----------------------------------------------------------------------------------

fs::path PromotionGameManager::CachePath() { return Application::persistentDataPath() / "Cache"; }

// The one place that maps a kind to its JSON file, so ApplyJsonData writes exactly the file that
// LoadAndCheckLocalJsonTxt later reads.
fs::path PromotionGameManager::JsonCacheFile(PromotionType kind) const {
  return CachePath() / "JsonData" / (kind == PromotionType::Highly ? highlyJsonTxtName : commonJsonTxtName);
}

bool PromotionGameManager::IsSafeTextureName(std::string_view name) {
  // One plain file name: no folder part, no way up, no drive, nothing the file system reads specially.
  if (name.empty() || name.size() > 255) return false;
  if (name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // Compared as unsigned: where char is signed, the bytes of a non-ASCII UTF-8 name would be
    // negative, fall below 0x20 and get the name refused.
    auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || b < 0x20 || b == 0x7f) return false;
  }
  return true;
}

// ---- loading ---------------------------------------------------------------------------------

void PromotionGameManager::ApplyJsonData(PromotionType kind, const std::string& contentMessage) {
  // Kept as UTF-8: the games' names in Chinese or Japanese must survive the next start.
  std::string why;
  const fs::path file = JsonCacheFile(kind);
  // A failed write is only logged. The delayed reload still runs and then works from whatever the
  // cache file holds, not from `contentMessage`.
  if (!WriteWholeFile(file, contentMessage.data(), contentMessage.size(), why))
    Debug::LogError("Promotion cache " + file.string() + ": " + why);
  Ref<PromotionGameManager> self(this);
  // The manager may be destroyed during the 0.2 s wait, so the callback holds a Ref and tests it
  // before use. The flag is set before the reload, so listeners called during the reload already
  // see it as true.
  InvokeRealtime(
      [self, kind] {
        if (!self) return;
        (kind == PromotionType::Highly ? self->isHighlyPromotionDataDownLoad : self->isCommonPromotionDataDownLoad) =
            true;
        self->LoadAndCheckLocalJsonTxt(kind);
      },
      0.2f);
}

// Touches the common kind only; the featured list and its queue stay as they are.
void PromotionGameManager::LocalLoadJsonData() {
  LoadAndCheckLocalJsonTxt(PromotionType::Common);
  Debug::Log("load local data info");
}

// Replaces both icon lists whichever kind is being loaded. Entries hold their icon by shared
// pointer, so pictures already attached outlive the replacement.
void PromotionGameManager::ReloadShippedIcons() {
  commonLocalTexture2d = Resources::LoadAll<Texture2D>(kCommonIconFolder);
  highlyLocalTexture2d = Resources::LoadAll<Texture2D>(kHighlyIconFolder);
}

void PromotionGameManager::LoadAndCheckLocalJsonTxt(PromotionType kind) {
  ReloadShippedIcons();
  const fs::path folder = CachePath() / "JsonData";
  targetFilePath = folder.string();
  // DealPromotionMessages only appends to the queue, so the kind's old queue is emptied here;
  // otherwise a reload would queue entries still waiting from the previous load a second time.
  if (kind == PromotionType::Highly)
    needUpdateHighlyPromotionInfo.clear();
  else
    needUpdateCommonPromotionInfo.clear();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    Debug::Log("not dictionary   " + folder.string());
    fs::create_directories(folder, ec);
  }

  const fs::path file = JsonCacheFile(kind);
  std::string text;
  // An existing cache file takes precedence over the shipped copy. The shipped copy is read only
  // while no cache file exists, and is then stored, so later loads take this branch.
  if (fs::exists(file, ec)) {
    Debug::Log("Already Had");
    std::string why;
    if (!ReadWholeFile(file, text, kMaxCacheFileBytes, why)) {
      Debug::LogError("file:///" + file.string() + ": " + why);
      // Empty text makes the check at the end skip DealPromotionMessages, so the live list keeps
      // its present entries.
      text.clear();
    }
  } else {
    Debug::Log(" not saved");
    auto shipped = Resources::Load<TextAsset>(kind == PromotionType::Highly ? kHighlyShippedJson : kCommonShippedJson);
    if (shipped) {
      text = shipped->text;
      Debug::Log(text);
      std::string why;
      if (!WriteWholeFile(file, text.data(), text.size(), why))
        Debug::LogError("Promotion cache " + file.string() + ": " + why);
    } else {
      Debug::LogWarning(std::string("Promotion: no shipped catalogue ") +
                        (kind == PromotionType::Highly ? kHighlyShippedJson : kCommonShippedJson));
    }
  }
  if (!text.empty()) DealPromotionMessages(text, kind);
}

int PromotionGameManager::LocalTextureIndex(const std::vector<std::shared_ptr<Texture2D>>& list,
                                            std::string_view textureName) {
  // Cuts four characters, a dot plus three letters: "Puzzle.png" has 10, so the first 6 give
  // "Puzzle", which must equal a texture's name exactly. A name shorter than four characters
  // returns -1, which also keeps the unsigned subtraction below from wrapping.
  if (textureName.size() < 4) return -1;
  const std::string_view stem = textureName.substr(0, textureName.size() - 4);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->name == stem) return static_cast<int>(i);
  return -1;
}

// Rebuilds one kind's live list from the message text. For each entry it looks for the icon among
// the shipped textures, then in the cache folder, and queues the entry if neither has it. The
// queue is worked on only after the loop, so entries with an icon at hand are listed before any
// download begins.
void PromotionGameManager::DealPromotionMessages(const std::string& message, PromotionType kind) {
  const bool highly = kind == PromotionType::Highly;
  // Covers a call made before any icons were loaded; after LoadAndCheckLocalJsonTxt this reload is
  // needed only if both folders gave nothing.
  if (commonLocalTexture2d.empty() && highlyLocalTexture2d.empty()) ReloadShippedIcons();
  if (highly)
    highlyPromotionGameList.clear();
  else
    commonPromotionGameList.clear();
  Debug::Log(message);

  // With exceptions switched off, malformed text yields a discarded value that is not an object,
  // so it ends in the same "no list" branch as a message without "AdContent". `content` points
  // into `j`, which must therefore stay alive through the loop.
  json j = json::parse(message, nullptr, false);
  const json* content = nullptr;
  if (j.is_object())
    if (auto it = j.find("AdContent"); it != j.end() && it->is_array()) content = &*it;
  if (!content) {
    Debug::LogError(std::string(KindName(kind)) + " promotion message: no \"AdContent\" list; nothing to show");
    StartDownload(kind);
    return;
  }

  const char* folder = highly ? "Highly" : "Common";
  for (size_t n = 0; n < content->size(); ++n) {
    const json& entry = (*content)[n];
    const bool readable = entry.is_object() && entry.contains("GameName") && entry["GameName"].is_string() &&
                          entry.contains("GameTextureName") && entry["GameTextureName"].is_string() &&
                          entry.contains("GamePackageId") && entry["GamePackageId"].is_string();
    // Common entries carry no weight of their own and get a placeholder 0, so a missing weight can
    // reject featured entries only.
    std::optional<int32_t> weight =
        readable && highly ? ReadTitleDataInt(entry, "DisplayWeight") : std::optional<int32_t>(0);
    // An unreadable entry ends the loop, while a refused texture name further down skips just its
    // own entry. Of five entries with number 2 unreadable, 0 and 1 are kept; with only its texture
    // name refused, 3 and 4 are still handled.
    if (!readable || !weight) {
      Debug::LogError(std::string(KindName(kind)) + " promotion entry " + std::to_string(n) +
                      " cannot be read; the entries after it are left out");
      break;
    }
    const std::string name = entry["GameName"].get<std::string>();
    const std::string textureName = entry["GameTextureName"].get<std::string>();
    const std::string packageId = entry["GamePackageId"].get<std::string>();
    // Must come before the path is built below, because the name comes from the message and is
    // joined to the cache folder as it stands.
    if (!IsSafeTextureName(textureName)) {
      Debug::LogError(std::string(KindName(kind)) + " promotion entry " + std::to_string(n) + " (" + packageId +
                      "): the texture name \"" + textureName +
                      "\" is not a plain file name and could reach outside the cache folder; entry skipped");
      continue;
    }
    const fs::path cached = CachePath() / "Texture" / folder / textureName;
    std::error_code ec;

    if (!highly) {
      auto info = std::make_shared<CommonPromotionGameInfo>();
      info->gameName = name;
      info->commonGamePackageId = packageId;
      info->textureName = textureName;
      // Counts positions in the message, including skipped entries: if entry 1 is skipped, the
      // next one still gets 2.
      info->showWeight = static_cast<int32_t>(n);
      if (int local = LocalTextureIndex(commonLocalTexture2d, textureName); local >= 0) {
        info->commonGameIconTexture = commonLocalTexture2d[static_cast<size_t>(local)];
        AddCommonPromotionItem(info);
        Debug::Log("local common Textrue download success");
        Bus().TriggerEvent(EventStringEnum::OnCommonRecommentedIconChanged);
      } else if (fs::exists(cached, ec)) {
        try {
          info->commonGameIconTexture = LoadCachedIcon(cached);
          AddCommonPromotionItem(info);
          Debug::Log("out local common Textrue download success");
          Bus().TriggerEvent(EventStringEnum::OnCommonRecommentedIconChanged);
        } catch (const std::exception& e) {
          Debug::LogError(std::string("file:///") + e.what());
        }
      } else {
        Debug::LogWarning("Image Not Load  " + textureName);
        // The entry waits here without a picture and joins the live list only when its download
        // succeeds.
        needUpdateCommonPromotionInfo.push_back(info);
      }
      continue;
    }

    auto info = std::make_shared<HighlyPromotionGameInfo>();
    info->gameName = name;
    info->highlyGamePackageId = packageId;
    info->textureName = textureName;
    info->showWeight = *weight;
    // Shared by the shipped and the cached case. The event is raised even when
    // AddHighlyPromotionItem drops the entry as a duplicate or as the running game, so it means
    // "look again", not "one more entry".
    auto attach = [&](std::shared_ptr<Texture2D> texture, const char* line) {
      info->highlyGameIconTexture = std::move(texture);
      AddHighlyPromotionItem(info);  // never the running game's own entry
      Debug::Log(line);
      Bus().TriggerEvent(EventStringEnum::OnHighlyRecommentedDataDownload);
    };
    if (int local = LocalTextureIndex(highlyLocalTexture2d, textureName); local >= 0) {
      attach(highlyLocalTexture2d[static_cast<size_t>(local)], "local highly Textrue download success");
    } else if (fs::exists(cached, ec)) {
      try {
        attach(LoadCachedIcon(cached), "out local highly Textrue download success");
      } catch (const std::exception& e) {
        Debug::LogError(std::string("file:///") + e.what());
      }
    } else {
      Debug::LogWarning("Image Not Load  " + textureName);
      needUpdateHighlyPromotionInfo.push_back(info);
    }
  }
  StartDownload(kind);
}

// ---- icon downloads --------------------------------------------------------------------------

void PromotionGameManager::StartDownload(PromotionType kind) {
  if (kind == PromotionType::Highly)
    DonwLoadHighlyPromotionInfos();
  else
    DonwLoadCommonPromotionInfos();
}

// Takes one entry off the queue and remembers it as the current one, which DowloadImageFromUrl
// later matches by texture name. Each finished or failed picture calls this again, so the queue
// drains step by step.
void PromotionGameManager::DonwLoadCommonPromotionInfos() {
  Debug::Log("common download queue " + std::to_string(needUpdateCommonPromotionInfo.size()));
  if (needUpdateCommonPromotionInfo.empty()) {
    // With nothing left to fetch there is no current entry, so a picture that still arrives late
    // is attached to none.
    currentUpdateCommonPromotionInfo.reset();
    return;
  }
  currentUpdateCommonPromotionInfo = needUpdateCommonPromotionInfo.front();
  needUpdateCommonPromotionInfo.pop_front();
  Debug::Log("common download queue " + std::to_string(needUpdateCommonPromotionInfo.size()));
  if (PlayFabManager* online = PlayFabManager::instance)
    online->DownLoadCommonPromotionImageFromFileManagement(currentUpdateCommonPromotionInfo->textureName);
}

// Same steps as for the common kind, on the featured queue and its own current entry, so the two
// kinds advance independently.
void PromotionGameManager::DonwLoadHighlyPromotionInfos() {
  if (needUpdateHighlyPromotionInfo.empty()) {
    currentUpdateHighlyPromotionInfo.reset();
    return;
  }
  currentUpdateHighlyPromotionInfo = needUpdateHighlyPromotionInfo.front();
  needUpdateHighlyPromotionInfo.pop_front();
  if (PlayFabManager* online = PlayFabManager::instance)
    online->DownLoadHighlyPromotionImageFromFileManagement(currentUpdateHighlyPromotionInfo->textureName);
}

void PromotionGameManager::DowloadImageFromUrl(const std::string& url, const std::string& savedTextureName,
                                               PromotionType type) {
  const bool highly = type == PromotionType::Highly;
  if (!IsSafeTextureName(savedTextureName)) {
    Debug::LogError("Promotion: the texture name \"" + savedTextureName +
                    "\" is not a plain file name; nothing is downloaded or written");
    // No request is made for a refused name, so no callback would move the queue on; the next
    // entry is started here instead.
    StartDownload(type);
    return;
  }
  const fs::path folder = CachePath() / "Texture" / (highly ? "Highly" : "Common");
  Ref<PromotionGameManager> self(this);
  // Common end of success, decode failure and network failure. A null texture means the entry
  // stays out of the list, but the event is still raised and the next download still starts, so
  // one bad picture does not hold up the queue.
  auto finish = [self, savedTextureName, type, highly](std::shared_ptr<Texture2D> texture) {
    if (!self) return;
    Debug::Log(std::string("type    ") + KindName(type));
    if (highly) {
      auto current = self->currentUpdateHighlyPromotionInfo;
      // A reload since the request may have moved on; only the entry asked for takes the picture.
      if (texture && current && current->textureName == savedTextureName) {
        current->highlyGameIconTexture = texture;
        current->iconTexturefrom = PromotionTextureFrom::Playfab;
        self->AddHighlyPromotionItem(current);
      }
      Debug::Log("highly promotion picture handled: " + savedTextureName + ", " +
                 std::to_string(self->highlyPromotionGameList.size()) + " featured games, " +
                 std::to_string(self->needUpdateHighlyPromotionInfo.size()) + " pictures still to fetch");
      Bus().TriggerEvent(EventStringEnum::OnHighlyRecommentedDataDownload);
      self->DonwLoadHighlyPromotionInfos();
      return;
    }
    auto current = self->currentUpdateCommonPromotionInfo;
    // A reload may have changed the current entry while the request was running; without the name
    // check a picture could end up on another game.
    if (texture && current && current->textureName == savedTextureName) {
      Debug::Log(std::string("add info    ") + KindName(type));
      current->commonGameIconTexture = texture;
      current->iconTexturefrom = PromotionTextureFrom::Playfab;
      self->AddCommonPromotionItem(current);
    }
    self->DonwLoadCommonPromotionInfos();
    Bus().TriggerEvent(EventStringEnum::OnCommonRecommentedIconChanged);
  };
  PlayFabManager::Client().Download(
      url,
      [self, folder, savedTextureName, url, finish](const std::vector<uint8_t>& bytes) {
        if (!self) return;
        std::shared_ptr<Texture2D> texture;
        try {
          // Decoded before it is written, so bytes that are not a usable picture never reach the
          // cache, where later loads would pick them up instead of downloading again.
          texture = DecodeIcon(bytes, url);
        } catch (const std::exception& e) {
          Debug::LogError(std::string("Promotion picture ") + savedTextureName + ": " + e.what());
          finish(nullptr);
          return;
        }
        Debug::Log("DownLoadSuccess");
        Debug::Log(savedTextureName);
        const fs::path file = folder / savedTextureName;
        std::string why;
        // A failed write costs only the cached copy: the texture is already in memory and is still
        // attached below.
        if (!WriteWholeFile(file, bytes.data(), bytes.size(), why))
          Debug::LogError("Promotion cache " + file.string() + ": " + why);
        Debug::Log("file:///" + file.string());
        finish(std::move(texture));
      },
      [self, savedTextureName, finish](const kits::backend::PlayFabError& e) {
        if (!self) return;
        Debug::LogWarning("Promotion picture " + savedTextureName + ": " + e.GenerateErrorReport());
        finish(nullptr);
      });
}

// The first entry with a package id wins and later ones are dropped. New entries go to the end, so
// one whose icon had to be downloaded stands behind those that had theirs at hand. The running
// game's own entry is accepted here and filtered out by GetMoreGameIconListWithOutSelf.
void PromotionGameManager::AddCommonPromotionItem(const CommonPromotionGameInfoPtr& info) {
  if (!info) return;
  Debug::Log(" isAdd  " + std::to_string(commonPromotionGameList.size()));
  const bool known = std::any_of(commonPromotionGameList.begin(), commonPromotionGameList.end(),
                                 [&](const auto& e) { return e->commonGamePackageId == info->commonGamePackageId; });
  if (!known) commonPromotionGameList.push_back(info);
  Debug::Log(std::string(" isAdd ") + (known ? "false " : "true ") + std::to_string(commonPromotionGameList.size()));
}

void PromotionGameManager::AddHighlyPromotionItem(const HighlyPromotionGameInfoPtr& info) {
  // The running game's own featured entry keeps its picture but is never offered.
  if (!info || info->highlyGamePackageId == SelfPackageId()) return;
  const bool known = std::any_of(highlyPromotionGameList.begin(), highlyPromotionGameList.end(),
                                 [&](const auto& e) { return e->highlyGamePackageId == info->highlyGamePackageId; });
  if (!known) highlyPromotionGameList.push_back(info);
}

// ---- what the views read ---------------------------------------------------------------------

std::vector<HighlyPromotionGameInfoPtr> PromotionGameManager::HighlyPromotionGameInfoList() const {
  std::vector<HighlyPromotionGameInfoPtr> out;
  for (const auto& e : highlyPromotionGameList)
    if (!PackageManager::IsPackageInstalled(e->highlyGamePackageId)) out.push_back(e);
  return out;
}

std::vector<CommonPromotionGameInfoPtr> PromotionGameManager::GetMoreGameIconListWithOutSelf() const {
  std::vector<CommonPromotionGameInfoPtr> out;
  // Both checks are made on each call against the live list, which itself stays unchanged; the
  // returned list shares its entries.
  for (const auto& e : commonPromotionGameList)
    if (e->commonGamePackageId != SelfPackageId() && !PackageManager::IsPackageInstalled(e->commonGamePackageId))
      out.push_back(e);
  return out;
}

CommonPromotionGameInfoPtr PromotionGameManager::GetIconAdsMessageItem() {
  auto list = GetMoreGameIconListWithOutSelf();
  // Wraps the index and also catches a list that has shrunk since the last call. With three games,
  // calls return 0, 1 and 2 and leave the index at 3; the next call sees 3 >= 3 and starts again
  // at 0.
  if (adsIconIndex < 0 || adsIconIndex >= static_cast<int32_t>(list.size())) adsIconIndex = 0;
  CommonPromotionGameInfoPtr item;
  if (!list.empty()) item = list[static_cast<size_t>(adsIconIndex++)];
  // Raised on every call, with false when the list is empty, so listeners also learn that there is
  // nothing to show.
  Bus().TriggerEvent(EventStringEnum::OnPromotionAdsOn, item != nullptr);
  return item;
}

}  // namespace game
