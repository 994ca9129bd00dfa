// Random bodies at every call: the server answers each with an envelope and never falls over.
#include <random>

#include "ServerFixture.h"

namespace backend_test {
namespace {

json RandomValue(std::mt19937& rng, int depth) {
  std::uniform_int_distribution<int> kind(0, depth > 3 ? 5 : 7);
  switch (kind(rng)) {
    case 0: return nullptr;
    case 1: return rng() % 2 == 0;
    case 2: return static_cast<int64_t>(rng()) * (rng() % 2 ? 1 : -1) * static_cast<int64_t>(rng() % 100000);
    case 3: return std::uniform_real_distribution<double>(-1e30, 1e30)(rng);
    case 4: {
      static const char* samples[] = {
          "",       "Kills", "OUTBRK", "../../etc/passwd",   "日本語", "\x01\x02", "Private",
          "Public", "GET",   "HEAD",   "Promotion/icon.png", "a"};
      return samples[rng() % 12];
    }
    case 5: return std::string(rng() % 400, static_cast<char>('a' + rng() % 26));
    case 6: {
      json a = json::array();
      for (unsigned i = 0, n = rng() % 6; i < n; ++i) a.push_back(RandomValue(rng, depth + 1));
      return a;
    }
    default: {
      static const char* fields[] = {"TitleId",
                                     "CustomId",
                                     "CreateAccount",
                                     "PlayFabId",
                                     "Keys",
                                     "Data",
                                     "Permission",
                                     "DisplayName",
                                     "Statistics",
                                     "StatisticName",
                                     "Value",
                                     "Version",
                                     "StartPosition",
                                     "MaxResultsCount",
                                     "ProfileConstraints",
                                     "ShowDisplayName",
                                     "Key",
                                     "HttpMethod",
                                     "ThruCDN",
                                     "x"};
      json o = json::object();
      for (unsigned i = 0, n = rng() % 6; i < n; ++i) o[fields[rng() % 20]] = RandomValue(rng, depth + 1);
      return o;
    }
  }
}

TEST_F(ServerTest, SurvivesRandomBodies) {
  config.limits.rateLimitPerSecond = 0;  // every body must reach the checks
  RestartServer();
  Player p = Login("fuzz");
  const char* calls[] = {"LoginWithCustomID",
                         "GetPlayerProfile",
                         "UpdateUserTitleDisplayName",
                         "GetUserData",
                         "UpdateUserData",
                         "GetTitleData",
                         "UpdatePlayerStatistics",
                         "GetLeaderboard",
                         "GetLeaderboardAroundPlayer",
                         "GetContentDownloadUrl"};
  std::mt19937 rng(1234);
  for (int i = 0; i < 1500; ++i) {
    const char* call = calls[rng() % 10];
    std::string body;
    if (rng() % 8 == 0) {
      // Raw bytes, sometimes starting like JSON.
      body = rng() % 2 ? "{\"Keys\":" : "";
      for (unsigned k = 0, n = rng() % 64; k < n; ++k) body += static_cast<char>(rng() % 256);
    } else {
      json v = RandomValue(rng, 0);
      // Mostly objects with real field names, the shape that reaches the deeper checks.
      if (rng() % 4 != 0) {
        json extra = RandomValue(rng, 0);
        v = extra.is_object() ? extra : json::object({{"f", v}});
      }
      body = v.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    Reply r = Raw(call, body, p.ticket);
    ASSERT_TRUE(r.body.is_object()) << call << " " << body.substr(0, 200);
    ASSERT_TRUE(r.status == 200 || r.status == 400 || r.status == 401 || r.status == 404)
        << r.status << " " << r.body.dump();
    ASSERT_EQ(r.body.value("code", 0), r.status);
    if (r.status != 200) {
      ASSERT_TRUE(r.body.contains("error") && r.body.contains("errorCode")) << r.body.dump();
    }
  }
  EXPECT_EQ(Call("GetTitleData", json::object(), p.ticket).status, 200);
}

}  // namespace
}  // namespace backend_test
