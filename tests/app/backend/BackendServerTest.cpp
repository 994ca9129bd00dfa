// The local backend over real HTTP: each call's main path, the errors players and bad clients hit,
// and the guarantees the game leans on (own data only, ranks, durable sessions).
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "ServerFixture.h"
#include "kits/backend/IsoDate.h"

namespace backend_test {
namespace {

// The second login leaves out CreateAccount, so it succeeds only because the first call has
// already made the account for device-1. The two replies are then compared: same id, new ticket,
// and a last login that turns from a placeholder into a real time.
TEST_F(ServerTest, LoginCreatesOnceAndReportsThePreviousLogin) {
  Reply first = Call("LoginWithCustomID", {{"TitleId", "OUTBRK"}, {"CustomId", "device-1"}, {"CreateAccount", true}});
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_TRUE(first.data()["NewlyCreated"].get<bool>());
  // A new account has no earlier login, so the field carries the year-1 date instead of being left
  // out. The second login must no longer show it.
  EXPECT_EQ(first.data()["LastLoginTime"], "0001-01-01T00:00:00Z");
  std::string id = first.data()["PlayFabId"];

  Reply again = Call("LoginWithCustomID", {{"TitleId", "OUTBRK"}, {"CustomId", "device-1"}});
  ASSERT_EQ(again.status, 200);
  EXPECT_FALSE(again.data()["NewlyCreated"].get<bool>());
  EXPECT_EQ(again.data()["PlayFabId"], id);
  // Each login gets its own ticket. Without this the two session checks at the end could pass on
  // one shared session.
  EXPECT_NE(again.data()["SessionTicket"], first.data()["SessionTicket"]);
  EXPECT_TRUE(kits::backend::ParseIsoDate(again.data()["LastLoginTime"].get<std::string>()).has_value());
  EXPECT_NE(again.data()["LastLoginTime"], "0001-01-01T00:00:00Z");

  // Both sessions work.
  EXPECT_EQ(Call("GetTitleData", json::object(), first.data()["SessionTicket"]).status, 200);
  EXPECT_EQ(Call("GetTitleData", json::object(), again.data()["SessionTicket"]).status, 200);
}

TEST_F(ServerTest, ProfileFillsOnlyWhatTheConstraintsAsk) {
  Player p = Login("profile");
  ASSERT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "Ranger"}}, p.ticket).status, 200);

  // The display name was set just before, so its absence here comes from the missing constraints
  // and not from an empty profile.
  Reply bare = Call("GetPlayerProfile", {{"PlayFabId", p.id}}, p.ticket);
  ASSERT_EQ(bare.status, 200);
  const json& b = bare.data()["PlayerProfile"];
  EXPECT_EQ(b["PlayerId"], p.id);
  EXPECT_EQ(b["TitleId"], "OUTBRK");
  EXPECT_FALSE(b.contains("DisplayName"));
  EXPECT_FALSE(b.contains("Created"));

  // No PlayFabId is sent, so the profile is the caller's own, found through the ticket.
  Reply full = Call("GetPlayerProfile",
                    {{"ProfileConstraints",
                      {{"ShowDisplayName", true},
                       {"ShowCreated", true},
                       {"ShowLastLogin", true},
                       {"ShowLocations", true},
                       {"ShowAvatarUrl", true},
                       {"ShowStatistics", true},
                       {"ShowTags", false}}}},
                    p.ticket);
  ASSERT_EQ(full.status, 200) << full.body.dump();
  const json& f = full.data()["PlayerProfile"];
  EXPECT_EQ(f["DisplayName"], "Ranger");
  EXPECT_TRUE(kits::backend::ParseIsoDate(f["Created"].get<std::string>()).has_value());
  EXPECT_TRUE(kits::backend::ParseIsoDate(f["LastLogin"].get<std::string>()).has_value());
  // The list has an entry even when the country is not known, so a client can read index 0.
  EXPECT_EQ(f["Locations"][0]["CountryCode"], "Unknown");
}

