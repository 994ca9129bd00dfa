/*
 * Sends backend calls and downloads from a pool of worker threads and hands the results back to
 * the main thread. A request becomes a Job in a bounded queue; a worker performs the HTTP
 * exchange, decodes the reply and posts a completion to the engine, which runs the user's
 * callback. A watchdog thread aborts exchanges that exceed their total time. Login stores a
 * session ticket that the other API calls send along, so login must succeed first. Failures found
 * before sending are also posted, so no callback runs inside the call that caused it.
 */
#include "kits/backend/BackendClient.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

#include "engine/core/Engine.h"
#include "kits/backend/ProtocolJson.h"

namespace kits::backend {
namespace {
using Clock = std::chrono::steady_clock;

// A kept-alive connection idle this long is dropped before reuse: the server may be closing it
// just as we send, and a POST is not safe to resend.
constexpr auto kIdleReconnect = std::chrono::seconds(2);
// Replies from the backend itself are small; this only stops a broken server filling memory.
constexpr size_t kMaxReplyBytes = 32u << 20;
// The read timeout restarts with every byte, so a server that trickles would hold a worker for
// ever: a whole call gets this many timeouts (connect, then the reply), a download more (it may
// be large on a slow line).
constexpr double kCallTimeouts = 2.0;
// With a timeout of 10 s, a download may take 80 s in all and an API call 20 s.
constexpr double kDownloadTimeouts = 8.0;
constexpr auto kWatchInterval = std::chrono::milliseconds(100);
constexpr const char* kOfflineMessage = "Offline: the game makes no backend requests in this run";

// Result of one exchange. The error stays Success for any complete HTTP reply, even one with a
// failure status; the flags record why an exchange was cut short on this side, which the httplib
// error alone does not tell.
struct Outcome {
  int status = 0;
  std::string body;
  httplib::Error error = httplib::Error::Success;
  bool tooLarge = false;
  bool canceled = false;
  bool overDeadline = false;  // stopped by the watchdog: the whole exchange took too long
  double elapsedSeconds = 0.0;
};

struct SplitUrl {
  std::string origin;  // scheme://host[:port]
  std::string path;    // starts with '/'
};

// Splits a URL into what httplib's client constructor and a request path need. Returns nullopt
// unless the scheme is lower-case http or https and a host part follows it.
std::optional<SplitUrl> Split(const std::string& url) {
  size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return std::nullopt;
  std::string scheme = url.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  // Spaces, control characters and DEL are refused, since a line break or blank in the path would
  // corrupt the HTTP request line.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
  size_t pathStart = url.find_first_of("/?#", schemeEnd + 3);
  SplitUrl s;
  s.origin = url.substr(0, pathStart);
  // Nothing after "://" means there is no host.
  if (s.origin.size() <= schemeEnd + 3) return std::nullopt;
  s.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  // A query may follow the host directly: "?x=1" becomes "/?x=1".
  if (s.path[0] != '/') s.path = "/" + s.path;
  // A fragment is meant for the client alone and is not sent to the server.
  if (auto hash = s.path.find('#'); hash != std::string::npos) s.path.resize(hash);
  return s;
}

void Configure(httplib::Client& c, const BackendSettings& s) {
  auto timeout = std::chrono::duration<double>(s.timeoutSeconds);
  // httplib takes whole seconds and microseconds separately: 2.5 s becomes 2 and 500000.
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(timeout);
  time_t sec = static_cast<time_t>(us.count() / 1000000);
  time_t usec = static_cast<time_t>(us.count() % 1000000);
  c.set_connection_timeout(sec, usec);
  c.set_read_timeout(sec, usec);
  c.set_write_timeout(sec, usec);
  c.set_tcp_nodelay(true);
  c.set_keep_alive(true);
  // Redirects are not followed, so a 3xx reply comes back as the result; Download reports it as an
  // error.
  c.set_follow_location(false);
}

// Causes are tested from the most specific down: the size cap and the watchdog both abort the
// exchange, so testing the httplib error first would hide the real reason.
PlayFabError TransportError(const Outcome& o, const std::string& where, const BackendSettings& s) {
  using E = httplib::Error;
  if (o.tooLarge)
    return PlayFabError::Local(PlayFabErrorCode::DownloadTooLarge, "The reply is larger than its size cap", where);
  if (o.overDeadline)
    return PlayFabError::Local(PlayFabErrorCode::ConnectionTimeout,
                               "No whole answer within " + std::to_string(o.elapsedSeconds) + " s", where);
  // httplib reports a read or write that timed out as a plain Read or Write error, so elapsed time
  // tells them apart. With a 10 s timeout, a read error after 9 s or more counts as a timeout, and
  // one after 3 s as a connection error.
  bool timedOut = o.error == E::ConnectionTimeout ||
                  ((o.error == E::Read || o.error == E::Write) && o.elapsedSeconds >= s.timeoutSeconds * 0.9);
  if (timedOut)
    return PlayFabError::Local(PlayFabErrorCode::ConnectionTimeout,
                               "No answer within " + std::to_string(s.timeoutSeconds) + " s", where);
  return PlayFabError::Local(PlayFabErrorCode::ConnectionError,
                             "Could not reach the backend: " + httplib::to_string(o.error), where);
}

}  // namespace

// ---- the worker pool ---------------------------------------------------------------------

struct Job {
  // Chooses RunDownload over RunApi, and with it whether target is a full URL or a path on the
  // pool's origin.
  bool download = false;
  std::string target;  // "/Client/Name" or a full URL
  std::string body;
  std::string ticket;
  // Runs on the worker: turns the outcome into the completion the main thread runs. It takes
  // the user's callbacks by move, so they are only ever run and destroyed on the main thread.
  std::function<std::function<void()>(Outcome&)> finish;
};

// Owns the threads and the job queue. While workers run, `m` guards the queue and the undelivered
// completions, each worker's own mutex guards its active client and deadline, and watchMutex
// guards watchStop.
struct BackendClient::Pool {
  struct Worker {
    std::thread thread;
    // The watchdog and Shutdown call stop() on the active client under this mutex. Send clears the
    // pointer under it too, so the client cannot be destroyed while another thread is stopping it.
    std::mutex m;
    httplib::Client* active = nullptr;  // the client doing I/O now, for Shutdown to abort
    Clock::time_point deadline{};       // when the watchdog stops `active`
    bool expired = false;               // the watchdog stopped it
    // Kept between API jobs so its connection can be reused; downloads use a client of their own.
    std::unique_ptr<httplib::Client> api;
    Clock::time_point lastUse{};
  };

