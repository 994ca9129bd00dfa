#pragma once
// The game's client of the backend's REST protocol, shaped like the backend's own SDK: one typed
// call per protocol call, each with a result and an error callback.
//
// Threading: call from the main thread. Requests run on a small fixed pool of worker threads,
// each with a timeout per step (settings().timeoutSeconds) and a deadline for the whole exchange
// (twice that for a call, eight times for a download), so a server that trickles bytes cannot hold
// a worker; both callbacks always run on the main thread at the start of a frame
// (through Engine::Post), never on a worker and never inside the call itself.
//
// Ownership: a plain object owned by the caller, or an engine service (Engine::Service<BackendClient>()
// builds one from BackendSettings::Load() and the current engine). It must go before the engine it
// posts to, which a service does by construction. Destroying it cancels what is in flight, joins
// the workers, and no callback of it runs afterwards.
//
// The session ticket from a login is kept here and sent as X-Authorization; it is never logged.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kits/backend/BackendSettings.h"
#include "kits/backend/Models.h"
#include "kits/backend/PlayFabError.h"

namespace engine {
class Engine;
}

namespace kits::backend {

template <class Result>
using ResultCallback = std::function<void(const Result&)>;
using ErrorCallback = std::function<void(const PlayFabError&)>;
using BytesCallback = std::function<void(const std::vector<uint8_t>&)>;

class BackendClient {
 public:
  /// Uses Engine::Current() and BackendSettings::Load().
  BackendClient();
  BackendClient(engine::Engine& engine, BackendSettings settings);
  ~BackendClient();
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  const BackendSettings& settings() const { return settings_; }

  // ---- calls (each: POST {baseUrl}/Client/{Name}) ----
  void LoginWithCustomID(const LoginWithCustomIDRequest& request, ResultCallback<LoginResult> onResult,
                         ErrorCallback onError);
  void GetPlayerProfile(const GetPlayerProfileRequest& request, ResultCallback<GetPlayerProfileResult> onResult,
                        ErrorCallback onError);
  void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                  ResultCallback<UpdateUserTitleDisplayNameResult> onResult, ErrorCallback onError);
  void GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onResult,
                   ErrorCallback onError);
  void UpdateUserData(const UpdateUserDataRequest& request, ResultCallback<UpdateUserDataResult> onResult,
                      ErrorCallback onError);
  void GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onResult,
                    ErrorCallback onError);
  void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                              ResultCallback<UpdatePlayerStatisticsResult> onResult, ErrorCallback onError);
  void WritePlayerEvent(const WriteClientPlayerEventRequest& request, ResultCallback<WriteEventResponse> onResult,
                        ErrorCallback onError);
  void GetLeaderboard(const GetLeaderboardRequest& request, ResultCallback<GetLeaderboardResult> onResult,
                      ErrorCallback onError);
  void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                  ResultCallback<GetLeaderboardAroundPlayerResult> onResult, ErrorCallback onError);
  void GetContentDownloadUrl(const GetContentDownloadUrlRequest& request,
                             ResultCallback<GetContentDownloadUrlResult> onResult, ErrorCallback onError);

  /// Drops the session ticket (nothing is sent); a login still in flight will not restore it.
  void ForgetAllCredentials();
  bool IsClientLoggedIn() const { return !ticket_.empty(); }
  /// The logged-in player's id; empty when logged out.
  const std::string& playFabId() const { return playFabId_; }

  /// A plain GET of `url` (http or https) with no backend headers, for content URLs.
  /// Fails on a non-2xx status or past settings().maxDownloadBytes.
  void Download(const std::string& url, BytesCallback onBytes, ErrorCallback onError);

  /// Requests queued or running. [Limit: kMaxQueued queued]
  size_t pendingRequests() const { return pending_.load(); }
  static constexpr size_t kMaxQueued = 256;

  struct Pool;  // the workers; defined in the .cpp

 private:
  template <class Result>
  void Call(const char* name, std::string body, bool needsTicket, ResultCallback<Result> onResult,
            ErrorCallback onError);
  void PostLocalError(PlayFabError error, ErrorCallback onError);

  engine::Engine& engine_;
  BackendSettings settings_;
  std::string ticket_;     // main thread only
  std::string playFabId_;  // main thread only
  uint64_t credentialGeneration_ = 0;
  std::shared_ptr<bool> alive_;  // read and cleared on the main thread only
  std::atomic<size_t> pending_{0};
  std::unique_ptr<Pool> pool_;
};

}  // namespace kits::backend
