// Leaderboard pages against a model board sorted by hand, while scores keep changing after the
// board's rank index was built: every page and every position must match the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "app/backend/Store.h"
#include "support/EngineFixture.h"

namespace {

struct Entry {
  int32_t value;
  int64_t order;  // when the value last changed
  int64_t player;
};

TEST(StoreRankTest, PagesAndPositionsFollowEveryWrite) {
  const auto dir = testing_support::MakeTempDir("ranks");
  {
    backend::Store store(dir / "ranks.sqlite3");
    const auto ids = store.InsertPlayersForBulk("R", 300, 1);
    std::map<int64_t, Entry> model;
    int64_t clock = 0;
    std::mt19937 rng(11);
    auto write = [&](int64_t player, int32_t value) {
      auto it = model.find(player);
      // Resending the same value keeps the place among equal scores.
      if (it == model.end() || it->second.value != value) model[player] = {value, clock++, player};
    };
    auto board = [&] {
      std::vector<Entry> rows;
      for (auto& [id, e] : model) rows.push_back(e);
      std::sort(rows.begin(), rows.end(),
                [](const Entry& a, const Entry& b) { return std::tie(b.value, a.order) < std::tie(a.value, b.order); });
      return rows;
    };

    for (int round = 0; round < 60; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // A burst of writes: new players, changed and resent scores, the same board twice in one call.
      for (int i = 0; i < 20; ++i) {
        const int64_t player = ids[rng() % ids.size()];
        const auto value = static_cast<int32_t>(rng() % 30) - 5;  // few values: many ties
        if (rng() % 5 == 0) {
          const auto second = static_cast<int32_t>(rng() % 30);
          store.UpdateStatistics(player, {{"Kills", value}, {"Kills", second}}, 1);
          write(player, value);
          write(player, second);
        } else {
          store.UpdateStatistics(player, {{"Kills", value}}, 1);
          write(player, value);
        }
      }
      const auto expected = board();
      const auto n = static_cast<int64_t>(expected.size());
      for (int64_t start : {int64_t{0}, n / 2, std::max<int64_t>(0, n - 7), n, static_cast<int64_t>(rng() % (n + 1))}) {
        const auto page = store.Leaderboard("Kills", start, 7);
        ASSERT_EQ(static_cast<int64_t>(page.size()), std::clamp<int64_t>(n - start, 0, 7)) << start;
        for (size_t k = 0; k < page.size(); ++k) {
          const Entry& want = expected[static_cast<size_t>(start) + k];
          EXPECT_EQ(page[k].player.id, want.player) << start << "+" << k;
          EXPECT_EQ(page[k].value, want.value);
          EXPECT_EQ(page[k].position, start + static_cast<int64_t>(k));
        }
      }
      const Entry& someone = expected[rng() % expected.size()];
      const auto around = store.LeaderboardAround("Kills", someone.player, 5);
      const auto mine = std::find_if(around.begin(), around.end(),
                                     [&](const backend::BoardRow& r) { return r.player.id == someone.player; });
      ASSERT_NE(mine, around.end());
      const auto rank =
          std::find_if(expected.begin(), expected.end(), [&](const Entry& e) { return e.player == someone.player; }) -
          expected.begin();
      EXPECT_EQ(mine->position, rank);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
