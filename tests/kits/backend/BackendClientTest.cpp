// The client against the real local server in-process, and against stub servers that misbehave:
// results and errors arrive on the main thread during frames, never as a crash.
#include "kits/backend/BackendClient.h"

#include <httplib.h>

#include <fstream>
#include <thread>

#include "app/backend/BackendServer.h"
#include "support/EngineFixture.h"
#include "support/HostileBackend.h"
#include "support/SilentPort.h"

namespace kits::backend {
namespace {

using testing_support::ClosedPort;
using testing_support::SilentPort;

// Runs a backend client against a server that lives in the same process, or against stubs that
// stay silent, trickle or answer nonsense. SetUp starts the server on temporary content, and
// MakeClient points a client at whichever address the test needs. Run issues one call, checks that
// no callback fires inside it, and steps frames until a result or an error lands in an Outcome.
// Many callbacks also pass through Mark, which counts them and notes those that come outside a
// frame or off the main thread. TearDown order matters, because clients hold connections the
// server would wait for.
class BackendClientTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // SetUp runs on the thread that later steps the frames, so this id is what Mark compares
    // against.
    mainThread = std::this_thread::get_id();
    root = testing_support::MakeTempDir("backend-client");
    std::filesystem::create_directories(root / "content" / "Downloads" / "Promotion");
    std::filesystem::create_directories(root / "content" / "TitleData");
    // The size matters to two tests: the round trip expects exactly 5000 bytes back, and the
    // capped download sets its limit at 1000 to fall below it.
    std::ofstream(root / "content" / "Downloads" / "Promotion" / "icon.png", std::ios::binary)
        << std::string(5000, 'p');
    std::ofstream(root / "content" / "TitleData" / "Promotion.json") << R"({"v":1})";
    ::backend::ServerConfig config;
    // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
    // real port is known only after Start, through baseUrl.
    config.port = 0;
    config.dataDir = root / "data";
    config.contentDir = root / "content";
    server = std::make_unique<::backend::BackendServer>(config);
    std::string error;
    // A fatal failure here keeps the test body from running against a server that never started.
    ASSERT_TRUE(server->Start(&error)) << error;
  }
  void TearDown() override {
    client.reset();
    // The engine first: a client kept as its service holds a connection the server would wait out.
    driver.reset();
    engine.reset();
    server.reset();
    // The error_code form of remove_all reports trouble without throwing, so a leftover file
    // cannot break the teardown.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    // The driver and engine are already null when the base class's TearDown runs.
    EngineTest::TearDown();
  }

  // Passes the address, timeout and size cap as overrides, which beat the environment and any
  // settings file, so the machine's own setup cannot redirect a test. A second call replaces the
  // client and ends the life of the reference returned before. The default cap of 1 << 20 is
  // 1,048,576 bytes.
  BackendClient& MakeClient(const std::string& url, double timeout = 5.0, size_t maxDownload = 1 << 20) {
    BackendSettings::Overrides o;
    o.baseUrl = url;
    o.timeoutSeconds = timeout;
    o.maxDownloadBytes = maxDownload;
    client = std::make_unique<BackendClient>(*engine, BackendSettings::Load(o));
    return *client;
  }
  BackendClient& LocalClient() { return MakeClient(server->baseUrl()); }