  Pool(engine::Engine& e, const BackendSettings& s, std::atomic<size_t>& pending)
      : engine(e), settings(s), origin(s.ResolvedBaseUrl()), pendingCount(pending) {
    for (int i = 0; i < s.workerThreads; ++i) workers.push_back(std::make_unique<Worker>());
    // Set before any thread starts, because each worker counts itself out when it leaves. The
    // worker list is also complete by then, so it does not change while threads use it.
    running = static_cast<int>(workers.size());
    for (auto& w : workers) w->thread = std::thread([this, raw = w.get()] { Run(*raw); });
    // Without workers, as in offline mode, there is nothing to watch and no thread is started.
    if (!workers.empty()) watchdog = std::thread([this] { Watch(); });
  }

  // Stops every exchange past its deadline, a tenth of a second late at most.
  void Watch() {
    std::unique_lock lock(watchMutex);
    while (!watchStop) {
      // A spurious or early wake-up does no harm: it only causes one more round of deadline
      // checks.
      watchCv.wait_for(lock, kWatchInterval);
      const auto now = Clock::now();
      for (auto& w : workers) {
        std::lock_guard workerLock(w->m);
        if (w->active && !w->expired && now >= w->deadline) {
          // Send reads this flag to tell a missed deadline from other failures; it also keeps the
          // watchdog from stopping the same exchange twice.
          w->expired = true;
          w->active->stop();
        }
      }
    }
  }

