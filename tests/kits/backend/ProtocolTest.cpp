// Dates, settings and reply decoding: the pieces that turn outside text into typed values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "kits/backend/BackendSettings.h"
#include "kits/backend/IsoDate.h"
#include "kits/backend/ProtocolJson.h"
#include "support/EngineFixture.h"

namespace kits::backend {
namespace {
using namespace std::chrono;

// Checks the three places where outside text becomes typed values: dates, server replies and
// settings. The first two are pure functions, fed good and bad text side by side. The settings
// tests share a fixture that gives each a temporary file, a cleared environment and an empty log,
// because settings draw on the first two and report problems to the third. Throughout, bad dates
// and replies are refused whole, while a bad setting costs only itself.
TEST(IsoDateTest, ParsesTheBackendsFormsAndRejectsTheRest) {
  // A leap day, so the same day in 2023 can serve as a date that does not exist.
  const DateTime base = DateTime(sys_days(year(2024) / 2 / 29)) + hours(13) + minutes(5) + seconds(9);
  struct Case {
    const char* text;
    std::optional<DateTime> expect;
  };
  // The "Z" may be left out, but a UTC offset is refused. A fraction has one to seven digits and
  // is cut to milliseconds: .5 gives 500 ms and .1234567 gives 123. Eight digits, or a dot with
  // none, are refused, as are hour 24, month 13 and a space in place of the "T".
  const Case cases[] = {
      {"2024-02-29T13:05:09Z", base},
      {"2024-02-29T13:05:09", base},
      {"2024-02-29T13:05:09.5Z", base + milliseconds(500)},
      {"2024-02-29T13:05:09.1234567Z", base + milliseconds(123)},
      {"0001-01-01T00:00:00Z", NoDate()},
      {"2024-02-29T13:05:09.12345678Z", std::nullopt},
      {"2023-02-29T13:05:09Z", std::nullopt},
      {"2024-13-01T00:00:00Z", std::nullopt},
      {"2024-02-29T24:00:00Z", std::nullopt},
      {"2024-02-29 13:05:09Z", std::nullopt},
      {"2024-02-29T13:05:09+02:00", std::nullopt},
      {"2024-02-29T13:05:09.Z", std::nullopt},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIsoDate(c.text), c.expect) << c.text;
  EXPECT_EQ(FormatIsoDate(NoDate()), "0001-01-01T00:00:00Z");
  // Milliseconds are padded to three digits; written as ".7" they would read back as 700.
  EXPECT_EQ(FormatIsoDate(base + milliseconds(7)), "2024-02-29T13:05:09.007Z");
  EXPECT_EQ(ParseIsoDate(FormatIsoDate(base + milliseconds(7))), base + milliseconds(7));
}

TEST(DecodeTest, StrictAboutEveryFieldTheResultNeeds) {
  // Wraps the rows in a valid envelope, so any failure comes from the rows alone.
  auto leaderboard = [](const std::string& rows) {
    return DecodeReply<GetLeaderboardResult>(
        200, R"({"code":200,"status":"OK","data":{"Version":0,"Leaderboard":)" + rows + "}}", "/Client/GetLeaderboard");
  };
  auto good = leaderboard(R"([{"PlayFabId":"A","StatValue":-5,"Position":0,"DisplayName":"Ann"}])");
  ASSERT_TRUE(std::holds_alternative<GetLeaderboardResult>(good));
  // Scores may be negative, although positions may not, as the cases below show.
  EXPECT_EQ(std::get<GetLeaderboardResult>(good).Leaderboard[0].StatValue, -5);
  // 4294967296 is 2 to the 32nd, which a 32-bit integer would silently turn into 0. A fraction is
  // likewise refused, not rounded, and a fault inside the nested profile rejects the whole board.
  for (const char* bad :
       {R"([{"StatValue":1,"Position":0}])", R"([{"PlayFabId":"A","StatValue":4294967296,"Position":0}])",
        R"([{"PlayFabId":"A","StatValue":1,"Position":-1}])", R"([{"PlayFabId":"A","StatValue":1.5,"Position":0}])",
        R"("rows")", R"([{"PlayFabId":"A","StatValue":1,"Position":0,"Profile":{"PlayerId":7}}])"}) {
    auto r = leaderboard(bad);
    ASSERT_TRUE(std::holds_alternative<PlayFabError>(r)) << bad;
    EXPECT_EQ(std::get<PlayFabError>(r).ErrorCode, PlayFabErrorCode::JsonParseError) << bad;
  }
  auto data = DecodeReply<GetUserDataResult>(
      200,
      R"({"code":200,"status":"OK","data":{"DataVersion":3,"Data":{"k":{"Value":"v","LastUpdated":"2024-01-01T00:00:00Z","Permission":"Sometimes"}}}})",
      "/Client/GetUserData");
  // An unknown permission name fails the whole reply, so it cannot pass as either known setting.
  EXPECT_TRUE(std::holds_alternative<PlayFabError>(data));

  // An error envelope decodes the same way whatever result type was asked for, and each detail
  // field may hold several messages.
  auto err = DecodeReply<LoginResult>(
      429,
      R"({"code":429,"status":"TooManyRequests","error":"APIClientRequestRateLimitExceeded","errorCode":1199,"errorMessage":"slow","errorDetails":{"x":["a","b"]}})",
      "/Client/LoginWithCustomID");
  ASSERT_TRUE(std::holds_alternative<PlayFabError>(err));
  const auto& e = std::get<PlayFabError>(err);
  EXPECT_EQ(e.ErrorCode, PlayFabErrorCode::APIClientRequestRateLimitExceeded);
  EXPECT_EQ(e.HttpCode, 429);
  EXPECT_EQ(e.ErrorDetails.at("x").size(), 2u);
}

// Isolates each test from the machine's environment and from earlier log entries, since the tests
// check both the chosen values and the warnings.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    ::unsetenv("OUTBREAK_BACKEND_URL");
    ::unsetenv("OUTBREAK_TITLE_ID");
    dir = testing_support::MakeTempDir("backend-settings");
    file = dir / "backend.json";
  }
  void TearDown() override {
    ::unsetenv("OUTBREAK_BACKEND_URL");
    ::unsetenv("OUTBREAK_TITLE_ID");
    // The variables belong to the whole process, so they are cleared on the way out too, or later
    // tests would pick them up.
    std::filesystem::remove_all(dir);
    engine::Log::SetEcho(true);
  }
  // The stream is a temporary, so the file is written and closed by the end of the statement and
  // Load can read it at once. Each call replaces the earlier content.
  void Write(const std::string& text) { std::ofstream(file) << text; }
  std::filesystem::path dir, file;
};