  // Steps frames (sleeping a little each, like a paced game) until `done`; returns frames stepped.
  int64_t StepUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    int64_t start = engine->time().frameCount;
    // done is asked before each step, so a condition that already holds costs no frame. The sleep
    // gives worker threads real time to finish: 20000 frames of at least 0.5 ms allow 10 s or
    // more.
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Giving up is a non-fatal failure, so callers still have to check which outcome they got
    // before reading it.
    EXPECT_TRUE(done()) << "gave up after " << maxFrames << " frames";
    return engine->time().frameCount - start;
  }

  // Records that a callback ran on the main thread, inside a frame.
  void Mark() {
    ++callbacks;
    // Both conditions count: the right thread outside a frame is as wrong as a frame seen from
    // another thread.
    if (std::this_thread::get_id() != mainThread || !engine->inFrame()) ++offMainThread;
  }

  // Both fields empty means the call is still pending; either one filled means it is over.
  template <class Result>
  struct Outcome {
    std::optional<Result> result;
    std::optional<PlayFabError> error;
    bool done() const { return result || error; }
  };
  // Builds the pair of callbacks that fill an Outcome. They hold a reference to it, so it has to
  // stay alive until one of them has run. The comma makes Mark run before the value is stored, so
  // the thread check is done by the time StepUntil sees the outcome.
  template <class Result>
  std::pair<ResultCallback<Result>, ErrorCallback> Into(Outcome<Result>& out) {
    return {[this, &out](const Result& r) { Mark(), out.result = r; },
            [this, &out](const PlayFabError& e) { Mark(), out.error = e; }};
  }
  // Takes the client method as a member pointer, and the compiler deduces the result type from it.
  // That lets one helper drive every call with this signature; Download has a different one, so
  // tests step it by hand.
  template <class Result, class Request>
  Outcome<Result> Run(void (BackendClient::*call)(const Request&, ResultCallback<Result>, ErrorCallback),
                      const Request& request) {
    Outcome<Result> out;
    auto [ok, err] = Into(out);
    (client.get()->*call)(request, ok, err);
    // A client that answered at once, even with a refusal, would fail here. Callers may rely on
    // their own code finishing before any callback.
    EXPECT_FALSE(out.done()) << "a callback ran inside the call";
    StepUntil([&] { return out.done(); });
    return out;
  }

  LoginResult Login(const std::string& customId) {
    auto out = Run(&BackendClient::LoginWithCustomID, LoginWithCustomIDRequest{"", customId, true});
    EXPECT_TRUE(out.result) << (out.error ? out.error->GenerateErrorReport() : "");
    // A failed login yields an empty LoginResult, so the test goes on to fail its own checks
    // without reading an empty optional.
    return out.result.value_or(LoginResult{});
  }

  std::filesystem::path root;
  std::unique_ptr<::backend::BackendServer> server;
  std::unique_ptr<BackendClient> client;
  std::thread::id mainThread;
  int callbacks = 0;
  int offMainThread = 0;
};