  // Only the main thread adds jobs and workers only take them, so room seen here is still there
  // at the Enqueue that follows.
  bool HasRoom() {
    std::lock_guard lock(m);
    return !stopping && queue.size() < kMaxQueued;
  }
  void Enqueue(Job job) {
    {
      std::lock_guard lock(m);
      queue.push_back(std::move(job));
    }
    // Notified after the lock is released, so the woken worker need not wait for the mutex.
    cv.notify_one();
  }

  // Main thread. Jobs that never ran and completions that were not delivered are destroyed here,
  // on the main thread, with the callbacks they hold.
  void Shutdown() {
    std::deque<Job> dropped;
    {
      std::lock_guard lock(m);
      stopping = true;
      // The jobs are moved out under the lock but destroyed later, so the callbacks' destructors
      // do not run while `m` is held.
      dropped.swap(queue);
    }
    cv.notify_all();
    // A worker may be blocked in connect or read: keep shutting its socket until it leaves.
    while (running.load() > 0) {
      for (auto& w : workers) {
        std::lock_guard lock(w->m);
        if (w->active) w->active->stop();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (auto& w : workers)
      if (w->thread.joinable()) w->thread.join();
    {
      // The watchdog goes last, once no worker is left that it would have to watch.
      std::lock_guard lock(watchMutex);
      watchStop = true;
    }
    watchCv.notify_all();
    if (watchdog.joinable()) watchdog.join();
    dropped.clear();
    // Needs no lock: the workers that fill this list have been joined.
    undelivered.clear();
  }

  void Run(Worker& w) {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return stopping || !queue.empty(); });
        // Stopping wins over waiting jobs; Shutdown disposes of those.
        if (stopping) break;
        job = std::move(queue.front());
        queue.pop_front();
      }
      Outcome out = job.download ? RunDownload(w, job) : RunApi(w, job);
      // Decoding happens here, on the worker, so a large reply does not hold up a frame.
      std::function<void()> done = job.finish(out);
      // Frees what is left of the job; the user's callbacks have already moved into `done`.
      job = Job{};
      // Counted down before the completion is handed over, so a pending count of zero does not
      // mean that every callback has run.
      pendingCount.fetch_sub(1);
      std::lock_guard lock(m);
      // During shutdown the completion is kept rather than posted, so that Shutdown destroys it
      // after joining the workers.
      if (stopping)
        undelivered.push_back(std::move(done));
      else
        engine.Post(std::move(done));
    }
    std::lock_guard lock(w.m);
    w.api.reset();
    // The last step: Shutdown keeps stopping active clients until this count reaches zero, and
    // only then joins.
    running.fetch_sub(1);
  }

  // Sends `req` on `client`, registered as the worker's active client so Shutdown can abort it.
  Outcome Send(Worker& w, httplib::Client& client, httplib::Request& req, size_t cap, double timeouts) {
    Outcome out;
    {
      std::lock_guard lock(w.m);
      if (stopping) {
        out.canceled = true;
        out.error = httplib::Error::Canceled;
        return out;
      }
      w.active = &client;
      w.expired = false;
      // The limit covers the whole exchange, from connecting to the last byte, unlike httplib's
      // own timeouts.
      w.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(settings.timeoutSeconds * timeouts));
    }
    req.response_handler = [&](const httplib::Response& res) {
      // Refuses an oversized reply from its header, before any body is read. A length that is no
      // number parses as 0 and passes; the check in the receiver below still applies.
      if (res.has_header("Content-Length")) {
        auto len = std::strtoull(res.get_header_value("Content-Length").c_str(), nullptr, 10);
        if (len > cap) {
          out.tooLarge = true;
          return false;
        }
      }
      return true;
    };
    req.content_receiver = [&](const char* data, size_t len, uint64_t, uint64_t) {
      // Counts the bytes that really arrive, which covers replies with no stated length or a wrong
      // one.
      if (out.body.size() + len > cap) {
        out.tooLarge = true;
        return false;
      }
      out.body.append(data, len);
      return true;
    };
    auto t0 = Clock::now();
    httplib::Result res = client.send(req);
    out.elapsedSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // Any HTTP status counts as a result here; judging it is left to the job's finish function.
    if (res)
      out.status = res->status;
    else
      out.error = res.error();
    {
      std::lock_guard lock(w.m);
      w.active = nullptr;
      // The deadline may pass just as a reply completes. The reply is then dropped and the error
      // forced away from Success, so that the finish function reports a timeout. An exceeded size
      // cap keeps precedence.
      if (w.expired && !out.tooLarge) {
        out.overDeadline = true;
        out.status = 0;
        if (out.error == httplib::Error::Success) out.error = httplib::Error::Canceled;
      }
    }
    return out;
  }

  Outcome RunApi(Worker& w, Job& job) {
    auto now = Clock::now();
    {
      std::lock_guard lock(w.m);
      if (!w.api) {
        w.api = std::make_unique<httplib::Client>(origin);
        Configure(*w.api, settings);
      } else if (now - w.lastUse > kIdleReconnect) {
        // Closes the idle connection; the next send opens a new one.
        w.api->stop();
      }
    }
    w.lastUse = now;
    httplib::Request req;
    req.method = "POST";
    req.path = job.target;
    req.headers.emplace("Content-Type", "application/json");
    // Login carries no ticket, so the header is left out rather than sent empty.
    if (!job.ticket.empty()) req.headers.emplace("X-Authorization", job.ticket);
    if (!settings.sdk.empty()) req.headers.emplace("X-PlayFabSDK", settings.sdk);
    req.body = std::move(job.body);
    Outcome out = Send(w, *w.api, req, kMaxReplyBytes, kCallTimeouts);
    // Set again after the exchange, so that idle time counts from its end and a slow call does not
    // look like an idle connection.
    w.lastUse = Clock::now();
    return out;
  }

  Outcome RunDownload(Worker& w, Job& job) {
    auto split = Split(job.target);  // checked at call time; cannot fail here
    httplib::Client client(split->origin);
    Configure(client, settings);
    // The client lives for this one request, so there is no connection to keep.
    client.set_keep_alive(false);
    httplib::Request req;
    req.method = "GET";
    req.path = split->path;
    return Send(w, client, req, settings.maxDownloadBytes, kDownloadTimeouts);
  }

  engine::Engine& engine;
  // A copy of its own, which workers can read without a lock because nothing changes it after
  // construction.
  BackendSettings settings;
  std::string origin;
  std::atomic<size_t>& pendingCount;
  std::vector<std::unique_ptr<Worker>> workers;
  // Workers that have not yet left Run.
  std::atomic<int> running{0};
  std::thread watchdog;
  std::mutex watchMutex;
  std::condition_variable watchCv;
  bool watchStop = false;
  std::mutex m;
  std::condition_variable cv;
  std::deque<Job> queue;
  bool stopping = false;
  std::vector<std::function<void()>> undelivered;
};