// The first write stores two private keys; the second deletes one and adds a public one. The reads
// that follow check the contents, the permission of each key and the version after both steps.
TEST_F(ServerTest, UserDataRoundTripWithVersionsAndDeletes) {
  Player p = Login("data");
  Reply empty = Call("GetUserData", json::object(), p.ticket);
  ASSERT_EQ(empty.status, 200);
  EXPECT_TRUE(empty.data()["Data"].empty());
  // Version 0 means the player has never written. BadParametersGetTheErrorEnvelope uses the same
  // value to show that refused writes change nothing.
  EXPECT_EQ(empty.data()["DataVersion"], 0);

  Reply w1 = Call("UpdateUserData", {{"Data", {{"save", "{\"gold\":5}"}, {"name", "x"}}}}, p.ticket);
  ASSERT_EQ(w1.status, 200) << w1.body.dump();
  // A null value deletes its key. Permission applies only to the keys written by this request, so
  // "save" stays Private while "badge" becomes Public.
  Reply w2 =
      Call("UpdateUserData", {{"Data", {{"name", nullptr}, {"badge", "b"}}}, {"Permission", "Public"}}, p.ticket);
  ASSERT_EQ(w2.status, 200);
  // Only growth is required here; the size of the step is left open.
  EXPECT_GT(w2.data()["DataVersion"].get<int>(), w1.data()["DataVersion"].get<int>());

  Reply all = Call("GetUserData", json::object(), p.ticket);
  ASSERT_EQ(all.status, 200);
  const json& d = all.data()["Data"];
  // Two keys from the first write, plus "badge", minus the deleted "name", leaves two.
  EXPECT_EQ(d.size(), 2u);
  EXPECT_EQ(d["save"]["Value"], "{\"gold\":5}");
  EXPECT_EQ(d["save"]["Permission"], "Private");
  EXPECT_EQ(d["badge"]["Permission"], "Public");
  EXPECT_FALSE(d.contains("name"));
  EXPECT_TRUE(kits::backend::ParseIsoDate(d["save"]["LastUpdated"].get<std::string>()).has_value());
  // A read does not advance the version: it still equals the one the last write returned.
  EXPECT_EQ(all.data()["DataVersion"], w2.data()["DataVersion"]);

  // An unknown key is left out without an error, so two requested keys give one entry.
  Reply some = Call("GetUserData", {{"Keys", {"save", "missing"}}}, p.ticket);
  ASSERT_EQ(some.status, 200);
  EXPECT_EQ(some.data()["Data"].size(), 1u);

  // A value of exactly the limit is stored whole.
  std::string big(300000, 'z');
  // BadParametersGetTheErrorEnvelope sends 300001 characters and gets DataLengthExceeded, so the
  // two tests hold the limit from both sides. Comparing the full string also catches a value that
  // was cut short.
  ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"big", big}}}}, p.ticket).status, 200);
  EXPECT_EQ(Call("GetUserData", {{"Keys", {"big"}}}, p.ticket).data()["Data"]["big"]["Value"], big);
}

// Alice owns one private and one public key. Bob reads and writes with his own ticket, naming
// Alice by her id, so the ticket decides what he may do and the id only whose data he means.
TEST_F(ServerTest, AnotherPlayerSeesOnlyPublicDataAndCannotWriteIt) {
  Player a = Login("alice");
  Player b = Login("bob");
  ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"secret", "s"}}}}, a.ticket).status, 200);
  ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"shown", "p"}}}, {"Permission", "Public"}}, a.ticket).status, 200);

  Reply seen = Call("GetUserData", {{"PlayFabId", a.id}}, b.ticket);
  ASSERT_EQ(seen.status, 200);
  EXPECT_EQ(seen.data()["Data"].size(), 1u);
  EXPECT_TRUE(seen.data()["Data"].contains("shown"));
  // Asking for a private key by name gives an empty result, just as a key that does not exist
  // would, so the reply does not reveal that "secret" is there.
  Reply asked = Call("GetUserData", {{"PlayFabId", a.id}, {"Keys", {"secret"}}}, b.ticket);
  EXPECT_TRUE(asked.data()["Data"].empty());

  // The ticket is valid but belongs to someone else, so this is a 400 with NotAuthorized, not the
  // 401 that a missing or unknown ticket gets.
  Reply write = Call("UpdateUserData", {{"PlayFabId", a.id}, {"Data", {{"secret", "overwritten"}}}}, b.ticket);
  EXPECT_EQ(write.status, 400);
  EXPECT_EQ(write.error(), "NotAuthorized");
  // Bob's own write lands on Bob, never on Alice.
  ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"secret", "bobs"}}}}, b.ticket).status, 200);
  // The same key now exists for both players. Alice's original value shows that neither the
  // refused write nor Bob's own write reached her data.
  EXPECT_EQ(Call("GetUserData", json::object(), a.ticket).data()["Data"]["secret"]["Value"], "s");

  EXPECT_EQ(Call("GetUserData", {{"PlayFabId", "0000000000000000"}}, b.ticket).error(), "AccountNotFound");
}

