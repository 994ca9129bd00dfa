/*
 * Connects the game to its PlayFab backend: login, profile, cloud save, title data, statistics,
 * analytics and two leaderboards. Awake claims the single instance, Start logs in, and the login
 * reply starts the downloads that need the player's id. Requests are asynchronous: a reply is
 * stored in the manager's fields or the archive, and a bus event then tells the windows that new
 * data is there. Cloud saves go out one at a time with a single waiting slot, while analytics
 * events are queued and sent in batches by Update.
 */
#include "game/online/PlayFabManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"
#include "engine/image/Texture.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/core/NumberText.h"
#include "game/core/ResourceManager.h"
#include "game/online/LeaderBoard.h"
#include "game/online/LeaderBoardItem.h"
#include "game/online/TitleDataJson.h"
#include "game/persistence/ArchiveData.h"

namespace game {

namespace kb = kits::backend;
using nlohmann::json;

// Set in Awake and reset in OnDestroy. Outside that span it is null, so users test it first, as
// LeaderBoardItem does.
PlayFabManager* PlayFabManager::instance = nullptr;

namespace {

// Built on first use, so it exists however early SetHooks is called. A hook nobody set is empty,
// which is why callers test it before calling.
PlayFabHooks& Hooks() {
  static PlayFabHooks hooks;
  return hooks;
}

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

engine::Random& Random() {
  // New players' names and heads: from the engine's seed, which the game takes fresh each launch.
  static engine::Random random = engine::Random::Stream("PlayFabManager");
  return random;
}

/// Length of a UTF-8 sequence starting with `lead`; 1 for a byte that cannot start one, so
/// broken text still counts and cuts somewhere.
size_t SequenceLength(const std::string& s, size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The high bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE4 >> 4 is
  // 0xE, so 3; 0xF0 >> 3 is 0x1E, so 4.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  // A sequence cut off by the end of the text counts byte by byte. The result is at least 1, so
  // loops that step by it always end.
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

/// Characters, not bytes: names may be Chinese or Japanese.
size_t CharCount(const std::string& s) {
  // A name of four Chinese characters of three bytes each is 12 bytes long and counts 4.
  size_t count = 0;
  for (size_t i = 0; i < s.size(); i += SequenceLength(s, i)) ++count;
  return count;
}

std::string FirstChars(const std::string& s, size_t chars) {
  // Steps over whole sequences, so the cut never splits a valid character. A text shorter than
  // `chars` comes back whole.
  size_t i = 0;
  for (size_t n = 0; n < chars && i < s.size(); ++n) i += SequenceLength(s, i);
  return s.substr(0, i);
}

/// A country code from the network: two capital letters, or nothing ("Unknown" is no country).
std::optional<std::string> TwoLetterCode(const std::vector<kb::LocationModel>& locations) {
  if (locations.empty()) return std::nullopt;
  // Only the first location is looked at. "US" passes, "us" and "USA" do not. The casts below
  // matter because isupper is undefined for negative char values.
  const std::string& code = locations.front().CountryCode;
  if (code.size() != 2 || !std::isupper(static_cast<unsigned char>(code[0])) ||
      !std::isupper(static_cast<unsigned char>(code[1])))
    return std::nullopt;
  return code;
}

kb::PlayerProfileViewConstraints NameAndLocation() {
  kb::PlayerProfileViewConstraints c;
  c.ShowDisplayName = true;
  c.ShowLocations = true;
  return c;
}

}  // namespace

// ---- PlayFabPlayerInfoMap --------------------------------------------------------------------

PlayFabPlayerInfoPtr PlayFabPlayerInfoMap::Find(const std::string& playFabId) const {
  // A linear search that keeps the rows in the order they were added. The caller shares the row
  // with the map, so changes made through the pointer show in both.
  for (const auto& row : rows_)
    if (row->playFabId == playFabId) return row;
  return nullptr;
}

bool PlayFabPlayerInfoMap::Add(PlayFabPlayerInfoPtr info) {
  // The first row of an id wins: a later one is refused, not merged, so fresh values need a
  // cleared map.
  if (!info || ContainsKey(info->playFabId)) return false;
  rows_.push_back(std::move(info));
  return true;
}

// ---- lifecycle -------------------------------------------------------------------------------

void PlayFabManager::SetHooks(PlayFabHooks hooks) { Hooks() = std::move(hooks); }

const PlayFabHooks& PlayFabManager::GetHooks() { return Hooks(); }

// Fetched from the engine at each call, so no pointer to the service is kept here.
kb::BackendClient& PlayFabManager::Client() { return Engine::Current().Service<kb::BackendClient>(); }

void PlayFabManager::Awake() {
  Debug::Log("PlayFabManager");
  if (instance && instance != this) {
    // One login per run: a second manager (a scene that carries one too) removes itself.
    Debug::LogWarning("PlayFabManager: one already runs; this one is removed");
    // Returning before the lines below leaves the running manager's instance pointer and online
    // channel untouched.
    Destroy(this);
    return;
  }
  instance = this;
  // The login and the downloaded boards live in this object and have to outlast a change of scene.
  DontDestroyOnLoad(gameObject());
  GamePlayData::SetOnlineChannel(this);
}

void PlayFabManager::Start() {
  // The test keeps a duplicate from logging in a second time, should it still be started.
  if (instance == this) LoginPlayFab_Local();
}

void PlayFabManager::OnDestroy() {
  // A duplicate that goes away must not clear the pointer to the manager still running.
  if (instance != this) return;
  instance = nullptr;
  // Withdraws the channel only if it is still this object, so GamePlayData keeps no pointer to a
  // destroyed manager and a channel set by someone else stays.
  if (GamePlayData::OnlineChannel() == this) GamePlayData::SetOnlineChannel(nullptr);
}

// ---- start-up chain --------------------------------------------------------------------------

void PlayFabManager::LoginPlayFab_Local() {
  kb::LoginWithCustomIDRequest request;
  // The device id is the account key: the same device finds its account again, and CreateAccount
  // makes one on the first launch.
  request.CustomId = Application::device().deviceUniqueIdentifier;
  request.CreateAccount = true;
  // The reply may come after the manager is gone. The callbacks therefore hold a Ref and test it
  // before touching the object; the other requests in this class follow the same pattern.
  Ref<PlayFabManager> self(this);
  Client().LoginWithCustomID(
      request,
      [self](const kb::LoginResult& r) {
        if (self) self->PlayFabLoginResult(r);
      },
      [self](const kb::PlayFabError& e) {
        if (self) self->PlayFabFailedCalllBack(e);
      });
}

void PlayFabManager::PlayFabLoginResult(const kb::LoginResult& result) {
  // Stored first because GetSelfPlayFabId reads it, and the requests further down ask for that id.
  loginResult = result;
  loginResult->SessionTicket.clear();  // the client holds the ticket; no second copy lies around
  Debug::Log("LoginResult  Success   " + result.PlayFabId);
  // Raised before the event, so that a listener which starts an upload or a statistics update at
  // once is not turned away as logged out.
  isLoginedPlayFab = true;
  Bus().TriggerEvent(EventStringEnum::OnPlayFabLoginSuccess);
  GetLeaderboardForUserCharacters(globardHeadShotLeaderBoardName);
  GetLeaderboardForUserCharacters(globardKillLeaderBoardName);
  // No callback is passed: GetPlayerProfileResult does the work for the player's own profile.
  GetPlayerProfileInfo(result.PlayFabId, nullptr);
  GetSelfData();
  LoadTitleData();
}

// Only logs. State that must change after a failure, such as the upload flag or the analytics
// count, is handled by the request's own error callback.
void PlayFabManager::PlayFabFailedCalllBack(const kb::PlayFabError& error) {
  const std::string line = "PlayFab Error CallBack " + std::to_string(static_cast<int>(error.ErrorCode)) +
                           " request Error Des: " + error.GenerateErrorReport();
  // No answer at all (no network, no server, --offline) is how an offline game runs, not a fault:
  // the same line goes out as a warning. A reply the backend refused stays an error.
  const bool unreachable = error.HttpCode == 0 && (error.ErrorCode == kb::PlayFabErrorCode::ConnectionError ||
                                                   error.ErrorCode == kb::PlayFabErrorCode::ConnectionTimeout);
  if (unreachable)
    Debug::LogWarning(line);
  else
    Debug::LogError(line);
}

void PlayFabManager::GetPlayerProfileInfo(const std::string& playFabId, ProfileCallback callBack) {
  kb::GetPlayerProfileRequest request;
  request.PlayFabId = playFabId;
  // The reply carries just the profile parts asked for here, and GetPlayerProfileResult needs the
  // name for the player's own name and the locations for the flag.
  request.ProfileConstraints = NameAndLocation();
  Ref<PlayFabManager> self(this);
  // Success and failure callbacks both need the caller's function, so they share one object
  // instead of each holding a copy.
  auto shared = std::make_shared<ProfileCallback>(std::move(callBack));
  Client().GetPlayerProfile(
      request,
      [self, shared](const kb::GetPlayerProfileResult& r) {
        if (!self) return;
        // The caller's function runs before the manager's own handling. The pointer it gets refers
        // to the reply, so it has to copy what it wants to keep.
        if (*shared) (*shared)(true, &r);
        self->GetPlayerProfileResult(r);
      },
      [self, shared](const kb::PlayFabError& e) {
        if (!self) return;
        if (*shared) (*shared)(false, nullptr);
        self->PlayFabFailedCalllBack(e);
      });
}

void PlayFabManager::GetPlayerProfileResult(const kb::GetPlayerProfileResult& result) {
  const auto& profile = result.PlayerProfile;
  Debug::Log("The player's profile Created date is: " + (profile.Created ? kb::FormatIsoDate(*profile.Created) : ""));
  Debug::Log("The player's profile Locations Count is: " + std::to_string(profile.Locations.size()));
  if (!profile.Locations.empty())
    Debug::Log("The player's profile CountryCode is: " + profile.Locations.front().CountryCode);

  // Profiles of other players end here; what follows writes the player's own name, country and
  // head.
  if (profile.PlayerId != GetSelfPlayFabId()) return;

  if (auto code = TwoLetterCode(profile.Locations)) {
    ArchiveData::Instance().SetSelfCountryCode(*code);
    Bus().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
  }

  if (CharCount(profile.DisplayName) > 3 && profile.DisplayName != profile.PlayerId) {
    selfDisPlayName = profile.DisplayName;
    SetSelfName(profile.DisplayName);
    return;
  }
  // No usable name: a new player gets a random one and a random head, here and online.
  UpdateDisplayName("Player" + std::to_string(Random().Between(1000, 99999)), true);
  // With true, a head picture already stored is written again so that the change event fires; if
  // none is stored, a random one is drawn.
  GetHeadIconIndex(true);
}

void PlayFabManager::GetSelfData() {
  Ref<PlayFabManager> self(this);
  // A failed download leaves isFirstDownDownData as it was; only a reply that arrives can change
  // it.
  ClientGetUserData(GetSelfPlayFabId(), [self](bool ok, const kb::GetUserDataResult* result) {
    if (!self || !ok || !result) return;
    Debug::Log("ClientGetUserData   success");
    // Raised before the merge and taken back only if the merge rejects the record.
    self->isFirstDownDownData = true;
    std::map<std::string, std::string> data;
    // GamePlayData works on plain text by key, so only each record's value is passed on.
    for (const auto& [key, record] : result->Data) data.emplace(key, record.Value);
    // An unusable record stays as it is in the cloud: uploads stay off for this run, so nothing
    // written later in the run can replace it.
    if (GamePlayData::DealPlayFabSavedData(data) == GamePlayData::MergeResult::Rejected)
      self->isFirstDownDownData = false;
  });
}

void PlayFabManager::ClientGetUserData(const std::string& playFabId, UserDataCallback callBack) {
  // No keys are listed in the request, so the player's whole set of records comes back. The
  // callback gets true with the reply, or false with null.
  kb::GetUserDataRequest request;
  request.PlayFabId = playFabId;
  Ref<PlayFabManager> self(this);
  auto shared = std::make_shared<UserDataCallback>(std::move(callBack));
  Client().GetUserData(
      request,
      [self, shared](const kb::GetUserDataResult& r) {
        if (self && *shared) (*shared)(true, &r);
      },
      [self, shared](const kb::PlayFabError& e) {
        if (!self) return;
        Debug::Log("Got error getting Regular  Data:");
        if (*shared) (*shared)(false, nullptr);
        self->PlayFabFailedCalllBack(e);
      });
}

void PlayFabManager::UpdateUserData_Client(const std::string& key, const std::string& value) {
  // Before login the record is dropped, not queued.
  if (!isLoginedPlayFab) return;
  // With A on its way, B and then C arriving leave only C in the slot, and C goes out once A is
  // answered. Sending them side by side could let an older record land last.
  if (uploadInFlight_) {
    // The newest record replaces any that waited; only the last one matters.
    queuedUpload_ = std::pair{key, value};
    return;
  }
  SendUserData(key, value);
}

void PlayFabManager::SendUserData(std::string key, std::string value) {
  kb::UpdateUserDataRequest request;
  request.Data[std::move(key)] = std::move(value);
  request.Permission = kb::UserDataPermission::Public;
  // The version the record was built with, not whatever the archive holds when the reply comes.
  int32_t version = ArchiveData::Instance().GetLocalSavedVersion();
  // Set before the call, so that a reply clears it and not the other way round, even if it comes
  // at once.
  uploadInFlight_ = true;
  Ref<PlayFabManager> self(this);
  Client().UpdateUserData(
      request,
      [self, version](const kb::UpdateUserDataResult&) {
        if (!self) return;
        // Moves only on success, so after a failed upload it still names the last version the
        // cloud accepted.
        self->playfabDataSavedVersion = version;
        Debug::Log("Complete setting Regular User  Data");
        self->OnUserDataSent();
      },
      [self](const kb::PlayFabError& e) {
        if (!self) return;
        Debug::Log("Error setting Regular User  Data");
        self->PlayFabFailedCalllBack(e);
        // A failure must free the slot too, or records would queue for the rest of the run with
        // nothing sent. The failed record itself is not sent again.
        self->OnUserDataSent();
      });
}

void PlayFabManager::OnUserDataSent() {
  uploadInFlight_ = false;
  if (!queuedUpload_) return;
  // Taken out and the slot emptied before sending, so a record that arrives from now on has a free
  // place to wait.
  auto next = std::move(*queuedUpload_);
  queuedUpload_.reset();
  // ClearPlayFabData may have ended the session while the upload ran; the waiting record is then
  // discarded.
  if (isLoginedPlayFab) SendUserData(std::move(next.first), std::move(next.second));
}

void PlayFabManager::LoadTitleData() {
  kb::GetTitleDataRequest request;
  // Only these two entries are requested, and GetTitleDataResult hands each to its own handler.
  request.Keys = std::vector<std::string>{"CommonPromotionMessages", "HighlyPromotionMessages"};
  Ref<PlayFabManager> self(this);
  Client().GetTitleData(
      request,
      [self](const kb::GetTitleDataResult& r) {
        if (self) self->GetTitleDataResult(r);
      },
      [self](const kb::PlayFabError& e) {
        if (!self) return;
        Debug::Log("Got error getting Regular Title Data:");
        self->PlayFabFailedCalllBack(e);
      });
}

void PlayFabManager::GetTitleDataResult(const kb::GetTitleDataResult& result) {
  for (const auto& [key, value] : result.Data) {
    Debug::Log(key + "  " + value);
    if (key == "CommonPromotionMessages")
      DealCommonPromotionMessages(value);
    else if (key == "HighlyPromotionMessages")
      DealHighlyPromotionMessages(value);
  }
}

void PlayFabManager::DealCommonPromotionMessages(const std::string& message) {
  Debug::Log(message);
  // With exceptions switched off, broken text yields a discarded value. That is no object either,
  // so the next test covers both cases.
  json j = json::parse(message, nullptr, false);
  // Text that is not a JSON object would replace the cached catalogue with nothing usable.
  if (!j.is_object()) {
    Debug::LogError("CommonPromotionMessages: not a JSON object; the promotion catalogue keeps what it has");
    return;
  }
  if (auto content = j.find("AdContent"); content != j.end() && content->is_array())
    for (const auto& entry : *content)
      if (entry.is_object())
        Debug::Log(ReadTitleDataString(entry, "GameName") + "  " + ReadTitleDataString(entry, "GameTextureName") +
                   "  " + ReadTitleDataString(entry, "GamePackageId"));
  // The hook receives the original text, not the parsed object; the loop above only writes the
  // entries to the log.
  if (const auto& apply = Hooks().applyJsonData) apply(PromotionType::Common, message);
}

void PlayFabManager::DealHighlyPromotionMessages(const std::string& message) {
  json j = json::parse(message, nullptr, false);
  if (!j.is_object()) {
    Debug::LogError("HighlyPromotionMessages: not a JSON object; the promotion catalogue keeps what it has");
    return;
  }
  // A missing or unreadable value keeps the one in force.
  if (auto interval = ReadTitleDataInt(j, "ShowInterval"))
    showInterval = *interval;
  else
    Debug::LogWarning("HighlyPromotionMessages: \"ShowInterval\" is missing or not a whole number");
  std::string startText;
  // A value above 0 turns the recommendation on, so 1 gives true and 0 false. If it cannot be
  // read, the hook is not called and the earlier setting stays.
  if (auto start = ReadTitleDataInt(j, "IsStartRecommented", &startText)) {
    Debug::Log("Load Data   " + startText);
    if (const auto& set = Hooks().setFirstAppShowHighRecommented) set(*start > 0);
  } else {
    Debug::LogWarning("HighlyPromotionMessages: \"IsStartRecommented\" is missing or not a whole number");
  }
  // Set before the event at the end, so a listener that checks it finds it true. A text refused
  // above never gets this far.
  isHighlyRecommentedDataAlreadyDownload = true;
  if (auto content = j.find("AdContent"); content != j.end() && content->is_array())
    for (const auto& entry : *content)
      if (entry.is_object()) {
        // Takes the number as text for the log; the returned value is not needed, and an
        // unreadable weight does not stop the loop.
        std::string weight;
        ReadTitleDataInt(entry, "DisplayWeight", &weight);
        Debug::Log(ReadTitleDataString(entry, "GameName") + "  " + ReadTitleDataString(entry, "GameTextureName") +
                   "  " + ReadTitleDataString(entry, "GamePackageId") + "  " + weight);
      }
  if (const auto& apply = Hooks().applyJsonData) apply(PromotionType::Highly, message);
  // Last, after the interval, the start setting and the catalogue are in place for the listeners.
  Bus().TriggerEvent(EventStringEnum::OnHighlyRecommentedDataDownload);
}

void PlayFabManager::DownLoadCommonPromotionImageFromFileManagement(const std::string& textureName) {
  // Without a login nothing is requested, and neither the download hook nor the next-entry hook is
  // called.
  if (!isLoginedPlayFab) return;
  DownLoadPromotionImage(textureName, PromotionType::Common);
}

void PlayFabManager::DownLoadHighlyPromotionImageFromFileManagement(const std::string& textureName) {
  DownLoadPromotionImage(textureName, PromotionType::Highly);
}

// Works in two steps: the backend turns the file's key into a download address, then the hook
// fetches the picture from it. The type travels along so that the hooks know which catalogue the
// picture belongs to.
void PlayFabManager::DownLoadPromotionImage(const std::string& textureName, PromotionType type) {
  kb::GetContentDownloadUrlRequest request;
  request.Key = textureName;
  request.HttpMethod = "GET";
  request.ThruCDN = true;
  Ref<PlayFabManager> self(this);
  Client().GetContentDownloadUrl(
      request,
      [self, textureName, type](const kb::GetContentDownloadUrlResult& r) {
        if (!self) return;
        Debug::Log(r.URL);
        if (const auto& download = Hooks().dowloadImageFromUrl) download(r.URL, textureName, type);
      },
      [self, type](const kb::PlayFabError& e) {
        if (!self) return;
        // One failed picture must not hold up the others, so the hook is told to go on with the
        // next entry.
        if (const auto& next = Hooks().donwLoadNextPromotionInfo) next(type);
        self->PlayFabFailedCalllBack(e);
      });
}

void PlayFabManager::ClearPlayFabData() {
  // loginResult is kept, so GetSelfPlayFabId still returns the last id after this. Code that needs
  // a live session has to test isLoginedPlayFab instead.
  Client().ForgetAllCredentials();
  isLoginedPlayFab = false;
}

// ---- profile ---------------------------------------------------------------------------------

std::string PlayFabManager::GetSelfDisPlayName() {
  // Read from the archive on first use and kept from then on; SetSelfName updates both, so they
  // stay in step.
  if (selfDisPlayName.empty()) selfDisPlayName = ArchiveData::Instance().GetSelfName();
  return selfDisPlayName;
}

void PlayFabManager::SetSelfName(const std::string& name) {
  selfDisPlayName = name;
  ArchiveData::Instance().SetSelfName(name);
  // Fired after both copies are written, since listeners read the name back when they hear it.
  Bus().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
}

void PlayFabManager::UpdateDisplayName(const std::string& name, bool isMust) {
  // isMust sends a name even if it equals the current one, which a new player needs because the
  // backend has none yet.
  if (!isMust && name == GetSelfDisPlayName()) return;
  std::string normalised = name;
  // The order matters: an empty name becomes "Guest" first, a name such as "Al" then gets three
  // spaces and counts 5, and only the result is cut to the upper limit.
  if (normalised.empty()) normalised = "Guest";
  if (CharCount(normalised) < 3) normalised += "   ";
  if (CharCount(normalised) > kMaxDisplayNameChars) normalised = FirstChars(normalised, kMaxDisplayNameChars);

  // Takes effect locally before the request, so the name also changes without a network, and a
  // failed request does not undo it.
  SetSelfName(normalised);
  Debug::LogError(normalised);
  kb::UpdateUserTitleDisplayNameRequest request;
  request.DisplayName = normalised;
  Ref<PlayFabManager> self(this);
  Client().UpdateUserTitleDisplayName(
      request,
      [self](const kb::UpdateUserTitleDisplayNameResult& r) {
        if (!self) return;
        Debug::Log("Update DisPlayName Success   " + r.DisplayName);
        // The backend's spelling replaces the local one, so both sides show the same name.
        self->SetSelfName(r.DisplayName);
      },
      [self](const kb::PlayFabError& e) {
        if (self) self->PlayFabFailedCalllBack(e);
      });
}

int32_t PlayFabManager::GetHeadIconIndex(bool isUpdateNum) {
  headIconIndex = ArchiveData::Instance().GetSelfHeadSpriteIndex();
  // Valid indexes start at 1; 0 or less means that no picture was chosen yet. The first call then
  // draws one and stores it, so even a plain read can write to the archive and fire the change
  // event.
  if (headIconIndex <= 0) {
    size_t count = ResourceManager::Instance().GetHeadSprites().size();
    if (count == 0) {
      Debug::LogWarning(std::string("GetHeadIconIndex: no head pictures under ") + ResourceManager::kHeadSpriteFolder);
      // With no pictures there is no range to draw from; the stored value goes back unchanged and
      // the next call tries again.
      return headIconIndex;
    }
    ChangeHeadIconIndex(Random().Between(1, static_cast<int32_t>(count)));
  } else if (isUpdateNum) {
    // The index stays the same; the call is made for its event, which has the windows redraw.
    ChangeHeadIconIndex(headIconIndex);
  }
  return headIconIndex;
}

void PlayFabManager::ChangeHeadIconIndex(int32_t index) {
  headIconIndex = index;
  ArchiveData::Instance().SetSelfHeadSpriteIndex(index);
  Bus().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
}

// Empty until the first login is answered, so callers that compare ids must rule out an empty one.
std::string PlayFabManager::GetSelfPlayFabId() const { return loginResult ? loginResult->PlayFabId : std::string(); }

// The archive keeps the running total, and that total is sent, not the gain. What was scored while
// offline thus reaches the board with the next update after a login.
void PlayFabManager::UpdateCurrentGameLeaderboard(int32_t num, bool isHeadShoot) {
  auto& archive = ArchiveData::Instance();
  auto add = [num](int32_t total) {
    // Added in 64 bits so the sum cannot overflow: 2147483600 + 100 is 2147483700 and is held at
    // INT32_MAX, 2147483647. A negative sum becomes 0.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{total} + num, 0, INT32_MAX));
  };
  if (isHeadShoot) {
    int32_t total = add(archive.GetHeadshotNum());
    archive.SetHeadshotNum(total);
    UpdatePlayerStatistics(total, globardHeadShotLeaderBoardName);
  } else {
    int32_t total = add(archive.GetKillNum());
    archive.SetKillNum(total);
    UpdatePlayerStatistics(total, globardKillLeaderBoardName);
  }
}

void PlayFabManager::UpdatePlayerStatistics(int32_t value, const std::string& statisticName) {
  if (!isLoginedPlayFab) {
    // Nothing is queued here, because the archive already holds the total that a later update will
    // send.
    Debug::LogError(" Not LoginedPlayFab ");
    return;
  }
  Debug::Log("UpdatePlayerStatistics    " + statisticName);
  kb::UpdatePlayerStatisticsRequest request;
  request.Statistics.push_back({statisticName, value, std::nullopt});
  Ref<PlayFabManager> self(this);
  Client().UpdatePlayerStatistics(
      request, [](const kb::UpdatePlayerStatisticsResult&) { Debug::Log("Complete"); },
      [self](const kb::PlayFabError& e) {
        if (!self) return;
        Debug::Log(e.GenerateErrorReport());
        self->PlayFabFailedCalllBack(e);
      });
}

// ---- analytics -------------------------------------------------------------------------------

void PlayFabManager::TriggerCustomEvent(const std::string& name) {
  if (name.empty() || !ArchiveData::Instance().GetAnalyticsIsOn()) return;
  // The wait keeps running down while the queue is empty. Starting it afresh with the first event
  // gives others time to join the batch; after a failure the back-off in force is left alone.
  if (analyticsQueue_.empty() && analyticsInFlight_ == 0 && analyticsBackoff_ == 0.0f)
    analyticsWait_ = kAnalyticsFlushSeconds;
  // When full, the oldest event makes room for the newest.
  if (analyticsQueue_.size() >= kMaxQueuedAnalyticsEvents) analyticsQueue_.pop_front();
  // Stamped now, so an event sent much later still carries the time it happened.
  analyticsQueue_.push_back({name, GameUtility::NowTimeStamp()});
}

void PlayFabManager::Update() {
  if (instance != this) return;
  if (!ArchiveData::Instance().GetAnalyticsIsOn()) {
    // Turned off: what was waiting does not leave the device either.
    analyticsQueue_.clear();
    return;
  }
  // Unscaled time, so a paused or slowed game does not delay sending.
  analyticsWait_ -= Time::unscaledDeltaTime();
  // Only one batch is on its way at a time, which lets OnAnalyticsSent judge it as a whole.
  if (analyticsQueue_.empty() || analyticsInFlight_ > 0 || !isLoginedPlayFab) return;
  // A full batch need not wait out the timer, unless a back-off is running; then even a full queue
  // waits.
  if (analyticsWait_ > 0.0f && (analyticsQueue_.size() < kAnalyticsBatch || analyticsBackoff_ > 0.0f)) return;
  FlushAnalytics();
}

void PlayFabManager::FlushAnalytics() {
  // Cleared before the first request, since any reply of this batch may set it.
  analyticsBatchFailed_ = false;
  Ref<PlayFabManager> self(this);
  for (size_t n = 0; n < kAnalyticsBatch && !analyticsQueue_.empty(); ++n) {
    AnalyticsEvent event = std::move(analyticsQueue_.front());
    analyticsQueue_.pop_front();
    kb::WriteClientPlayerEventRequest request;
    request.EventName = event.name;
    request.Timestamp = kb::DateTime(std::chrono::seconds(event.timeStamp));
    // Counted before the call, so that a reply finds its own event in the count even if it comes
    // at once.
    ++analyticsInFlight_;
    Client().WritePlayerEvent(
        request,
        [self](const kb::WriteEventResponse&) {
          if (self) self->OnAnalyticsSent(std::nullopt);
        },
        [self, event](const kb::PlayFabError& e) {
          if (!self) return;
          // No answer, too many requests or a server fault: the event waits for the next batch.
          // A refusal (a name the backend does not take) would be refused again: it is dropped.
          const bool retry = e.HttpCode == 0 || e.HttpCode == 429 || e.HttpCode >= 500;
          if (!retry) self->PlayFabFailedCalllBack(e);
          // The failure callback holds its own copy of the event, as the queue gave it up above.
          // The original time stamp goes with it.
          self->OnAnalyticsSent(retry ? std::optional<AnalyticsEvent>(event) : std::nullopt);
        });
  }
}

void PlayFabManager::OnAnalyticsSent(std::optional<AnalyticsEvent> retry) {
  if (retry) {
    analyticsBatchFailed_ = true;
    // A returned event goes to the front, ahead of newer ones. If the queue filled up meanwhile,
    // the returned event is the one given up.
    if (analyticsQueue_.size() < kMaxQueuedAnalyticsEvents) analyticsQueue_.push_front(std::move(*retry));
  }
  // Only the last reply of a batch sets the next wait; until then the count keeps Update from
  // sending more.
  if (--analyticsInFlight_ > 0) return;
  if (analyticsBatchFailed_) {
    // The first failed batch waits kAnalyticsFlushSeconds, the next ones twice, four times and
    // eight times that, up to the maximum. A single event to be retried makes the batch count as
    // failed.
    analyticsBackoff_ = std::min(kAnalyticsMaxBackoffSeconds,
                                 analyticsBackoff_ == 0.0f ? kAnalyticsFlushSeconds : analyticsBackoff_ * 2.0f);
    analyticsWait_ = analyticsBackoff_;
  } else {
    analyticsBackoff_ = 0.0f;
    analyticsWait_ = kAnalyticsFlushSeconds;
  }
}

// ---- leaderboards ----------------------------------------------------------------------------

void PlayFabManager::GetLeaderboardForUserCharacters(const std::string& statisticName) {
  kb::GetLeaderboardAroundPlayerRequest request;
  request.PlayFabId = GetSelfPlayFabId();
  request.StatisticName = statisticName;
  // A range of one entry around the player is the player's own standing, whatever the place.
  request.MaxResultsCount = 1;
  Ref<PlayFabManager> self(this);
  Client().GetLeaderboardAroundPlayer(
      request,
      [self, statisticName](const kb::GetLeaderboardAroundPlayerResult& r) {
        // An empty reply keeps the standing already known and fires no event.
        if (!self || r.Leaderboard.empty()) return;
        const auto& entry = r.Leaderboard.front();
        auto row = std::make_shared<PlayFabPlayerInfo>();
        std::string name = self->GetSelfDisPlayName();
        row->displayName = CharCount(name) > 2 ? name : self->GetSelfPlayFabId();
        // Positions count from 0, places from 1: position 0 is shown as 1.
        row->rank = entry.Position + 1;
        row->playFabId = self->GetSelfPlayFabId();
        row->maxRankItemCount = entry.StatValue;
        if (statisticName == self->globardHeadShotLeaderBoardName)
          self->selfHeadShotRankInfo = row;
        else if (statisticName == self->globardKillLeaderBoardName)
          self->selfKillRankInfo = row;
        else
          return;
        Bus().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
      },
      [self](const kb::PlayFabError& e) {
        if (self) self->PlayFabFailedCalllBack(e);
      });
}

void PlayFabManager::GetLeaderboard(const std::string& statisticName) {
  kb::GetLeaderboardRequest request;
  request.StatisticName = statisticName;
  request.StartPosition = 0;
  // Starts at the top and is limited to maxDownloadNum rows, so the player may not be among them.
  request.MaxResultsCount = maxDownloadNum;
  kb::PlayerProfileViewConstraints constraints;
  constraints.ShowAvatarUrl = true;
  constraints.ShowLocations = true;
  constraints.ShowDisplayName = true;
  request.ProfileConstraints = constraints;
  Debug::Log(statisticName);
  Ref<PlayFabManager> self(this);
  Client().GetLeaderboard(
      request,
      [self, statisticName](const kb::GetLeaderboardResult& r) {
        if (self) self->GetPlayerLeaderBoardResult(r, statisticName);
      },
      [self](const kb::PlayFabError& e) {
        if (self) self->PlayFabFailedCalllBack(e);
      });
}

void PlayFabManager::GetPlayerLeaderBoardResult(const kb::GetLeaderboardResult& result,
                                                const std::string& statisticName) {
  bool headShot = statisticName == globardHeadShotLeaderBoardName;
  if (!headShot && statisticName != globardKillLeaderBoardName) {
    Debug::LogWarning("GetPlayerLeaderBoardResult: no board is named " + statisticName);
    return;
  }
  // References, so the rest of the method works on the chosen board and own row without asking
  // again which one it is.
  PlayFabPlayerInfoMap& board = headShot ? globalHeadShotLeaderBoardInfos : globalKillLeaderBoardInfos;
  PlayFabPlayerInfoPtr& selfRow = headShot ? selfHeadShotRankInfo : selfKillRankInfo;
  (headShot ? isNeedDownLoadGlobaHeadShotLeaderboard : isNeedDownLoadGlobaKillLeaderboard) = false;
  (headShot ? isDownLoadingGlobalHeadShotLeaderBoard : isDownLoadingGlobalKillLeaderBoard) = false;

  Debug::Log(" statistciName   " + statisticName + " Leaderboard Count " + std::to_string(result.Leaderboard.size()));
  const std::string selfId = GetSelfPlayFabId();
  for (const auto& entry : result.Leaderboard) {
    // Stands in for an entry without a profile, so the code below reads empty fields and needs no
    // null tests.
    static const kb::PlayerProfileModel kNoProfile;
    const kb::PlayerProfileModel& profile = entry.Profile ? *entry.Profile : kNoProfile;
    std::string locations;
    for (const auto& l : profile.Locations) locations += (locations.empty() ? "" : ",") + l.CountryCode;
    Debug::Log("  AvatarUrl " + profile.AvatarUrl + "  DisplayName  " + entry.DisplayName + "  PlayFabId    " +
               entry.PlayFabId + "  Position     " + std::to_string(entry.Position) + "  StatValue    " +
               std::to_string(entry.StatValue) + "  Locations    " + locations);

    auto row = std::make_shared<PlayFabPlayerInfo>();
    row->playFabId = entry.PlayFabId;
    row->displayName = entry.DisplayName.empty() ? entry.PlayFabId : entry.DisplayName;
    row->countryCode = TwoLetterCode(profile.Locations).value_or("UnKnown");
    row->rank = entry.Position + 1;
    row->maxRankItemCount = entry.StatValue;
    // Rows already on the board stay, so a refresh has to call ClearLeaderBoardInfo first or the
    // old values remain. Place 100 is still taken, 101 is not.
    if (!board.ContainsKey(row->playFabId) && row->rank <= 100) board.Add(row);
    // The own standing is updated even if the row was not added to the board.
    if (!selfId.empty() && row->playFabId == selfId) selfRow = row;
    // Comes after Add because the download looks its row up by id on arrival. An address under 6
    // characters counts as no avatar.
    if (profile.AvatarUrl.size() >= 6) LoadImgFromInternet(row->playFabId, profile.AvatarUrl);
  }
  // Fired once the rows are complete; avatars follow later, each with an event of its own.
  Bus().TriggerEvent(EventStringEnum::OnPlayFabLeaderBoardChanged);
}

void PlayFabManager::DownloadGlobalLeaderBoard() {
  // Raised before the request, because the reply handler lowers it.
  isDownLoadingGlobalHeadShotLeaderBoard = true;
  GetLeaderboard(globardHeadShotLeaderBoardName);
}

// Serves the kill board: both the flag and the statistic name are those of the kill ranking.
void PlayFabManager::DownloadSelfCountryLeaderBoard() {
  isDownLoadingGlobalKillLeaderBoard = true;
  GetLeaderboard(globardKillLeaderBoardName);
}

std::vector<PlayFabPlayerInfoPtr> PlayFabManager::GetHeadShotLeadboardInfoList() const {
  // The caller gets its own list, but the rows in it are shared. Clearing the board leaves that
  // list intact, and an avatar that arrives later shows up in its rows.
  return globalHeadShotLeaderBoardInfos.Values();
}

std::vector<PlayFabPlayerInfoPtr> PlayFabManager::GetSelfCountryLeaderBoardInfoList() const {
  return globalKillLeaderBoardInfos.Values();
}

void PlayFabManager::ClearLeaderBoardInfo(LeaderBoardType type) {
  // Empties the rows only; the own standing and the download flags stay. LeaderBoardType::Null
  // clears nothing.
  if (type == LeaderBoardType::Kill)
    globalKillLeaderBoardInfos.Clear();
  else if (type == LeaderBoardType::HeadShot)
    globalHeadShotLeaderBoardInfos.Clear();
}

void PlayFabManager::LoadImgFromInternet(const std::string& playFabId, const std::string& url) {
  Ref<PlayFabManager> self(this);
  Client().Download(
      url,
      [self, playFabId, url](const std::vector<uint8_t>& bytes) {
        if (!self) return;
        // Looked up now and not when the request was made: the board may have been cleared since,
        // and then the picture is dropped.
        PlayFabPlayerInfoPtr row = self->globalHeadShotLeaderBoardInfos.Find(playFabId);
        if (!row) row = self->globalKillLeaderBoardInfos.Find(playFabId);
        if (!row) return;
        // Format and size are checked before decoding, so an oversized picture is turned away
        // before its pixels are unpacked.
        const auto picture = engine::PeekPicture(bytes);
        if (!picture || picture->format == engine::PictureFormat::Other || picture->width <= 0 ||
            picture->height <= 0 || picture->width > kMaxAvatarSide || picture->height > kMaxAvatarSide) {
          Debug::LogWarning("Avatar of " + playFabId + " is not a PNG or JPEG picture of at most " +
                            std::to_string(kMaxAvatarSide) + " px a side; not shown");
          return;
        }
        std::shared_ptr<Texture2D> texture;
        try {
          texture = Texture2D::Decode(bytes, url);
        } catch (const std::exception& e) {
          // A damaged picture costs only the avatar: the row keeps the head picked from its id.
          Debug::LogWarning(std::string("Avatar of ") + playFabId + ": " + e.what());
          return;
        }
        row->playerHeadSprite = GameUtility::TextureToSprite(texture.get());
        // The sprite is already in the row here, so LeaderBoardItem can draw it straight from the
        // event's argument.
        Bus().TriggerEvent(EventStringEnum::OnLeaderboardPlayerInfoChanged, row);
      },
      [](const kb::PlayFabError&) {});
}

void RegisterOnlineComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<PlayFabManager>("PlayFabManager");
  registry.Register<LeaderBoard>("LeaderBoard");
  registry.Register<LeaderBoardItem>("LeaderBoardItem");
}

}  // namespace game