// ---- the client --------------------------------------------------------------------------

BackendClient::BackendClient() : BackendClient(engine::Engine::Current(), BackendSettings::Load()) {}

BackendClient::BackendClient(engine::Engine& engine, BackendSettings settings)
    : engine_(engine), settings_(std::move(settings)), alive_(std::make_shared<bool>(true)) {
  // With no workers nothing could drain the queue, so Call and Download turn requests away in
  // offline mode before they reach it.
  if (settings_.offline) settings_.workerThreads = 0;  // nothing will ever be sent
  pool_ = std::make_unique<Pool>(engine_, settings_, pending_);
}

// Clearing the flag first turns completions already posted to the engine into no-ops; they share
// ownership of it, so they can still read it after the client is gone.
BackendClient::~BackendClient() {
  *alive_ = false;
  pool_->Shutdown();
}

// Reports a failure that needed no network through the engine's queue, so callers see the same
// order of events as for a real reply. The error is dropped if the client is destroyed first.
void BackendClient::PostLocalError(PlayFabError error, ErrorCallback onError) {
  engine_.Post([alive = alive_, error = std::move(error), onError = std::move(onError)] {
    if (*alive && onError) onError(error);
  });
}

// Common path of all API calls. It turns away what cannot be sent (offline, not logged in, queue
// full), then queues a job whose finish function decodes the reply on the worker and returns the
// completion for the main thread.
template <class Result>
void BackendClient::Call(const char* name, std::string body, bool needsTicket, ResultCallback<Result> onResult,
                         ErrorCallback onError) {
  std::string path = std::string("/Client/") + name;
  if (settings_.offline) {
    PostLocalError(PlayFabError::Local(PlayFabErrorCode::ConnectionError, kOfflineMessage, path), std::move(onError));
    return;
  }
  if (needsTicket && ticket_.empty()) {
    PostLocalError(
        PlayFabError::Local(PlayFabErrorCode::NotAuthenticated, "Not logged in: call LoginWithCustomID first", path),
        std::move(onError));
    return;
  }
  if (!pool_->HasRoom()) {
    PostLocalError(PlayFabError::Local(PlayFabErrorCode::RequestQueueFull,
                                       "Too many backend requests waiting; try again later", path),
                   std::move(onError));
    return;
  }
  constexpr bool isLogin = std::is_same_v<Result, LoginResult>;
  Job job;
  job.target = path;
  job.body = std::move(body);
  // The ticket is copied now, so a queued request keeps the one it was made with even if the
  // credentials change before it is sent.
  if (needsTicket) job.ticket = ticket_;
  job.finish = [this, alive = alive_, path, generation = credentialGeneration_, onResult = std::move(onResult),
                onError = std::move(onError)](Outcome& out) mutable -> std::function<void()> {
    std::variant<Result, PlayFabError> decoded = PlayFabError{};
    // An HTTP error status is not handled here: DecodeReply gets the status along with the body.
    if (out.error != httplib::Error::Success || out.tooLarge)
      decoded = TransportError(out, path, settings_);
    else
      decoded = DecodeReply<Result>(out.status, out.body, path);
    // `this` is only touched on the main thread, and only while `alive` says the client exists.
    return [this, alive = std::move(alive), generation, decoded = std::move(decoded), onResult = std::move(onResult),
            onError = std::move(onError)]() {
      if (!*alive) return;
      if (auto* result = std::get_if<Result>(&decoded)) {
        if constexpr (isLogin) {
          // A login started before ForgetAllCredentials must not bring the session back. If it
          // began at generation 0 and the counter now stands at 1, its ticket is not stored,
          // though its callback still runs.
          if (generation == credentialGeneration_) {
            ticket_ = result->SessionTicket;
            playFabId_ = result->PlayFabId;
          }
        }
        if (onResult) onResult(*result);
      } else if (onError) {
        onError(std::get<PlayFabError>(decoded));
      }
    };
  };
  // Counted before the job is queued: a fast worker could otherwise count down first and wrap the
  // unsigned counter below zero.
  pending_.fetch_add(1);
  pool_->Enqueue(std::move(job));
}