TEST_F(ServerTest, DisplayNamesAreUniqueWithoutCaseAndCountCharacters) {
  Player a = Login("n1");
  Player b = Login("n2");
  EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "Hunter"}}, a.ticket).data()["DisplayName"], "Hunter");
  // The comparison ignores case, although the reply above keeps the spelling the player sent.
  EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "hunter"}}, b.ticket).error(), "NameNotAvailable");
  // The uniqueness check has to leave out the caller's own name, or sending it again would be
  // refused as taken.
  EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "Hunter"}}, a.ticket).status, 200);  // own name again
  // Multi-byte names count characters, not bytes: 3 and 25 characters pass.
  EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "日本語"}}, b.ticket).status, 200);
  // In UTF-8 "é" takes two bytes, so this name is 25 characters but 50 bytes. A limit of 25
  // counted in bytes would refuse it; one more character must fail.
  std::string twentyFive;
  for (int i = 0; i < 25; ++i) twentyFive += "é";
  EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", twentyFive}}, b.ticket).status, 200);
  EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", twentyFive + "é"}}, b.ticket).error(), "InvalidParams");
  // The word is matched inside a longer name, not only when it is the whole name.
  EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "xXshitXx"}}, b.ticket).error(), "ProfaneDisplayName");
  // A freed name can be taken.
  ASSERT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "Other"}}, a.ticket).status, 200);
  // "HUNTER" differs from the old "Hunter" only by case, so it would still collide if the rename
  // had left the earlier name reserved.
  EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "HUNTER"}}, b.ticket).status, 200);
}

TEST_F(ServerTest, TitleDataIsSeededFromContentAndSkipsBrokenFiles) {
  Player p = Login("title");
  Reply all = Call("GetTitleData", json::object(), p.ticket);
  ASSERT_EQ(all.status, 200);
  // The value is a string holding JSON text, so this compares characters, spacing included, and
  // not a parsed object.
  EXPECT_EQ(all.data()["Data"]["Promotion"], R"({"games":[{"name":"Other"}]})");
  EXPECT_FALSE(all.data()["Data"].contains("Broken"));
  // Only keys that were really loaded are counted, so the broken file does not add to the number.
  EXPECT_EQ(server->seededTitleDataKeys(), 1);
  Reply none = Call("GetTitleData", {{"Keys", {"Nope"}}}, p.ticket);
  EXPECT_TRUE(none.data()["Data"].empty());
}

// Equal values are ordered by which was written first. The test sets up two ties, then reads the
// same order through the full board, the around-player call and a page.
TEST_F(ServerTest, LeaderboardRanksByValueThenEarlierWrite) {
  std::vector<Player> players;
  for (int i = 0; i < 6; ++i) players.push_back(Login("lb" + std::to_string(i)));
  // Values: p0=10, p1=30, p2=20, p3=30 (after p1), p4=20 (after p2), p5 none.
  int values[] = {10, 30, 20, 30, 20};
  // The writes go out one after another, so within each tie the lower index is the earlier write:
  // p1 before p3, and p2 before p4.
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(Call("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Kills"}, {"Value", values[i]}}}}},
                   players[i].ticket)
                  .status,
              200);
  // Resending the same value keeps p1 ahead of p3.
  Call("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Kills"}, {"Value", 30}}}}}, players[1].ticket);

  // The request comes from p5, who has no score. A caller needs no rank to read the board, and six
  // players still give only five rows.
  Reply top = Call("GetLeaderboard", {{"StatisticName", "Kills"}, {"StartPosition", 0}, {"MaxResultsCount", 10}},
                   players[5].ticket);
  ASSERT_EQ(top.status, 200) << top.body.dump();
  const json& board = top.data()["Leaderboard"];
  ASSERT_EQ(board.size(), 5u);
  // Value 30 gives p1 then p3, value 20 gives p2 then p4, and p0 with 10 comes last.
  int expectOrder[] = {1, 3, 2, 4, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(board[i]["PlayFabId"], players[expectOrder[i]].id) << "row " << i;
    EXPECT_EQ(board[i]["Position"], i);
    EXPECT_FALSE(board[i].contains("DisplayName"));
    EXPECT_FALSE(board[i].contains("Profile"));
  }

  // Around-player agrees with the board on every position, ties included.
  for (int i = 0; i < 5; ++i) {
    // With room for one row the window holds just the caller, so the position must be worked out
    // for that player alone. Counting only higher values would put p3 at 0, level with p1, instead
    // of at 1.
    Reply self = Call("GetLeaderboardAroundPlayer", {{"StatisticName", "Kills"}, {"MaxResultsCount", 1}},
                      players[expectOrder[i]].ticket);
    ASSERT_EQ(self.data()["Leaderboard"].size(), 1u);
    EXPECT_EQ(self.data()["Leaderboard"][0]["Position"], i);
    EXPECT_EQ(self.data()["Leaderboard"][0]["PlayFabId"], players[expectOrder[i]].id);
  }

  // StartPosition counts from zero, and Position stays the rank on the whole board, not the index
  // within the page. The single row is therefore p4 at position 3.
  Reply page = Call("GetLeaderboard", {{"StatisticName", "Kills"}, {"StartPosition", 3}, {"MaxResultsCount", 1}},
                    players[0].ticket);
  ASSERT_EQ(page.data()["Leaderboard"].size(), 1u);
  EXPECT_EQ(page.data()["Leaderboard"][0]["Position"], 3);
  EXPECT_EQ(page.data()["Leaderboard"][0]["PlayFabId"], players[4].id);

  // A raised value is a new write: p0 jumps to the top.
  Call("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Kills"}, {"Value", 99}}}}}, players[0].ticket);
  EXPECT_EQ(
      Call("GetLeaderboard", {{"StatisticName", "Kills"}}, players[0].ticket).data()["Leaderboard"][0]["PlayFabId"],
      players[0].id);
  // A statistic nobody has written gives an empty board, not an error.
  EXPECT_TRUE(
      Call("GetLeaderboard", {{"StatisticName", "NoSuchBoard"}}, players[0].ticket).data()["Leaderboard"].empty());
}

