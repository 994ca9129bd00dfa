#include "game/persistence/GamePlayData.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameConfig.h"
#include "game/core/NumberText.h"
#include "game/persistence/ArchiveData.h"

namespace game {
namespace {

using Record = nlohmann::ordered_json;

/// Star strings in "MapLevelStar": "ChooseMapBtn0" to "ChooseMapBtn" + totalMapNum.
constexpr int kStarEntries = GameConfig::totalMapNum + 1;

CloudSaveChannel*& Channel() {
  static CloudSaveChannel* channel = nullptr;
  return channel;
}

WeaponCatalogueHooks& Catalogue() {
  static WeaponCatalogueHooks hooks;
  return hooks;
}

std::vector<std::string> CatalogueNames() {
  const auto& names = Catalogue().weaponNames;
  return names ? names() : std::vector<std::string>{};
}

std::string MapName(int n) { return GamePlayData::kMapNamePrefix + std::to_string(n); }

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += ',';
    out += parts[i];
  }
  return out;
}

/// Every piece between commas, empty ones included ("" is one empty piece).
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

constexpr const char* kNumberMembers[] = {GamePlayData::kSavedDataVersion, GamePlayData::kPlayerMoney,
                                          GamePlayData::kHeadshotNum,      GamePlayData::kKillNum,
                                          GamePlayData::kHeadIndex,        GamePlayData::kIsNeedDownLoadLeaderboard,
                                          GamePlayData::kGrenade};
constexpr const char* kStringMembers[] = {GamePlayData::kWeapon,        GamePlayData::kPlayerMapLevel,
                                          GamePlayData::kMapIsUnlocked, GamePlayData::kEquipmentWeapons,
                                          GamePlayData::kMapLevelStar,  GamePlayData::kWeaponAttributeLevel};

bool IsInt32(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  if (v.is_number_integer()) {
    int64_t n = v.get<int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX;
  }
  return false;
}

/// Empty when the record can be applied whole; else what is wrong with it.
std::string CheckRecord(const nlohmann::json& record) {
  if (!record.is_object()) return "not a JSON object";
  for (const char* key : kNumberMembers) {
    auto it = record.find(key);
    if (it == record.end()) return std::string("\"") + key + "\" is missing";
    if (!IsInt32(*it)) return std::string("\"") + key + "\" is not a 32-bit integer";
  }
  for (const char* key : kStringMembers) {
    auto it = record.find(key);
    if (it == record.end()) return std::string("\"") + key + "\" is missing";
    if (!it->is_string()) return std::string("\"") + key + "\" is not a string";
  }
  return {};
}

int32_t Int(const nlohmann::json& record, const char* key) {
  return static_cast<int32_t>(record.at(key).get<int64_t>());
}
std::string Text(const nlohmann::json& record, const char* key) { return record.at(key).get<std::string>(); }

/// False when the store could not take the record; the archive is then unchanged.
bool ApplyRecord(const nlohmann::json& record, int32_t cloudVersion) {
  auto& archive = ArchiveData::Instance();
  constexpr int maps = GameConfig::totalMapNum;

  // The whole record or nothing of it: half a merge would mix two saves under one version.
  engine::PlayerPrefs::Batch merge;
  engine::PlayerPrefs::SetString(GamePlayData::kOwnedWeaponKey, Text(record, GamePlayData::kWeapon));
  archive.SetPlayerCash(Int(record, GamePlayData::kPlayerMoney));

  // Entries that do not parse are skipped and do not advance the map number; entries past the
  // last map have no map to go to.
  int k = 1;
  for (const auto& entry : Split(Text(record, GamePlayData::kPlayerMapLevel))) {
    if (k > maps) break;
    if (auto level = TryParseInt(entry)) archive.SetMapLevel(MapName(k++), *level);
  }
  auto equipped = Split(Text(record, GamePlayData::kEquipmentWeapons));
  for (size_t i = 0; i < equipped.size() && i < 2; ++i)
    archive.SetEquipmentWeapons(static_cast<int32_t>(i), equipped[i]);
  // Entry i is the star string of "ChooseMapBtn" + i. Records written before the fourth map's
  // stars travelled stop at entry 3; the fourth map then keeps its local stars.
  auto stars = Split(Text(record, GamePlayData::kMapLevelStar));
  for (size_t i = 0; i < stars.size() && i < static_cast<size_t>(kStarEntries); ++i)
    archive.SetMapLevelStar(MapName(static_cast<int>(i)), stars[i]);
  k = 1;
  for (const auto& entry : Split(Text(record, GamePlayData::kMapIsUnlocked))) {
    if (k > maps) break;
    if (auto unlocked = TryParseInt(entry)) archive.SetIsUnLockedNum(MapName(k++), *unlocked);
  }

  archive.SetHeadshotNum(Int(record, GamePlayData::kHeadshotNum));
  archive.SetKillNum(Int(record, GamePlayData::kKillNum));
  archive.SetSelfHeadSpriteIndex(Int(record, GamePlayData::kHeadIndex));
  archive.SetIsNeedDownLoadLeaderboard(Int(record, GamePlayData::kIsNeedDownLoadLeaderboard));
  archive.SetGrenadeNum(Int(record, GamePlayData::kGrenade));

  auto names = CatalogueNames();
  auto levels = Split(Text(record, GamePlayData::kWeaponAttributeLevel));
  for (size_t i = 0; i < levels.size() && i < names.size(); ++i) {
    auto level = TryParseInt(levels[i]);
    if (!level) Debug::LogError("int.TryParse 转换错误");
    archive.SetWeaponUpgradeLevel(names[i], level.value_or(0));
  }

  archive.SetLocalSavedVersion(cloudVersion);
  if (!merge.Commit()) return false;

  // The owned-weapon list is rebuilt from what landed.
  if (const auto& init = Catalogue().initWeapon) init();

  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  bus.TriggerEvent(EventStringEnum::OnSelfInfoChanged);
  bus.TriggerEvent(EventStringEnum::OnUnlockMapByMoney);
  bus.TriggerEvent(EventStringEnum::OnMoneyNumChanged, 0);
  return true;
}

}  // namespace