// One session in order: the later calls need the login's ticket, and they read back what earlier
// ones wrote, such as the display name that turns up in the profile and on the leaderboard.
TEST_F(BackendClientTest, LoginThenEveryCallRoundTrips) {
  LocalClient();
  EXPECT_FALSE(client->IsClientLoggedIn());
  LoginResult login = Login("client-device");
  EXPECT_TRUE(login.NewlyCreated);
  // NoDate marks "never": an account created by this very login has no earlier one to report.
  EXPECT_EQ(login.LastLoginTime, NoDate());
  EXPECT_TRUE(client->IsClientLoggedIn());
  EXPECT_EQ(client->playFabId(), login.PlayFabId);

  auto name = Run(&BackendClient::UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest{"Survivor"});
  ASSERT_TRUE(name.result);
  EXPECT_EQ(name.result->DisplayName, "Survivor");

  GetPlayerProfileRequest profileReq;
  // The constraints are optional, so they have to be given a value before the arrow operator may
  // reach into them.
  profileReq.ProfileConstraints = PlayerProfileViewConstraints{};
  profileReq.ProfileConstraints->ShowDisplayName = true;
  profileReq.ProfileConstraints->ShowLocations = true;
  profileReq.ProfileConstraints->ShowCreated = true;
  auto profile = Run(&BackendClient::GetPlayerProfile, profileReq);
  ASSERT_TRUE(profile.result);
  EXPECT_EQ(profile.result->PlayerProfile.PlayerId, login.PlayFabId);
  EXPECT_EQ(profile.result->PlayerProfile.DisplayName, "Survivor");
  ASSERT_EQ(profile.result->PlayerProfile.Locations.size(), 1u);
  EXPECT_EQ(profile.result->PlayerProfile.Locations[0].CountryCode, "Unknown");
  EXPECT_TRUE(profile.result->PlayerProfile.Created.has_value());

  UpdateUserDataRequest write;
  // The second entry has no value, which in this protocol asks for the key to be removed. It goes
  // in the same request as a normal write.
  write.Data = {{"save", std::string("{\"cash\":10}")}, {"gone", std::nullopt}};
  auto written = Run(&BackendClient::UpdateUserData, write);
  ASSERT_TRUE(written.result);
  EXPECT_GE(written.result->DataVersion, 1u);
  auto read = Run(&BackendClient::GetUserData, GetUserDataRequest{});
  ASSERT_TRUE(read.result);
  EXPECT_EQ(read.result->Data.at("save").Value, "{\"cash\":10}");
  EXPECT_EQ(read.result->Data.at("save").Permission, UserDataPermission::Private);
  // Reading must not advance the version, so it still equals the one the write returned.
  EXPECT_EQ(read.result->DataVersion, written.result->DataVersion);

  auto title = Run(&BackendClient::GetTitleData, GetTitleDataRequest{});
  ASSERT_TRUE(title.result);
  EXPECT_EQ(title.result->Data.at("Promotion"), R"({"v":1})");

  UpdatePlayerStatisticsRequest stats;
  stats.Statistics = {{"Kills", 42, std::nullopt}};
  ASSERT_TRUE(Run(&BackendClient::UpdatePlayerStatistics, stats).result);
  GetLeaderboardRequest top;
  top.StatisticName = "Kills";
  top.ProfileConstraints = PlayerProfileViewConstraints{};
  auto board = Run(&BackendClient::GetLeaderboard, top);
  ASSERT_TRUE(board.result);
  ASSERT_EQ(board.result->Leaderboard.size(), 1u);
  EXPECT_EQ(board.result->Leaderboard[0].StatValue, 42);
  // Positions count from zero, so the only player on the board is at 0.
  EXPECT_EQ(board.result->Leaderboard[0].Position, 0);
  EXPECT_EQ(board.result->Leaderboard[0].DisplayName, "Survivor");
  EXPECT_TRUE(board.result->Leaderboard[0].Profile.has_value());
  GetLeaderboardAroundPlayerRequest around;
  around.StatisticName = "Kills";
  around.MaxResultsCount = 5;
  auto near = Run(&BackendClient::GetLeaderboardAroundPlayer, around);
  ASSERT_TRUE(near.result);
  ASSERT_EQ(near.result->Leaderboard.size(), 1u);
  EXPECT_EQ(near.result->Leaderboard[0].PlayFabId, login.PlayFabId);

  auto url = Run(&BackendClient::GetContentDownloadUrl, GetContentDownloadUrlRequest{"Promotion/icon.png"});
  ASSERT_TRUE(url.result);
  // Download takes a URL and hands back raw bytes, so its two outcomes are kept in local optionals
  // and stepped by hand.
  std::optional<std::vector<uint8_t>> bytes;
  std::optional<PlayFabError> downloadError;
  client->Download(
      url.result->URL, [&](const std::vector<uint8_t>& b) { Mark(), bytes = b; },
      [&](const PlayFabError& e) { Mark(), downloadError = e; });
  StepUntil([&] { return bytes || downloadError; });
  ASSERT_TRUE(bytes) << downloadError->GenerateErrorReport();
  EXPECT_EQ(bytes->size(), 5000u);

  EXPECT_GT(callbacks, 0);
  // Checked once at the end, because the counters cover every callback in the session, the
  // download's included.
  EXPECT_EQ(offMainThread, 0) << "callbacks must run on the main thread, inside a frame";
}