void BackendClient::LoginWithCustomID(const LoginWithCustomIDRequest& request, ResultCallback<LoginResult> onResult,
                                      ErrorCallback onError) {
  LoginWithCustomIDRequest r = request;
  // A title id given by the caller wins over the one in the settings. The request is copied
  // because the caller's object is const.
  if (r.TitleId.empty()) r.TitleId = settings_.titleId;
  Call<LoginResult>("LoginWithCustomID", ToJson(r).dump(), false, std::move(onResult), std::move(onError));
}

// Defines one method per API call that needs a ticket. The method name doubles as the endpoint, so
// GetUserData posts to "/Client/GetUserData", and renaming a method here changes the path it
// requests.
#define OUTBREAK_BACKEND_CALL(Name, Request, Result)                                                         \
  void BackendClient::Name(const Request& request, ResultCallback<Result> onResult, ErrorCallback onError) { \
    Call<Result>(#Name, ToJson(request).dump(), true, std::move(onResult), std::move(onError));              \
  }
OUTBREAK_BACKEND_CALL(GetPlayerProfile, GetPlayerProfileRequest, GetPlayerProfileResult)
OUTBREAK_BACKEND_CALL(UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest, UpdateUserTitleDisplayNameResult)
OUTBREAK_BACKEND_CALL(GetUserData, GetUserDataRequest, GetUserDataResult)
OUTBREAK_BACKEND_CALL(UpdateUserData, UpdateUserDataRequest, UpdateUserDataResult)
OUTBREAK_BACKEND_CALL(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
OUTBREAK_BACKEND_CALL(UpdatePlayerStatistics, UpdatePlayerStatisticsRequest, UpdatePlayerStatisticsResult)
OUTBREAK_BACKEND_CALL(WritePlayerEvent, WriteClientPlayerEventRequest, WriteEventResponse)
OUTBREAK_BACKEND_CALL(GetLeaderboard, GetLeaderboardRequest, GetLeaderboardResult)
OUTBREAK_BACKEND_CALL(GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest, GetLeaderboardAroundPlayerResult)
OUTBREAK_BACKEND_CALL(GetContentDownloadUrl, GetContentDownloadUrlRequest, GetContentDownloadUrlResult)
#undef OUTBREAK_BACKEND_CALL

void BackendClient::ForgetAllCredentials() {
  ticket_.clear();
  playFabId_.clear();
  // Makes any login still under way outdated; clearing the ticket alone would let its late reply
  // store a new one.
  ++credentialGeneration_;
}

void BackendClient::Download(const std::string& url, BytesCallback onBytes, ErrorCallback onError) {
  // Tested before the offline check, so a malformed URL gives InvalidParams in every mode.
  // RunDownload relies on this test when it uses the split without checking it.
  if (!Split(url)) {
    PostLocalError(PlayFabError::Local(PlayFabErrorCode::InvalidParams, "Not an http(s) URL", url), std::move(onError));
    return;
  }
  if (settings_.offline) {
    PostLocalError(PlayFabError::Local(PlayFabErrorCode::ConnectionError, kOfflineMessage, url), std::move(onError));
    return;
  }
  if (!pool_->HasRoom()) {
    PostLocalError(PlayFabError::Local(PlayFabErrorCode::RequestQueueFull, "Too many backend requests waiting", url),
                   std::move(onError));
    return;
  }
  Job job;
  job.download = true;
  job.target = url;
  // The session ticket is not put in the job: a download may go to any host.
  job.finish = [this, alive = alive_, url, onBytes = std::move(onBytes),
                onError = std::move(onError)](Outcome& out) mutable -> std::function<void()> {
    std::variant<std::vector<uint8_t>, PlayFabError> decoded;
    if (out.error != httplib::Error::Success || out.tooLarge) {
      decoded = TransportError(out, url, settings_);
    } else if (out.status < 200 || out.status > 299) {
      PlayFabError e = PlayFabError::Local(PlayFabErrorCode::ConnectionError,
                                           "The download answered HTTP " + std::to_string(out.status), url);
      // Keeps the server's status, which tells the caller that a server did answer although the
      // error code is ConnectionError.
      e.HttpCode = out.status;
      decoded = std::move(e);
    } else {
      decoded = std::vector<uint8_t>(out.body.begin(), out.body.end());
    }
    return [alive = std::move(alive), decoded = std::move(decoded), onBytes = std::move(onBytes),
            onError = std::move(onError)]() {
      // Runs on the main thread, as the destructor does, so the flag cannot change between this
      // test and the callback's start.
      if (!*alive) return;
      if (auto* bytes = std::get_if<std::vector<uint8_t>>(&decoded)) {
        if (onBytes) onBytes(*bytes);
      } else if (onError) {
        onError(std::get<PlayFabError>(decoded));
      }
    };
  };
  // Raised before queueing, as in Call, since the worker lowers it when the job is done.
  pending_.fetch_add(1);
  pool_->Enqueue(std::move(job));
}

}  // namespace kits::backend