void GamePlayData::SetOnlineChannel(CloudSaveChannel* channel) { Channel() = channel; }
CloudSaveChannel* GamePlayData::OnlineChannel() { return Channel(); }
void GamePlayData::SetWeaponCatalogue(WeaponCatalogueHooks hooks) { Catalogue() = std::move(hooks); }

void GamePlayData::AddLocalDataVersion() {
  auto& archive = ArchiveData::Instance();
  archive.SetLocalSavedVersion(archive.GetLocalSavedVersion() + 1);
}

std::string GamePlayData::BuildRecord(int32_t version) {
  auto& archive = ArchiveData::Instance();
  constexpr int maps = GameConfig::totalMapNum;

  std::vector<std::string> levels, unlocked, stars, upgrades;
  for (int n = 1; n <= maps; ++n) levels.push_back(std::to_string(archive.GetMapLevel(MapName(n))));
  for (int n = 1; n <= maps; ++n) {
    int32_t value = n == 1 ? 1 : archive.GetIsUnLockedNum(MapName(n));
    archive.SetIsUnLockedNum(MapName(n), value);
    unlocked.push_back(std::to_string(value));
  }
  std::vector<std::string> equipped{archive.GetEquipmentWeapons(0), archive.GetEquipmentWeapons(1)};
  archive.SetEquipmentWeapons(0, equipped[0]);
  archive.SetEquipmentWeapons(1, equipped[1]);
  // Star strings are keyed from 0, and entry 0 ("ChooseMapBtn0") names no map: the first four
  // entries stay where every reader of the record has always looked, and the fourth map's stars
  // ("ChooseMapBtn4") follow as a fifth entry, which a reader that stops at four leaves alone.
  for (int n = 0; n < kStarEntries; ++n) {
    std::string s = archive.GetMapLevelStar(MapName(n));
    archive.SetMapLevelStar(MapName(n), s);
    stars.push_back(std::move(s));
  }
  for (const auto& name : CatalogueNames()) upgrades.push_back(std::to_string(archive.GetWeaponUpgradeLevel(name)));

  Record record;
  record[kSavedDataVersion] = version;
  record[kWeapon] = engine::PlayerPrefs::GetString(kOwnedWeaponKey);
  record[kPlayerMoney] = archive.GetPlayerCash();
  record[kPlayerMapLevel] = Join(levels);
  record[kMapIsUnlocked] = Join(unlocked);
  record[kHeadshotNum] = archive.GetHeadshotNum();
  record[kKillNum] = archive.GetKillNum();
  record[kHeadIndex] = archive.GetSelfHeadSpriteIndex();
  record[kIsNeedDownLoadLeaderboard] = archive.GetIsNeedDownLoadLeaderboard();
  record[kGrenade] = archive.GetGrenadeNum();
  record[kEquipmentWeapons] = Join(equipped);
  record[kMapLevelStar] = Join(stars);
  record[kWeaponAttributeLevel] = Join(upgrades);
  // A stored text that is not UTF-8 is written with replacement characters rather than failing.
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void GamePlayData::SaveCloudData() {
  auto& archive = ArchiveData::Instance();
  CloudSaveChannel* online = Channel();
  bool canUpload = online && online->IsFirstDownDownData();
  std::string record;
  {
    // The raised version and the entries written back while building go together.
    engine::PlayerPrefs::Batch batch;
    int32_t version = archive.GetLocalSavedVersion();
    if (canUpload) {
      ++version;
      archive.SetLocalSavedVersion(version);
    }
    record = BuildRecord(std::max(version, 1));
  }
  if (!canUpload) {
    Debug::Log("Cannot Upload Data");
    return;
  }
  online->UpdateUserData_Client(kBKPlayerData, record);
}

GamePlayData::MergeResult GamePlayData::DealPlayFabSavedData(const std::map<std::string, std::string>& userData) {
  auto& archive = ArchiveData::Instance();
  int32_t local = archive.GetLocalSavedVersion();
  auto found = userData.find(kBKPlayerData);
  if (found == userData.end()) {
    SaveCloudData();
    if (CloudSaveChannel* online = Channel()) online->ChangeHeadIconIndex(archive.GetSelfHeadSpriteIndex());
    return MergeResult::NoRecord;
  }

  Debug::Log(found->second);
  nlohmann::json record = nlohmann::json::parse(found->second, nullptr, false);
  std::string fault = record.is_discarded() ? "not JSON" : CheckRecord(record);
  if (!fault.empty()) {
    Debug::LogError(std::string("Cloud save record not applied: ") + fault + "; the local save is kept");
    return MergeResult::Rejected;
  }

  int32_t cloud = Int(record, kSavedDataVersion);
  MergeResult outcome = MergeResult::Equal;
  if (local < cloud) {
    if (!ApplyRecord(record, cloud)) {
      Debug::LogError("Cloud save record not applied: the local save could not be written; it is kept as it was");
      return MergeResult::Rejected;
    }
    outcome = MergeResult::TookCloud;
  } else if (cloud < local) {
    SaveCloudData();
    outcome = MergeResult::UploadedLocal;
  }
  if (CloudSaveChannel* online = Channel()) online->SetPlayfabDataSavedVersion(cloud);
  return outcome;
}

}  // namespace game