// Scores run from 100 down to 92, so player i stands at position i and the expected windows can be
// written as plain player numbers.
TEST_F(ServerTest, AroundPlayerCentresAndStaysFullAtTheEdges) {
  std::vector<Player> players;
  for (int i = 0; i < 9; ++i) {
    players.push_back(Login("ar" + std::to_string(i)));
    Call("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Score"}, {"Value", 100 - i}}}}},
         players.back().ticket);
  }
  // EXPECT is used here because a fatal ASSERT returns without a value, which does not compile in
  // a lambda that returns a vector.
  auto around = [&](int who, int count) {
    Reply r = Call("GetLeaderboardAroundPlayer", {{"StatisticName", "Score"}, {"MaxResultsCount", count}},
                   players[who].ticket);
    EXPECT_EQ(r.status, 200) << r.body.dump();
    std::vector<int> positions;
    for (const auto& e : r.data()["Leaderboard"]) positions.push_back(e["Position"]);
    return positions;
  };
  EXPECT_EQ(around(4, 3), (std::vector<int>{3, 4, 5}));
  // At an edge the window shifts instead of shrinking: position 0 has nobody above it, so it takes
  // two rows from below. Position 8 likewise takes two from above.
  EXPECT_EQ(around(0, 3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(around(8, 3), (std::vector<int>{6, 7, 8}));
  // A count larger than the board returns every ranked player, here 9 for a request of 20.
  EXPECT_EQ(around(8, 20).size(), 9u);

  // Another player's neighbourhood, with profiles.
  Reply other = Call("GetLeaderboardAroundPlayer",
                     {{"StatisticName", "Score"},
                      {"PlayFabId", players[2].id},
                      {"MaxResultsCount", 1},
                      {"ProfileConstraints", {{"ShowDisplayName", true}}}},
                     players[7].ticket);
  ASSERT_EQ(other.data()["Leaderboard"].size(), 1u);
  EXPECT_EQ(other.data()["Leaderboard"][0]["PlayFabId"], players[2].id);
  // Player 7 asks, but the window is centred on the player named in the request. Sending
  // ProfileConstraints is what adds the Profile object; rows asked for without it carry none.
  EXPECT_EQ(other.data()["Leaderboard"][0]["Profile"]["PlayerId"], players[2].id);

  // A player without a score has no position to centre on, so the list is empty and the call does
  // not fail.
  Player unranked = Login("unranked");
  EXPECT_TRUE(
      Call("GetLeaderboardAroundPlayer", {{"StatisticName", "Score"}}, unranked.ticket).data()["Leaderboard"].empty());
}

TEST_F(ServerTest, TicketsAndTitleAreCheckedOnEveryCall) {
  Player p = Login("auth");
  struct Case {
    const char* what;
    std::string call;
    json body;
    std::string ticket;
    int status;
    const char* error;
  };
  // A missing ticket and an unknown one both give 401, but with different error names. The
  // flipped-digit case swaps the first character for '0', or for '1' if it already was '0', so the
  // result always differs from the real ticket by exactly one character.
  const Case cases[] = {
      {"no ticket", "GetUserData", json::object(), "", 401, "NotAuthenticated"},
      {"forged ticket", "GetUserData", json::object(), std::string(64, 'a'), 401, "InvalidSessionTicket"},
      {"oversized ticket", "GetTitleData", json::object(), std::string(5000, 'a'), 401, "InvalidSessionTicket"},
      {"ticket with a flipped digit", "GetTitleData", json::object(),
       std::string(p.ticket).replace(0, 1, p.ticket[0] == '0' ? "1" : "0"), 401, "InvalidSessionTicket"},
      {"wrong title on login",
       "LoginWithCustomID",
       {{"TitleId", "OTHER"}, {"CustomId", "auth"}},
       "",
       400,
       "InvalidTitleId"},
      {"no title on login", "LoginWithCustomID", {{"CustomId", "auth"}}, "", 400, "InvalidParams"},
      {"wrong title on a call", "GetTitleData", {{"TitleId", "OTHER"}}, p.ticket, 400, "InvalidTitleId"},
      {"unknown account",
       "LoginWithCustomID",
       {{"TitleId", "OUTBRK"}, {"CustomId", "never-seen"}},
       "",
       400,
       "AccountNotFound"},
      {"unknown call", "DeleteEverything", json::object(), p.ticket, 404, "InvalidRequest"},
  };
  for (const auto& c : cases) {
    Reply r = Call(c.call, c.body, c.ticket);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.error(), c.error) << c.what;
    // The body repeats the HTTP status in "code". If the field is missing the default of 0 is
    // used, which matches no case and so fails.
    EXPECT_EQ(r.body.value("code", 0), c.status) << c.what;
    EXPECT_TRUE(r.body.contains("errorCode") && r.body.contains("errorMessage")) << c.what;
  }
}