TEST_F(BackendClientTest, ErrorEnvelopeMapsOntoPlayFabError) {
  LocalClient();
  // A title the server does not serve gives a full error envelope, and the checks below follow
  // each of its fields into PlayFabError.
  auto wrongTitle = Run(&BackendClient::LoginWithCustomID, LoginWithCustomIDRequest{"ELSEWHERE", "x", true});
  ASSERT_TRUE(wrongTitle.error);
  const PlayFabError& e = *wrongTitle.error;
  EXPECT_EQ(e.HttpCode, 400);
  EXPECT_EQ(e.HttpStatus, "BadRequest");
  EXPECT_EQ(e.Error, "InvalidTitleId");
  EXPECT_EQ(e.ErrorCode, PlayFabErrorCode::InvalidTitleId);
  EXPECT_EQ(e.ErrorDetails.count("TitleId"), 1u);
  EXPECT_EQ(e.UrlPath, "/Client/LoginWithCustomID");
  std::string report = e.GenerateErrorReport();
  EXPECT_NE(report.find("InvalidTitleId"), std::string::npos);
  // The report has to carry the numeric code as well as the name.
  EXPECT_NE(report.find("1004"), std::string::npos);
  EXPECT_FALSE(client->IsClientLoggedIn());

  // Not logged in: refused without a request, still through a frame.
  auto early = Run(&BackendClient::GetUserData, GetUserDataRequest{});
  ASSERT_TRUE(early.error);
  EXPECT_EQ(early.error->ErrorCode, PlayFabErrorCode::NotAuthenticated);

  // The failed login above left no ticket behind, so a good one is needed to reach the server's
  // own check on the data.
  LoginResult login = Login("err-device");
  UpdateUserDataRequest tooMany;
  // Eleven keys, k0 to k10, are more than the server takes in one update.
  for (int i = 0; i < 11; ++i) tooMany.Data["k" + std::to_string(i)] = "v";
  auto refused = Run(&BackendClient::UpdateUserData, tooMany);
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->ErrorCode, PlayFabErrorCode::TooManyKeys);

  // The ticket is a secret: it appears in no report and no log line.
  EXPECT_EQ(refused.error->GenerateErrorReport().find(login.SessionTicket), std::string::npos);
  for (const auto& entry : engine::Log::Entries())
    EXPECT_EQ(entry.message.find(login.SessionTicket), std::string::npos);

  client->ForgetAllCredentials();
  EXPECT_FALSE(client->IsClientLoggedIn());
  auto after = Run(&BackendClient::GetTitleData, GetTitleDataRequest{});
  ASSERT_TRUE(after.error);
  // The same answer as before any login: forgetting puts the client back in its initial state.
  EXPECT_EQ(after.error->ErrorCode, PlayFabErrorCode::NotAuthenticated);
}

TEST_F(BackendClientTest, ForgettingCredentialsDuringALoginKeepsThemForgotten) {
  LocalClient();
  Outcome<LoginResult> out;
  auto [ok, err] = Into(out);
  client->LoginWithCustomID({"", "forget", true}, ok, err);
  // No frame has been stepped since the login was issued, so its result cannot have been delivered
  // yet and the credentials are forgotten first.
  client->ForgetAllCredentials();
  StepUntil([&] { return out.done(); });
  ASSERT_TRUE(out.result);
  // The caller still gets the login result, but the client must not keep a ticket that arrives
  // after it was told to forget.
  EXPECT_FALSE(client->IsClientLoggedIn());
}

TEST_F(BackendClientTest, TimeoutArrivesAsAnErrorWhileFramesKeepRunning) {
  SilentPort silent;
  MakeClient(silent.url(), 0.3);
  // Only the error side is used. A login that succeeded would leave this pending, and StepUntil
  // would report it.
  Outcome<GetTitleDataResult> out;
  auto [ok, err] = Into(out);
  client->LoginWithCustomID(
      {"", "slow", true}, [&](const LoginResult&) { Mark(); }, [&](const PlayFabError& e) { Mark(), out.error = e; });
  int64_t frames = StepUntil([&] { return out.done(); });
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->ErrorCode, PlayFabErrorCode::ConnectionTimeout) << out.error->GenerateErrorReport();
  // Zero stands for no HTTP answer at all, which sets a timeout apart from an error the server
  // sent.
  EXPECT_EQ(out.error->HttpCode, 0);
  // At 0.5 ms or more of sleep per frame, 0.3 s has room for up to 600 frames. Asking for more
  // than 10 leaves a wide margin for slow machines, yet would catch a client that blocks the main
  // thread.
  EXPECT_GT(frames, 10) << "the frames must keep ticking while the request waits";
  EXPECT_EQ(offMainThread, 0);
}