TEST_F(SettingsTest, DefaultsPointAtTheLocalServer) {
  BackendSettings s = BackendSettings::Load({}, dir / "absent.json");
  EXPECT_EQ(s.baseUrl, "http://127.0.0.1:8787");
  EXPECT_EQ(s.titleId, "OUTBRK");
  EXPECT_DOUBLE_EQ(s.timeoutSeconds, 8.0);
  // A missing settings file is normal and must not warn.
  EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(SettingsTest, OverridesBeatEnvironmentBeatsFile) {
  Write(R"({"baseUrl":"http://file:1/","titleId":"FILE","timeoutSeconds":3,"port":9000})");
  // The full address wins over the port given beside it, and its trailing slash is removed.
  EXPECT_EQ(BackendSettings::Load({}, file).baseUrl, "http://file:1");
  EXPECT_DOUBLE_EQ(BackendSettings::Load({}, file).timeoutSeconds, 3.0);
  ::setenv("OUTBREAK_BACKEND_URL", "https://{TitleId}.playfabapi.com", 1);
  ::setenv("OUTBREAK_TITLE_ID", "ENV1", 1);
  BackendSettings env = BackendSettings::Load({}, file);
  EXPECT_EQ(env.titleId, "ENV1");
  // The placeholder is filled in when the address is resolved, with whichever title id won, here
  // ENV1.
  EXPECT_EQ(env.ResolvedBaseUrl(), "https://ENV1.playfabapi.com");
  BackendSettings::Overrides o;
  o.titleId = "CODE";
  o.baseUrl = "http://127.0.0.1:1234";
  BackendSettings code = BackendSettings::Load(o, file);
  // The environment variables are still set, so this shows code overrides beating both them and
  // the file.
  EXPECT_EQ(code.titleId, "CODE");
  EXPECT_EQ(code.baseUrl, "http://127.0.0.1:1234");
}

TEST_F(SettingsTest, PortBuildsTheDefaultUrl) {
  Write(R"({"port":9100})");
  // With no address given, the port is put into the default local one.
  EXPECT_EQ(BackendSettings::Load({}, file).baseUrl, "http://127.0.0.1:9100");
}

TEST_F(SettingsTest, BadValuesAreLoggedAndSkipped) {
  Write(R"({"baseUrl":"ftp://x","titleId":"../x","timeoutSeconds":-1,"workerThreads":"two","port":70000,"mystery":1})");
  BackendSettings s = BackendSettings::Load({}, file);
  EXPECT_EQ(s.baseUrl, "http://127.0.0.1:8787");
  EXPECT_EQ(s.titleId, "OUTBRK");
  EXPECT_DOUBLE_EQ(s.timeoutSeconds, 8.0);
  EXPECT_EQ(s.workerThreads, 2);
  // Each field is judged separately: 70000 is above the highest port, 65535, "two" is no number,
  // and even an unknown key earns a warning.
  for (const char* field : {"baseUrl", "titleId", "timeoutSeconds", "workerThreads", "port", "mystery"})
    EXPECT_TRUE(engine::Log::Contains(field, engine::LogLevel::Warning)) << field;
  // A file that cannot be parsed at all counts as empty, with one general warning in place of one
  // per field.
  Write("{broken");
  EXPECT_EQ(BackendSettings::Load({}, file).titleId, "OUTBRK");
  EXPECT_TRUE(engine::Log::Contains("not a JSON object", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace kits::backend