// One logged-in player sends every case, so the ticket is valid throughout and the body alone
// decides the answer. The checks after the loop rely on this player having no successful write.
TEST_F(ServerTest, BadParametersGetTheErrorEnvelope) {
  Player p = Login("params");
  // The keys and values are short and valid, so only their number can be the reason for the
  // refusal.
  json elevenKeys = json::object();
  for (int i = 0; i < 11; ++i) elevenKeys["k" + std::to_string(i)] = "v";
  json stat = {{"StatisticName", "S"}, {"Value", 1}};
  struct Case {
    const char* call;
    json body;
    const char* error;
  };
  // Several inputs sit right on an edge: 26 letters where 25 pass, 300001 characters where 300000
  // are stored, and 2147483648, one past the largest signed 32-bit value. A statistic of 1.5 or
  // "9" must be refused, not rounded or parsed.
  const Case cases[] = {
      {"LoginWithCustomID", {{"TitleId", "OUTBRK"}, {"CustomId", 5}}, "InvalidParams"},
      {"LoginWithCustomID", {{"TitleId", "OUTBRK"}, {"CustomId", std::string(101, 'c')}}, "InvalidParams"},
      {"LoginWithCustomID", {{"TitleId", "OUTBRK"}, {"CustomId", "x"}, {"CreateAccount", "yes"}}, "InvalidParams"},
      {"UpdateUserTitleDisplayName", {{"DisplayName", "ab"}}, "InvalidParams"},
      {"UpdateUserTitleDisplayName", {{"DisplayName", std::string(26, 'a')}}, "InvalidParams"},
      {"UpdateUserTitleDisplayName", {{"DisplayName", "tab\there"}}, "InvalidParams"},
      {"UpdateUserTitleDisplayName", {{"DisplayName", 123}}, "InvalidParams"},
      {"UpdateUserData", {{"Data", elevenKeys}}, "TooManyKeys"},
      {"UpdateUserData", {{"Data", {{std::string(101, 'k'), "v"}}}}, "KeyLengthExceeded"},
      {"UpdateUserData", {{"Data", {{"k", std::string(300001, 'v')}}}}, "DataLengthExceeded"},
      {"UpdateUserData", {{"Data", {{"k", 5}}}}, "InvalidParams"},
      {"UpdateUserData", {{"Data", json::object()}}, "InvalidParams"},
      {"UpdateUserData", {{"Data", "notanobject"}}, "InvalidParams"},
      {"UpdateUserData", {{"Data", {{"k", "v"}}}, {"Permission", "Secret"}}, "InvalidParams"},
      {"GetUserData", {{"Keys", "save"}}, "InvalidParams"},
      {"GetUserData", {{"Keys", {1, 2}}}, "InvalidParams"},
      {"GetTitleData", {{"Keys", json::array({json(std::string("a"))})}}, ""},
      {"UpdatePlayerStatistics", {{"Statistics", json::array()}}, "InvalidParams"},
      {"UpdatePlayerStatistics",
       {{"Statistics", {{{"StatisticName", "S"}, {"Value", 2147483648LL}}}}},
       "InvalidParams"},
      {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "S"}, {"Value", 1.5}}}}}, "InvalidParams"},
      {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "S"}, {"Value", "9"}}}}}, "InvalidParams"},
      {"UpdatePlayerStatistics", {{"Statistics", {{{"Value", 1}}}}}, "InvalidParams"},
      {"UpdatePlayerStatistics",
       {{"Statistics", {{{"StatisticName", "S"}, {"Value", 1}, {"Version", 3}}}}},
       "InvalidParams"},
      {"UpdatePlayerStatistics",
       {{"Statistics", json::array({stat, stat, stat, stat, stat, stat, stat, stat, stat, stat, stat, stat, stat,
                                    stat, stat, stat, stat, stat, stat, stat, stat, stat, stat, stat, stat, stat})}},
       "InvalidParams"},
      {"GetLeaderboard", {{"StatisticName", "S"}, {"MaxResultsCount", 101}}, "InvalidParams"},
      {"GetLeaderboard", {{"StatisticName", "S"}, {"MaxResultsCount", 0}}, "InvalidParams"},
      {"GetLeaderboard", {{"StatisticName", "S"}, {"StartPosition", -1}}, "InvalidParams"},
      {"GetLeaderboard", {{"StartPosition", 0}}, "InvalidParams"},
      {"GetLeaderboard",
       {{"StatisticName", "S"}, {"ProfileConstraints", {{"ShowDisplayName", "yes"}}}},
       "InvalidParams"},
      {"GetLeaderboardAroundPlayer", {{"StatisticName", "S"}, {"PlayFabId", "NOPE"}}, "AccountNotFound"},
      {"GetPlayerProfile", {{"PlayFabId", "NOPE"}}, "ProfileDoesNotExist"},
      {"GetContentDownloadUrl", {{"Key", "Promotion/icon.png"}, {"HttpMethod", "POST"}}, "InvalidParams"},
      {"GetContentDownloadUrl", json::object(), "InvalidParams"},
      {"WritePlayerEvent", json::object(), "InvalidParams"},
      {"WritePlayerEvent", {{"EventName", std::string(65, 'e')}}, "InvalidParams"},
      {"WritePlayerEvent", {{"EventName", "line\nbreak"}}, "InvalidParams"},
      {"WritePlayerEvent", {{"EventName", "E"}, {"Body", "text"}}, "InvalidParams"},
      {"WritePlayerEvent", {{"EventName", "E"}, {"Body", {{"k", std::string(4100, 'v')}}}}, "InvalidParams"},
      {"WritePlayerEvent", {{"EventName", "E"}, {"Timestamp", "yesterday"}}, "InvalidParams"},
  };
  for (const auto& c : cases) {
    Reply r = Call(c.call, c.body, p.ticket);
    // Some bodies hold 300001 characters, so the failure label keeps just the first 120.
    std::string what = std::string(c.call) + " " + c.body.dump().substr(0, 120);
    // A case with no expected error must succeed. It skips the checks below, which demand a 400.
    if (std::string(c.error).empty()) {
      EXPECT_EQ(r.status, 200) << what;
      continue;
    }
    EXPECT_EQ(r.status, 400) << what;
    EXPECT_EQ(r.error(), c.error) << what << " -> " << r.body.dump().substr(0, 300);
  }
  // None of the refused writes left anything behind.
  EXPECT_TRUE(Call("GetUserData", json::object(), p.ticket).data()["Data"].empty());
  // A refused update must not even raise the version, which would happen if it were counted before
  // the values were checked.
  EXPECT_EQ(Call("GetUserData", json::object(), p.ticket).data()["DataVersion"], 0);
  // Events are read straight from the store, which uses its own player id, so the public id is
  // looked up first.
  EXPECT_TRUE(server->store().PlayerEvents(server->store().PlayerByPlayFabId(p.id)->id).empty());
}