// The read timeout restarts with every byte; a server that answers a few bytes at a time must
// still end in an error, for calls and downloads alike, or it holds a worker for good.
TEST_F(BackendClientTest, AnAnswerThatTricklesEndsAtTheWholeCallsDeadline) {
  testing_support::HostileBackend trickle(testing_support::HostileMode::SlowGarbage);
  ASSERT_FALSE(trickle.url().empty());
  MakeClient(trickle.url(), 0.3);
  auto out = Run(&BackendClient::LoginWithCustomID, LoginWithCustomIDRequest{"", "trickle", true});
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->ErrorCode, PlayFabErrorCode::ConnectionTimeout) << out.error->GenerateErrorReport();
  EXPECT_FALSE(client->IsClientLoggedIn());

  std::optional<PlayFabError> failed;
  client->Download(
      trickle.url() + "/content/x.png", [&](const auto&) { Mark(); }, [&](const PlayFabError& e) { failed = e; });
  // Ten times the usual frame limit, because this wait depends on a server that keeps sending.
  StepUntil([&] { return failed.has_value(); }, 200000);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->ErrorCode, PlayFabErrorCode::ConnectionTimeout) << failed->GenerateErrorReport();
  // Shows that both the login and the download reached the trickling server, so neither error came
  // from a failed connection.
  EXPECT_GE(trickle.accepted(), 2);
  EXPECT_EQ(offMainThread, 0);
}

TEST_F(BackendClientTest, ServerDownIsAConnectionError) {
  // Nothing listens on this port, so the connection is refused. That has to be told apart from a
  // server that accepts and stays silent, which gives ConnectionTimeout.
  MakeClient("http://127.0.0.1:" + std::to_string(ClosedPort()));
  auto out = Run(&BackendClient::LoginWithCustomID, LoginWithCustomIDRequest{"", "down", true});
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->ErrorCode, PlayFabErrorCode::ConnectionError);
  EXPECT_FALSE(client->IsClientLoggedIn());
}

TEST_F(BackendClientTest, GarbageRepliesBecomeErrorsNeverHalfResults) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // Each reply breaks one layer: the JSON itself, the envelope, the data object, or a single
  // field's presence, type or format. Two of them set the HTTP status against the body: a success
  // body under 500, and an error envelope with no numeric code. All must end in the same
  // JsonParseError.
  const Case cases[] = {
      {"not JSON", 200, "<html>oops</html>"},
      {"empty", 200, ""},
      {"a JSON array", 200, "[1,2,3]"},
      {"no data", 200, R"({"code":200,"status":"OK"})"},
      {"data not an object", 200, R"({"code":200,"status":"OK","data":"x"})"},
      {"missing ticket", 200, R"({"code":200,"status":"OK","data":{"PlayFabId":"A"}})"},
      {"ticket of the wrong type", 200, R"({"code":200,"status":"OK","data":{"SessionTicket":5,"PlayFabId":"A"}})"},
      {"bad date", 200,
       R"({"code":200,"status":"OK","data":{"SessionTicket":"t","PlayFabId":"A","LastLoginTime":"yesterday"}})"},
      {"error status with a success body", 500,
       R"({"code":200,"status":"OK","data":{"SessionTicket":"t","PlayFabId":"A"}})"},
      {"error envelope without a code", 400, R"({"code":400,"status":"BadRequest","error":"InvalidParams"})"},
      {"truncated", 200, R"({"code":200,"status":"OK","data":{"SessionTicket":"t","Pla)"},
  };
  httplib::Server stub;
  // Sends small replies at once, so the run of short requests is not slowed by packet batching.
  stub.set_tcp_nodelay(true);
  // Shared with the handler, which runs on the server's thread. The loop below moves it on only
  // after Run has delivered the reply, so each request meets the case the loop is checking.
  size_t next = 0;
  stub.Post("/Client/LoginWithCustomID", [&](const httplib::Request&, httplib::Response& res) {
    // The remainder keeps the index in range even when the loop has finished and next equals the
    // number of cases.
    const Case& c = cases[next % std::size(cases)];
    res.status = c.status;
    res.set_content(c.body, "application/json");
  });
  // Binding comes before the thread starts, so the port is known here and the client can be given
  // its address.
  int port = stub.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { stub.listen_after_bind(); });
  while (!stub.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  MakeClient("http://127.0.0.1:" + std::to_string(port));
  for (next = 0; next < std::size(cases); ++next) {
    auto out = Run(&BackendClient::LoginWithCustomID, LoginWithCustomIDRequest{"", "g", true});
    EXPECT_FALSE(out.result) << cases[next].what;
    ASSERT_TRUE(out.error) << cases[next].what;
    EXPECT_EQ(out.error->ErrorCode, PlayFabErrorCode::JsonParseError) << cases[next].what;
    EXPECT_FALSE(out.error->ErrorMessage.empty());
    // Several bodies carry a usable-looking ticket next to the fault, and none of it may count as
    // a login.
    EXPECT_FALSE(client->IsClientLoggedIn()) << cases[next].what;
  }
  // The client goes first, so its open connection does not hold up the stub's shutdown. The thread
  // must then be joined, since destroying a joinable std::thread ends the program.
  client.reset();
  stub.stop();
  listener.join();
}