TEST_F(ServerTest, PlayerEventsAreStoredPerPlayerAndOnlyTheNewestAreKept) {
  // The limit is changed before the restart so that the new server starts with it, and both
  // players log in afterwards.
  config.limits.maxEventsKeptPerPlayer = 3;
  RestartServer();
  Player a = Login("events-a"), b = Login("events-b");
  Reply first = Call(
      "WritePlayerEvent",
      {{"EventName", "Event_WatchRewardVideoAds"}, {"Timestamp", "2026-03-04T05:06:07Z"}, {"Body", {{"Level", "3"}}}},
      a.ticket);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_FALSE(first.data()["EventId"].get<std::string>().empty());
  // With the first event this makes four for player a against a cap of three, so the first one
  // drops out and A0 to A2 remain.
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(Call("WritePlayerEvent", {{"EventName", "A" + std::to_string(i)}}, a.ticket).status, 200);
  // The cap counts per player: this event must not push out one of a's.
  ASSERT_EQ(Call("WritePlayerEvent", {{"EventName", "B"}}, b.ticket).status, 200);
  EXPECT_EQ(Call("WritePlayerEvent", {{"EventName", "NoTicket"}}).status, 401);

  // The names come back in the order the store returns them, and the vectors are compared in
  // order, so this also fixes oldest first.
  auto names = [&](const Player& p) {
    std::vector<std::string> out;
    for (const auto& e : server->store().PlayerEvents(server->store().PlayerByPlayFabId(p.id)->id))
      out.push_back(e.name);
    return out;
  };
  EXPECT_EQ(names(a), (std::vector<std::string>{"A0", "A1", "A2"}));
  EXPECT_EQ(names(b), (std::vector<std::string>{"B"}));

  // The stamp and body the client sent are what is stored.
  Player c = Login("events-c");
  // A fresh player is used because the same event sent for player a has already been dropped by
  // the cap.
  Call("WritePlayerEvent",
       {{"EventName", "Stamped"}, {"Timestamp", "2026-03-04T05:06:07Z"}, {"Body", {{"Level", "3"}}}}, c.ticket);
  auto stored = server->store().PlayerEvents(server->store().PlayerByPlayFabId(c.id)->id);
  ASSERT_EQ(stored.size(), 1u);
  // The raw tick count is compared with timestampMs, so the parsed time has to count in
  // milliseconds.
  EXPECT_EQ(stored[0].timestampMs, kits::backend::ParseIsoDate("2026-03-04T05:06:07Z")->time_since_epoch().count());
  // The body is stored as text. Parsing it first makes the comparison independent of spacing and
  // key order.
  EXPECT_EQ(json::parse(stored[0].body), json({{"Level", "3"}}));
}

// Two stages are tested separately. Bad keys must be refused when the URL is requested, and the
// download route must also refuse bad paths requested directly, without going through that call.
TEST_F(ServerTest, ContentKeysCannotLeaveTheDownloadsFolder) {
  Player p = Login("content");
  Reply ok = Call("GetContentDownloadUrl", {{"Key", "Promotion/icon.png"}, {"ThruCDN", true}}, p.ticket);
  ASSERT_EQ(ok.status, 200);
  std::string url = ok.data()["URL"];
  // The client already knows the server, so only the path is kept. A URL without "/content/" would
  // make substr throw and fail the test.
  std::string path = url.substr(url.find("/content/"));
  auto got = http->Get(path.c_str());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "PNGDATA");
  EXPECT_EQ(got->get_header_value("Content-Type"), "image/png");

  // A file outside the folder, and a symlink inside pointing at it.
  WriteFile(root / "content" / "secret.txt", "SECRET");
  // The link has an ordinary name inside the folder, so a check on the text of the path would
  // accept it. Only resolving the link shows that it leads outside.
  std::filesystem::create_symlink(root / "content" / "secret.txt", root / "content" / "Downloads" / "link.txt");

  // The first two keys lead to the secret.txt just written. The key with a zero byte needs its
  // length of 3 given, because a string built from the plain literal would stop after "a". Percent
  // signs are refused as they stand, not decoded.
  const std::string badKeys[] = {"../secret.txt",
                                 "Promotion/../../secret.txt",
                                 "/etc/passwd",
                                 "..",
                                 ".",
                                 "Promotion//icon.png",
                                 "Promotion/.hidden",
                                 "a\\b",
                                 "x%2e%2e",
                                 std::string("a\0b", 3),
                                 "Promotion/icon.png/",
                                 "C:evil",
                                 "ä.png",
                                 "",
                                 std::string(300, 'a')};
  for (const auto& key : badKeys) {
    Reply r = Call("GetContentDownloadUrl", {{"Key", key}}, p.ticket);
    EXPECT_EQ(r.error(), "InvalidParams") << "key " << key;
  }
  // Here %2e is an encoded dot and %2f an encoded slash, so the check has to hold after decoding.
  // Forbidden, missing and folder paths all answer 404, so the status does not tell them apart.
  const char* badPaths[] = {"/content/../secret.txt",  "/content/%2e%2e/secret.txt",     "/content/..%2fsecret.txt",
                            "/content/link.txt",       "/content/Promotion/missing.png", "/content/Promotion",
                            "/content/%2fetc%2fpasswd"};
  for (const char* bad : badPaths) {
    auto r = http->Get(bad);
    // The result is false when no response came at all, so the test must stop before reading
    // through it.
    ASSERT_TRUE(r) << bad;
    EXPECT_EQ(r->status, 404) << bad;
    EXPECT_EQ(r->body.find("SECRET"), std::string::npos) << bad;
  }
}