TEST_F(BackendClientTest, DownloadsAreCappedAndCheckTheStatus) {
  // The cap is a fifth of the 5000-byte file that SetUp wrote.
  MakeClient(server->baseUrl(), 5.0, /*maxDownload=*/1000);
  auto fetch = [&](const std::string& url) {
    std::optional<std::vector<uint8_t>> bytes;
    std::optional<PlayFabError> error;
    client->Download(
        url, [&](const std::vector<uint8_t>& b) { bytes = b; }, [&](const PlayFabError& e) { error = e; });
    StepUntil([&] { return bytes || error; });
    EXPECT_FALSE(bytes) << url;
    // If no error came, this returns a default PlayFabError, which fails the comparison in the
    // caller.
    return error.value_or(PlayFabError{});
  };
  EXPECT_EQ(fetch(server->baseUrl() + "/content/Promotion/icon.png").ErrorCode, PlayFabErrorCode::DownloadTooLarge);
  PlayFabError missing = fetch(server->baseUrl() + "/content/Promotion/none.png");
  // The HTTP status has to survive, so a caller can tell a missing file from a broken connection.
  EXPECT_EQ(missing.HttpCode, 404);
  // Only web addresses are fetched. A local file path and plain text are both refused as bad
  // parameters.
  EXPECT_EQ(fetch("file:///etc/passwd").ErrorCode, PlayFabErrorCode::InvalidParams);
  EXPECT_EQ(fetch("not a url").ErrorCode, PlayFabErrorCode::InvalidParams);
}

TEST_F(BackendClientTest, ShutdownWithRequestsInFlightIsCleanAndSilent) {
  SilentPort silent;
  MakeClient(silent.url(), 30.0);
  // The client has no ticket, so these five are refused without touching the network and are
  // answered within the next frames. The login and the download need no ticket, so they go out to
  // the silent port and stay in flight.
  for (int i = 0; i < 5; ++i)
    client->GetTitleData(
        {}, [&](const GetTitleDataResult&) { Mark(); }, [&](const PlayFabError&) { Mark(); });
  client->LoginWithCustomID(
      {"", "bye", true}, [&](const LoginResult&) { Mark(); }, [&](const PlayFabError&) { Mark(); });
  client->Download(
      "http://127.0.0.1:" + std::to_string(silent.port()) + "/x", [&](const auto&) { Mark(); },
      [&](const PlayFabError&) { Mark(); });
  Step(3);
  EXPECT_EQ(callbacks, 5) << "the not-logged-in refusals";
  client.reset();  // must not wait out the 30 s timeout, nor leave a thread behind
  // Gives any late completion frames to surface in; the count must stay at the five refusals.
  Step(10);
  EXPECT_EQ(callbacks, 5) << "no callback after the client is gone";
}

TEST_F(BackendClientTest, WorksAsAnEngineService) {
  ::setenv("OUTBREAK_BACKEND_URL", server->baseUrl().c_str(), 1);
  // The service is created on first use and reads its address from the environment at that moment,
  // so the variable is set just before and cleared right after.
  BackendClient& service = engine->Service<BackendClient>();
  ::unsetenv("OUTBREAK_BACKEND_URL");
  bool ok = false;
  // There is no error callback, so a failed login shows up as StepUntil giving up. This client
  // belongs to the engine, not to the fixture's own pointer, and goes when TearDown resets the
  // engine.
  service.LoginWithCustomID(
      {"", "service", true}, [&](const LoginResult&) { ok = true; }, nullptr);
  StepUntil([&] { return ok; });
  EXPECT_TRUE(service.IsClientLoggedIn());
}

}  // namespace
}  // namespace kits::backend