TEST_F(ServerTest, GarbageBodiesAreRefusedAndTheServerCarriesOn) {
  Player p = Login("garbage");
  struct Case {
    std::string body;
    std::string contentType;
    int status;
    const char* error;
  };
  // One hundred thousand open brackets would exhaust the stack of a parser that recurses for each
  // one. The reply must be the ordinary JSON error, and the server must still answer the cases
  // after it.
  std::string deep(100000, '[');
  // The error name tells how far a body got: unreadable JSON, JSON that is not an object, or an
  // object with a value out of range. 1e999 overflows a double and counts as unreadable.
  // 18446744073709551615 can be read but would become -1 if cast to a signed 64-bit integer, so
  // its range must be checked first.
  const Case cases[] = {
      {"{", "application/json", 400, "InvalidJSONContent"},
      {"", "application/json", 400, "InvalidJSONContent"},
      {"[1,2]", "application/json", 400, "InvalidRequest"},
      {"\"text\"", "application/json", 400, "InvalidRequest"},
      {deep, "application/json", 400, "InvalidJSONContent"},
      {"{\"Keys\":[\"\xff\xfe\"]}", "application/json", 400, "InvalidJSONContent"},
      {"{\"Keys\":[\"a\"]}", "text/plain", 400, "InvalidContentType"},
      {"{\"StatisticName\":\"S\",\"MaxResultsCount\":1e999}", "application/json", 400, "InvalidJSONContent"},
      {"{\"StatisticName\":\"S\",\"MaxResultsCount\":18446744073709551615}", "application/json", 400, "InvalidParams"},
      {"{\"StatisticName\":\"S\",\"StartPosition\":-9223372036854775808}", "application/json", 400, "InvalidParams"},
  };
  for (const auto& c : cases) {
    // Raw sends the bytes untouched, since a JSON object in the test could not hold malformed
    // text.
    Reply r = Raw("GetLeaderboard", c.body, p.ticket, c.contentType);
    EXPECT_EQ(r.status, c.status) << c.body.substr(0, 60);
    EXPECT_EQ(r.error(), c.error) << c.body.substr(0, 60);
  }
  // Past the body cap: 413 in the same envelope.
  config.maxBodyBytes = 1024;
  RestartServer();
  Player q = Login("garbage");
  // The value is 4096 characters, far below the limit for one value, so only the 1024-byte body
  // cap can refuse it.
  Reply big = Raw("UpdateUserData", json({{"Data", {{"k", std::string(4096, 'x')}}}}).dump(), q.ticket);
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(big.error(), "InvalidRequest");
  EXPECT_EQ(Call("GetTitleData", json::object(), q.ticket).status, 200);
}

TEST_F(ServerTest, RateLimitPerSessionAnswers429) {
  config.limits.rateLimitBurst = 5;
  // At 0.001 per second another request is earned only after 1000 seconds, so nothing refills
  // while the test runs and the sixth call is sure to be refused.
  config.limits.rateLimitPerSecond = 0.001;
  RestartServer();
  Player p = Login("busy");
  Player other = Login("calm");
  // All five calls must pass although the player has just logged in, so the login does not use up
  // any of the session's burst.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Call("GetTitleData", json::object(), p.ticket).status, 200) << i;
  Reply limited = Call("GetTitleData", json::object(), p.ticket);
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.error(), "APIClientRequestRateLimitExceeded");
  EXPECT_EQ(limited.body["errorCode"], 1199);
  EXPECT_EQ(Call("GetTitleData", json::object(), other.ticket).status, 200);  // others are not slowed
}

TEST_F(ServerTest, SessionsAndDataSurviveARestartAndTicketsAreNotStoredInClear) {
  Player p = Login("durable-device-id");
  ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"save", "kept"}}}}, p.ticket).status, 200);
  // The ticket from before the restart is used again without a new login, so the session itself
  // has to be on disk, not just the data.
  RestartServer();
  Reply r = Call("GetUserData", json::object(), p.ticket);
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.data()["Data"]["save"]["Value"], "kept");
  server.reset();  // checkpoint and close

  // SQLite may keep recent writes in the "-wal" file, so it is searched as well as the database.
  // If that file is gone after closing, the stream reads nothing and the checks pass.
  for (const char* suffix : {"", "-wal"}) {
    std::filesystem::path file = config.dataDir / (std::string("OUTBRK.sqlite3") + suffix);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().find(p.ticket), std::string::npos) << file;
    // The device id is searched for too, because it is all a player needs besides the title to log
    // in.
    EXPECT_EQ(bytes.str().find("durable-device-id"), std::string::npos) << file;
  }
  // The reset above left no server behind, so a new one is started on the same files.
  StartServer();
}

TEST_F(ServerTest, StartFailsCleanlyOnABadTitleOrABusyPort) {
  backend::ServerConfig bad = config;
  // The title id becomes part of the database file name, as in OUTBRK.sqlite3, so a value with
  // "../" could place the file outside the data folder.
  bad.titleId = "../etc";
  backend::BackendServer s1(bad);
  std::string error;
  EXPECT_FALSE(s1.Start(&error));
  EXPECT_NE(error.find("title"), std::string::npos);

  backend::ServerConfig busy = config;
  busy.port = server->port();
  // A separate data folder leaves the port as the only thing the two servers share, so the failure
  // cannot come from the database files.
  busy.dataDir = root / "data2";
  backend::BackendServer s2(busy);
  EXPECT_FALSE(s2.Start(&error));
  // The error string still held the title message from s1, so finding "bind" shows that the second
  // Start replaced it.
  EXPECT_NE(error.find("bind"), std::string::npos) << error;
}

}  // namespace
}  // namespace backend_test
